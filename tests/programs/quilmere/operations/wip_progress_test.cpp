// The work-in-progress dialog's arithmetic: scaling, percentage, the last slot shown, the
// slots a paint uncovers and the reveal order.
#include "operations/wip_progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Each row runs the chain a report takes: the total is kept or divided by 100, the done count
// follows the same scaling, and the percentage gives the last slot. Two per cent uncover one tile,
// so the slot is percentage / 2 - 1: 33 gives 15, 1 gives no slot, and anything past 100 stays at
// 49.
TEST(WipProgressTest, ReportsGivePercentageAndLastSlot) {
  struct Case {
    DWORD total, done;
    DWORD keptTotal;
    bool scaled;
    DWORD percentage;
    int lastSlot;
  };
  const Case cases[] = {
      {100, 0, 100, false, 0, WIP_NO_SLOT},
      {100, 1, 100, false, 1, WIP_NO_SLOT},
      {100, 2, 100, false, 2, 0},
      {100, 3, 100, false, 3, 0},
      {100, 50, 100, false, 50, 24},
      {100, 98, 100, false, 98, 48},
      {100, 99, 100, false, 99, 48},
      {100, 100, 100, false, 100, 49},
      {3, 1, 3, false, 33, 15},
      {0, 0, 1, false, 0, WIP_NO_SLOT},  // a total of 0 counts as 1
      {42949671, 42949671, 42949671, false, 100, 49},
      {42949672, 21474836, 429496, true, 50, 24},
      {42949672, 21474700, 429496, true, 49, 23},
      {100000000, 50000000, 1000000, true, 50, 24},
      {100000000, 100000000, 1000000, true, 100, 49},
      {0xFFFFFFFFu, 0xFFFFFFFFu, 42949672, true, 100, 49},
      // More reported than the total, past what done x 100 holds in 32 bits.
      {1000, 4000000000u, 1000, false, 400000000, 49},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.done << " of " << c.total);
    // Neither TRUE nor FALSE, so an unscaled row fails if the flag is left unwritten.
    BOOL scaled = 2;
    const DWORD total = WipKeptTotal(c.total, &scaled);
    EXPECT_EQ(total, c.keptTotal);
    EXPECT_EQ(scaled != 0, c.scaled);
    // Done must be scaled by the total's own flag: 21474700 becomes 214747, and 21474700 / 429496
    // rounds down to 49.
    const DWORD p = WipPercentage(WipKeptDone(c.done, scaled), total);
    EXPECT_EQ(p, c.percentage);
    EXPECT_EQ(WipLastSlot(p), c.lastSlot);
  }
}

// The search starts after the highest revealed slot, not at the first gap: with 0, 1 and 4
// revealed and 6 as the last, it starts at 5 and leaves 2 and 3 alone.
TEST(WipProgressTest, APaintUncoversFromAfterTheHighestRevealedSlotUpToTheLast) {
  struct Case {
    std::vector<int> revealed;
    int last;
    bool any;
    int first;
  };
  const Case cases[] = {
      {{}, WIP_NO_SLOT, false, 0}, {{}, 0, true, 0},
      {{}, 24, true, 0},  // after a full repaint every slot up to the last
      {{0, 1, 2}, 5, true, 3},     {{0, 1, 2, 3, 4, 5}, 5, false, 0},
      {{0, 1, 4}, 6, true, 5},     {{0}, 49, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "last " << c.last);
    BOOL revealed[WIP_TILE_COUNT] = {};
    for (int slot : c.revealed) revealed[slot] = TRUE;
    // No valid slot number, so a result that was never written shows up.
    int first = -7;
    EXPECT_EQ(WipSlotsToReveal(revealed, c.last, &first) != 0, c.any);
    // Rows with nothing to reveal hold only a filler in first.
    if (c.any) {
      EXPECT_EQ(first, c.first);
    }
  }
}

// The shuffle takes a plain function without arguments, so both generators keep their state in
// globals.
int gFixed = 0;
int Fixed(void) { return gFixed; }
unsigned gState = 1;
int Lcg(void) {
  gState = gState * 214013u + 2531011u;
  // Keeps 15 bits, 0 to 32767, the range whose two ends the fixed generator tries.
  return static_cast<int>((gState >> 16) & 0x7FFF);
}

TEST(WipProgressTest, TheOrderShufflesTheFirst49TilesAndEndsWithTheBottomRightOne) {
  BYTE order[WIP_TILE_COUNT];
  gFixed = 0;  // always the list's first element
  WipShuffle(Fixed, order);
  for (int slot = 0; slot < WIP_TILE_COUNT; ++slot) EXPECT_EQ(order[slot], slot);
  gFixed = 32767;  // always the last one that may be taken: tile 49 stays to the end
  WipShuffle(Fixed, order);
  // Slot 0 holds tile 48 and slot 48 holds tile 0.
  for (int slot = 0; slot < WIP_LAST_SLOT; ++slot) EXPECT_EQ(order[slot], WIP_LAST_SLOT - 1 - slot);
  EXPECT_EQ(order[WIP_LAST_SLOT], WIP_LAST_SLOT);

  for (unsigned seed : {1u, 7u, 12345u}) {
    gState = seed;
    WipShuffle(Lcg, order);
    std::vector<int> tiles(order, order + WIP_TILE_COUNT);
    // Checked before sorting, which loses the slot positions.
    EXPECT_EQ(tiles.back(), WIP_LAST_SLOT);
    std::sort(tiles.begin(), tiles.end());
    // Sorted, the tiles must read 0 to 49, so none is missing or doubled.
    for (int tile = 0; tile < WIP_TILE_COUNT; ++tile) EXPECT_EQ(tiles[tile], tile) << "seed " << seed;
  }
}

// Tiles are 25 x 35 pixels, numbered row by row: tile 23 is column 3 of row 2, at 75, 70.
TEST(WipProgressTest, TilesLieInTenColumnsOfFiveRows) {
  const struct { int tile, x, y; } cases[] = {{0, 0, 0}, {9, 225, 0}, {10, 0, 35}, {23, 75, 70}, {49, 225, 140}};
  for (const auto& c : cases) {
    const POINT at = WipTileOrigin(c.tile);
    EXPECT_EQ(at.x, c.x) << c.tile;
    EXPECT_EQ(at.y, c.y) << c.tile;
  }
}

}  // namespace
