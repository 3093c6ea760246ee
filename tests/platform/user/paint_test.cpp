// Painting on the shared screen: update regions, erase handling, synchronous updates,
// exposure when windows hide or move, DCs clipped to what a window may touch, scrolling.
#include "message_log.h"

namespace {

using PaintTest = UserTest;

COLORREF ScreenPixel(int x, int y) {
  HDC dc = GetDC(0);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(0, dc);
  return c;
}

void Fill(HWND hwnd, COLORREF color, bool windowDc = false) {
  HDC dc = windowDc ? GetWindowDC(hwnd) : GetDC(hwnd);
  HBRUSH brush = CreateSolidBrush(color);
  RECT r{-1000, -1000, 1000, 1000};
  FillRect(dc, &r, brush);
  ReleaseDC(hwnd, dc);
  DeleteObject(brush);
}

TEST_F(PaintTest, InvalidateValidateAndTheEraseFlag) {
  HWND w = Overlapped(0, 0, 100, 100, WS_VISIBLE);
  Pump();
  RECT update;
  EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
  RECT part{10, 10, 20, 20};
  InvalidateRect(w, &part, FALSE);
  EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
  EXPECT_TRUE(EqualRect(&update, &part));
  ValidateRect(w, &part);
  EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));

  // Without erase: WM_PAINT only; with erase: BeginPaint sends WM_ERASEBKGND first.
  for (BOOL erase : {FALSE, TRUE}) {
    SCOPED_TRACE(erase);
    InvalidateRect(w, nullptr, erase);
    MessageLog().clear();
    UpdateWindow(w);
    std::vector<ExpectedMessage> expected{{WM_PAINT, 0, 0}};
    if (erase) expected.push_back({WM_ERASEBKGND, kAnyParam, 0});  // wParam: the paint DC
    EXPECT_TRUE(SequenceIs(w, expected));
    EXPECT_EQ(Pump(), 0);  // painted: nothing left for the queue
  }
}

TEST_F(PaintTest, UnansweredEraseIsReportedInThePaintStruct) {
  HWND w = Overlapped(0, 0, 100, 100, WS_VISIBLE);
  Pump();
  static BOOL fErase = -1;
  Reactions()[w] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m == WM_ERASEBKGND) {
      *r = 0;
      return true;
    }
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    fErase = ps.fErase;
    EndPaint(h, &ps);
    return true;
  };
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);
  EXPECT_TRUE(fErase);
}

TEST_F(PaintTest, AnEraseHandlerThatUpdatesAgainDoesNotRecurse) {
  HWND w = Overlapped(0, 0, 100, 100, WS_VISIBLE);
  Pump();
  static int erases = 0;
  erases = 0;
  Reactions()[w] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_ERASEBKGND) return false;
    if (++erases < 5) {
      InvalidateRect(h, nullptr, FALSE);
      UpdateWindow(h);
    }
    *r = 0;
    return true;
  };
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);
  EXPECT_EQ(erases, 1);
}

TEST_F(PaintTest, ASentPaintWithoutUpdateRegionStillPaintsTheClientArea) {
  HWND w = Overlapped(0, 0, 100, 100, WS_VISIBLE);
  Pump();
  static RECT painted;
  Reactions()[w] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    painted = ps.rcPaint;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(ps.hdc, &ps.rcPaint, red);
    DeleteObject(red);
    EndPaint(h, &ps);
    return true;
  };
  SendMessage(w, WM_PAINT, 0, 0);
  RECT client;
  GetClientRect(w, &client);
  EXPECT_TRUE(EqualRect(&painted, &client));
  POINT p{50, 50};
  ClientToScreen(w, &p);
  EXPECT_EQ(ScreenPixel(p.x, p.y), RGB(255, 0, 0));
}

TEST_F(PaintTest, ParentInvalidationReachesChildrenUnlessItClipsThem) {
  for (DWORD clip : {0L, WS_CLIPCHILDREN}) {
    SCOPED_TRACE(clip);
    HWND top = Overlapped(0, 0, 200, 200, WS_VISIBLE | clip);
    HWND child = Child(top, 10, 10, 50, 50);
    Pump();
    InvalidateRect(top, nullptr, FALSE);
    RECT r;
    EXPECT_EQ(GetUpdateRect(child, &r, FALSE), clip == 0 ? TRUE : FALSE);
    // The queue paints parents before their children.
    MessageLog().clear();
    InvalidateRect(child, nullptr, FALSE);
    Pump();
    std::vector<HWND> order;
    for (const LoggedMessage& m : MessageLog())
      if (m.message == WM_PAINT) order.push_back(m.hwnd);
    EXPECT_EQ(order, (std::vector<HWND>{top, child}));
    DestroyWindow(top);
  }
}

