// Lakes and Drops: handles and slots, lock and unlock results, growth past the block size,
// misuse reports, shut-down.
#include "services/mem_lake.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "services/er_report.h"

namespace {

// Exercises the calls that make, lock, free and destroy Lakes and Drops, and compares misuse
// reports as plain values. A fixture starts the memory service before a test and shuts it down
// afterwards, so slots are handed out from the beginning again and a test can expect literal
// handles such as 0x8000. A call expected to fail is wrapped in a lambda and given to Raised,
// which turns the thrown report into four numbers. Those numbers are then compared and, on a
// mismatch, printed through the two operators below.
struct ReportFields {
  WORD unit, function, checkpoint;
  DWORD extra;
};

// Runs `call` and gives the report it raised (all zero when it raised none).
template <typename Call>
ReportFields Raised(Call call) {
  // Only an ErAbnormality becomes a value; an exception of another type passes through and fails
  // the test by itself.
  try {
    call();
  } catch (const ErAbnormality& report) {
    return {report.unit, report.function, report.checkpoint, report.extra};
  }
  // The expected reports have nonzero checkpoints, so a call that returns normally can't match one
  // by accident.
  return {0, 0, 0, 0};
}

// EXPECT_EQ needs this operator. The extra value takes part too, so a report about the wrong
// handle or slot fails even when its three codes are right.
bool operator==(const ReportFields& a, const ReportFields& b) {
  return a.unit == b.unit && a.function == b.function && a.checkpoint == b.checkpoint && a.extra == b.extra;
}

// gtest finds this operator through the argument's namespace and prints a mismatch as, for
// example, "15/102/2 extra 0" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const ReportFields& r) {
  return out << r.unit << "/" << r.function << "/" << r.checkpoint << " extra " << r.extra;
}

class MemLakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed start-up skips the test body, but gtest still runs TearDown.
    ASSERT_TRUE(MemInitialize());
    ErSetStartupComplete(TRUE);
  }
  void TearDown() override {
    // Also reached when an ASSERT leaves a test early. Without it the next SetUp would start the
    // service a second time, which is itself reported as misuse (11/101/1).
    MemTerminate();
    ErSetStartupComplete(FALSE);
  }
};

TEST_F(MemLakeTest, HandlesNameSlotsAndFreedSlotsAreReused) {
  const HLAKE first = LPOMEMCREATELAKE("FSLake", 2, 2, 16352);
  const HLAKE second = LPOMEMCREATELAKE("FDBLake", 2, 2, 4096);
  const HLAKE third = LPOMEMCREATELAKE("CPLake", 2, 2, 40928);
  // Handles step by 64 from 0x8000: slot 0 is 0x8000, slot 1 is 0x8040 and slot 2 is 0x8080.
  EXPECT_EQ(first, 0x8000);
  EXPECT_EQ(second, 0x8040);
  EXPECT_EQ(third, 0x8080);
  // Slot 1 is freed while slots 0 and 2 stay in use, so getting 0x8040 back shows that the gap is
  // filled before slot 3 is touched.
  LPOMEMDESTROYLAKE(second);
  EXPECT_EQ(LPOMEMCREATELAKE("again", 2, 2, 4096), 0x8040);

  // A 65th Lake at once is refused.
  for (int i = 3; i < MEM_LAKE_COUNT; ++i) EXPECT_EQ(LPOMEMCREATELAKE("x", 2, 2, 4096), 0x8000 + 64 * i);
  // The loop has filled slots 3 to 63, the last handle being 0x8000 + 64 * 63 = 0x8FC0, so no slot
  // is left for this call.
  EXPECT_EQ(Raised([] { LPOMEMCREATELAKE("one too many", 2, 2, 4096); }), (ReportFields{12, 104, 3, 0x3333}));
}

