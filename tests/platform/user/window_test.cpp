// Classes and windows: registration rules, the message sequences of creating, showing and
// destroying windows, window words, subclassing, and the failure results of bad handles.
#include "message_log.h"

namespace {

using WindowTest = UserTest;

TEST_F(WindowTest, RegistrationRefusesDuplicatesBadFieldsAndClassesInUse) {
  WNDCLASS wc{};
  wc.lpfnWndProc = LoggingProc;
  wc.hInstance = kTestInstance;
  wc.lpszClassName = "logwnd";  // names compare without regard to case
  EXPECT_EQ(RegisterClass(&wc), 0);
  wc.hInstance = kTestInstance + 1;  // another instance may have its own class of that name
  EXPECT_NE(RegisterClass(&wc), 0);
  EXPECT_TRUE(UnregisterClass("LOGWND", kTestInstance + 1));
  wc.cbWndExtra = 256;
  EXPECT_EQ(RegisterClass(&wc), 0);
  wc.cbWndExtra = -1;
  EXPECT_EQ(RegisterClass(&wc), 0);
  wc.cbWndExtra = 0;
  wc.lpfnWndProc = nullptr;
  EXPECT_EQ(RegisterClass(&wc), 0);
  EXPECT_EQ(RegisterClass(nullptr), 0);

  HWND w = Overlapped();
  EXPECT_FALSE(UnregisterClass("LogWnd", kTestInstance));  // a window of it lives
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("LogWnd", kTestInstance));
  EXPECT_FALSE(UnregisterClass("LogWnd", kTestInstance));
  EXPECT_EQ(CreateWindow("LogWnd", "", 0, 0, 0, 10, 10, 0, 0, kTestInstance, nullptr), 0);
}

TEST_F(WindowTest, ClassesArePrivateToTheirInstanceUnlessGlobal) {
  EXPECT_EQ(CreateWindow("LogWnd", "", 0, 0, 0, 10, 10, 0, 0, kTestInstance + 7, nullptr), 0);
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = LoggingProc;
  wc.hInstance = kTestInstance + 9;
  wc.lpszClassName = "SharedWnd";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND w = CreateWindow("SharedWnd", "", 0, 0, 0, 10, 10, 0, 0, kTestInstance, nullptr);
  EXPECT_NE(w, 0);
  DestroyWindow(w);
  EXPECT_TRUE(UnregisterClass("SharedWnd", kTestInstance + 9));
}

TEST_F(WindowTest, ClassWordsAndExtraBytes) {
  WNDCLASS wc{};
  wc.lpfnWndProc = LoggingProc;
  wc.hInstance = kTestInstance;
  wc.lpszClassName = "ExtraWnd";
  wc.cbClsExtra = 4;
  wc.cbWndExtra = 30;
  wc.hCursor = 77;
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND w = CreateWindow("ExtraWnd", "", 0, 0, 0, 10, 10, 0, 0, kTestInstance, nullptr);
  ASSERT_NE(w, 0);
  EXPECT_EQ(SetClassWord(w, GCW_HCURSOR, 88), 77);
  EXPECT_EQ(GetClassWord(w, GCW_HCURSOR), 88);
  EXPECT_EQ(GetClassWord(w, GCW_CBWNDEXTRA), 30);
  EXPECT_EQ(SetClassWord(w, 2, 0xBEEF), 0);
  EXPECT_EQ(GetClassWord(w, 2), 0xBEEF);
  EXPECT_EQ(SetClassWord(w, 3, 1), 0);  // past the 4 extra bytes: refused
  EXPECT_EQ(GetClassWord(w, 3), 0);

  // Window extra bytes: words and longs inside, nothing outside.
  EXPECT_EQ(SetWindowWord(w, 28, 0x1234), 0);
  EXPECT_EQ(GetWindowWord(w, 28), 0x1234);
  EXPECT_EQ(SetWindowWord(w, 29, 1), 0);
  EXPECT_EQ(SetWindowLong(w, 22, -5), 0);
  EXPECT_EQ(GetWindowLong(w, 22), -5);
  EXPECT_EQ(GetWindowLong(w, 27), 0);
  EXPECT_EQ(GetWindowWord(w, GWW_HINSTANCE), kTestInstance);
  char name[8];
  EXPECT_EQ(GetClassName(w, name, sizeof name), 7);
  EXPECT_STREQ(name, "ExtraWn");
  DestroyWindow(w);
  UnregisterClass("ExtraWnd", kTestInstance);
}

