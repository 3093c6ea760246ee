// The applets as a user meets them: loaded from C:\QUILMERE\APPLETS in name order onto the
// storage slate, and Orderly's order form shown over the frame by a double-click on its
// item, staying up through keys and closed by a click.
#include <gtest/gtest.h>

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
  const QuilmereRun run = m.Run({kProgram}, "wait 300\nidle\nscreenshot before.png\n"
                                            "dblclick " + item + "\nwait 300\nidle\nscreenshot open.png\n"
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

}  // namespace
