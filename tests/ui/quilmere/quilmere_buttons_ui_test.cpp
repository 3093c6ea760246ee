// The function button panel and the information line as a user meets them: the line tells
// the free space of the drive shown, centred along the bottom of the frame; a click on the
// slider rolls the command pad out and greys Select All and New Folder, a second click
// brings everything back as it was.
#include <gtest/gtest.h>

#include "quilmere_run.h"

namespace {

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
// The frame stands at (0, 0); its client area begins below the caption. These screen places
// lie well inside the panels whatever the caption's exact height.
constexpr int kSliderX = 550, kSliderY = 120;  // the slider's middle
constexpr int kSelectAllLeft = 533, kSelectAllTop = 146;
constexpr int kButtonsLeft = 526, kButtonsTop = 104, kButtonsRight = 636, kButtonsBottom = 178;
constexpr int kLineTop = 398, kLineBottom = 418;  // the information line's text band
constexpr uint32_t kWhite = 0xFFFFFF;

TEST(QuilmereButtons, TheSliderRollsTheCommandPadOutAndBackAndTheLineTellsTheFreeSpace) {
  QuilmereMachine m;
  const std::string click = "click " + std::to_string(kSliderX) + " " + std::to_string(kSliderY) + "\nidle\nwait 300\n";
  const QuilmereRun run = m.Run({kProgram}, "idle\nwait 300\nscreenshot start.png\n" + click + "screenshot out.png\n" +
                                                click + "screenshot back.png\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const Picture start = m.Shot("start.png");
  const Picture out = m.Shot("out.png");
  const Picture back = m.Shot("back.png");
  ASSERT_EQ(start.width, 640);
  ASSERT_EQ(out.width, 640);
  ASSERT_EQ(back.width, 640);

  // White text along the bottom line, about as far from the left end as from the right.
  int first = -1, last = -1;
  for (int x = 0; x < start.width; ++x)
    for (int y = kLineTop; y < kLineBottom; ++y)
      if (start.At(x, y) == kWhite) {
        if (first < 0) first = x;
        last = x;
      }
  ASSERT_GE(first, 0) << "no information line";
  EXPECT_LT(std::abs(first - (639 - last)), 24) << first << " " << last;

  // Out: the slider and the two pad buttons change picture; Help does not.
  EXPECT_GT(DifferencesIn(start, out, kSliderX - 20, kSliderY - 12, kSliderX + 20, kSliderY + 12), 40);
  EXPECT_GT(DifferencesIn(start, out, kSelectAllLeft, kSelectAllTop, kSelectAllLeft + 40, kSelectAllTop + 24), 40);
  EXPECT_EQ(DifferencesIn(start, out, 590, 110, 630, 134), 0);
  // Back: the panel looks as it did at the start.
  EXPECT_EQ(DifferencesIn(start, back, kButtonsLeft, kButtonsTop, kButtonsRight, kButtonsBottom), 0);
}

}  // namespace
