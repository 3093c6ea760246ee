// MessageBox: the answer each type gives for the keys and the mouse, the default button, the
// caption shown for none, the windows disabled while it is up (owner, or every window when
// system-modal) and enabled after, its place and look on the screen.
#include "nonclient_fixture.h"

namespace {

constexpr UINT kWhileUp = WM_USER + 1;  // posted to the owner: runs inside the box's loop

class MessageBoxTest : public NonClientTest {
 protected:
  // What a test looks at while the box is up; filled by the owner's handler of kWhileUp.
  struct Seen {
    HWND box = 0;
    std::string caption;
    bool ownerEnabled = true;
    bool otherEnabled = true;
    RECT rect{0, 0, 0, 0};
  };
  static Seen& Look() {
    static Seen seen;
    return seen;
  }
  // `owner` notes what it sees while the box is up, then `then` feeds the input that ends it.
  static void WhileUp(HWND owner, HWND other, void (*then)()) {
    static HWND otherWindow = 0;
    static void (*input)() = nullptr;
    otherWindow = other;
    input = then;
    Look() = Seen{};
    Reactions()[owner] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
      if (m != kWhileUp) return false;
      Seen& s = Look();
      s.box = GetActiveWindow();
      char text[64] = "";
      GetWindowText(s.box, text, sizeof text);
      s.caption = text;
      s.ownerEnabled = IsWindowEnabled(h) != FALSE;
      s.otherEnabled = otherWindow == 0 || IsWindowEnabled(otherWindow) != FALSE;
      GetWindowRect(s.box, &s.rect);
      Screenshot("msgbox.png");
      input();
      return true;
    };
    PostMessage(owner, kWhileUp, 0, 0);
  }
};

TEST_F(MessageBoxTest, AnswersByKeyboard) {
  HWND owner = Small(0, 0, "Owner", WS_VISIBLE);
  Pump();
  struct Case {
    const char* name;
    UINT type;
    std::vector<UINT> keys;
    int answer;
  };
  const Case cases[] = {
      {"OK by Enter", MB_OK, {VK_RETURN}, IDOK},
      {"OK by Escape", MB_OK, {VK_ESCAPE}, IDOK},
      {"OK/Cancel by Escape", MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
      {"OK/Cancel, Tab to Cancel", MB_OKCANCEL, {VK_TAB, VK_RETURN}, IDCANCEL},
      {"second default", MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
      {"Yes/No ignores Escape", MB_YESNO, {VK_ESCAPE, 'Y'}, IDYES},
      {"letters", MB_ABORTRETRYIGNORE, {'I'}, IDIGNORE},
      {"arrows wrap", MB_YESNOCANCEL, {VK_LEFT, VK_RETURN}, IDCANCEL},
      {"Retry/Cancel", MB_RETRYCANCEL, {'R'}, IDRETRY},
      {"Close from the system menu", MB_OKCANCEL, {VK_SPACE + 0x1000}, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (UINT k : c.keys) {
      if (k == VK_SPACE + 0x1000) {
        AltKey(VK_SPACE);
        Key('C');
      } else {
        Key(k);
      }
    }
    EXPECT_EQ(MessageBox(owner, "Question?", "Title", c.type), c.answer);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
  }
}

TEST_F(MessageBoxTest, AnswersByMouseOnlyWhenReleasedOverTheButton) {
  HWND owner = Small(0, 0, "Owner", WS_VISIBLE);
  Pump();
  WhileUp(owner, 0, [] {
    const RECT& r = Look().rect;
    // Buttons lie in the bottom row; with two, OK is left of the middle and Cancel right.
    const int y = r.bottom - 24;
    const int middle = (r.left + r.right) / 2;
    Press(middle - 30, y);
    UserInputMouseMove(middle + 200, y);  // slid off: no answer
    Release();
    Click(middle + 30, y);
  });
  EXPECT_EQ(MessageBox(owner, "Text", "Title", MB_OKCANCEL), IDCANCEL);
}

TEST_F(MessageBoxTest, SystemModalWithoutCaptionDisablesEveryWindowWhileUp) {
  HWND owner = Frame(0, 0, WS_VISIBLE);
  HWND other = Small(300, 300, "Other", WS_VISIBLE);
  Pump();
  WhileUp(owner, other, [] { Key(VK_RETURN); });
  const int beeps = UserBeepCount();
  EXPECT_EQ(MessageBox(owner, "This program needs a screen of 640 x 480 pixels or more.", nullptr,
                       MB_SYSTEMMODAL | MB_ICONEXCLAMATION),
            IDOK);
  EXPECT_EQ(UserBeepCount(), beeps + 1);
  const Seen& s = Look();
  EXPECT_EQ(s.caption, "Error");
  EXPECT_FALSE(s.ownerEnabled);
  EXPECT_FALSE(s.otherEnabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_TRUE(IsWindowEnabled(other));
  EXPECT_FALSE(IsWindow(s.box));
  // Centred on the screen.
  EXPECT_LE(std::abs((s.rect.left + s.rect.right) / 2 - 320), 1);
  EXPECT_LE(std::abs((s.rect.top + s.rect.bottom) / 2 - 240), 1);
}

TEST_F(MessageBoxTest, ApplicationModalDisablesOnlyTheOwner) {
  HWND owner = Small(0, 0, "Owner", WS_VISIBLE);
  HWND other = Small(300, 300, "Other", WS_VISIBLE);
  Pump();
  WhileUp(owner, other, [] { Key(VK_RETURN); });
  EXPECT_EQ(MessageBox(owner, "Text", "Title", MB_OK), IDOK);
  EXPECT_FALSE(Look().ownerEnabled);
  EXPECT_TRUE(Look().otherEnabled);
}

TEST_F(MessageBoxTest, TheBoxInTheOriginalLook) {
  HWND owner = Frame(0, 0, WS_VISIBLE);
  Pump();
  static COLORREF bar = 0, client = 0;
  static int signPixels = 0, textPixels = 0;
  WhileUp(owner, 0, [] {
    const RECT& r = Look().rect;
    bar = Pixel((r.left + r.right) / 2 - 40, r.top + 6);  // caption, beside "Error"
    client = Pixel(r.right - 8, r.top + 30);              // client background
    signPixels = CountColor(RECT{r.left, r.top + 23, r.left + 60, r.top + 80}, RGB(255, 255, 0));
    textPixels = CountColor(RECT{r.left + 60, r.top + 23, r.right - 5, r.top + 60}, kBlack);
    Key(VK_RETURN);
  });
  MessageBox(owner,
             "A message that is long enough to be wrapped onto a second line of the box, "
             "because it is wider than five eighths of the screen.",
             nullptr, MB_SYSTEMMODAL | MB_ICONEXCLAMATION);
  EXPECT_EQ(bar, kNavy);
  EXPECT_EQ(client, kWhite);
  EXPECT_GT(signPixels, 50);
  EXPECT_GT(textPixels, 50);
  const RECT& r = Look().rect;
  EXPECT_LT(r.right - r.left, 640);
  EXPECT_GT(r.bottom - r.top, 100);  // two lines of text and the button row
}

TEST_F(MessageBoxTest, AQuitMessageEndsTheBoxAndIsKept) {
  HWND owner = Small(0, 0, "Owner", WS_VISIBLE);
  Pump();
  PostQuitMessage(3);
  EXPECT_EQ(MessageBox(owner, "Text", "Title", MB_OK), 0);
  EXPECT_TRUE(IsWindowEnabled(owner));
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
}

}  // namespace