TEST_F(MemLakeTest, LongNamesAreCutToFifteenCharacters) {
  const struct {
    const char* name;
    const char* kept;
  } cases[] = {
      {"DL -Vellicor-", "DL -Vellicor-"},
      {"exactly15chars_", "exactly15chars_"},
      {"a name far longer than any slot holds", "a name far long"},
      {"", ""},
  };
  for (const auto& c : cases) {
    const HLAKE lake = LPOMEMCREATELAKE(c.name, 2, 2, 4096);
    char name[64];
    // The filler exposes a name copied without its terminator, and for the empty name it shows
    // that a null really was written.
    std::memset(name, 'z', sizeof name);
    ASSERT_TRUE(MemGetLakeName(lake, name, sizeof name));
    EXPECT_STREQ(name, c.kept);
    // The next slot is untouched by the long name.
    const HLAKE next = LPOMEMCREATELAKE("next", 2, 2, 4096);
    ASSERT_TRUE(MemGetLakeName(next, name, sizeof name));
    EXPECT_STREQ(name, "next");
    // Both slots are given back, so a later case starts from the same empty state and again has
    // its two Lakes side by side.
    LPOMEMDESTROYLAKE(next);
    LPOMEMDESTROYLAKE(lake);
  }
}

TEST_F(MemLakeTest, LockAndUnlockResults) {
  // The two Lakes differ in the third argument alone, 0x42 against 0x40; that is what makes Drops
  // of the first count their locks and Drops of the second not.
  const HLAKE moveable = LPOMEMCREATELAKE("VPO Lake", 0x42, 0x42, 16352);
  const HLAKE fixed = LPOMEMCREATELAKE("BPO Lake", 0x42, 0x40, 16352);
  const HDROPLET drop = LPOMEMALLOCDROP(moveable, 40);
  ASSERT_NE(drop, 0u);
  auto* bytes = static_cast<BYTE*>(LPOMEMLOCKDROP(drop));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(bytes[i], 0) << "zero-filled Drop";
  std::memset(bytes, 0x5A, 40);
  // A second lock gives the same address and raises the count to two, which is why the first
  // unlock below still answers nonzero.
  EXPECT_EQ(LPOMEMLOCKDROP(drop), bytes);
  EXPECT_NE(LPOMEMUNLOCKDROP(drop), 0) << "locked twice: still locked after one unlock";
  EXPECT_EQ(LPOMEMUNLOCKDROP(drop), 0);
  // What was written survives the time the Drop was unlocked; the last of its 40 bytes is the one
  // checked.
  EXPECT_EQ(static_cast<BYTE*>(LPOMEMLOCKDROP(drop))[39], 0x5A);
  EXPECT_EQ(LPOMEMUNLOCKDROP(drop), 0);

  // Fixed Drops have no lock count.
  const HDROPLET still = LPOMEMALLOCDROP(fixed, 10);
  ASSERT_NE(LPOMEMLOCKDROP(still), nullptr);
  ASSERT_NE(LPOMEMLOCKDROP(still), nullptr);
  // Two locks came before this, yet the first unlock already answers 0, and so does the second.
  EXPECT_EQ(LPOMEMUNLOCKDROP(still), 0);
  EXPECT_EQ(LPOMEMUNLOCKDROP(still), 0);

  // Freeing reports whether another Drop still holds the block locked.
  const HDROPLET neighbour = LPOMEMALLOCDROP(moveable, 8);
  // The high word names the block. The checks below only mean something when both Drops share one,
  // since the lock that matters there is the block's.
  ASSERT_EQ(HIWORD(neighbour), HIWORD(drop));
  ASSERT_NE(LPOMEMLOCKDROP(neighbour), nullptr);
  // `drop` itself is no longer locked; the nonzero answer comes from the lock on `neighbour`. Once
  // that is released, freeing `neighbour` answers 0.
  EXPECT_NE(LPOMEMFREEDROP(drop), 0);
  EXPECT_EQ(LPOMEMUNLOCKDROP(neighbour), 0);
  EXPECT_EQ(LPOMEMFREEDROP(neighbour), 0);
}