TEST_F(WindowTest, CreatingAVisibleOverlappedWindowSendsTheOriginalSequence) {
  HWND w = CreateWindow("LogWnd", "Frame", WS_OVERLAPPED | WS_SYSMENU | WS_VISIBLE, 0, 0, 300, 200, 0, 0, kTestInstance,
                        nullptr);
  ASSERT_NE(w, 0);
  // Pointers and handles vary; sizes are of the 298 x 179 client area at (1, 20).
  EXPECT_TRUE(SequenceIs(w, {
                                {WM_GETMINMAXINFO, 0, kAnyParam},
                                {WM_NCCREATE, 0, kAnyParam},
                                {WM_NCCALCSIZE, FALSE, kAnyParam},
                                {WM_CREATE, 0, kAnyParam},
                                {WM_SIZE, SIZE_RESTORED, MAKELPARAM(298, 179)},
                                {WM_MOVE, 0, MAKELPARAM(1, 20)},
                                {WM_SHOWWINDOW, TRUE, 0},
                                {WM_WINDOWPOSCHANGING, 0, kAnyParam},
                                {WM_ACTIVATEAPP, TRUE, kAnyParam},
                                {WM_NCACTIVATE, TRUE, 0},
                                {WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(0, FALSE)},
                                {WM_SETFOCUS, 0, 0},
                                {WM_NCPAINT, 1, 0},
                                {WM_ERASEBKGND, kAnyParam, 0},
                                {WM_WINDOWPOSCHANGED, 0, kAnyParam},
                            }));
  EXPECT_EQ(GetActiveWindow(), w);
  EXPECT_EQ(GetFocus(), w);
  char text[16];
  EXPECT_EQ(GetWindowText(w, text, sizeof text), 5);
  EXPECT_STREQ(text, "Frame");

  // The first WM_PAINT comes once the queue is empty; it needs no erase any more.
  MessageLog().clear();
  Pump();
  EXPECT_TRUE(SequenceIs(w, {{WM_PAINT, 0, 0}}));
}

TEST_F(WindowTest, FrameOfCaptionAndBorderLeavesTheClientArea) {
  // 640 wide and caption + 401 high gives a client area of 638 x 400.
  HWND w = CreateWindow("LogWnd", "", WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, 0, 0, 640,
                        GetSystemMetrics(SM_CYCAPTION) + 401, 0, 0, kTestInstance, nullptr);
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 638);
  EXPECT_EQ(client.bottom, 400);
  POINT p{0, 0};
  ClientToScreen(w, &p);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, GetSystemMetrics(SM_CYCAPTION));
  RECT adjusted{0, 0, 638, 400};
  AdjustWindowRect(&adjusted, WS_OVERLAPPED, FALSE);
  EXPECT_EQ(adjusted.right - adjusted.left, 640);
}

// Maximised, a sizable window's frame goes past the screen's edges but its caption stays in
// view along the top, as on the original platform.
TEST_F(WindowTest, AMaximisedWindowKeepsItsCaptionOnTheScreen) {
  HWND w = CreateWindow("LogWnd", "", WS_OVERLAPPEDWINDOW, 50, 40, 300, 200, 0, 0, kTestInstance, nullptr);
  ShowWindow(w, SW_SHOWMAXIMIZED);
  RECT frame;
  GetWindowRect(w, &frame);
  const int border = GetSystemMetrics(SM_CXFRAME);
  EXPECT_EQ(frame.left, -border);
  EXPECT_EQ(frame.top, -GetSystemMetrics(SM_CYFRAME));
  EXPECT_EQ(frame.right, GetSystemMetrics(SM_CXSCREEN) + border);
  POINT client{0, 0};
  ClientToScreen(w, &client);
  EXPECT_EQ(client.x, 0);
  EXPECT_EQ(client.y, GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER));
  RECT inside;
  GetClientRect(w, &inside);
  EXPECT_EQ(client.y + inside.bottom, GetSystemMetrics(SM_CYSCREEN));
  DestroyWindow(w);
}

