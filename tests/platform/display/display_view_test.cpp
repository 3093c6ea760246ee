// Where the screen sits in a host window: the scale that fits a host screen, the letterbox
// of a resized window, and the way back from a window pixel to a screen pixel.
#include <gtest/gtest.h>

#include "display/display_view.h"

namespace {

TEST(DisplayView, TheOpeningScaleIsTheLargestThatFitsTheUsableScreen) {
  struct Case {
    int usableWidth, usableHeight, scale;
  };
  // A 640 x 480 screen and 16 x 64 pixels of host frame and caption.
  const Case cases[] = {
      {1366, 740, 1},  // a small laptop under its panel: 960 rows do not fit
      {1920, 1053, 2},
      {2560, 1400, 2},
      {3840, 2100, 4},
      {600, 400, 1},  // smaller than the screen: still 1
      {20000, 20000, kDisplayMaxScale},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DisplayFitScale(640, 480, c.usableWidth, c.usableHeight, 16, 64), c.scale)
        << c.usableWidth << "x" << c.usableHeight;
}

TEST(DisplayView, AResizedWindowKeepsWholePixelsCentredAndMapsBackExactly) {
  const DisplayView view = DisplayViewInWindow(1500, 1100, 640, 480);
  EXPECT_EQ(view.scale, 2);
  EXPECT_EQ(view.left, 110);
  EXPECT_EQ(view.top, 70);
  struct Case {
    int x, y;    // window pixel
    int sx, sy;  // screen pixel
  };
  const Case cases[] = {
      {110, 70, 0, 0},        {111, 71, 0, 0},   {112, 70, 1, 0},
      {1389, 1029, 639, 479}, {109, 69, 0, 0},  // on the letterbox: the nearest edge pixel, not a pixel inside
      {0, 1099, 0, 479},      {1499, 0, 639, 0}, {750, 550, 320, 240},
  };
  for (const Case& c : cases) {
    const POINT p = DisplayViewToScreen(view, c.x, c.y);
    EXPECT_EQ(p.x, c.sx) << c.x << "," << c.y;
    EXPECT_EQ(p.y, c.sy) << c.x << "," << c.y;
  }
  // And forth: the centre of each screen pixel's block.
  const POINT back = DisplayViewToWindow(view, 639, 479);
  EXPECT_EQ(back.x, 110 + 639 * 2 + 1);
  EXPECT_EQ(back.y, 70 + 479 * 2 + 1);
  // A window of the exact size has no letterbox; one smaller than the screen shows scale 1.
  const DisplayView exact = DisplayViewInWindow(1920, 1440, 640, 480);
  EXPECT_EQ(exact.scale, 3);
  EXPECT_EQ(exact.left, 0);
  EXPECT_EQ(DisplayViewInWindow(500, 400, 640, 480).scale, 1);
}

}  // namespace
