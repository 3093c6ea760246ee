// The applets as a user meets them: loaded from C:\QUILMERE\APPLETS in name order onto the
// storage slate, and Orderly's order form shown over the frame by a double-click on its
// item, staying up through keys and closed by a click; applets that others can change left
// out with a word; an applet's internal error ending Quilmere with an exit code that says
// so; and a write-protected C: without the applets folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "quilmere_run.h"

namespace {

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
// The installed applets sort MULCHER, ORDERLY, WIPELING: Orderly is the slate's third item,
// after the drive C: (items 80 pixels apart from x = 15 in the frame at (0, 0)).
constexpr int kOrderlyItemX = 215;
constexpr int kOrderlyItemY = 50;
// The order form's box: 315 x 385 at 165 right of the frame and 10 below its caption.
constexpr int kBoxLeft = 165;
constexpr int kBoxTop = 30;
constexpr int kBoxWidth = 315;
constexpr int kBoxHeight = 385;

int Differences(const Picture& a, const Picture& b, int left, int top, int width, int height) {
  return DifferencesIn(a, b, left, top, left + width, top + height);
}

TEST(QuilmereApplets, TheOrderFormOpensOnADoubleClickIgnoresKeysAndClosesOnAClick) {
  QuilmereMachine m;
  m.MakeProgramManagerTheShell();
  const std::string item = std::to_string(kOrderlyItemX) + " " + std::to_string(kOrderlyItemY);
  const QuilmereRun run = m.Run({kProgram},
                                "wait 300\nidle\nscreenshot before.png\n"
                                "dblclick " +
                                    item +
                                    "\nwait 300\nidle\nscreenshot open.png\n"
                                    "key Escape\nkey Enter\nidle\nscreenshot keys.png\n"
                                    "click 300 300\nwait 300\nidle\nscreenshot closed.png\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const Picture before = m.Shot("before.png");
  const Picture open = m.Shot("open.png");
  const Picture keys = m.Shot("keys.png");
  const Picture closed = m.Shot("closed.png");
  ASSERT_EQ(before.width, 640);
  ASSERT_EQ(open.width, 640);
  ASSERT_EQ(keys.width, 640);
  ASSERT_EQ(closed.width, 640);

  // The box covers its place (most of it changed) and nothing outside it.
  EXPECT_GT(Differences(before, open, kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight), kBoxWidth * kBoxHeight / 2);
  EXPECT_EQ(Differences(before, open, 0, kBoxTop + kBoxHeight, 640, 480 - kBoxTop - kBoxHeight), 0);
  EXPECT_EQ(Differences(before, open, kBoxLeft + kBoxWidth, kBoxTop, 640 - kBoxLeft - kBoxWidth, kBoxHeight), 0);
  // Keys leave it up; the click takes it away and the panels show again as they were.
  EXPECT_EQ(Differences(open, keys, 0, 0, 640, 480), 0);
  EXPECT_EQ(Differences(before, closed, kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight), 0);
}

constexpr const char* kCloseYes = "hold alt\nkey F4\nrelease alt\nidle\nkey Enter\nwait 3000\n";
// The slate's items after the drive C:, 80 pixels apart.
constexpr int kSecondItemX = 124;
constexpr int kItemY = 50;
// The slate's strip of applet items, and the middle of the screen where messages stand.
constexpr int kItemsLeft = 90, kItemsRight = 460, kItemsTop = 30, kItemsBottom = 90;
constexpr int kMessageLeft = 160, kMessageTop = 180, kMessageRight = 480, kMessageBottom = 300;
constexpr int kExitAbnormality = 3;

std::string Applets(const QuilmereMachine& m, const std::string& name = "") {
  return m.machine.DrivePath("QUILMERE/APPLETS" + (name.empty() ? "" : "/" + name));
}

TEST(QuilmereApplets, AppletsThatOthersCanChangeAreLeftOutWithOneWord) {
  struct Case {
    const char* what;
    const char* writable;  // made writable by its group and everyone, under QUILMERE/APPLETS
  };
  const Case cases[] = {{"the folder", ""}, {"two applet files", "MULCHER.APP"}};
  // The slate and the screen as the untouched applets show them.
  QuilmereMachine plain;
  plain.MakeProgramManagerTheShell();
  ASSERT_EQ(plain.Run({kProgram}, "wait 300\nidle\nscreenshot start.png\nquit\n").exitCode, 0);
  const Picture normal = plain.Shot("start.png");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuilmereMachine m;
    m.MakeProgramManagerTheShell();
    chmod(Applets(m, c.writable).c_str(), std::string(c.writable).empty() ? 0777 : 0666);
    if (!std::string(c.writable).empty()) chmod(Applets(m, "WIPELING.APP").c_str(), 0775);
    const QuilmereRun run = m.Run({kProgram},
                                  "wait 300\nidle\nscreenshot message.png\nkey Enter\nwait 300\nidle\n"
                                  "screenshot start.png\nquit\n");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const Picture message = m.Shot("message.png");
    const Picture start = m.Shot("start.png");
    EXPECT_GT(DifferencesIn(message, start, kMessageLeft, kMessageTop, kMessageRight, kMessageBottom), 5000)
        << "a message about the applets";
    EXPECT_EQ(DifferencesIn(normal, start, kMessageLeft, kMessageTop, kMessageRight, kMessageBottom), 0)
        << "one message only";
    EXPECT_GT(DifferencesIn(normal, start, kItemsLeft, kItemsTop, kItemsRight, kItemsBottom), 1000)
        << "the slate lacks what was left out";
  }
}

TEST(QuilmereApplets, AnInternalErrorReportedByAnAppletEndsQuilmereWithAnExitCodeThatSaysSo) {
  QuilmereMachine m;
  // Quilmere is the shell: the session ends with it, and its exit code is the session's.
  const std::string applet = Applets(m, "AREPORT.APP");
  std::filesystem::copy_file(REPORTING_APPLET, applet);
  chmod(applet.c_str(), 0755);
  const std::string item = std::to_string(kSecondItemX) + " " + std::to_string(kItemY);
  const QuilmereRun run = m.Run({kProgram}, "wait 300\nidle\nscreenshot before.png\ndblclick " + item +
                                                "\nwait 300\nidle\nscreenshot report.png\nkey Space\nwait 3000\n"
                                                "screenshot skipped.png\n");
  EXPECT_EQ(run.exitCode, kExitAbnormality) << run.errors;
  EXPECT_GT(DifferencesIn(m.Shot("before.png"), m.Shot("report.png"), kMessageLeft, kMessageTop, kMessageRight,
                          kMessageBottom),
            5000)
      << "no report shown";
  EXPECT_FALSE(m.Has("skipped.png")) << "the session went on";
}

TEST(QuilmereApplets, AWriteProtectedDriveCWithoutTheAppletsFolderStartsWithoutApplets) {
  QuilmereMachine m("[Drives]\nC=drive_c\n[Drive C]\nReadOnly=1\n");
  m.MakeProgramManagerTheShell();
  std::filesystem::remove_all(Applets(m));
  const QuilmereRun run = m.Run({kProgram}, "wait 300\nidle\nscreenshot start.png\n" + std::string(kCloseYes));
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(m.Has("start.png"));
}

}  // namespace
