// Push buttons (clicks on release inside with the capture held, Space, the 3.x look) and
// static texts (wrapping, alignment, the parent's colours) and icons.
#include "dialog_fixture.h"
#include "dialog_test_ids.h"
#include "win_icon.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr COLORREF kDarkGrey = RGB(128, 128, 128);

class ControlTest : public DialogTest {
 protected:
  HWND Make(const char* cls, const char* text, DWORD style, int w, int h, int id = 60) {
    const HWND hwnd = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, 20, 20, w, h, owner,
                                   static_cast<HMENU>(id), TestInstance(), nullptr);
    EXPECT_NE(hwnd, 0);
    Pump();
    return hwnd;
  }
};

TEST_F(ControlTest, AButtonClicksWhenReleasedInsideAfterPressingOnIt) {
  struct Step {
    UINT message;
    bool inside;
  };
  struct Case {
    std::vector<Step> steps;
    int clicks;
  };
  const Case cases[] = {
      {{{WM_LBUTTONDOWN, true}, {WM_LBUTTONUP, true}}, 1},
      {{{WM_LBUTTONDOWN, true}, {WM_MOUSEMOVE, false}, {WM_LBUTTONUP, false}}, 0},
      {{{WM_LBUTTONDOWN, true}, {WM_MOUSEMOVE, false}, {WM_MOUSEMOVE, true}, {WM_LBUTTONUP, true}}, 1},
      {{{WM_LBUTTONUP, true}}, 0},  // a release without a press on it
  };
  for (const Case& c : cases) {
    const HWND button = Make("BUTTON", "OK", BS_PUSHBUTTON, 60, 24);
    TestState().notifications.clear();
    for (const Step& s : c.steps) {
      const LPARAM at = s.inside ? MAKELPARAM(30, 12) : MAKELPARAM(-20, 12);
      SendMessage(button, s.message, 0, at);
      if (s.message == WM_LBUTTONDOWN) {
        EXPECT_EQ(GetCapture(), button);
      }
      if (s.message != WM_LBUTTONUP) {
        EXPECT_EQ((SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0, s.inside);
      }
    }
    EXPECT_EQ(CountNotifications(BN_CLICKED), c.clicks) << c.steps.size() << " steps";
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    DestroyWindow(button);
  }
}

TEST_F(ControlTest, SpaceClicksTheFocusedButton) {
  const HWND button = Make("BUTTON", "OK", BS_PUSHBUTTON, 60, 24);
  SetFocus(button);
  UserInputKey(VK_SPACE, true);
  Pump();
  EXPECT_NE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  EXPECT_EQ(CountNotifications(BN_CLICKED), 0);
  UserInputKey(VK_SPACE, false);
  Pump();
  ASSERT_EQ(CountNotifications(BN_CLICKED), 1);
  EXPECT_EQ(TestState().notifications.back().id, 60);
  EXPECT_EQ(TestState().notifications.back().control, button);
}

// An automatic check box changes its check as it is clicked (by the mouse or Space), a plain
// one only tells its parent; both show the check as a cross in a framed box beside the text.
TEST_F(ControlTest, CheckBoxesShowTheirCheckAndAnAutomaticOneTogglesIt) {
  const HWND automatic = Make("BUTTON", "Run", BS_AUTOCHECKBOX, 80, 16, 63);
  const HWND plain = CreateWindow("BUTTON", "Run", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, 20, 50, 80, 16, owner,
                                  static_cast<HMENU>(64), TestInstance(), nullptr);
  Pump();
  EXPECT_EQ(SendMessage(automatic, BM_GETCHECK, 0, 0), 0);
  // The box at the left, 12 pixels, framed in black with a white inside; not crossed.
  EXPECT_EQ(Pixel(automatic, 0, 2), kBlack);
  EXPECT_EQ(Pixel(automatic, 6, 7), kWhite);
  for (const HWND box : {automatic, plain}) {
    SendMessage(box, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 8));
    SendMessage(box, WM_LBUTTONUP, 0, MAKELPARAM(5, 8));
  }
  Pump();
  EXPECT_EQ(CountNotifications(BN_CLICKED), 2);
  EXPECT_EQ(SendMessage(automatic, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(Pixel(automatic, 6, 7), kBlack) << "no cross";
  SetFocus(automatic);
  UserInputKey(VK_SPACE, true);
  UserInputKey(VK_SPACE, false);
  Pump();
  EXPECT_EQ(SendMessage(automatic, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(Pixel(automatic, 6, 7), kWhite);
  // Checked by its parent, the plain one shows it at once.
  SendMessage(plain, BM_SETCHECK, 1, 0);
  EXPECT_EQ(Pixel(plain, 6, 7), kBlack);
  DestroyWindow(automatic);
  DestroyWindow(plain);
}

TEST_F(ControlTest, PushButtonsHaveTheRoundedFrameAndTheDefaultOneIsThicker) {
  const HWND plain = Make("BUTTON", "", BS_PUSHBUTTON, 40, 20, 61);
  const HWND deflt = CreateWindow("BUTTON", "", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 80, 20, 40, 20, owner,
                                  static_cast<HMENU>(62), TestInstance(), nullptr);
  Pump();
  EXPECT_EQ(Pixel(plain, 0, 0), kWhite);  // the corner shows the parent
  EXPECT_EQ(Pixel(plain, 1, 0), kBlack);
  EXPECT_EQ(Pixel(plain, 0, 10), kBlack);
  EXPECT_EQ(Pixel(plain, 1, 10), kWhite);      // lit edge
  EXPECT_EQ(Pixel(plain, 38, 10), kDarkGrey);  // shaded edge
  EXPECT_EQ(Pixel(plain, 20, 10), kGrey);      // face
  EXPECT_EQ(Pixel(deflt, 0, 0), kWhite);
  EXPECT_EQ(Pixel(deflt, 1, 10), kBlack);  // second ring
  EXPECT_EQ(Pixel(deflt, 2, 10), kWhite);
  // Pressed: shaded at the top left.
  SendMessage(plain, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(Pixel(plain, 1, 10), kDarkGrey);
  EXPECT_EQ(Pixel(plain, 38, 10), kGrey);
}

TEST_F(ControlTest, StaticTextWrapsAndAligns) {
  HDC hdc = GetDC(owner);
  SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(hdc, &tm);
  ReleaseDC(owner, hdc);
  const int line = tm.tmHeight;
  auto inkIn = [&](HWND s, int top, int bottom) {
    RECT r;
    GetClientRect(s, &r);
    r.top = top;
    r.bottom = bottom;
    return CountPixels(s, r, kBlack);
  };
  const HWND wrapping = Make("STATIC", "Words that wrap", SS_LEFT, 80, 3 * line);
  EXPECT_GT(inkIn(wrapping, line, 2 * line), 0);
  DestroyWindow(wrapping);
  const HWND clipped = Make("STATIC", "Words that wrap", SS_LEFTNOWORDWRAP, 80, 3 * line);
  EXPECT_GT(inkIn(clipped, 0, line), 0);
  EXPECT_EQ(inkIn(clipped, line, 2 * line), 0);
  DestroyWindow(clipped);

  auto firstInkX = [&](DWORD style) {
    const HWND s = Make("STATIC", "ab", style, 120, line);
    int found = -1;
    for (int x = 0; x < 120 && found < 0; ++x)
      for (int y = 0; y < line && found < 0; ++y)
        if (Pixel(s, x, y) == kBlack) found = x;
    DestroyWindow(s);
    return found;
  };
  const int left = firstInkX(SS_LEFT), centre = firstInkX(SS_CENTER), right = firstInkX(SS_RIGHT);
  EXPECT_GE(left, 0);
  EXPECT_LT(left, centre);
  EXPECT_LT(centre, right);
}

TEST_F(ControlTest, StaticUsesTheParentsBrushAndMode) {
  static HBRUSH grey = 0;
  grey = CreateSolidBrush(kGrey);
  TestState().ctlColor = [](HDC hdc, int type) -> HBRUSH {
    if (type != CTLCOLOR_STATIC) return 0;
    SetBkMode(hdc, TRANSPARENT);
    return grey;
  };
  const HWND s = Make("STATIC", "Done", SS_LEFT, 100, 30);
  RECT r;
  GetClientRect(s, &r);
  EXPECT_EQ(Pixel(s, 99, 29), kGrey);
  EXPECT_EQ(CountPixels(s, r, kWhite), 0);  // the transparent text leaves no white cells
  EXPECT_GT(CountPixels(s, r, kBlack), 0);
  EXPECT_EQ(SendMessage(s, WM_NCHITTEST, 0, 0), HTTRANSPARENT);  // clicks go to the parent
  DestroyWindow(s);
  TestState().ctlColor = nullptr;
  DeleteObject(grey);
}

// SS_ICON shows the icon its text names from the dialog's instance, at the icon size; a
// missing icon leaves only the background; STM_SETICON swaps the icon and gives the old one.
TEST_F(ControlTest, AnIconStaticDrawsTheIconItsTextNames) {
  const HWND dlg = CreateDialog(TestInstance(), MAKEINTRESOURCE(DLG_ICON), owner, nullptr);
  ASSERT_NE(dlg, 0);
  const HWND icon = GetDlgItem(dlg, IDC_ICON_ITEM);
  const HWND none = GetDlgItem(dlg, IDC_MISSING_ICON);
  ASSERT_NE(icon, 0);
  ASSERT_NE(none, 0);
  const HICON square = LoadIcon(TestInstance(), "Square");
  ASSERT_NE(square, 0);
  EXPECT_EQ(SendMessage(icon, STM_GETICON, 0, 0), square);
  EXPECT_EQ(SendMessage(none, STM_GETICON, 0, 0), 0);
  for (HWND h : {icon, none}) {
    RECT r;
    GetClientRect(h, &r);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYICON));
  }
  // The picture: a black square in the middle, the background round it.
  const COLORREF background = Pixel(dlg, 1, 1);
  EXPECT_EQ(Pixel(icon, 16, 16), kBlack);
  EXPECT_EQ(Pixel(icon, 2, 2), background);
  RECT all{0, 0, 32, 32};
  EXPECT_EQ(CountPixels(none, all, background), 32 * 32);

  // Swapped for a stock icon and back: the old handle comes back and the picture follows.
  const HICON stock = LoadIcon(0, IDI_HAND);
  ASSERT_NE(stock, 0);
  EXPECT_EQ(SendMessage(icon, STM_SETICON, stock, 0), square);
  EXPECT_EQ(SendMessage(icon, STM_GETICON, 0, 0), stock);
  EXPECT_EQ(SendMessage(none, STM_SETICON, square, 0), 0);
  EXPECT_EQ(Pixel(none, 16, 16), kBlack);
  EXPECT_EQ(Pixel(none, 2, 2), background);
  DestroyWindow(dlg);
}

}  // namespace
