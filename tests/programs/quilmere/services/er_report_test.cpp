// Abnormality reports: the exception and its numbers, the exit-session mark, the report
// window acknowledged by the keyboard only, and the "Loading problem" box during start-up.
#include "services/er_report.h"

#include <gtest/gtest.h>

#include <vector>

#include "services/res_cursor.h"
#include "gdi/gdi_screen.h"
#include "support/modal_steps.h"
#include "user/user_input.h"
#include "win_module.h"
#include "win_user.h"

namespace {

// Records what the frame was sent, in order. FrameProc is a plain function and cannot reach the
// fixture, so both share this list.
std::vector<UINT>& FrameMessages() {
  static std::vector<UINT> messages;
  return messages;
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Recorded and then handled as usual further down. The tests take this message as the sign that
  // the program is being ended.
  if (message == WM_DESTROY) FrameMessages().push_back(message);
  // Asked whether the session may end: recorded, and refused, so that the test goes on.
  if (message == WM_QUERYENDSESSION) {
    FrameMessages().push_back(message);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class ErReportTest : public ::testing::Test {
 protected:
  HWND frame = 0;
  static constexpr int kCaption = 20;

  void SetUp() override {
    GdiScreenOpen(DosDisplaySettings{640, 480, 1, 24, true, 1});
    UserInputReset();
    ErResetState();  // the program's own entry clears the exit-session mark for good
    // Destroying the previous test's frame recorded a WM_DESTROY, so the list is emptied before
    // the new frame exists.
    FrameMessages().clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = "ErTestFrame";
    RegisterClass(&wc);
    frame = CreateWindow("ErTestFrame", "Brightfell", WS_POPUP | WS_VISIBLE, 0, 0, 640, 430, 0, 0,
                         GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(frame, 0);
    const ErEnvironment environment{GetModuleHandle(nullptr), frame, kCaption, 0, 0, 0, nullptr};
    ErSetEnvironment(&environment);
    PumpMessages();
  }

  void TearDown() override {
    // Back to the state of start-up, which the last test relies on: it never sets the flag.
    ErSetStartupComplete(FALSE);
    ErSetEnvironment(nullptr);
    while (HWND report = FindWindow("ERDBWClass", nullptr)) DestroyWindow(report);
    DestroyWindow(frame);
    PumpMessages();
  }
};

TEST_F(ErReportTest, AfterStartUpAReportThrowsItsNumbersAndTheEntriesSetTheMark) {
  ErSetStartupComplete(TRUE);
  ErSetContextWord(ER_CONTEXT_MOVE);
  EXPECT_EQ(ErGetExitSessionMark(), 1);
  try {
    // The arguments are context, unit, function, checkpoint and extra, and the exception carries
    // them unchanged.
    LPOERREPORTABNORMALITY(116, 430, 4301, 3, 0x12345678);
    FAIL() << "no exception";
  } catch (const ErAbnormality& report) {
    EXPECT_EQ(report.context, 116);
    EXPECT_EQ(report.unit, 430);
    EXPECT_EQ(report.function, 4301);
    EXPECT_EQ(report.checkpoint, 3);
    EXPECT_EQ(report.extra, 0x12345678u);
  }
  EXPECT_EQ(ErGetExitSessionMark(), 1) << "the applets' entry leaves the mark";
  try {
    // No context is passed here. The report takes it from the word set above with
    // ErSetContextWord.
    ErReport(11, 101, 1, 7);
    FAIL() << "no exception";
  } catch (const ErAbnormality& report) {
    EXPECT_EQ(report.context, ER_CONTEXT_MOVE) << "the module shorthand passes the context word";
    EXPECT_EQ(ErLastReport().extra, 7u);
  }
  EXPECT_EQ(ErGetExitSessionMark(), 0) << "the program's own entry clears it";
  EXPECT_THROW(LPOERDUMMYENTRY(), ErAbnormality);
  EXPECT_EQ(ErLastReport().unit, 4114);
}

TEST_F(ErReportTest, TheReportWindowIsAcknowledgedByAKeyOnly) {
  ErSetStartupComplete(TRUE);
  ErAbnormality caught{};
  try {
    LPOERDUMMYENTRY();  // clears the exit-session mark: acknowledging ends the program only
  } catch (const ErAbnormality& report) {
    caught = report;
  }
  ErShowReportWindow(caught);
  PumpMessages();
  const HWND window = FindWindow("ERDBWClass", nullptr);
  ASSERT_NE(window, 0);
  RECT frameRect, rect;
  GetWindowRect(frame, &frameRect);
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, frameRect.left + 156);
  // Placed below the caption: 20 + 92 = 112 rows under the top of the frame.
  EXPECT_EQ(rect.top, frameRect.top + kCaption + 92);
  EXPECT_EQ(rect.right - rect.left, 335);
  EXPECT_EQ(rect.bottom - rect.top, 224);
  // The report's button holds the capture, so mouse input goes to it wherever the pointer is; the
  // cursor is confined to it as well.
  const HWND button = GetCapture();
  ASSERT_NE(button, 0);
  EXPECT_EQ(GetParent(button), window);
  EXPECT_EQ(GetFocus(), button);
  RECT confinement;
  EXPECT_EQ(LPORESGETCLIPCURSOR(&confinement), 1);
  RECT buttonRect;
  GetWindowRect(button, &buttonRect);
  EXPECT_EQ(confinement.left, buttonRect.left);
  EXPECT_EQ(buttonRect.right - buttonRect.left, 185);

  // Clicks do nothing; the release of a key pressed before the report came does nothing.
  UserInputMouseMove(buttonRect.left + 10, buttonRect.top + 10);
  UserInputMouseButton(UserMouseButton::Left, true);
  UserInputMouseButton(UserMouseButton::Left, false);
  // A release without a press. The button has to see the key go down itself before a release
  // counts.
  UserInputKey('A', false);
  PumpMessages();
  EXPECT_TRUE(FrameMessages().empty());
  EXPECT_EQ(GetCapture(), button);

  UserInputKey(VK_SPACE, true);
  PumpMessages();
  // The press alone ends nothing; the acknowledgement comes with the release below.
  EXPECT_TRUE(FrameMessages().empty());
  UserInputKey(VK_SPACE, false);
  PumpMessages();
  ASSERT_EQ(FrameMessages().size(), 1u) << "the acknowledgement ends the program";
  // Capture and confinement are both given up with the acknowledgement.
  EXPECT_EQ(GetCapture(), 0);
  EXPECT_EQ(LPORESGETCLIPCURSOR(&confinement), 0);
}

TEST_F(ErReportTest, AcknowledgingAnAppletsReportEndsTheProgramOnlyAndMarksItsExit) {
  ErSetStartupComplete(TRUE);
  ErAbnormality caught{};
  try {
    // Unlike LPOERDUMMYENTRY in the test before, this entry does not clear the mark, so the report
    // is acknowledged with the mark at 1.
    LPOERREPORTABNORMALITY(116, 430, 4301, 3, 0);  // the applets' entry: the mark stays set
  } catch (const ErAbnormality& report) {
    caught = report;
  }
  ASSERT_EQ(ErGetExitSessionMark(), 1);
  // Raising and catching a report does not set this yet; acknowledging it does.
  EXPECT_FALSE(ErEndingByReport());
  ErShowReportWindow(caught);
  PumpMessages();
  ASSERT_NE(GetCapture(), 0);
  UserInputKey(VK_SPACE, true);
  UserInputKey(VK_SPACE, false);
  PumpMessages();
  // Compares the whole list, so a WM_QUERYENDSESSION before or after the WM_DESTROY would fail.
  EXPECT_EQ(FrameMessages(), std::vector<UINT>{WM_DESTROY}) << "the session is never asked to end";
  EXPECT_TRUE(ErEndingByReport()) << "the program's exit code tells the report";
}

TEST_F(ErReportTest, DuringStartUpTheLoadingProblemBoxShowsAndTheReportReturns) {
  // The box is answered by a key already waiting when it opens.
  UserInputKey(VK_RETURN, true);
  // Both halves of the key are queued first, because the box keeps control until it is answered
  // and the test could not press anything meanwhile.
  UserInputKey(VK_RETURN, false);
  // Start-up is not complete, so the call comes back instead of throwing, and the numbers are read
  // from the last report.
  LPOERREPORTFNDATIONABNORMALITY(0, 12, 101, 1, ER_EXTRA_OUT_OF_MEMORY);
  EXPECT_EQ(ErLastReport().checkpoint, 1);
  ASSERT_EQ(FrameMessages().size(), 1u) << "WM_DESTROY was sent to the frame";
}

}  // namespace