TEST_F(WindowTest, CreateFailures) {
  EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 1, 1, 0, 0, kTestInstance, nullptr), 0);
  EXPECT_EQ(CreateWindow("LogWnd", "", WS_CHILD, 0, 0, 1, 1, 0, 0, kTestInstance, nullptr), 0);
  EXPECT_EQ(CreateWindow("LogWnd", "", WS_CHILD, 0, 0, 1, 1, 0x7777, 0, kTestInstance, nullptr), 0);

  // WM_CREATE answered -1: the window goes through WM_DESTROY and WM_NCDESTROY and is no more.
  HWND refused = 0;
  WNDCLASS wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    MessageLog().push_back({h, m, wp, lp});
    if (m == WM_CREATE) return -1;
    return DefWindowProc(h, m, wp, lp);
  };
  wc.hInstance = kTestInstance;
  wc.lpszClassName = "RefuseWnd";
  RegisterClass(&wc);
  EXPECT_EQ(CreateWindow("RefuseWnd", "", 0, 0, 0, 10, 10, 0, 0, kTestInstance, nullptr), 0);
  ASSERT_FALSE(MessageLog().empty());
  refused = MessageLog().front().hwnd;
  EXPECT_FALSE(IsWindow(refused));
  EXPECT_EQ(CountOf(refused, WM_DESTROY), 1);
  EXPECT_EQ(CountOf(refused, WM_NCDESTROY), 1);
  EXPECT_TRUE(UnregisterClass("RefuseWnd", kTestInstance));  // no window of it is left
}

TEST_F(WindowTest, DestroyGoesOwnedFirstThenDestroyParentsFirstThenNcDestroyChildrenFirst) {
  HWND top = Overlapped(0, 0, 300, 200, WS_VISIBLE);
  HWND child = Child(top, 10, 10, 50, 50);
  HWND grandchild = Child(child, 5, 5, 10, 10);
  HWND popup = CreateWindow("LogWnd", "", WS_POPUP | WS_VISIBLE, 50, 50, 40, 40, top, 0, kTestInstance, nullptr);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
  MessageLog().clear();
  ASSERT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> order;
  for (const LoggedMessage& m : MessageLog())
    if (m.message == WM_DESTROY || m.message == WM_NCDESTROY) order.emplace_back(m.hwnd, m.message);
  const std::vector<std::pair<HWND, UINT>> expected = {
      {popup, WM_DESTROY},      {popup, WM_NCDESTROY},      {top, WM_DESTROY},     {child, WM_DESTROY},
      {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  for (HWND h : {top, child, grandchild, popup}) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(GetActiveWindow(), 0);
}

// WM_DESTROY reaches a parent while its children are still whole: a dialog-like window
// reads its controls' text there (and its own), and each child still has its text in its
// own WM_DESTROY.
TEST_F(WindowTest, TextsStayReadableDuringWmDestroy) {
  static HWND edit = 0, child = 0;
  static std::vector<std::string> read;
  read.clear();
  HWND top = CreateWindow("LogWnd", "Form", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, 0, 0, kTestInstance, nullptr);
  edit = CreateWindow("EDIT", "typed", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, top, static_cast<HMENU>(7),
                      kTestInstance, nullptr);
  child = CreateWindow("LogWnd", "label", WS_CHILD | WS_VISIBLE, 10, 40, 100, 20, top, static_cast<HMENU>(8),
                       kTestInstance, nullptr);
  ASSERT_NE(edit, 0);
  ASSERT_NE(child, 0);
  auto text = [](HWND h) {
    char buffer[32] = "?";
    const int n = GetWindowText(h, buffer, sizeof buffer);
    return std::string(buffer) + "/" + std::to_string(n) + "/" + std::to_string(GetWindowTextLength(h));
  };
  Reactions()[top] = [text](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m != WM_DESTROY) return false;
    read.push_back(text(edit));
    read.push_back(text(child));
    read.push_back(text(h));
    read.push_back(IsWindow(edit) && GetParent(edit) == h ? "edit whole" : "edit gone");
    return false;
  };
  Reactions()[child] = [text](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_DESTROY) read.push_back(text(h));
    return false;
  };
  ASSERT_TRUE(DestroyWindow(top));
  const std::vector<std::string> expected = {"typed/5/5", "label/5/5", "Form/4/4", "edit whole", "label/5/5"};
  EXPECT_EQ(read, expected);
  for (HWND h : {top, edit, child}) EXPECT_FALSE(IsWindow(h));
  char buffer[8] = "x";
  EXPECT_EQ(GetWindowText(edit, buffer, sizeof buffer), 0);  // gone for good afterwards
}

// A parent that destroys a child in its WM_DESTROY: the child goes once, with both messages.
TEST_F(WindowTest, AChildDestroyedInsideItsParentsWmDestroyGoesOnce) {
  HWND top = Overlapped(0, 0, 300, 200, WS_VISIBLE);
  static HWND child = 0;
  child = Child(top, 10, 10, 50, 50);
  HWND grandchild = Child(child, 5, 5, 10, 10);
  Reactions()[top] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_DESTROY) {
      EXPECT_TRUE(DestroyWindow(child));
    }
    return false;
  };
  MessageLog().clear();
  ASSERT_TRUE(DestroyWindow(top));
  for (HWND h : {top, child, grandchild}) {
    EXPECT_EQ(CountOf(h, WM_DESTROY), 1);
    EXPECT_EQ(CountOf(h, WM_NCDESTROY), 1);
    EXPECT_FALSE(IsWindow(h));
  }
}

