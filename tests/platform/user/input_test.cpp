// Mouse input: routing to client and non-client messages, capture with signed coordinates,
// double clicks, cursor confinement, class cursors, key state at the release, click
// activation and disabled windows.
#include "message_log.h"

namespace {

struct FakeClock {
  static DWORD& Now() {
    static DWORD now = 1000;
    return now;
  }
};

class InputTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    FakeClock::Now() = 1000;
    UserInputSetClock([] { return FakeClock::Now(); });
  }
  void TearDown() override {
    UserInputSetClock(nullptr);
    UserTest::TearDown();
  }
  static void Click(int x, int y, UserMouseButton b = UserMouseButton::Left) {
    UserInputMouseMove(x, y);
    UserInputMouseButton(b, true);
    UserInputMouseButton(b, false);
  }
  static std::vector<LoggedMessage> Mouse(HWND hwnd) {
    std::vector<LoggedMessage> out;
    for (const LoggedMessage& m : MessageLog())
      if (m.hwnd == hwnd && ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                             (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK)))
        out.push_back(m);
    return out;
  }
};

TEST_F(InputTest, ClientAndNonClientMessagesWithTheirCoordinates) {
  HWND w = CreateWindow("LogWnd", "", WS_OVERLAPPED | WS_SYSMENU | WS_VISIBLE, 100, 100, 200, 150, 0, 0, kTestInstance,
                        nullptr);
  Pump();
  MessageLog().clear();
  Click(150, 150);  // client point (49, 30)
  Click(150, 105);  // on the caption
  Pump();
  const auto got = Mouse(w);
  // The caption press starts the move loop of the default procedure, which takes the release
  // itself: no WM_NCLBUTTONUP reaches the window.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(got[1].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(got[1].wParam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(LOWORD(got[1].lParam), 49);
  EXPECT_EQ(HIWORD(got[1].lParam), 30);
  EXPECT_EQ(got[2].wParam, 0u);  // released
  EXPECT_EQ(got[4].message, static_cast<UINT>(WM_NCLBUTTONDOWN));
  EXPECT_EQ(got[4].wParam, static_cast<WPARAM>(HTCAPTION));
  EXPECT_EQ(LOWORD(got[4].lParam), 150);  // screen coordinates
}

TEST_F(InputTest, CaptureGetsEverythingInSignedClientCoordinates) {
  HWND left = CreateWindow("LogWnd", "", WS_POPUP | WS_VISIBLE, 100, 100, 50, 50, 0, 0, kTestInstance, nullptr);
  HWND right = CreateWindow("LogWnd", "", WS_POPUP | WS_VISIBLE, 300, 100, 50, 50, 0, 0, kTestInstance, nullptr);
  Pump();
  EXPECT_EQ(SetCapture(left), 0);
  MessageLog().clear();
  Click(90, 95);  // above and left of the captured window
  Click(310, 110);
  Pump();
  const auto got = Mouse(left);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(static_cast<SHORT>(LOWORD(got[1].lParam)), -10);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(got[1].lParam)), -5);
  EXPECT_EQ(static_cast<SHORT>(LOWORD(got[4].lParam)), 210);
  EXPECT_TRUE(Mouse(right).empty());
  EXPECT_EQ(CountOf(left, WM_SETCURSOR), 0);  // not while captured
  EXPECT_EQ(SetCapture(right), left);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), 0);
  // Without capture the release goes to the window under the pointer (drag and drop).
  MessageLog().clear();
  UserInputMouseMove(110, 110);
  UserInputMouseButton(UserMouseButton::Left, true);
  UserInputMouseMove(310, 110);
  UserInputMouseButton(UserMouseButton::Left, false);
  Pump();
  EXPECT_EQ(CountOf(left, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(CountOf(right, WM_LBUTTONUP), 1);
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskAndWithinTime) {
  struct Case {
    const char* cls;
    DWORD gap;
    int dx;
    bool expected;
  };
  // A press the double-click time (500 ms) after the first is a click of its own: a program
  // that waited that long for the double click has taken the first as a single click.
  const Case cases[] = {{"LogDblWnd", 100, 0, true},   {"LogWnd", 100, 0, false},   {"LogDblWnd", 600, 0, false},
                        {"LogDblWnd", 100, 10, false}, {"LogDblWnd", 499, 0, true}, {"LogDblWnd", 500, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + std::to_string(c.gap) + " " + std::to_string(c.dx));
    HWND w = CreateWindow(c.cls, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, kTestInstance, nullptr);
    Pump();
    MessageLog().clear();
    Click(50, 50);
    FakeClock::Now() += c.gap;
    Click(50 + c.dx, 50);
    FakeClock::Now() += 2000;  // the events were stamped when they came, not when read
    Pump();
    EXPECT_EQ(CountOf(w, WM_LBUTTONDBLCLK), c.expected ? 1 : 0);
    EXPECT_EQ(CountOf(w, WM_LBUTTONDOWN), c.expected ? 1 : 2);
    DestroyWindow(w);
  }
}

TEST_F(InputTest, ClipCursorConfinesMovesAndSetCursorPos) {
  RECT line{100, 200, 300, 201};  // a one-pixel-high line
  ClipCursor(&line);
  SetCursorPos(50, 50);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 200);
  UserInputMouseMove(1000, 250);
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 299);
  EXPECT_EQ(p.y, 200);
  RECT got;
  GetClipCursor(&got);
  EXPECT_TRUE(EqualRect(&got, &line));
  ClipCursor(nullptr);
  UserInputMouseMove(5000, -5);
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 639);
  EXPECT_EQ(p.y, 0);
}

