// The window tree and positions: Z order of children and owned popups, walks, enumeration,
// searches, coordinate mapping, show states and their messages.
#include "message_log.h"

namespace {

using WindowTreeTest = UserTest;

TEST_F(WindowTreeTest, ChildrenKeepCreationOrderAndOwnedPopupsStayAboveTheirOwner) {
  HWND top = Overlapped(0, 0, 300, 300, WS_VISIBLE);
  HWND a = Child(top, 0, 0, 10, 10);
  HWND b = Child(top, 20, 0, 10, 10);
  HWND c = Child(top, 40, 0, 10, 10);
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), 0);
  EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);

  HWND popup = CreateWindow("LogWnd", "", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, a, 0, kTestInstance, nullptr);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), top);  // the owner is the child's top-level window
  EXPECT_EQ(GetParent(popup), top);
  HWND other = Overlapped(0, 0, 100, 100, WS_VISIBLE);
  EXPECT_EQ(GetTopWindow(0), other);
  BringWindowToTop(top);
  EXPECT_EQ(GetTopWindow(0), popup);
  EXPECT_EQ(GetWindow(popup, GW_HWNDNEXT), top);
  EXPECT_FALSE(IsChild(top, popup));
  EXPECT_TRUE(IsChild(top, a));
}

TEST_F(WindowTreeTest, EnumChildWindowsVisitsEveryDescendantParentsFirstAndStops) {
  HWND top = Overlapped();
  HWND a = Child(top, 0, 0, 10, 10);
  HWND a1 = Child(a, 0, 0, 5, 5);
  HWND b = Child(top, 20, 0, 10, 10);
  std::vector<HWND> seen;
  auto collect = [](HWND h, LPARAM l) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
    return TRUE;
  };
  EXPECT_TRUE(EnumChildWindows(top, collect, reinterpret_cast<LPARAM>(&seen)));
  EXPECT_EQ(seen, (std::vector<HWND>{a, a1, b}));
  seen.clear();
  auto first = [](HWND h, LPARAM l) -> BOOL {
    reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
    return FALSE;
  };
  EXPECT_FALSE(EnumChildWindows(top, first, reinterpret_cast<LPARAM>(&seen)));
  EXPECT_EQ(seen.size(), 1u);
  // A callback that destroys what comes next does not trip the walk.
  auto destroyer = [](HWND h, LPARAM) -> BOOL {
    DestroyWindow(GetWindow(h, GW_HWNDNEXT));
    return TRUE;
  };
  EXPECT_TRUE(EnumChildWindows(top, destroyer, 0));
  EXPECT_FALSE(IsWindow(b));
}

TEST_F(WindowTreeTest, FindWindowByClassAndTitleAndWindowFromPoint) {
  HWND top = CreateWindow("LogWnd", "Program Manager", WS_OVERLAPPED | WS_VISIBLE, 100, 100, 200, 200, 0, 0,
                          kTestInstance, nullptr);
  HWND child = Child(top, 10, 10, 50, 50);
  EXPECT_EQ(FindWindow("logwnd", nullptr), top);
  EXPECT_EQ(FindWindow(nullptr, "Program Manager"), top);
  EXPECT_EQ(FindWindow("LogWnd", "Other"), 0);
  EXPECT_EQ(FindWindow("PROGMAN", nullptr), 0);

  POINT inChild{0, 0};
  ClientToScreen(child, &inChild);
  EXPECT_EQ(WindowFromPoint(inChild), child);
  EnableWindow(child, FALSE);  // a disabled child gives its parent
  EXPECT_EQ(WindowFromPoint(inChild), top);
  EXPECT_EQ(WindowFromPoint(POINT{5, 5}), GetDesktopWindow());
  POINT clientPoint{15, 15};
  EXPECT_EQ(ChildWindowFromPoint(top, clientPoint), child);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{150, 150}), top);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{-5, 5}), 0);
}

TEST_F(WindowTreeTest, CoordinatesMapBetweenWindowsAndTheScreen) {
  HWND top = CreateWindow("LogWnd", "", WS_POPUP | WS_VISIBLE, 100, 50, 200, 200, 0, 0, kTestInstance, nullptr);
  HWND child = Child(top, 10, 20, 50, 50, WS_VISIBLE | WS_BORDER);
  RECT r;
  GetWindowRect(child, &r);
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.top, 70);
  POINT p{0, 0};
  ClientToScreen(child, &p);
  EXPECT_EQ(p.x, 111);  // inside the 1-pixel border
  POINT points[2] = {{0, 0}, {5, 5}};
  MapWindowPoints(child, top, points, 2);
  EXPECT_EQ(points[0].x, 11);
  EXPECT_EQ(points[1].y, 26);
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 11);

  // Moving the parent moves the child on the screen.
  MessageLog().clear();
  MoveWindow(top, 0, 0, 200, 200, TRUE);
  GetWindowRect(child, &r);
  EXPECT_EQ(r.left, 10);
  // A popup without a frame: its client area starts where the window does.
  EXPECT_TRUE(SequenceIs(
      top, {{WM_WINDOWPOSCHANGING, 0, kAnyParam}, {WM_WINDOWPOSCHANGED, 0, kAnyParam}, {WM_MOVE, 0, MAKELPARAM(0, 0)}},
      {WM_NCPAINT, WM_ERASEBKGND, WM_NCHITTEST, WM_SETCURSOR}));
}