TEST_F(PaintTest, TheScreenKeepsWhatLiesUnderAWindowUntilItPaints) {
  // A window with no background that has not painted shows the pixels beneath it.
  HWND below = CreateWindow("LogWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, kTestInstance, nullptr);
  Fill(below, RGB(0, 0, 255));
  HWND above = CreateWindow("LogWnd", "", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, 0, 0, kTestInstance, nullptr);
  EXPECT_EQ(ScreenPixel(60, 60), RGB(0, 0, 255));
  // A DC of the lower window no longer reaches where the upper one lies.
  Fill(above, RGB(0, 255, 0));
  Fill(below, RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(60, 60), RGB(0, 255, 0));
  EXPECT_EQ(ScreenPixel(40, 40), RGB(255, 0, 0));
  // Hiding the upper window invalidates what it uncovers, and the pixels stay until then.
  Pump();
  ShowWindow(above, SW_HIDE);
  EXPECT_EQ(ScreenPixel(60, 60), RGB(0, 255, 0));
  RECT update;
  ASSERT_TRUE(GetUpdateRect(below, &update, FALSE));
  const RECT expected{50, 50, 100, 100};
  EXPECT_TRUE(EqualRect(&update, &expected));
  // The desktop part of the uncovered area is painted at once in the desktop colour.
  EXPECT_EQ(ScreenPixel(120, 120), GetSysColor(COLOR_BACKGROUND));
}

TEST_F(PaintTest, ClipChildrenAndClipSiblingsShapeTheDc) {
  HWND parent =
      CreateWindow("LogWnd", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 100, 0, 0, kTestInstance, nullptr);
  HWND a = Child(parent, 0, 0, 60, 60, WS_VISIBLE);
  HWND b = Child(parent, 40, 0, 60, 60, WS_VISIBLE | WS_CLIPSIBLINGS);
  Fill(a, RGB(255, 0, 0));
  Fill(b, RGB(0, 255, 0));  // clipped by a, which lies above it
  Fill(parent, RGB(0, 0, 255));
  EXPECT_EQ(ScreenPixel(50, 10), RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(80, 10), RGB(0, 255, 0));
  EXPECT_EQ(ScreenPixel(150, 10), RGB(0, 0, 255));
  // Without WS_CLIPCHILDREN a parent draws over its children.
  SetWindowLong(parent, GWL_STYLE, GetWindowLong(parent, GWL_STYLE) & ~WS_CLIPCHILDREN);
  Fill(parent, RGB(0, 0, 255));
  EXPECT_EQ(ScreenPixel(50, 10), RGB(0, 0, 255));
  // A window DC covers the non-client area too.
  HWND framed =
      CreateWindow("LogWnd", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 300, 0, 50, 50, 0, 0, kTestInstance, nullptr);
  Fill(framed, RGB(255, 255, 0));
  EXPECT_NE(ScreenPixel(300, 0), RGB(255, 255, 0));
  Fill(framed, RGB(255, 255, 0), true);
  EXPECT_EQ(ScreenPixel(300, 0), RGB(255, 255, 0));
}

TEST_F(PaintTest, MoveWindowWithoutRepaintInvalidatesNothing) {
  HWND top = Overlapped(0, 0, 200, 200, WS_VISIBLE);
  HWND child = Child(top, 10, 10, 20, 20);
  Pump();
  MoveWindow(child, 50, 50, 20, 20, FALSE);
  RECT r;
  EXPECT_FALSE(GetUpdateRect(top, &r, FALSE));
  EXPECT_FALSE(GetUpdateRect(child, &r, FALSE));
  MoveWindow(child, 100, 100, 20, 20, TRUE);
  EXPECT_TRUE(GetUpdateRect(top, &r, FALSE));  // where it was
  EXPECT_TRUE(GetUpdateRect(child, &r, FALSE));
}

TEST_F(PaintTest, ScrollWindowMovesPixelsAndInvalidatesTheUncoveredStrip) {
  HWND w = CreateWindow("LogWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, kTestInstance, nullptr);
  Pump();
  HDC dc = GetDC(w);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT row{0, 20, 100, 30};
  FillRect(dc, &row, red);
  ReleaseDC(w, dc);
  DeleteObject(red);
  ScrollWindow(w, 0, -13, nullptr, nullptr);
  EXPECT_EQ(ScreenPixel(50, 8), RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(50, 16), RGB(255, 0, 0));
  RECT update;
  ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
  const RECT strip{0, 87, 100, 100};
  EXPECT_TRUE(EqualRect(&update, &strip));
}

TEST_F(PaintTest, AMinimisedWindowThatClipsItsChildrenPaintsItsIcon) {
  // The children keep their places and WS_VISIBLE while the window is an icon; they must not
  // cut holes into it.
  HWND frame = CreateWindow("LogWnd", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 200, 0, 0,
                            kTestInstance, nullptr);
  Child(frame, 0, 0, 300, 200, WS_VISIBLE);
  ShowWindow(frame, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(frame));
  RECT icon;
  GetWindowRect(frame, &icon);
  Fill(frame, RGB(255, 0, 255));
  EXPECT_EQ(ScreenPixel(icon.left + 16, icon.top + 16), RGB(255, 0, 255));
  EXPECT_EQ(ScreenPixel(icon.left + 1, icon.top + 1), RGB(255, 0, 255));
}

}  // namespace
