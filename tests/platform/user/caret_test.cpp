// The caret on the screen: it blinks at the caret blink time while its task waits for
// messages, stays away while hidden or painted over, comes back at once after input, and
// leaves the screen as it was when destroyed. The blink clock is the test's own.
#include "kernel/task.h"
#include "message_log.h"
#include "user/user_caret.h"

namespace {

constexpr int kCaretX = 10, kCaretY = 10, kCaretWidth = 2, kCaretHeight = 10;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

DWORD gNow = 0;

class CaretTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    gNow = 100000;
    UserCaretSetClock([] { return gNow; });
    RegisterLogClass("CaretWnd", 0, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    window_ = CreateWindow("CaretWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, kTestInstance, nullptr);
    Pump();
    CreateCaret(window_, 0, kCaretWidth, kCaretHeight);
    SetCaretPos(kCaretX, kCaretY);
  }
  void TearDown() override {
    DestroyCaret();
    SetCaretBlinkTime(0);
    UserCaretSetClock(nullptr);
    UserTest::TearDown();
    UnregisterClass("CaretWnd", kTestInstance);
  }

  // True when the caret's rectangle is inverted on the window's black background.
  static bool CaretOnScreen() {
    HDC dc = GetDC(0);
    const COLORREF middle = GetPixel(dc, kCaretX + 1, kCaretY + kCaretHeight / 2);
    const COLORREF beside = GetPixel(dc, kCaretX + kCaretWidth, kCaretY);
    ReleaseDC(0, dc);
    EXPECT_EQ(beside, kBlack);
    return middle == kWhite;
  }

  // Lets `ms` pass on the blink clock and lets the task find its queue empty.
  static void Pass(DWORD ms) {
    gNow += ms;
    Pump();
  }

  HWND window_ = 0;
};

TEST_F(CaretTest, BlinksAtTheBlinkTimeOnlyWhileShown) {
  EXPECT_EQ(GetCaretBlinkTime(), 530u);
  EXPECT_FALSE(CaretOnScreen());  // created hidden
  Pass(2000);
  EXPECT_FALSE(CaretOnScreen());
  ShowCaret(window_);
  EXPECT_TRUE(CaretOnScreen());
  Pass(529);
  EXPECT_TRUE(CaretOnScreen());
  Pass(1);
  EXPECT_FALSE(CaretOnScreen());
  Pass(530);
  EXPECT_TRUE(CaretOnScreen());

  SetCaretBlinkTime(100);
  EXPECT_EQ(GetCaretBlinkTime(), 100u);
  Pass(100);
  EXPECT_FALSE(CaretOnScreen());

  // Hidden, it never blinks back; shown again it is on at once.
  HideCaret(window_);
  Pass(100);
  Pass(100);
  EXPECT_FALSE(CaretOnScreen());
  ShowCaret(window_);
  EXPECT_TRUE(CaretOnScreen());
  HideCaret(window_);
  EXPECT_FALSE(CaretOnScreen());
  ShowCaret(window_);

  // Destroyed while on, it leaves the screen as it found it, and nothing blinks afterwards.
  DestroyCaret();
  EXPECT_FALSE(CaretOnScreen());
  Pass(100);
  EXPECT_FALSE(CaretOnScreen());
}

TEST_F(CaretTest, BlinksWhileTheTaskWaitsInGetMessage) {
  ShowCaret(window_);
  gNow += 530;
  // The timer only ends each wait; a wait that finds the queue empty blinks the caret first
  // (a timer already due when GetMessage looks comes without a wait, hence the retries).
  SetTimer(window_, 1, 20, nullptr);
  bool blinked = false;
  for (int wait = 0; wait < 50 && !blinked; ++wait) {
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    blinked = !CaretOnScreen();
  }
  KillTimer(window_, 1);
  EXPECT_TRUE(blinked);
  // Nothing more is due: waiting would last until the next blink.
  EXPECT_EQ(UserCaretNextBlink(TaskCurrent()), 530u);
}

TEST_F(CaretTest, PaintingHidesItAndEndPaintBringsItBack) {
  ShowCaret(window_);
  static bool onWhilePainting = true;
  Reactions()[window_] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    onWhilePainting = CaretOnScreen();
    EXPECT_EQ(UserCaretNextBlink(TaskCurrent()), kTaskWaitForever);
    EndPaint(h, &ps);
    return true;
  };
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
  EXPECT_FALSE(onWhilePainting);
  EXPECT_TRUE(CaretOnScreen());
}

TEST_F(CaretTest, InputShowsItAtOnceForAFullPeriod) {
  ShowCaret(window_);
  Pass(530);
  ASSERT_FALSE(CaretOnScreen());
  SetFocus(window_);
  struct Case {
    const char* what;
    void (*feed)();
  };
  const Case cases[] = {
      {"key", [] { UserInputKey('A', true); }},
      {"click",
       [] {
         UserInputMouseMove(50, 50);
         UserInputMouseButton(UserMouseButton::Left, true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pass(530);
    Pass(530);
    ASSERT_FALSE(CaretOnScreen());
    c.feed();
    Pump();
    EXPECT_TRUE(CaretOnScreen());
    Pass(529);
    EXPECT_TRUE(CaretOnScreen());
    Pass(1);
    EXPECT_FALSE(CaretOnScreen());
  }
  UserInputKey('A', false);
  UserInputMouseButton(UserMouseButton::Left, false);
  Pump();
}

}  // namespace
