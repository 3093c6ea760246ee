// The message dialog engine: the prefix parser and line splitter, and the dialog itself run
// modally over a test frame, driven by input queued whenever its modal loop goes idle.
#include "services/ee_message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "services/res_cursor.h"
#include "gdi/gdi_screen.h"
#include "services/ee_engine.h"
#include "services/er_report.h"
#include "support/modal_steps.h"
#include "user/user_input.h"
#include "win_dialog.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

namespace {

// ---- Prefix parser and line splitter -------------------------------------------------------

struct PrefixCase {
  const char* text;
  EeParseStatus status;
  // Zero stands for a slot without a button. The loop below counts the nonzero entries and expects
  // the parser's buttonCount to agree.
  WORD codes[EE_SLOT_COUNT];
  bool enabled[EE_SLOT_COUNT];
  int defaultSlot;
  // Left edge of the first button inside the dialog. It depends on the number of buttons: 207 for
  // one, and 40 less, half the 80 pixel pitch, for two (167) and again for three (127). Four start
  // at 90, not at 87.
  int firstX;
  EeSign sign;
};

TEST(EePrefixTest, PrefixesNameButtonsDefaultPositionAndSign) {
  // Characters 0 to 4 hold four slot letters and perhaps a "*", character 5 the sign and character
  // 6 the "!". In "Y*NA Q!" the "*" comes before N, so N is slot 1 and the default, A moves to
  // slot 2 and the space at character 4 is slot 3.
  const PrefixCase cases[] = {
      {"*O   X!", EE_PARSE_OK, {EE_OKAY, 0, 0, 0}, {true, false, false, false}, 0, 207, EE_SIGN_EXCLAMATION},
      {"*O   H!", EE_PARSE_OK, {EE_OKAY, 0, 0, 0}, {true, false, false, false}, 0, 207, EE_SIGN_HAND},
      {"*O   S!", EE_PARSE_OK, {EE_OKAY, 0, 0, 0}, {true, false, false, false}, 0, 207, EE_SIGN_STOP},
      {"*YN  Q!", EE_PARSE_OK, {EE_YES, EE_NO, 0, 0}, {true, true, false, false}, 0, 167, EE_SIGN_QUESTION},
      {"*RS  L!", EE_PARSE_OK, {EE_RETRY, EE_STOP, 0, 0}, {true, true, false, false}, 0, 167, EE_SIGN_LIGHT},
      {"*OAS L!", EE_PARSE_OK, {EE_OKAY, EE_ALL, EE_STOP, 0}, {true, true, true, false}, 0, 127, EE_SIGN_LIGHT},
      {"*YANSL!", EE_PARSE_OK, {EE_YES, EE_ALL, EE_NO, EE_STOP}, {true, true, true, true}, 0, 90, EE_SIGN_LIGHT},
      // The default anywhere; without "*" character 4 is not read.
      {"Y*NA Q!", EE_PARSE_OK, {EE_YES, EE_NO, EE_ALL, 0}, {true, true, true, false}, 1, 127, EE_SIGN_QUESTION},
      {"YNASYQ!",
       EE_PARSE_OK,
       {EE_YES, EE_NO, EE_ALL, EE_STOP},
       {true, true, true, true},
       EE_NO_DEFAULT,
       90,
       EE_SIGN_QUESTION},
      // Lower case: shown disabled; a default only when marked.
      {"*yN  Q!", EE_PARSE_OK, {EE_YES, EE_NO, 0, 0}, {false, true, false, false}, 0, 167, EE_SIGN_QUESTION},
      {"Yn   ?!",
       EE_PARSE_OK,
       {EE_YES, EE_NO, 0, 0},
       {true, false, false, false},
       EE_NO_DEFAULT,
       167,
       EE_SIGN_EXCLAMATION},
      // Other characters hold no button; a slot without one still takes its place.
      {"*X Y Z!", EE_PARSE_OK, {0, 0, EE_YES, 0}, {true, false, true, false}, 0, 207, EE_SIGN_EXCLAMATION},
      // The character after "*" is the slot's letter, even another "*".
      {"**YN Q!", EE_PARSE_OK, {0, EE_YES, EE_NO, 0}, {false, true, true, false}, 0, 167, EE_SIGN_QUESTION},
      {"*YN*S!!", EE_PARSE_TWO_DEFAULTS, {}, {}, 0, 0, EE_SIGN_HAND},
      {"*Y*N Q!", EE_PARSE_TWO_DEFAULTS, {}, {}, 0, 0, EE_SIGN_HAND},
      {"*    X!", EE_PARSE_NO_BUTTON, {}, {}, 0, 0, EE_SIGN_HAND},
      {"zq*x1X!", EE_PARSE_NO_BUTTON, {}, {}, 0, 0, EE_SIGN_HAND},
  };
  for (const PrefixCase& c : cases) {
    SCOPED_TRACE(c.text);
    EePrefix prefix;
    ASSERT_EQ(EeParsePrefix(c.text, &prefix), c.status);
    // On a failure the status alone is compared; the remaining columns of those rows are fillers.
    if (c.status != EE_PARSE_OK) continue;
    int count = 0;
    for (int slot = 0; slot < EE_SLOT_COUNT; ++slot) {
      EXPECT_EQ(prefix.code[slot], c.codes[slot]) << "slot " << slot;
      // The flag is compared by truth, and apart from the code: in "*X Y Z!" slot 0 has code 0 and
      // is enabled all the same, because X is upper case.
      EXPECT_EQ(prefix.enabled[slot] != 0, c.enabled[slot]) << "slot " << slot;
      count += c.codes[slot] != 0;
    }
    // Gaps do not count: "*X Y Z!" has its one button in slot 2, so the count is 1 and firstX is
    // 207, as for a single button in slot 0.
    EXPECT_EQ(prefix.buttonCount, count);
    EXPECT_EQ(prefix.defaultSlot, c.defaultSlot);
    EXPECT_EQ(prefix.firstX, c.firstX);
    EXPECT_EQ(prefix.sign, c.sign);
  }
}

TEST(EePrefixTest, BodiesSplitIntoAtMostFourLines) {
  struct Case {
    const char* message;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"*O   X!One line", {"One line"}},
      {"*O   X!", {""}},
      {"*O   X!a\nb\n", {"a", "b", ""}},
      {"*O   X!1\n2\n3\n4\n5\n6", {"1", "2", "3", "4"}},
      {"*RS  X!Problem reading\n<C:\\DOS>.\nFile not found.", {"Problem reading", "<C:\\DOS>.", "File not found."}},
      // A message its formatting made shorter than a prefix: an empty line, nothing beyond.
      {"*O", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A writable copy, because the returned lines point to text that must end where the line ends:
    // "a" out of "a\nb\n" compares equal only if its newline has become a terminator. The array is
    // not cleared, so a body looked for at character 7 of "*O" would be whatever lay there.
    char buffer[64];
    lstrcpyn(buffer, c.message, sizeof buffer);
    const char* lines[EE_LINE_MAX];
    const int count = EeSplitLines(buffer, lines);
    // Stops here on a wrong count, since the loop below indexes the expected lines with it.
    ASSERT_EQ(count, static_cast<int>(c.lines.size()));
    for (int i = 0; i < count; ++i) EXPECT_EQ(lines[i], c.lines[i]) << "line " << i;
  }
}

// ---- The dialog ------------------------------------------------------------------------------

constexpr int kCaption = 20;
// The frame stands away from the screen's corner, so a dialog placed relative to the screen
// instead of the frame lands elsewhere and fails the position checks.
constexpr int kFrameX = 40;
constexpr int kFrameY = 10;
constexpr WORD kTitle = 1;
constexpr COLORREF kFrameColor = RGB(255, 255, 255);  // the shadow pattern darkens any white

// Finds a top-level window by the dialog class alone, whatever its title, and gives 0 when none is
// up. The tests rely on there being one dialog at a time.
HWND Dialog() { return FindWindow(WC_DIALOG, nullptr); }

// The modal loop has nothing to do: the next step of the test runs. With none left the
// dialog is ended with a code no button has, so that a test that went wrong fails, not hangs.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A modal dialog sends this message to its owner when its queue is empty, so input queued by one
  // step has been handled before the next step runs.
  if (message == WM_ENTERIDLE) {
    if (ModalRunNextStep()) return 0;
    if (HWND dialog = Dialog()) EndDialog(dialog, 99);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Takes the children in window order without filtering them. The tests use the index as the
// button's place from left to right, and the sizes they expect leave no room for children other
// than buttons.
std::vector<HWND> Buttons(HWND dialog) {
  std::vector<HWND> out;
  for (HWND h = GetWindow(dialog, GW_CHILD); h != 0; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
  return out;
}

// Screen coordinates, the same ones that the simulated mouse, the cursor position and the
// confinement use, so the results can be compared directly.
RECT ScreenRectOf(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return rect;
}

// Moves first, so that the press lands on the window at that point. The button stays down: the
// caller has to queue the release, in the same step or a later one.
void PressAt(int x, int y) {
  UserInputMouseMove(x, y);
  UserInputMouseButton(UserMouseButton::Left, true);
}

// Reads from the device context of the whole screen, so the result is what is visible there, be it
// dialog, shadow or frame.
COLORREF ScreenPixel(int x, int y) {
  const HDC screen = GetDC(0);
  const COLORREF colour = GetPixel(screen, x, y);
  ReleaseDC(0, screen);
  return colour;
}

class EeDialogTest : public ::testing::Test {
 protected:
  HWND frame = 0;
  HBRUSH frameBrush = 0;

  void SetUp() override {
    GdiScreenOpen(DosDisplaySettings{640, 480, 1, 24, true, 1});
    UserInputReset();
    // Steps left over from a test that failed early refer to local variables that no longer exist,
    // so they must not run in the next test.
    ModalSteps().clear();
    frameBrush = CreateSolidBrush(kFrameColor);
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.hbrBackground = frameBrush;
    wc.lpszClassName = "EeTestFrame";
    RegisterClass(&wc);
    frame = CreateWindow("EeTestFrame", "Brightfell", WS_POPUP | WS_VISIBLE, kFrameX, kFrameY, 560, kCaption + 401, 0,
                         0, GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(frame, 0);
    const ErEnvironment environment{GetModuleHandle(nullptr), frame, kCaption, 0, 0, 0, nullptr};
    // The environment is in place before the engine starts. Its two font entries are 0 here; the
    // bold text test sets its own environment with fonts.
    ErSetEnvironment(&environment);
    ASSERT_TRUE(EEInitialize());
    // Lets the frame paint itself white before a test reads pixels or puts a dialog over it.
    PumpMessages();
  }

  void TearDown() override {
    EETerminate();
    // Some tests switch this on so that reports throw. Switching it off here holds even when such
    // a test stops half-way.
    ErSetStartupComplete(FALSE);
    ErSetEnvironment(nullptr);
    DestroyWindow(frame);
    // A class cannot be unregistered while one of its windows exists, so the frame is destroyed
    // first.
    UnregisterClass("EeTestFrame", GetModuleHandle(nullptr));
    DeleteObject(frameBrush);
    PumpMessages();
  }

  // 40 + 112 = 152 on the screen.
  int DialogLeft() const { return kFrameX + 112; }
  // The offset counts from below the caption: 10 + 20 + 133 = 163 on the screen.
  int DialogTop() const { return kFrameY + kCaption + 133; }
};

TEST_F(EeDialogTest, OneOkayButtonCentredWithTheCursorPutInsideAndEnterChoosesIt) {
  RECT held{5, 6, 600, 400};
  // Sets up a confinement, a cursor position and a capture of the test's own, which the message
  // has to suspend while it shows and put back when it closes.
  LPORESCLIPCURSOR(&held);
  UserInputMouseMove(30, 40);
  const HWND capturer = frame;
  SetCapture(capturer);
  std::vector<RECT> buttons;
  RECT dialogRect{};
  POINT cursor{};
  // This and the capture below start at 1, a value the checks refuse, so they fail if the step
  // never ran.
  WORD confinedInside = 1;
  HWND captureInside = 1;
  // The step runs inside EEShowMessage, which returns after the dialog has closed, so capturing
  // the locals by reference is sound. An ASSERT in here leaves the step, not the test.
  ModalSteps().push_back([&] {
    const HWND dialog = Dialog();
    ASSERT_NE(dialog, 0);
    dialogRect = ScreenRectOf(dialog);
    for (HWND b : Buttons(dialog)) buttons.push_back(ScreenRectOf(b));
    GetCursorPos(&cursor);
    confinedInside = LPORESGETCLIPCURSOR(nullptr);
    captureInside = GetCapture();
    // The key is only queued here. Whether it closed the dialog shows in the next step, after the
    // modal loop has handled it.
    PressKey(VK_ESCAPE);  // does nothing
  });
  ModalSteps().push_back([&] {
    ASSERT_NE(Dialog(), 0) << "Escape closed the dialog";
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(EEShowMessage(kTitle, 10), EE_OKAY);

  EXPECT_EQ(dialogRect.left, DialogLeft());
  EXPECT_EQ(dialogRect.top, DialogTop());
  EXPECT_EQ(dialogRect.right - dialogRect.left, EE_DIALOG_WIDTH);
  EXPECT_EQ(dialogRect.bottom - dialogRect.top, EE_DIALOG_HEIGHT);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].left, DialogLeft() + 207);
  EXPECT_EQ(buttons[0].top, DialogTop() + 96);
  EXPECT_EQ(buttons[0].right - buttons[0].left, EE_BUTTON_WIDTH);
  EXPECT_EQ(buttons[0].bottom - buttons[0].top, EE_BUTTON_HEIGHT);
  // The button begins at (207, 96), so the cursor is put 41 pixels right of its left edge and 11
  // above its top.
  EXPECT_EQ(cursor.x, DialogLeft() + 248);
  EXPECT_EQ(cursor.y, DialogTop() + 85);
  EXPECT_EQ(confinedInside, 0) << "the confinement is freed while the dialog shows";
  EXPECT_EQ(captureInside, 0);

  // Afterwards: cursor, confinement and capture as they were.
  POINT after;
  GetCursorPos(&after);
  EXPECT_EQ(after.x, 30);
  EXPECT_EQ(after.y, 40);
  RECT confinement;
  // A result of 1 means that a confinement is in force and its rectangle was filled in; 0 means
  // the cursor is free.
  ASSERT_EQ(LPORESGETCLIPCURSOR(&confinement), 1);
  EXPECT_EQ(confinement.left, held.left);
  EXPECT_EQ(confinement.bottom, held.bottom);
  EXPECT_EQ(GetCapture(), capturer);
  // The capture and the confinement were the test's own, so it gives them up itself; TearDown
  // releases neither.
  ReleaseCapture();
  LPORESCLIPCURSOR(nullptr);
}

TEST_F(EeDialogTest, FourButtonsAndAPressedButtonHoldsTheCursorUntilReleased) {
  std::vector<RECT> buttons;
  RECT confinement{};
  WORD confined = 0;
  POINT escaped{};
  ModalSteps().push_back([&] {
    for (HWND b : Buttons(Dialog())) buttons.push_back(ScreenRectOf(b));
    ASSERT_EQ(buttons.size(), 4u);
    // Presses without releasing. The button reacts once the modal loop runs again, which is why
    // the confinement is read in the next step.
    PressAt(buttons[2].left + 10, buttons[2].top + 10);  // No
  });
  ModalSteps().push_back([&] {
    confined = LPORESGETCLIPCURSOR(&confinement);
    // The target lies outside the button, so the cursor stops at the nearest point, the top left
    // corner: (152 + 250, 163 + 96) = (402, 259). The release below therefore still falls on the
    // button and chooses it.
    UserInputMouseMove(0, 0);  // held inside the button
    GetCursorPos(&escaped);
    UserInputMouseButton(UserMouseButton::Left, false);
  });
  EXPECT_EQ(EEShowMessage(kTitle, 11), EE_NO);
  ASSERT_EQ(buttons.size(), 4u);
  // Four buttons at a pitch of 80 pixels, beginning at 90.
  const int expectedX[] = {90, 170, 250, 330};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(buttons[i].left, DialogLeft() + expectedX[i]) << i;
  EXPECT_EQ(confined, 1);
  EXPECT_EQ(confinement.left, buttons[2].left);
  EXPECT_EQ(confinement.top, buttons[2].top);
  EXPECT_EQ(confinement.right, buttons[2].right);
  EXPECT_EQ(escaped.x, buttons[2].left);
  EXPECT_EQ(escaped.y, buttons[2].top);
  EXPECT_EQ(LPORESGETCLIPCURSOR(nullptr), 0) << "nothing was confined before the message";
}

TEST_F(EeDialogTest, DisabledButtonsAndAMissingDefaultDoNothing) {
  // "*Yn": a click on the disabled No does nothing; Enter takes the default Yes.
  std::vector<RECT> buttons;
  ModalSteps().push_back([&] {
    for (HWND b : Buttons(Dialog())) buttons.push_back(ScreenRectOf(b));
    ASSERT_EQ(buttons.size(), 2u);
    // A full click on the disabled button, press and release. Had it been accepted, the dialog
    // would be gone by the next step.
    PressAt(buttons[1].left + 5, buttons[1].top + 5);
    UserInputMouseButton(UserMouseButton::Left, false);
  });
  ModalSteps().push_back([&] {
    EXPECT_NE(Dialog(), 0);
    EXPECT_EQ(LPORESGETCLIPCURSOR(nullptr), 0) << "a disabled button does not hold the cursor";
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(EEShowMessage(kTitle, 13), EE_YES);

  // No default: Enter and Escape do nothing, a click chooses.
  buttons.clear();
  // Both keys are queued together; the next step finds the dialog still up if neither chose
  // anything.
  ModalSteps().push_back([&] {
    for (HWND b : Buttons(Dialog())) buttons.push_back(ScreenRectOf(b));
    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
  });
  ModalSteps().push_back([&] {
    ASSERT_NE(Dialog(), 0);
    ASSERT_EQ(buttons.size(), 2u);
    PressAt(buttons[0].left + 5, buttons[0].top + 5);
  });
  // The release gets a step of its own, so the press has been handled and the button is held by
  // then.
  ModalSteps().push_back([&] { UserInputMouseButton(UserMouseButton::Left, false); });
  EXPECT_EQ(EEShowMessage(kTitle, 14), EE_YES);

  // A default marked on a disabled button is still the default.
  ModalSteps().push_back([] { PressKey(VK_RETURN); });
  // Enter follows the default mark and not the enabled state, so it returns Yes although the Yes
  // button is shown disabled.
  EXPECT_EQ(EEShowMessage(kTitle, 18), EE_YES);
}

TEST_F(EeDialogTest, TheDialogShowsItsPicturesAndVanishesAtOnce) {
  const int left = DialogLeft();
  const int top = DialogTop();
  // A point under the middle of the dialog, read before it opens. It must be plain frame colour,
  // or the comparison after closing would prove nothing.
  const COLORREF before = ScreenPixel(left + 200, top + 60);
  ASSERT_EQ(before, kFrameColor);
  // The sign picture as loaded, to compare with the screen.
  const HBITMAP sign = LoadBitmap(GetModuleHandle(nullptr), "EESIGNLIGHT");
  ASSERT_NE(sign, 0);
  const HDC screen = GetDC(0);
  // The bitmap is selected into a memory context so that its pixels can be read and compared with
  // the screen one by one.
  const HDC memory = CreateCompatibleDC(screen);
  const HGDIOBJ old = SelectObject(memory, sign);
  int differing = 0;
  int shadowDarker = 0;
  ModalSteps().push_back([&] {
    // Samples a grid instead of the whole picture: 15 rows by 17 columns, 255 points, in screen
    // places offset by the sign's position.
    for (int y = 0; y < 105; y += 7)
      for (int x = 0; x < 82; x += 5)
        differing += GetPixel(memory, x, y) != ScreenPixel(left + EE_SIGN_X + x, top + EE_SIGN_Y + y);
    // The shadow darkens the frame under the right strip; its top 5 rows stay as they were.
    for (int y = 10; y < 140; y += 3)
      for (int x = 421; x < 425; ++x) shadowDarker += ScreenPixel(left + x, top + y) != kFrameColor;
    // Row 2 of the strip lies above the start of the shadow, so it still shows the frame.
    EXPECT_EQ(ScreenPixel(left + 422, top + 2), kFrameColor);
    // Optional: writes a picture of the screen to the path in this environment variable, and does
    // nothing when it is not set.
    if (const char* shot = getenv("EE_SCREENSHOT")) GdiScreenshot(shot, nullptr);
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(EEShowMessage(kTitle, 11), EE_YES);
  // The bitmap must be out of the context before it can be deleted, so the old object goes back
  // first.
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(0, screen);
  DeleteObject(sign);
  EXPECT_EQ(differing, 0) << "the light sign is drawn at (8, 28)";
  // Being above zero also proves that the step ran; the count of differing points would be 0
  // without it.
  EXPECT_GT(shadowDarker, 0);
  // Before anything repaints, the screen under the dialog is back.
  EXPECT_EQ(ScreenPixel(left + 200, top + 60), before);
  // This point lay under the shadow strip, so the area put back has to be wider than the dialog
  // itself. No messages are pumped before these two reads, so the frame has had no chance to
  // repaint.
  EXPECT_EQ(ScreenPixel(left + 422, top + 70), before);
}

TEST_F(EeDialogTest, TextsLongerThanTheBuffersAreCut) {
  const std::string longTitle(300, 'T');
  // 3007 characters with the prefix. The prefix has to survive the cut, since the Okay button
  // comes from it.
  std::string longMessage = "*O   X!" + std::string(3000, 'm');
  ModalSteps().push_back([] { PressKey(VK_RETURN); });
  EXPECT_EQ(LPOEELPOREPORTERROR(longTitle.c_str(), longMessage.c_str()), EE_OKAY);
  // The engine keeps its texts after the dialog has closed. An exact length shows that the text is
  // cut at the limit and not refused or cut shorter.
  EXPECT_EQ(lstrlen(EeState().title), EE_TITLE_MAX);
  EXPECT_EQ(lstrlen(EeState().message), EE_MESSAGE_MAX);

  const std::string field(300, 'f');
  ModalSteps().push_back([] { PressKey(VK_RETURN); });
  // The same limit on the other path, where the length comes from the format's fields: three of
  // 300 characters each.
  EXPECT_EQ(EEShowMessage(kTitle, 19, field.c_str(), field.c_str(), field.c_str()), EE_OKAY);
  EXPECT_EQ(lstrlen(EeState().message), EE_MESSAGE_MAX);
}

TEST_F(EeDialogTest, FormatFieldsFillTheMessageAndBoldMarksStayOutOfTheLines) {
  ModalSteps().push_back([] { PressKey(VK_RETURN); });
  EXPECT_EQ(EEShowMessage(kTitle, 12, "C:\\DOS\\A.TXT", "File not found"), EE_RETRY);
  const EeEngine& e = EeState();
  ASSERT_EQ(e.lineCount, 3);
  EXPECT_STREQ(e.lines[0], "Problem reading");
  // The stored line still has its "<" and ">"; they are left out when the line is measured and
  // drawn, as the bold text test shows.
  EXPECT_STREQ(e.lines[1], "<C:\\DOS\\A.TXT>.");
  EXPECT_STREQ(e.lines[2], "File not found.");
  EXPECT_STREQ(e.title, "Brightfell Problem");
}

// The white text pixels of the dialog's rows [top, bottom) within the text region.
struct Ink {
  // Starting values for no ink at all: left is beyond the dialog and right before it, so a region
  // without white pixels fails the position checks.
  int left = 10000;
  int right = -1;
};
Ink InkOf(int dialogLeft, int dialogTop, int top, int bottom) {
  Ink ink;
  // Scans the 313 columns from 92 to 404, the width of the text region, and widens the range with
  // each white pixel.
  for (int y = top; y < bottom; ++y)
    for (int x = 92; x < 405; ++x)
      if (ScreenPixel(dialogLeft + x, dialogTop + y) == RGB(255, 255, 255)) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
      }
  return ink;
}

TEST_F(EeDialogTest, ABoldMarkedLineIsMeasuredInBothFontsAndCentred) {
  // A bold font much larger than the normal one shows whether each part is measured and drawn
  // in its own font, without the marks.
  const HFONT bold = CreateFont(20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  // A negative height asks for the height of the characters, a positive one, as for the bold font,
  // for the height of the whole cell.
  const HFONT normal = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  const ErEnvironment environment{GetModuleHandle(nullptr), frame, kCaption, bold, normal, 0, nullptr};
  // Replaces the environment after the engine was initialised, so the fonts have to be taken from
  // it when the message is shown.
  ErSetEnvironment(&environment);
  const HDC screen = GetDC(0);
  SelectObject(screen, bold);
  // The width is in the low word of the result, the height in the high word.
  const int boldWidth = LOWORD(GetTextExtent(screen, "C:\\DOS", 6));
  SelectObject(screen, normal);
  const int dotWidth = LOWORD(GetTextExtent(screen, ".", 1));
  TEXTMETRIC metrics;
  GetTextMetrics(screen, &metrics);
  // The two fonts are deleted at the end of the test, so they must not stay selected in a context.
  SelectObject(screen, GetStockObject(SYSTEM_FONT));
  ReleaseDC(0, screen);
  // The line is centred in a region that starts at 92 and is 313 wide. With 60 pixels of text it
  // would start at 92 + 253 / 2 = 218, the division dropping the half.
  const int x = 92 + (313 - (boldWidth + dotWidth)) / 2;
  // Centred downwards by the height of the normal font, in the 53 rows from 35. With a height of
  // 13 the line would start at 55.
  const int y = 35 + (53 - metrics.tmHeight) / 2;
  Ink ink;
  ModalSteps().push_back([&] {
    // Reaches above and below the normal line, because the bold part is taller.
    ink = InkOf(DialogLeft(), DialogTop(), y - 4, y + 24);
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(EEShowMessage(kTitle, 20, "C:\\DOS"), EE_OKAY);
  EXPECT_GE(ink.left, x);
  // The first letter may begin a little to the right of its cell, hence two pixels of tolerance.
  EXPECT_LE(ink.left, x + 2);
  EXPECT_LT(ink.right, x + boldWidth + dotWidth);
  EXPECT_GE(ink.right, x + boldWidth) << "the full stop follows the bold part";
  // The environment lets go of the fonts before they are deleted.
  ErSetEnvironment(nullptr);
  DeleteObject(bold);
  DeleteObject(normal);
}

struct FaultCase {
  const char* name;
  std::function<void()> show;
  WORD unit;
  WORD function;
  WORD checkpoint;
  // The string number for a title or message that cannot be loaded or has no mark; 0 in the other
  // cases.
  DWORD extra;
};

TEST_F(EeDialogTest, CodingFaultsRaiseReportsAndShowNothing) {
  // From here on a report is thrown as an exception. Before start-up is complete it would show a
  // box and return, and nothing could be caught.
  ErSetStartupComplete(TRUE);
  // The function number tells who found the fault: 2203 the entry that takes texts, 2202 the one
  // that takes string numbers, 2201 the prefix check that both reach. "*O   X?x" fails at 2203
  // because character 6 is "?" and not "!".
  const FaultCase cases[] = {
      {"empty title", [] { LPOEELPOREPORTERROR("", "*O   X!x"); }, 223, 2203, 1, 0},
      {"null title", [] { LPOEELPOREPORTERROR(nullptr, "*O   X!x"); }, 223, 2203, 1, 0},
      {"empty message", [] { LPOEELPOREPORTERROR("T", ""); }, 223, 2203, 2, 0},
      {"short message", [] { LPOEELPOREPORTERROR("T", "*O"); }, 223, 2203, 3, 0},
      {"no mark", [] { LPOEELPOREPORTERROR("T", "*O   X?x"); }, 223, 2203, 3, 0},
      {"two defaults", [] { LPOEELPOREPORTERROR("T", "*Y*N Q!x"); }, 223, 2201, 1, 0},
      {"no button", [] { LPOEELPOREPORTERROR("T", "*    X!x"); }, 223, 2201, 2, 0},
      {"missing title", [] { EEShowMessage(999, 10); }, 223, 2202, 1, 999},
      {"missing message", [] { EEShowMessage(kTitle, 998); }, 223, 2202, 2, 998},
      {"message without mark", [] { EEShowMessage(kTitle, 15); }, 223, 2202, 3, 15},
      {"message with two defaults", [] { EEShowMessage(kTitle, 16); }, 223, 2201, 1, 0},
      {"message without button", [] { EEShowMessage(kTitle, 17); }, 223, 2201, 2, 0},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.show();
      // Reached when nothing was thrown. A dialog that opened by mistake finds no step queued and
      // is ended by FrameProc, so the run gets here and does not hang.
      ADD_FAILURE() << "no report";
    } catch (const ErAbnormality& report) {
      EXPECT_EQ(report.unit, c.unit);
      EXPECT_EQ(report.function, c.function);
      EXPECT_EQ(report.checkpoint, c.checkpoint);
      EXPECT_EQ(report.extra, c.extra);
    }
    EXPECT_EQ(Dialog(), 0);
  }
}

TEST_F(EeDialogTest, TheWorkInProgressDialogIsDisabledWhileAMessageShows) {
  // Plain static windows take the part of the progress dialog and the button in it; the message is
  // told of the outer one alone.
  const HWND progress =
      CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, frame, 0, GetModuleHandle(nullptr), nullptr);
  const HWND stop =
      CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, progress, 0, GetModuleHandle(nullptr), nullptr);
  EESetWorkInProgressWindow(progress);
  BOOL progressEnabled = TRUE;
  BOOL stopEnabled = TRUE;
  ModalSteps().push_back([&] {
    progressEnabled = IsWindowEnabled(progress);
    stopEnabled = IsWindowEnabled(stop);
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(EEShowMessage(kTitle, 10), EE_OKAY);
  EXPECT_FALSE(progressEnabled);
  // The child has to be disabled in its own right: IsWindowEnabled looks at the window it is given
  // and not at its parent.
  EXPECT_FALSE(stopEnabled);
  EXPECT_TRUE(IsWindowEnabled(progress));
  EXPECT_TRUE(IsWindowEnabled(stop));
  // The focus goes to the progress window after the message, not to the frame.
  EXPECT_EQ(GetFocus(), progress);
  // The engine forgets the window before it is destroyed, so it is not left with a dead handle.
  EESetWorkInProgressWindow(0);
  DestroyWindow(progress);
}

// ---- The message procedure ------------------------------------------------------------------

struct Asked {
  char by;  // which procedure answered
  UINT titleId;
  UINT messageId;
  // Strings of its own, so the record can be read after the procedure has returned.
  std::string title;
  std::string text;
  bool dialogUp;  // a message dialog was up when the procedure was asked
};
// Global, because a message procedure is a plain function without a context argument; SetUp
// empties it.
std::vector<Asked> gAsked;
// What both procedures return. A button code answers the message; 0 leaves it to the dialog.
WORD gAnswer = EE_NO;

WORD Record(char by, const EeMessage* message) {
  gAsked.push_back({by, message->titleId, message->messageId, message->title, message->text, Dialog() != 0});
  return gAnswer;
}
WORD AnswerA(const EeMessage* message) { return Record('A', message); }
WORD AnswerB(const EeMessage* message) { return Record('B', message); }

// Puts back the dialog even when a test fails half-way.
struct EeMessageProcTest : EeDialogTest {
  void SetUp() override {
    EeDialogTest::SetUp();
    gAsked.clear();
    gAnswer = EE_NO;
  }
  void TearDown() override {
    // Removed before the base class shuts the engine down, and also after a failed test, so later
    // tests get the dialog again.
    EESetMessageProc(nullptr);
    EeDialogTest::TearDown();
  }
};

TEST_F(EeMessageProcTest, EveryEntryPointAsksTheProcedureInsteadOfTheDialog) {
  EXPECT_EQ(EESetMessageProc(AnswerA), nullptr);
  gAnswer = EE_STOP;
  EXPECT_EQ(EEShowMessage(kTitle, 20, "C:\\DOCS"), EE_STOP);
  gAnswer = EE_RETRY;
  // Ready texts together with their string numbers, which are passed on to the procedure and load
  // nothing here: title 7 arrives as "Copying Error".
  EXPECT_EQ(EEShowText(7, 8, "Copying Error", "*RS  L!Drive B is not ready."), EE_RETRY);
  gAnswer = EE_OKAY;
  EXPECT_EQ(LPOEELPOREPORTERROR("Mulcher", "*O   S!Cannot shred."), EE_OKAY);
  ASSERT_EQ(gAsked.size(), 3u);
  // The title loaded, the message formatted with its prefix; the string numbers where known.
  EXPECT_EQ(gAsked[0].titleId, kTitle);
  EXPECT_EQ(gAsked[0].messageId, 20u);
  EXPECT_EQ(gAsked[0].title, "Brightfell Problem");
  EXPECT_EQ(gAsked[0].text, "*O   X!<C:\\DOCS>.");
  EXPECT_EQ(gAsked[1].titleId, 7u);
  EXPECT_EQ(gAsked[1].messageId, 8u);
  EXPECT_EQ(gAsked[1].title, "Copying Error");
  EXPECT_EQ(gAsked[1].text, "*RS  L!Drive B is not ready.");
  // The entry that takes bare texts knows no string numbers, so both are 0.
  EXPECT_EQ(gAsked[2].titleId, 0u);
  EXPECT_EQ(gAsked[2].messageId, 0u);
  EXPECT_EQ(gAsked[2].title, "Mulcher");
  for (const Asked& asked : gAsked) EXPECT_FALSE(asked.dialogUp);
  EXPECT_TRUE(ModalSteps().empty() && Dialog() == 0);
}

TEST_F(EeMessageProcTest, ACodingFaultIsReportedBeforeTheProcedureIsAsked) {
  ErSetStartupComplete(TRUE);
  EESetMessageProc(AnswerA);
  // Message 15 has no "!" mark. The fault is thrown although a procedure is set that would have
  // answered.
  EXPECT_THROW(EEShowMessage(kTitle, 15), ErAbnormality);
  EXPECT_THROW(EEShowText(7, 8, "T", "*Y*N Q!Two defaults."), ErAbnormality);
  EXPECT_TRUE(gAsked.empty());
}

TEST_F(EeMessageProcTest, AnAnswerOfNoneLetsTheDialogShow) {
  EESetMessageProc(AnswerA);
  // No button has code 0, so it can mean that the procedure declines.
  gAnswer = 0;
  bool shown = false;
  ModalSteps().push_back([&] {
    shown = Dialog() != 0;
    PressKey(VK_RETURN);
  });
  EXPECT_EQ(EEShowMessage(kTitle, 10), EE_OKAY);
  EXPECT_TRUE(shown);
  ASSERT_EQ(gAsked.size(), 1u);
  EXPECT_FALSE(gAsked[0].dialogUp) << "asked before the dialog";
}

TEST_F(EeMessageProcTest, ANestedProcedureAnswersUntilTheOneBeforeIsPutBackThenNullGivesTheDialog) {
  EXPECT_EQ(EESetMessageProc(AnswerA), nullptr);
  // Setting a procedure returns the one before it, which the caller keeps to put back later; that
  // is how nesting works without a list.
  EXPECT_EQ(EESetMessageProc(AnswerB), AnswerA);
  EEShowMessage(kTitle, 10);
  EXPECT_EQ(EESetMessageProc(AnswerA), AnswerB);
  EEShowMessage(kTitle, 10);
  EXPECT_EQ(EESetMessageProc(nullptr), AnswerA);
  // One step is enough for three messages: the first two are answered by procedures and open no
  // dialog.
  ModalSteps().push_back([] { PressKey(VK_RETURN); });
  EXPECT_EQ(EEShowMessage(kTitle, 10), EE_OKAY);
  ASSERT_EQ(gAsked.size(), 2u);
  EXPECT_EQ(gAsked[0].by, 'B');
  EXPECT_EQ(gAsked[1].by, 'A');
  // Null comes back because the call before it had already removed the procedure.
  EXPECT_EQ(EESetMessageProc(nullptr), nullptr);
}

}  // namespace
