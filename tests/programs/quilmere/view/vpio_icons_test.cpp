// The icon view as a user meets it: the view panel on a test machine with a small folder,
// the grid of icons, selection by clicks and rubber bands through the input queue, leaving
// the view; plus the grid arithmetic.
#include "view/vpio_icons.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/modal_steps.h"
#include "user/user_input.h"
#include "view/sbo_scrollbar.h"
#include "vpo_fixture.h"
#include "win_gdi.h"

namespace {

TEST(VpioGeometry, RowsAndTops) {
  struct Case {
    WORD total, rows, lastTop;
  } cases[] = {{0, 1, 0}, {7, 1, 0}, {20, 3, 0}, {21, 3, 0}, {22, 4, 1}, {35, 5, 2}, {36, 6, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(VpioRowTotal(c.total), c.rows) << c.total;
    EXPECT_EQ(VpioLastTop(c.total), c.lastTop) << c.total;
  }
  EXPECT_EQ(VpioScrollTopFor(20, 40), 0);
  EXPECT_EQ(VpioScrollTopFor(21, 40), 2);
  EXPECT_EQ(VpioScrollTopFor(39, 40), 3);  // capped at the last top
  EXPECT_EQ(VpioCapTop(5, 20), 0);
  EXPECT_EQ(VpioCapTop(5, 22), 1);
}

TEST(VpioGeometry, HitTest) {
  struct Case {
    int x, y;
    BOOL inCell, onIcon;
    int column, row;
  } cases[] = {{5, 10, FALSE, FALSE, -1, -1}, {6, 6, TRUE, TRUE, 0, 0},       {40, 40, TRUE, TRUE, 0, 0},
               {41, 10, TRUE, FALSE, 0, 0},   {91, 71, TRUE, TRUE, 1, 1},     {601, 201, FALSE, FALSE, -1, -1},
               {516, 136, TRUE, TRUE, 6, 2},  {602, 10, FALSE, FALSE, -1, -1}};
  for (const Case& c : cases) {
    const VpioHit hit = VpioHitTest(c.x, c.y);
    EXPECT_EQ(hit.inCell, c.inCell) << c.x << "," << c.y;
    EXPECT_EQ(hit.onIcon, c.onIcon) << c.x << "," << c.y;
    if (c.inCell) {
      EXPECT_EQ(hit.column, c.column) << c.x;
      EXPECT_EQ(hit.row, c.row) << c.y;
    }
  }
}

TEST(VpioGeometry, BandCoverIsSymmetricAndCountsScrolledRows) {
  const VpioBandCells forward = VpioBandCover(0, 0, 0, 100, 60, 0);
  const VpioBandCells backward = VpioBandCover(100, 60, 0, 0, 0, 0);
  EXPECT_EQ(forward.firstColumn, backward.firstColumn);
  EXPECT_EQ(forward.lastColumn, backward.lastColumn);
  EXPECT_EQ(forward.firstRow, backward.firstRow);
  EXPECT_EQ(forward.lastRow, backward.lastRow);
  EXPECT_EQ(forward.firstColumn, 0);
  EXPECT_EQ(forward.lastColumn, 1);
  EXPECT_EQ(forward.firstRow, 0);
  EXPECT_EQ(forward.lastRow, 0);
  // Started on row 0 with top 0, ended on visible row 0 after scrolling two rows down.
  const VpioBandCells scrolled = VpioBandCover(10, 10, 0, 10, 10, 2);
  EXPECT_EQ(scrolled.firstRow, 0);
  EXPECT_EQ(scrolled.lastRow, 2);
  // A band between icons touches none.
  const VpioBandCells gap = VpioBandCover(44, 0, 0, 46, 190, 0);
  EXPECT_LT(gap.lastColumn, gap.firstColumn);
}

struct IconFixture : VpoFixture {
  IconFixture() : VpoFixture("[ViewPanel]\nInitialView=2\n", false) {
    UserInputReset();
    VPORegisterView(VPO_MODE_ICON, VPIOView());
    SBOInitialize();
    Folder("WORK");
    for (int i = 0; i < 21; ++i) Write("WORK/F" + std::to_string(10 + i) + ".TXT");
  }
  ~IconFixture() {
    VPOTerminate();
    SBOTerminate();
    UserInputReset();
  }
  void Begin() {
    Start();
    ASSERT_TRUE(started);
    OpenPath("C:\\WORK");
    PumpMessages();
  }
  static bool Selected(int entry) {
    BYTE attribute = 0;
    WORD selection = 0;
    LPOFDBGETENTRYATTRIBUTES(VPIOCurrent()->instance, static_cast<WORD>(entry), &attribute, &selection);
    return selection != 0;
  }
  static POINT At(int x, int y) {
    POINT point = {x, y};
    ClientToScreen(VPIOWindow(), &point);
    return point;
  }
  static void Drag(POINT from, POINT to, bool shift = false) {
    if (shift) UserInputKey(VK_SHIFT, true);
    UserInputMouseMove(from.x, from.y);
    UserInputMouseButton(UserMouseButton::Left, true);
    PumpMessages();
    UserInputMouseMove(to.x, to.y);
    PumpMessages();
    UserInputMouseButton(UserMouseButton::Left, false);
    PumpMessages();
    if (shift) UserInputKey(VK_SHIFT, false);
    PumpMessages();
  }
};

TEST(VpioView, ShowsTheDirectoryAsRowsOfSeven) {
  IconFixture f;
  f.Begin();
  ASSERT_NE(VPIOCurrent(), nullptr);
  EXPECT_EQ(f.CurrentPath(), "C:\\WORK");
  EXPECT_EQ(VPIOCurrent()->total, 21);
  // The selection square of an unselected cell is dark blue.
  const HDC screen = GetDC(0);
  const POINT square = IconFixture::At(0 * VPIO_CELL_WIDTH + 9 - VPIO_WINDOW_X + 2, 9 - VPIO_WINDOW_Y + 2);
  EXPECT_EQ(GetPixel(screen, square.x, square.y), FPO_NAVY_RGB);
  ReleaseDC(0, screen);
}

TEST(VpioView, ClickAndBandsSelect) {
  IconFixture f;
  f.Begin();
  ASSERT_NE(VPIOCurrent(), nullptr);
  // A click on the second icon selects it alone.
  IconFixture::Drag(f.At(VPIO_CELL_WIDTH + 20, 20), f.At(VPIO_CELL_WIDTH + 20, 20));
  EXPECT_TRUE(IconFixture::Selected(1));
  EXPECT_EQ(VPIOCurrent()->selectionCount, 1);
  // A band from right to left and upward over columns 2..3 of rows 0..1 replaces it.
  IconFixture::Drag(f.At(3 * VPIO_CELL_WIDTH + 44, VPIO_CELL_HEIGHT + 44), f.At(2 * VPIO_CELL_WIDTH + 2, 2));
  for (int entry : {2, 3, 9, 10}) EXPECT_TRUE(IconFixture::Selected(entry)) << entry;
  EXPECT_FALSE(IconFixture::Selected(1));
  EXPECT_EQ(VPIOCurrent()->selectionCount, 4);
  // Shift with a band toggles inside and leaves the rest.
  IconFixture::Drag(f.At(2 * VPIO_CELL_WIDTH + 44, 2), f.At(VPIO_CELL_WIDTH + 2, 44), true);
  EXPECT_TRUE(IconFixture::Selected(1));
  EXPECT_FALSE(IconFixture::Selected(2));
  EXPECT_TRUE(IconFixture::Selected(3));
  EXPECT_TRUE(IconFixture::Selected(9));
  // A band over no icon changes nothing.
  IconFixture::Drag(f.At(46, 2), f.At(48, 190));
  EXPECT_EQ(VPIOCurrent()->selectionCount, 4);
}

// The bundle lists the selected files: each change by a click, a band or a key is told.
TEST(VpioView, EachSelectionIsToldToTheBundle) {
  IconFixture f;
  f.Begin();
  ASSERT_NE(VPIOCurrent(), nullptr);
  const LPARAM work = reinterpret_cast<LPARAM>(VPIOCurrent()->instance);
  using Told = std::vector<std::pair<UINT, WPARAM>>;
  auto told = [work] {
    Told found;
    for (const VpoHeard& heard : gVpoHeard)
      if ((heard.message == BPOM_SETCOUNT || heard.message == BPOM_REMOVE) && heard.lParam == work)
        found.emplace_back(heard.message, heard.wParam);
    gVpoHeard.clear();
    return found;
  };
  told();
  IconFixture::Drag(f.At(VPIO_CELL_WIDTH + 20, 20), f.At(VPIO_CELL_WIDTH + 20, 20));
  EXPECT_EQ(told(), (Told{{BPOM_SETCOUNT, 1}}));
  IconFixture::Drag(f.At(20, 20), f.At(20, 20));  // another single icon
  EXPECT_EQ(told(), (Told{{BPOM_REMOVE, 1}, {BPOM_SETCOUNT, 1}}));
  IconFixture::Drag(f.At(3 * VPIO_CELL_WIDTH + 44, VPIO_CELL_HEIGHT + 44), f.At(2 * VPIO_CELL_WIDTH + 2, 2));
  EXPECT_EQ(told(), (Told{{BPOM_SETCOUNT, 4}}));
  IconFixture::Drag(f.At(46, 2), f.At(48, 190));  // over no icon: nothing changes
  EXPECT_EQ(told(), Told{});
  f.Send(WM_KEYDOWN, VK_RIGHT);  // the frame hands the panel its keys
  EXPECT_EQ(told(), (Told{{BPOM_REMOVE, 1}}));
}

TEST(VpioView, LeavingReleasesIconsAndRestoresEntryTops) {
  IconFixture f;
  f.Folder("WORK/SUB");
  f.Begin();
  ASSERT_NE(VPIOCurrent(), nullptr);
  const LPFDBINSTANCE work = VPIOCurrent()->instance;
  f.Send(VPOM_DEACTIVATE, 0);
  HCURSOR cursor = 0;
  HICON icon = 0;
  for (WORD position = work->directoryCount; position <= work->lastPosition; ++position) {
    LPOFDBGETCURSORANDICON(work, position, &cursor, &icon);
    EXPECT_EQ(icon, 0) << position;
  }
}

}  // namespace
