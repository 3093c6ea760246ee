// The demo program run by `brightfell` on the headless display: its window, edit text and
// caret on the screen, a dialog and a message box, a second task talking DDE to the first,
// ExitWindows, the shell of SYSTEM.INI, and scripts that fail.
#include <gtest/gtest.h>

#include "ui_run.h"

namespace {

// Where the demo's main window lies: at (40, 40), 400 x 300, an overlapped window.
constexpr int kWindowX = 40, kWindowY = 40, kWindowWidth = 400;

POINT ClientOrigin() {
  RECT frame = {0, 0, 0, 0};
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  return POINT{kWindowX - frame.left, kWindowY - frame.top};
}

// A script point in the demo's client area.
std::string At(int x, int y) {
  const POINT o = ClientOrigin();
  return std::to_string(o.x + x) + " " + std::to_string(o.y + y);
}

const std::string kClickDialog = "click " + At(50, 56) + "\n";
const std::string kClickMessage = "click " + At(140, 56) + "\n";
const std::string kClickClient = "click " + At(230, 56) + "\n";
const std::string kClickExitWindows = "click " + At(70, 88) + "\n";
const std::string kClickClose = "click " + At(180, 88) + "\n";

// The caption's colour in the middle of the demo window's title bar.
uint32_t CaptionColor(const Picture& p) { return p.At(kWindowX + kWindowWidth / 2, (kWindowY + ClientOrigin().y) / 2); }

// Pixels of the edit field's inside (client 12..288, 12..32) that are not the window colour.
int InkInEdit(const Picture& p) {
  const POINT o = ClientOrigin();
  int ink = 0;
  for (int y = o.y + 13; y < o.y + 31; ++y)
    for (int x = o.x + 12; x < o.x + 288; ++x) ink += p.At(x, y) != SysColorRgb(COLOR_WINDOW);
  return ink;
}

// The longest horizontal run of `color` on the screen outside the demo's own caption rows.
int LongestRunOutsideDemoCaption(const Picture& p, uint32_t color) {
  int longest = 0;
  for (int y = 0; y < p.height; ++y) {
    if (y > kWindowY && y < ClientOrigin().y) continue;
    int run = 0;
    for (int x = 0; x < p.width; ++x) {
      run = p.At(x, y) == color ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

TEST(DemoUi, WindowEditTextAndCaretShowAndTheExitCodeStands) {
  UiTest ui;
  const UiRun run = ui.Run({"C:\\DEMO\\DEMO.EXE", "exitcode=5"},
                           "idle\nscreenshot start.png\ntype \"Hello, World!\"\nidle\n"
                           "screenshot typed.png\nkey Home\nidle\nscreenshot home.png\n" +
                               kClickClose + "wait 10000\nscreenshot skipped.png\n");
  EXPECT_EQ(run.exitCode, 5) << run.errors;
  EXPECT_EQ(ui.Log(), "START\r\nEXIT Hello, World!\r\n");
  EXPECT_FALSE(std::filesystem::exists(ui.work + "/skipped.png"));  // the session was over

  const Picture start = ui.Shot("start.png");
  ASSERT_EQ(start.width, 640);
  ASSERT_EQ(start.height, 480);
  EXPECT_EQ(start.At(5, 5), SysColorRgb(COLOR_BACKGROUND));
  EXPECT_EQ(CaptionColor(start), SysColorRgb(COLOR_ACTIVECAPTION));
  const Picture typed = ui.Shot("typed.png");
  const Picture home = ui.Shot("home.png");
  EXPECT_GT(InkInEdit(typed), 40);               // the text
  EXPECT_EQ(InkInEdit(typed), InkInEdit(home));  // the caret moved, nothing else changed
  // Home moved the caret from the end of the text to its start: the only columns of the edit
  // field that changed are the two thin ones of the caret.
  const POINT o = ClientOrigin();
  std::vector<int> changed;
  for (int x = o.x + 12; x < o.x + 288; ++x)
    for (int y = o.y + 12; y < o.y + 32; ++y)
      if (typed.At(x, y) != home.At(x, y)) {
        changed.push_back(x);
        break;
      }
  ASSERT_FALSE(changed.empty()) << "no caret";
  EXPECT_LE(changed.front(), o.x + 16);      // at the start of the text in home.png
  EXPECT_GE(changed.back(), o.x + 12 + 60);  // after "Hello, World!" in typed.png
  EXPECT_LE(changed.size(), 4u);
}

TEST(DemoUi, DialogFromATemplateAndAMessageBox) {
  UiTest ui;
  const UiRun run = ui.Run({"C:\\DEMO\\DEMO.EXE"}, "idle\n" + kClickDialog + "idle\nscreenshot dialog.png\n" +
                                                       "type \"from dialog\"\nkey Enter\nidle\n" + kClickMessage +
                                                       "idle\nscreenshot message.png\nkey Enter\nidle\n" + kClickClose);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(ui.Log(), "START\r\nDIALOG from dialog\r\nMESSAGEBOX 1\r\nEXIT from dialog\r\n");
  for (const char* name : {"dialog.png", "message.png"}) {
    const Picture p = ui.Shot(name);
    // The dialog is active above the demo, whose caption turned inactive.
    EXPECT_EQ(CaptionColor(p), SysColorRgb(COLOR_INACTIVECAPTION)) << name;
    EXPECT_GE(LongestRunOutsideDemoCaption(p, SysColorRgb(COLOR_ACTIVECAPTION)), 100) << name;
  }
}

TEST(DemoUi, ASecondTaskHandsItsTextToTheFirstOverDde) {
  UiTest ui;
  const UiRun run = ui.Run({"C:\\DEMO\\DEMO.EXE"}, "idle\ntype \"ping\"\n" + kClickClient + "idle\n" + kClickClose);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(ui.Log(), "START\r\nWINEXEC 1\r\nEXECUTE [ping]\r\nCLIENT ACK 8000\r\nEXIT [ping]\r\n");
}

TEST(DemoUi, ExitWindowsAsksEveryTaskAndEndsTheSession) {
  UiTest ui;
  const UiRun run =
      ui.Run({"C:\\DEMO\\DEMO.EXE", "exitcode=9"}, "idle\ntype \"keep\"\n" + kClickExitWindows + "idle\n" +
                                                       "key Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n" +
                                                       kClickExitWindows + "wait 10000\nscreenshot skipped.png\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;  // ExitWindows' code, not the program's
  EXPECT_EQ(ui.Log(), "START\r\nQUERYENDSESSION\r\nEXITWINDOWS refused\r\nQUERYENDSESSION\r\nENDSESSION 1\r\n");
  EXPECT_FALSE(std::filesystem::exists(ui.work + "/skipped.png"));
}

TEST(DemoUi, TheSessionStartsTheShellOfSystemIni) {
  UiTest ui;
  std::ofstream(ui.machine.DrivePath("WINDOWS/SYSTEM.INI")) << "[boot]\r\nshell=C:\\DEMO\\DEMO.EXE exitcode=3\r\n";
  const UiRun run = ui.Run({}, "idle\n" + kClickClose);
  EXPECT_EQ(run.exitCode, 3) << run.errors;
  EXPECT_EQ(ui.Log(), "START\r\nEXIT \r\n");
}

TEST(DemoUi, FailuresEndTheRunWithAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* script;
    int exitCode;
    const char* message;
  };
  const Case cases[] = {
      {{"C:\\DEMO\\DEMO.EXE"}, "idle\nclik 1 2\n", 2, "script.txt:2: unknown command \"clik\""},
      {{"C:\\DEMO\\DEMO.EXE"}, "idle\nmove 700 10\n", 2, "script.txt:2: point (700, 10) is off"},
      {{"C:\\DEMO\\DEMO.EXE"}, "screenshot no/such/dir/a.png\n", 2, "script.txt:1: screenshot: cannot write"},
      {{"C:\\DEMO\\DEMO.EXE"}, "idle\n", 2, "the script ended but the session went on"},
      {{"C:\\NOSUCH.EXE"}, "quit\n", 1, "cannot start \"C:\\NOSUCH.EXE\": file not found (error 2)"},
  };
  for (const Case& c : cases) {
    UiTest ui;
    const UiRun run = ui.Run(c.args, c.script);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.script << run.errors;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.script << " gave: " << run.errors;
  }
}

}  // namespace