TEST_F(InputTest, KeyStateIsTheOneAtTheMessageNotTheOneNow) {
  HWND w = CreateWindow("LogWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, kTestInstance, nullptr);
  Pump();
  static std::vector<int> shiftAtUp;
  shiftAtUp.clear();
  Reactions()[w] = [](HWND, UINT m, WPARAM wp, LPARAM, LRESULT*) {
    if (m == WM_LBUTTONUP) {
      shiftAtUp.push_back(GetKeyState(VK_SHIFT) < 0 ? 1 : 0);
      shiftAtUp.push_back((wp & MK_SHIFT) ? 1 : 0);
    }
    return false;
  };
  UserInputMouseMove(50, 50);
  UserInputMouseButton(UserMouseButton::Left, true);
  UserInputKey(VK_SHIFT, true);
  UserInputMouseButton(UserMouseButton::Left, false);
  UserInputKey(VK_SHIFT, false);  // let go before the program reads the release
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  Pump();
  EXPECT_EQ(shiftAtUp, (std::vector<int>{1, 1}));
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(InputTest, SetCursorUsesTheClassCursorAndParentsMayDecide) {
  WNDCLASS wc{};
  wc.lpfnWndProc = LoggingProc;
  wc.hInstance = kTestInstance;
  wc.hCursor = 0x4242;
  wc.lpszClassName = "CursorWnd";
  RegisterClass(&wc);
  HWND w = CreateWindow("CursorWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, kTestInstance, nullptr);
  HWND child = Child(w, 10, 10, 20, 20);
  Pump();
  SetCursor(0);
  UserInputMouseMove(50, 50);
  Pump();
  EXPECT_EQ(GetCursor(), 0x4242);
  SetClassWord(w, GCW_HCURSOR, 0x4343);  // the cursor of the class, set everywhere
  UserInputMouseMove(51, 50);
  Pump();
  EXPECT_EQ(GetCursor(), 0x4343);
  // Over the child (no class cursor) the parent is asked first and sets its own.
  MessageLog().clear();
  UserInputMouseMove(15, 15);
  Pump();
  EXPECT_EQ(CountOf(w, WM_SETCURSOR), 1);
  EXPECT_EQ(GetCursor(), 0x4343);
  (void)child;
  DestroyWindow(w);
  UnregisterClass("CursorWnd", kTestInstance);
}

TEST_F(InputTest, ClickActivationAndDisabledWindows) {
  HWND a = CreateWindow("LogWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, kTestInstance, nullptr);
  HWND b = CreateWindow("LogWnd", "", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, 0, 0, kTestInstance, nullptr);
  Pump();
  EXPECT_EQ(GetActiveWindow(), b);
  MessageLog().clear();
  Click(50, 50);
  Pump();
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_TRUE(SequenceIs(
      a,
      {
          {WM_MOUSEMOVE, 0, MAKELPARAM(50, 50)},
          {WM_MOUSEACTIVATE, static_cast<int64_t>(a), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)},
          {WM_NCACTIVATE, TRUE, 0},
          {WM_ACTIVATE, WA_CLICKACTIVE, MAKELPARAM(b, FALSE)},
          {WM_SETFOCUS, static_cast<int64_t>(b), 0},
          {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50)},
          {WM_LBUTTONUP, 0, MAKELPARAM(50, 50)},
      },
      {WM_NCHITTEST, WM_SETCURSOR, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCPAINT, WM_ERASEBKGND, WM_PAINT}));

  // A disabled window gets no mouse messages; a click on it beeps.
  EnableWindow(b, FALSE);
  const int beeps = UserBeepCount();
  MessageLog().clear();
  Click(250, 50);
  Pump();
  EXPECT_TRUE(Mouse(b).empty());
  EXPECT_EQ(UserBeepCount(), beeps + 1);
  EXPECT_EQ(GetActiveWindow(), a);
}

}  // namespace
