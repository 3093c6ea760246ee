// The scroll bar's arithmetic at its boundaries: tack size and place, the top a dragged tack
// stands for, paging and the arrows' states, with 16-bit values near their limits.
#include "view/sbo_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(SboGeometry, TackHeightIsThePageShareOfTheTrackWithinItsLimits) {
  struct Case {
    WORD total, page, height;
  };
  const Case cases[] = {
      {1000, 15, 17},                      // 2 rows by share: the minimum
      {40, 15, 61},                        // 61.1, truncated
      {326, 163, 81},      {15, 15, 163},  // the page is the list
      {10, 15, 163},                       // the page is larger than the list
      {0, 15, 163},                        // no items count as one
      {65535, 65535, 163},                 // the product needs 32 bits
      {65535, 1000, 17},   {100, 0, 17},   // a page of nothing still has a tack to grab
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SboTackHeight(c.total, c.page), c.height) << c.total << "/" << c.page;
    EXPECT_EQ(SboTackActive(c.height) != 0, c.height < SBO_TRACK_HEIGHT);
  }
}

TEST(SboGeometry, TackPlaceAndDraggedTopMeetAtBothEndsOfTheTrack) {
  struct Case {
    WORD total, top, page;
    WORD tackY;
  };
  const Case cases[] = {
      {1000, 0, 15, 36},        {1000, 985, 15, 182},  // the last page: 199 - tack height
      {1000, 2000, 15, 182},                           // a top past the last page keeps the tack on the track
      {40, 20, 15, 117},                               // 36 + 102 x 20 / 25
      {15, 0, 15, 36},                                 // fits: total = page
      {10, 7, 15, 36},                                 // fits: page > total, any top
      {65535, 65435, 100, 182},                        // 146 x 65435 needs 32 bits
  };
  for (const Case& c : cases) {
    const WORD height = SboTackHeight(c.total, c.page);
    EXPECT_EQ(SboTackY(c.total, c.top, c.page, height), c.tackY) << c.total << "/" << c.top << "/" << c.page;
  }

  struct Drag {
    WORD total, page, tackY;
    WORD top;
  };
  const Drag drags[] = {
      {1000, 15, 182, 985},                            // to the very bottom: total - page
      {1000, 15, 36, 0},        {1000, 15, 250, 985},  // below the track counts as its bottom
      {1000, 15, 10, 0},                               // above it as its top
      {40, 15, 87, 12},                                // 25 x 51 / 102 = 12.5, truncated
      {40, 15, 117, 19},                               // a round trip from top 20 loses the fraction
      {10, 15, 100, 0},                                // fits: always the first item
      {65535, 100, 182, 65435},
  };
  for (const Drag& d : drags) {
    const WORD height = SboTackHeight(d.total, d.page);
    EXPECT_EQ(SboTopFromTackY(d.total, d.page, height, d.tackY), d.top) << d.total << "/" << d.tackY;
  }
}

TEST(SboGeometry, PagingMovesAPageLessOneAndStopsAtTheEnds) {
  struct Case {
    WORD total, top, page;
    WORD up, down;
  };
  const Case cases[] = {
      {40, 20, 15, 6, 25},                                     // down stops at total - page, not 34
      {40, 0, 15, 0, 14},   {40, 13, 15, 0, 25},               // less than a step above 0
      {40, 14, 15, 0, 25},  {40, 25, 15, 11, 25},              // already at the last page
      {10, 0, 15, 0, 0},                                       // fits: nowhere to go
      {100, 50, 1, 49, 51},                                    // a page of one still moves one item
      {100, 50, 0, 49, 51}, {65535, 65520, 10, 65511, 65525},  // top + step passes 16 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SboPageUp(c.top, c.page), c.up) << c.total << "/" << c.top << "/" << c.page;
    EXPECT_EQ(SboPageDown(c.total, c.top, c.page), c.down) << c.total << "/" << c.top << "/" << c.page;
  }
}

TEST(SboGeometry, ArrowsAreEnabledWhileThereIsSomethingBeyondThePage) {
  struct Case {
    WORD total, top, page;
    bool up, down;
  };
  const Case cases[] = {
      {40, 0, 15, false, true},  {40, 24, 15, true, true},        {40, 25, 15, true, false}, {15, 0, 15, false, false},
      {10, 0, 15, false, false}, {65535, 65530, 10, true, false},  // top + page passes 16 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SboUpEnabled(c.top) != 0, c.up) << c.total << "/" << c.top << "/" << c.page;
    EXPECT_EQ(SboDownEnabled(c.total, c.top, c.page) != 0, c.down) << c.total << "/" << c.top << "/" << c.page;
  }
}

}  // namespace