TEST_F(WindowTest, ChildCreationNotifiesTheParent) {
  HWND top = Overlapped();
  MessageLog().clear();
  HWND child = Child(top, 0, 0, 10, 10, 0, "LogWnd", 42);
  ASSERT_EQ(CountOf(top, WM_PARENTNOTIFY), 1);
  const LoggedMessage& note = *std::find_if(MessageLog().begin(), MessageLog().end(),
                                            [](const LoggedMessage& m) { return m.message == WM_PARENTNOTIFY; });
  EXPECT_EQ(note.wParam, static_cast<WPARAM>(WM_CREATE));
  EXPECT_EQ(LOWORD(note.lParam), child);
  EXPECT_EQ(HIWORD(note.lParam), 42);
  EXPECT_EQ(GetWindowWord(child, GWW_ID), 42);
  EXPECT_EQ(GetParent(child), top);
}

LRESULT CALLBACK SubclassProc(HWND h, UINT m, WPARAM wp, LPARAM lp);
WNDPROC gOriginal = nullptr;

LRESULT CALLBACK SubclassProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER + 1) return 99;
  return CallWindowProc(gOriginal, h, m, wp, lp);
}

TEST_F(WindowTest, SubclassingThroughTheWindowProcedureLong) {
  HWND w = Overlapped();
  gOriginal = reinterpret_cast<WNDPROC>(SetWindowLong(w, GWL_WNDPROC, reinterpret_cast<LPARAM>(SubclassProc)));
  EXPECT_EQ(gOriginal, LoggingProc);
  EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 99);
  MessageLog().clear();
  SendMessage(w, WM_USER + 2, 5, 6);
  EXPECT_EQ(MessagesOf(w), std::vector<UINT>{WM_USER + 2});  // reached the original
  EXPECT_EQ(SetWindowLong(w, GWL_WNDPROC, 0), 0);            // no procedure: refused
  EXPECT_EQ(GetWindowLong(w, GWL_WNDPROC), reinterpret_cast<LPARAM>(SubclassProc));
}

TEST_F(WindowTest, EnableWindowReturnsThePreviousDisabledState) {
  HWND w = Overlapped(0, 0, 100, 100, WS_VISIBLE);
  MessageLog().clear();
  EXPECT_FALSE(EnableWindow(w, FALSE));
  EXPECT_TRUE(EnableWindow(w, FALSE));
  EXPECT_FALSE(IsWindowEnabled(w));
  EXPECT_TRUE(EnableWindow(w, TRUE));
  EXPECT_FALSE(EnableWindow(w, TRUE));
  EXPECT_EQ(CountOf(w, WM_ENABLE), 2);  // only the changes
}

TEST_F(WindowTest, StaleAndForeignHandlesGiveFailureResults) {
  HWND w = Overlapped();
  DestroyWindow(w);
  const HWND bad[] = {0, 1, 31, w, 0xFFF0};
  for (HWND h : bad) {
    SCOPED_TRACE(h);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(DestroyWindow(h));
    EXPECT_FALSE(ShowWindow(h, SW_SHOW));
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0) && h != 0);
    EXPECT_EQ(GetWindowWord(h, GWW_ID), 0);
    EXPECT_EQ(GetWindowLong(h, GWL_STYLE), 0);
    EXPECT_EQ(SetWindowLong(h, GWL_WNDPROC, reinterpret_cast<LPARAM>(SubclassProc)), 0);
    EXPECT_EQ(GetParent(h), 0);
    EXPECT_EQ(GetWindow(h, GW_HWNDNEXT), 0);
    EXPECT_EQ(BeginPaint(h, nullptr), 0);
    EXPECT_EQ(GetClassWord(h, GCW_HCURSOR), 0);
    EXPECT_EQ(SetFocus(h), 0);
    EXPECT_EQ(GetWindowTask(h), 0);
    if (h != 0) {
      EXPECT_EQ(SetTimer(h, 1, 10, nullptr), 0u);
    }
    char text[4] = "x";
    EXPECT_EQ(GetWindowText(h, text, sizeof text), 0);
    RECT r{1, 2, 3, 4};
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 1);  // left alone
  }
  // A GDI handle is no window.
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_FALSE(IsWindow(brush));
  DeleteObject(brush);
}

}  // namespace