TEST_F(MemLakeTest, MisuseIsReported) {
  const HLAKE lake = LPOMEMCREATELAKE("FFLake", 2, 2, 16352);
  const HDROPLET drop = LPOMEMALLOCDROP(lake, 16);
  const HDROPLET unlocked = LPOMEMALLOCDROP(lake, 16);
  // This Lake exists only to be destroyed, leaving `gone` and `stale` as handles that were once
  // valid.
  const HLAKE gone = LPOMEMCREATELAKE("gone", 2, 2, 16352);
  const HDROPLET stale = LPOMEMALLOCDROP(gone, 16);
  LPOMEMDESTROYLAKE(gone);
  // std::function lets lambdas with different captures share one table. The extra value depends on
  // the call: a refused allocation gives the slot number, so 0x9000 becomes (0x9000 - 0x8000) / 64
  // = 64 and `gone`, 0x8040, becomes 1, while destroying, locking, unlocking and freeing give the
  // handle they were passed.
  const struct {
    const char* what;
    std::function<void()> call;
    ReportFields expected;
  } cases[] = {
      {"alloc, slot 64", [] { LPOMEMALLOCDROP(0x9000, 8); }, {14, 101, 1, 64}},
      {"alloc, destroyed Lake", [gone] { LPOMEMALLOCDROP(gone, 8); }, {14, 101, 1, DWORD(gone - 0x8000) / 64}},
      {"destroy, slot 64", [] { LPOMEMDESTROYLAKE(0x9000); }, {12, 105, 1, 0x9000}},
      {"lock 0", [] { LPOMEMLOCKDROP(0); }, {15, 101, 10, 0}},
      {"unlock 0", [] { LPOMEMUNLOCKDROP(0); }, {15, 102, 10, 0}},
      {"lock, Lake destroyed", [stale] { LPOMEMLOCKDROP(stale); }, {15, 101, 1, stale}},
      {"unlock, Lake destroyed", [stale] { LPOMEMUNLOCKDROP(stale); }, {15, 102, 1, stale}},
      {"free, Lake destroyed", [stale] { LPOMEMFREEDROP(stale); }, {14, 102, 1, stale}},
      {"free 0", [] { LPOMEMFREEDROP(0); }, {14, 102, 1, 0}},
      {"unlock, never locked", [unlocked] { LPOMEMUNLOCKDROP(unlocked); }, {15, 102, 2, unlocked}},
  };
  for (const auto& c : cases) EXPECT_EQ(Raised(c.call), c.expected) << c.what;
  // The misuse took nothing away from a Drop in use: the failed unlock left this lock alone.
  ASSERT_NE(LPOMEMLOCKDROP(drop), nullptr);
  // Run again while `drop` is locked: the unlock that follows must still find that one lock and
  // bring it to 0.
  EXPECT_EQ(Raised([unlocked] { LPOMEMUNLOCKDROP(unlocked); }), (ReportFields{15, 102, 2, unlocked}));
  EXPECT_EQ(LPOMEMUNLOCKDROP(drop), 0);
  // A Drop freed twice.
  EXPECT_EQ(LPOMEMFREEDROP(drop), 0);
  // Checkpoint 2 here, against 1 for the Drop of a destroyed Lake: this Lake still exists and only
  // the Drop is gone.
  EXPECT_EQ(Raised([drop] { LPOMEMFREEDROP(drop); }), (ReportFields{14, 102, 2, drop}));
  // The quiet form answers FALSE for the same dead handle where the ordinary unlock would throw.
  EXPECT_EQ(MemUnlockDropQuiet(drop), FALSE);
}