TEST_F(WindowTreeTest, MinimiseAndRestore) {
  HWND top = Overlapped(10, 10, 300, 200, WS_VISIBLE);
  RECT normal;
  GetWindowRect(top, &normal);
  MessageLog().clear();
  EXPECT_TRUE(ShowWindow(top, SW_SHOWMINNOACTIVE));
  EXPECT_TRUE(IsIconic(top));
  RECT icon;
  GetWindowRect(top, &icon);
  EXPECT_EQ(icon.right - icon.left, GetSystemMetrics(SM_CXICON));
  RECT client;
  GetClientRect(top, &client);
  EXPECT_EQ(client.right, GetSystemMetrics(SM_CXICON));
  ASSERT_GE(CountOf(top, WM_SIZE), 1);
  const LoggedMessage& size = *std::find_if(MessageLog().begin(), MessageLog().end(),
                                            [](const LoggedMessage& m) { return m.message == WM_SIZE; });
  EXPECT_EQ(size.wParam, static_cast<WPARAM>(SIZE_MINIMIZED));

  // An icon paints through WM_ICONERASEBKGND.
  MessageLog().clear();
  InvalidateRect(top, nullptr, TRUE);
  UpdateWindow(top);
  EXPECT_EQ(CountOf(top, WM_ICONERASEBKGND), 1);
  EXPECT_EQ(CountOf(top, WM_ERASEBKGND), 0);

  Reactions()[top] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_QUERYOPEN) return false;
    *r = FALSE;  // refuses to open
    return true;
  };
  EXPECT_FALSE(OpenIcon(top));
  EXPECT_TRUE(IsIconic(top));
  Reactions().clear();
  EXPECT_TRUE(OpenIcon(top));
  EXPECT_FALSE(IsIconic(top));
  RECT back;
  GetWindowRect(top, &back);
  EXPECT_TRUE(EqualRect(&back, &normal));
}

TEST_F(WindowTreeTest, SwitchToThisWindowRestoresAndActivates) {
  HWND first = Overlapped(0, 0, 100, 100, WS_VISIBLE);
  HWND second = Overlapped(50, 50, 100, 100, WS_VISIBLE);
  ShowWindow(first, SW_SHOWMINNOACTIVE);
  EXPECT_EQ(GetActiveWindow(), second);
  SwitchToThisWindow(first, TRUE);
  EXPECT_FALSE(IsIconic(first));
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetTopWindow(0), first);
}

}  // namespace

namespace {

using FocusTest = UserTest;

TEST_F(FocusTest, SetFocusReturnsThePreviousFocusAndNamesTheOtherWindow) {
  HWND top = Overlapped(0, 0, 200, 200, WS_VISIBLE);
  HWND a = Child(top, 0, 0, 10, 10);
  HWND b = Child(top, 20, 0, 10, 10);
  EXPECT_EQ(SetFocus(a), top);
  MessageLog().clear();
  EXPECT_EQ(SetFocus(b), a);
  ASSERT_EQ(MessageLog().size(), 2u);
  EXPECT_EQ(MessageLog()[0].hwnd, a);
  EXPECT_EQ(MessageLog()[0].message, static_cast<UINT>(WM_KILLFOCUS));
  EXPECT_EQ(MessageLog()[0].wParam, static_cast<WPARAM>(b));
  EXPECT_EQ(MessageLog()[1].hwnd, b);
  EXPECT_EQ(MessageLog()[1].message, static_cast<UINT>(WM_SETFOCUS));
  EXPECT_EQ(MessageLog()[1].wParam, static_cast<WPARAM>(a));
  EXPECT_EQ(SetFocus(b), b);  // no change, no messages
  EXPECT_EQ(MessageLog().size(), 2u);
  // Disabling the focus window takes the focus away; destroying a focused child gives it
  // to the parent.
  EnableWindow(b, FALSE);
  EXPECT_EQ(GetFocus(), 0);
  SetFocus(a);
  DestroyWindow(a);
  EXPECT_EQ(GetFocus(), top);
}

TEST_F(FocusTest, ClosingAnOwnedPopupActivatesItsOwner) {
  HWND owner = Overlapped(0, 0, 200, 200, WS_VISIBLE);
  HWND unrelated = Overlapped(300, 0, 100, 100, WS_VISIBLE);
  HWND popup = CreateWindow("LogWnd", "", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, owner, 0, kTestInstance, nullptr);
  EXPECT_EQ(GetActiveWindow(), popup);
  MessageLog().clear();
  DestroyWindow(popup);
  EXPECT_EQ(GetActiveWindow(), owner);
  const LoggedMessage& activate = *std::find_if(MessageLog().begin(), MessageLog().end(), [&](const LoggedMessage& m) {
    return m.hwnd == owner && m.message == WM_ACTIVATE;
  });
  EXPECT_EQ(activate.wParam, static_cast<WPARAM>(WA_ACTIVE));
  EXPECT_EQ(LOWORD(activate.lParam), popup);
  // Hiding the active window activates the next one in Z order.
  ShowWindow(owner, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), unrelated);
}

}  // namespace
