// What a view tells the bundle when the selection of its link changed: the new count, or the
// other single entry anew, in one batch; and nothing at all when the bundle's list stays.
#include <gtest/gtest.h>

#include <vector>

#include "view/vpo_internal.h"
#include "vpo_fixture.h"

namespace {

struct Told {
  UINT message;
  WPARAM wParam;
};

bool operator==(const Told& a, const Told& b) { return a.message == b.message && a.wParam == b.wParam; }

TEST(VpoSelection, TheBundleHearsTheNewCountOrTheOtherSingleEntry) {
  VpoFixture f("", false);
  const LPFDBINSTANCE instance = reinterpret_cast<LPFDBINSTANCE>(&f);  // only passed on
  struct Case {
    const char* what;
    WORD countBefore;
    SHORT singleBefore;
    WORD countNow;
    SHORT singleNow;
    std::vector<Told> told;
  } cases[] = {
      {"more selected", 2, VPO_NO_ENTRY, 5, VPO_NO_ENTRY, {{BPOM_SETCOUNT, 5}}},
      {"the first selected", 0, VPO_NO_ENTRY, 1, 3, {{BPOM_SETCOUNT, 1}}},
      {"fewer selected", 4, VPO_NO_ENTRY, 1, 7, {{BPOM_REMOVE, 1}}},
      {"none left", 1, 2, 0, VPO_NO_ENTRY, {{BPOM_REMOVE, 0}}},
      {"another single entry", 1, 2, 1, 6, {{BPOM_REMOVE, 1}, {BPOM_SETCOUNT, 1}}},
      {"the same single entry", 1, 2, 1, 2, {}},
      {"the same count of several", 3, VPO_NO_ENTRY, 3, VPO_NO_ENTRY, {}},
  };
  for (const Case& c : cases) {
    gVpoHeard.clear();
    const int batchesBefore = gVpoBatches;
    VpoLinkState shown{instance, 4, 20, 9, c.singleBefore, c.countBefore};
    VpoLinkState now = shown;
    now.total = 21;
    now.selectionCount = c.countNow;
    now.singleSelection = c.singleNow;
    VpoTellSelection(&shown, now);
    std::vector<Told> told;
    for (const VpoHeard& heard : gVpoHeard) {
      told.push_back({heard.message, heard.wParam});
      EXPECT_EQ(heard.lParam, reinterpret_cast<LPARAM>(instance)) << c.what;
      EXPECT_EQ(heard.batch, gVpoBatches) << c.what;  // one batch
    }
    EXPECT_EQ(told, c.told) << c.what;
    EXPECT_EQ(gVpoBatches - batchesBefore, c.told.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(VpoBatchCount(), 0) << c.what;  // nothing left pending
    // The view's record now matches what the bundle was told; where it shows stays.
    EXPECT_EQ(shown.selectionCount, c.countNow) << c.what;
    EXPECT_EQ(shown.singleSelection, c.singleNow) << c.what;
    EXPECT_EQ(shown.total, 21) << c.what;
    EXPECT_EQ(shown.top, 4) << c.what;
    EXPECT_EQ(shown.openEntry, 9) << c.what;
  }
}

}  // namespace
