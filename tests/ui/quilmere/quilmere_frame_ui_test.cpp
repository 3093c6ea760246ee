// Quilmere's start-up, frame and close as a user meets them: the frame at its remembered
// place showing the intro, the close confirmation (as a program and as the Windows shell),
// machines that cannot run it, and a second start.
#include <gtest/gtest.h>

#include "quilmere_run.h"

namespace {

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
constexpr int kFrameWidth = 640;
// The No button of the close confirmation, which stands at its place over the frame at (0, 0).
const std::string kClickNo = "click 397 265\n";
constexpr const char* kAltF4 = "hold alt\nkey F4\nrelease alt\nidle\n";
// Ends the session after a confirmation: Yes is the default button.
constexpr const char* kCloseYes = "hold alt\nkey F4\nrelease alt\nidle\nkey Enter\nwait 3000\nscreenshot skipped.png\n";

// Pixels that differ between two screenshots of the same size.
int Differences(const Picture& a, const Picture& b) {
  int differing = 0;
  for (size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i) differing += a.rgb[i] != b.rgb[i];
  return differing;
}

TEST(QuilmereFrame, ShowsTheIntroInAFixedFrameAndComesBackWhereItWasMoved) {
  QuilmereMachine m;
  m.MakeProgramManagerTheShell();
  // The caption is dragged from (300, 8) by (100, 50).
  const QuilmereRun first =
      m.Run({kProgram}, std::string("idle\nscreenshot at0.png\ndrag 300 8 400 58\nidle\n") + kCloseYes);
  EXPECT_EQ(first.exitCode, 0) << first.errors;
  EXPECT_FALSE(m.Has("skipped.png"));  // Yes ended the program and with it the session
  const std::string settings = m.Settings();
  EXPECT_NE(settings.find("XLoc=100"), std::string::npos) << settings;
  EXPECT_NE(settings.find("YLoc=50"), std::string::npos) << settings;

  const QuilmereRun second = m.Run({kProgram}, std::string("idle\nscreenshot at100.png\n") + kCloseYes);
  EXPECT_EQ(second.exitCode, 0) << second.errors;

  const Picture at0 = m.Shot("at0.png");
  const Picture at100 = m.Shot("at100.png");
  ASSERT_EQ(at0.width, 640);
  ASSERT_EQ(at0.height, 480);
  // The frame is 640 wide and caption + 401 high: below it lies the plain desktop.
  const uint32_t desktop = at0.At(5, 475);
  int frameBottom = 0;
  for (int y = 0; y < at0.height; ++y)
    if (at0.At(320, y) != desktop) frameBottom = y;
  EXPECT_GE(frameBottom, 401 + 17);
  EXPECT_LE(frameBottom, 401 + 24);
  // The client area shows the intro picture, not a blank window.
  EXPECT_GT(ColoursIn(at0, 10, 40, 630, 400), 6);
  // The second start put the same frame 100 pixels right and 50 down. Compared: the caption
  // and the intro above the panels, left of the clock; the panels below draw what the drives
  // and the moment hold.
  constexpr int kStaticBottom = 150;
  constexpr int kClockLeft = 520;
  int mismatches = 0;
  for (int y = 0; y < kStaticBottom; ++y)
    for (int x = 0; x + 100 < kClockLeft; ++x) mismatches += at0.At(x, y) != at100.At(x + 100, y + 50);
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(at100.At(50, 100), desktop);
}

TEST(QuilmereFrame, ClosingAsksFirstAndNoLeavesEverythingAsItWas) {
  struct Case {
    const char* name;
    bool asShell;
  };
  const Case cases[] = {{"program", false}, {"shell", true}};
  std::vector<Picture> asked, menus;
  for (const Case& c : cases) {
    QuilmereMachine m;
    if (!c.asShell) m.MakeProgramManagerTheShell();
    const std::vector<std::string> args = c.asShell ? std::vector<std::string>{} : std::vector<std::string>{kProgram};
    const QuilmereRun run =
        m.Run(args, std::string("idle\nscreenshot before.png\n") + kAltF4 + "screenshot asked.png\n" + kClickNo +
                        "idle\nscreenshot after.png\n"
                        "click 8 8\nidle\nscreenshot menu.png\nkey Escape\nidle\n" +
                        kCloseYes);
    EXPECT_EQ(run.exitCode, 0) << c.name << run.errors;
    EXPECT_FALSE(m.Has("skipped.png")) << c.name;
    const Picture before = m.Shot("before.png");
    EXPECT_GT(Differences(before, m.Shot("asked.png")), 1000) << c.name << ": no confirmation shown";
    EXPECT_EQ(Differences(before, m.Shot("after.png")), 0) << c.name;
    EXPECT_GT(Differences(before, m.Shot("menu.png")), 1000) << c.name << ": no system menu";
    asked.push_back(m.Shot("asked.png"));
    menus.push_back(m.Shot("menu.png"));
  }
  // "Exit Brightfell?" and "Exit Windows?", "&Close Brightfell" and "&Exit Windows".
  EXPECT_GT(Differences(asked[0], asked[1]), 20);
  EXPECT_GT(Differences(menus[0], menus[1]), 20);
}

TEST(QuilmereFrame, AMachineThatCannotRunItGetsItsMessageAndTheStartFails) {
  struct Case {
    const char* display;
    const char* windows;
    int exitCode;
  };
  const Case cases[] = {
      {"Width=640\nHeight=350\nPlanes=1\nBitsPerPixel=4\n", "", 1},  // EGA: message 90
      {"Width=640\nHeight=480\nPlanes=1\nBitsPerPixel=1\n", "", 1},  // monochrome: 90
      {"Mouse=0\n", "", 1},                                          // message 93
      {"", "Version=2.11\n", 1},                                     // message 91
      {"Width=640\nHeight=480\nPlanes=1\nBitsPerPixel=4\n", "", 0},  // VGA 16 colours passes
  };
  for (const Case& c : cases) {
    QuilmereMachine m(std::string("[Display]\n") + c.display + "[Windows]\n" + c.windows + "[Drives]\nC=drive_c\n");
    m.MakeProgramManagerTheShell();
    const std::string script = c.exitCode == 0
                                   ? std::string("idle\nscreenshot up.png\n") + kCloseYes
                                   : "idle\nscreenshot up.png\nkey Enter\nwait 3000\nscreenshot skipped.png\n";
    const QuilmereRun run = m.Run({kProgram}, script);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.display << c.windows << run.errors;
    EXPECT_FALSE(m.Has("skipped.png")) << c.display << c.windows;
    const Picture up = m.Shot("up.png");
    if (c.exitCode == 0) {
      EXPECT_GT(ColoursIn(up, 10, 40, 630, 400), 6) << "no intro";
    }
  }
}

TEST(QuilmereFrame, TheIntroStaysWholeForItsTimeAndThePanelsComeAfter) {
  QuilmereMachine m;
  m.MakeProgramManagerTheShell();
  // The panels open and paint well within the first seconds; the intro is to stay up, whole,
  // until its six seconds are over.
  m.WriteSettings("[IntroPanel]\r\nMinDisplayTime=6\r\n");
  const QuilmereRun run = m.Run({kProgram}, std::string("wait 4000\nscreenshot intro.png\nwait 3000\nidle\n"
                                                        "screenshot panels.png\n") +
                                                kCloseYes);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const Picture intro = m.Shot("intro.png");
  const Picture panels = m.Shot("panels.png");
  // Where the view panel stands afterwards, the intro's landscape shows meanwhile.
  EXPECT_GT(ColoursIn(intro, 10, 190, 630, 390), 6);
  EXPECT_GT(DifferencesIn(intro, panels, 10, 190, 630, 390), 620 * 200 / 2);
}

TEST(QuilmereFrame, ADialogClosedOverTheIntroBandLeavesNoTrace) {
  QuilmereMachine m;
  m.MakeProgramManagerTheShell();
  // A right-click on the third entry of the file list opens its note dialog, which reaches up
  // over the intro band; Cancel closes it. Nothing saves the screen under this dialog, so the
  // band must be painted again.
  const QuilmereRun run = m.Run({kProgram}, std::string("idle\nscreenshot before.png\nclick 300 223 right\nidle\n"
                                                        "screenshot open.png\nclick 322 311\nidle\n"
                                                        "screenshot after.png\n") +
                                                kCloseYes);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const Picture before = m.Shot("before.png");
  const Picture open = m.Shot("open.png");
  const Picture after = m.Shot("after.png");
  int opened = 0, left = 0;
  for (int y = 100; y < 180; ++y)
    for (int x = 160; x < 480; ++x) {
      opened += before.At(x, y) != open.At(x, y);
      left += before.At(x, y) != after.At(x, y);
    }
  EXPECT_GT(opened, 1000) << "no note dialog shown";
  EXPECT_EQ(left, 0);
}

TEST(QuilmereFrame, ASecondStartOnlyBringsTheFirstFrameToTheFront) {
  QuilmereMachine m;
  m.MakeProgramManagerTheShell();
  std::filesystem::copy_file(LAUNCHER_PROGRAM, m.machine.DrivePath("LAUNCH.EXE"));
  // The launcher starts Quilmere, comes to the front, and starts it again on a key.
  const QuilmereRun run =
      m.Run({"C:\\LAUNCH.EXE"}, std::string("idle\nscreenshot launcher.png\nkey Space\nwait 500\nidle\n"
                                            "screenshot front.png\n") +
                                    kCloseYes);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(ReadText(m.machine.DrivePath("LAUNCH.LOG")), "FIRST 1\r\nSECOND 1\r\nFRAMES 1 ACTIVE FPOWClass\r\n")
      << run.errors;
  EXPECT_FALSE(m.Has("skipped.png"));
}

TEST(QuilmereFrame, AsTheShellWithAFailingProgramTheIconAndTheMessageShow) {
  // The shell starts its command line's program with the frame minimised; the message that
  // it cannot run stands on the screen, where the frame stands when restored, and the frame's
  // icon lies at the foot of the screen.
  QuilmereMachine m;
  const QuilmereRun run =
      m.Run({kProgram, "NOSUCH.EXE"}, "idle\nscreenshot failed.png\nkey Enter\nidle\nscreenshot icon.png\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const Picture failed = m.Shot("failed.png");
  const Picture icon = m.Shot("icon.png");
  const uint32_t desktop = icon.At(320, 240);
  // The message dialog, 112 right and 20 + 133 down of the frame at (0, 0).
  EXPECT_GT(ColoursIn(failed, 120, 160, 520, 280), 4);
  EXPECT_NE(failed.At(320, 220), desktop);
  // The icon: 32 x 32 in the first icon slot, drawn, not a hole in the desktop.
  int drawn = 0;
  for (int y = 400; y < 480; ++y)
    for (int x = 0; x < 80; ++x) drawn += icon.At(x, y) != desktop;
  EXPECT_GT(drawn, 400);
  EXPECT_EQ(icon.At(320, 220), desktop);  // the message went with Enter
}

}  // namespace