TEST_F(MemLakeTest, GrowthNeverEndsTheProgram) {
  // Thousands of small Drops (far more than 16 blocks hold) and Drops larger than a block.
  const HLAKE lake = LPOMEMCREATELAKE("FDBLake", 2, 2, 4096);
  std::vector<HDROPLET> drops;
  // 3000 Drops of 100 bytes come to 300,000 bytes, at least 74 blocks of 4096.
  for (int i = 0; i < 3000; ++i) {
    const HDROPLET drop = LPOMEMALLOCDROP(lake, 100);
    ASSERT_NE(drop, 0u);
    MemDropLock lock(drop);
    // The fill byte is the index modulo 256, so a Drop that overlaps one of its neighbours shows a
    // wrong value later. The holder unlocks at the end of each pass, before the next allocation.
    std::memset(lock.bytes, i & 0xFF, 100);
    drops.push_back(drop);
  }
  // The sizes are one whole block, several blocks, the largest allowed and zero. Even a Drop of
  // size 0 must have a handle and an address.
  for (const WORD size : {WORD{4096}, WORD{20000}, WORD{MEM_DROP_MAX}, WORD{0}}) {
    const HDROPLET big = LPOMEMALLOCDROP(lake, size);
    ASSERT_NE(big, 0u) << size;
    MemDropLock lock(big);
    ASSERT_NE(lock.bytes, nullptr) << size;
    std::memset(lock.bytes, 0xEE, size);
  }
  // Checked only after the large Drops were filled with 0xEE, so that growth which moved or
  // overwrote a small Drop is caught at its first or last byte.
  for (size_t i = 0; i < drops.size(); ++i) {
    MemDropLock lock(drops[i]);
    const auto* bytes = lock.as<BYTE>();
    ASSERT_EQ(bytes[0], i & 0xFF);
    ASSERT_EQ(bytes[99], i & 0xFF);
  }
  // Freeing every Drop keeps the blocks: the Lake serves new Drops from them.
  for (const HDROPLET drop : drops) LPOMEMFREEDROP(drop);
  const HDROPLET again = LPOMEMALLOCDROP(lake, 100);
  EXPECT_NE(again, 0u);
}

TEST_F(MemLakeTest, DestroyAndShutDownFreeLockedDrops) {
  const HLAKE lake = LPOMEMCREATELAKE("IDBLake", 2, 2, 16352);
  const HDROPLET locked = LPOMEMALLOCDROP(lake, 32);
  // Left locked on purpose: destroying the Lake must not wait for the lock or refuse because of
  // it.
  ASSERT_NE(LPOMEMLOCKDROP(locked), nullptr);
  LPOMEMDESTROYLAKE(lake);
  EXPECT_EQ(Raised([locked] { LPOMEMLOCKDROP(locked); }).checkpoint, 1);

  // Lakes their owners left are destroyed by shut-down; start-up may follow again.
  const HLAKE left = LPOMEMCREATELAKE("SHELLLake", 2, 2, 16352);
  const HDROPLET leftDrop = LPOMEMALLOCDROP(left, 32);
  MemTerminate();
  // Started again here so that the shut-down in TearDown has a start-up to match.
  ASSERT_TRUE(MemInitialize());
  // Asked before the next line puts a Lake into slot 0 again, the slot `left` had.
  EXPECT_EQ(Raised([leftDrop] { LPOMEMLOCKDROP(leftDrop); }), (ReportFields{15, 101, 1, leftDrop}));
  EXPECT_EQ(LPOMEMCREATELAKE("first", 2, 2, 16352), 0x8000);
  // A second start-up without shut-down is misuse.
  EXPECT_EQ(Raised([] { MemInitialize(); }), (ReportFields{11, 101, 1, 0}));
}

TEST_F(MemLakeTest, ALockHolderUnlocksWhenAReportUnwinds) {
  const HLAKE lake = LPOMEMCREATELAKE("CULake", 2, 2, 16352);
  const HDROPLET drop = LPOMEMALLOCDROP(lake, 16);
  // The holder lives inside the braces, so the report thrown by locking 0 leaves its scope and
  // runs its destructor. The extra unlock below then finds no lock and reports checkpoint 2.
  EXPECT_THROW(
      {
        MemDropLock lock(drop);
        LPOMEMLOCKDROP(0);
      },
      ErAbnormality);
  EXPECT_EQ(Raised([drop] { LPOMEMUNLOCKDROP(drop); }).checkpoint, 2) << "the holder unlocked it already";
}

}  // namespace
