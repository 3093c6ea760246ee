// The icon view's painting: the frame's lines where they belong, and nothing of the view
// shown before it left on the panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/modal_steps.h"
#include "user/user_input.h"
#include "view/sbo_scrollbar.h"
#include "view/vpio_icons.h"
#include "view/vplbo_list.h"
#include "view/vpto_tree.h"
#include "view/vpto_view.h"
#include "vpo_fixture.h"
#include "win_gdi.h"
#include "win_user.h"

namespace {

// Opens the panel on a folder of nine files, in the view whose number is passed in, and hands back
// its screen pixels. The test takes one picture of a panel that starts in the icon view and one of
// a panel switched there from the tree view, then compares them pixel by pixel.
struct PaintFixture : VpoFixture {
  explicit PaintFixture(int view) : VpoFixture("[ViewPanel]\nInitialView=" + std::to_string(view) + "\n", false) {
    UserInputReset();
    Folder("WORK");
    for (int i = 0; i < 9; ++i) Write("WORK/F" + std::to_string(10 + i) + ".TXT");
    VptoResetAll();
    VPORegisterView(VPO_MODE_LIST, VPLBOView());
    VPORegisterView(VPO_MODE_ICON, VPIOView());
    VPORegisterView(VPO_MODE_TREE, VptoView());
    // A constructor cannot use the ASSERT macros, which return from the function, so a failure
    // here is recorded and setup goes on.
    EXPECT_TRUE(SBOInitialize());
    Start();
    EXPECT_TRUE(started);
    OpenPath("C:\\WORK");
    PumpMessages();
  }
  ~PaintFixture() {
    VPOTerminate();
    SBOTerminate();
    VptoResetAll();
    UserInputReset();
  }
  // The panel as it shows on the screen.
  std::vector<COLORREF> Panel() const {
    // Pixels are stored row by row, so (x, y) is at y * VPO_WIDTH + x, the index the test's lookup
    // uses.
    std::vector<COLORREF> pixels;
    const HDC dc = GetDC(panel);
    for (int y = 0; y < VPO_HEIGHT; ++y)
      for (int x = 0; x < VPO_WIDTH; ++x) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(panel, dc);
    return pixels;
  }
};

TEST(VpioPaint, TheFrameHasItsWhiteLinesAndTheTreeViewLeavesNothingBehind) {
  std::vector<COLORREF> fresh;
  {
    // The inner scope destroys this fixture before the second one is built; only the copied pixels
    // outlive it.
    PaintFixture icons(VPO_MODE_ICON);
    fresh = icons.Panel();
  }
  auto at = [](const std::vector<COLORREF>& pixels, int x, int y) { return pixels[y * VPO_WIDTH + x]; };
  // The white line down the right from (609, 7) and along the bottom at y 206.
  constexpr COLORREF kWhite = RGB(255, 255, 255);
  for (int y = 7; y < 206; y += 11) EXPECT_EQ(at(fresh, 609, y), kWhite) << "right line at y " << y;
  // The steps are samples: x runs 7, 24, ... 602, so the corner at 609 is not read here.
  for (int x = 7; x <= 609; x += 17) EXPECT_EQ(at(fresh, x, 206), kWhite) << "bottom line at x " << x;
  EXPECT_EQ(at(fresh, 608, 100), RGB(0, 0, 0)) << "the black rectangle inside it";

  PaintFixture switched(VPO_MODE_TREE);
  switched.Send(VPOM_SETVIEW, VPO_MODE_ICON);
  PumpMessages();
  const std::vector<COLORREF> after = switched.Panel();
  // The count goes up only where pixels differ, and the first such place in row order is kept for
  // the message.
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < VPO_HEIGHT; ++y)
    for (int x = 0; x < VPO_WIDTH; ++x)
      if (at(after, x, y) != at(fresh, x, y) && differing++ == 0) {
        firstX = x;
        firstY = y;
      }
  EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << ")";
}

}  // namespace
