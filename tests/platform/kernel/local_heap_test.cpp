// Local heaps inside global blocks: capacity and exhaustion, lock counts of moveable and
// fixed items, compaction, reallocation, refused handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "win_kernel.h"

namespace {

// A block as the program's memory pools make it: a heap over its size less 16 bytes.
struct HeapBlock {
  explicit HeapBlock(DWORD bytes) {
    block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    ok = block != 0 && LocalInit(block, 0, GlobalSize(block) - 16);
  }
  ~HeapBlock() { GlobalFree(block); }
  char* Bytes() const {
    auto* bytes = static_cast<char*>(GlobalLock(block));
    GlobalUnlock(block);
    return bytes;
  }
  HGLOBAL block = 0;
  bool ok = false;
};

TEST(LocalHeap, FillsUpWithinItsRangeAndFailsWhenFull) {
  HeapBlock heap(4096);
  ASSERT_TRUE(heap.ok);
  const char* base = heap.Bytes();
  std::vector<std::pair<const char*, UINT>> items;
  for (;;) {
    HLOCAL item = LocalAllocIn(heap.block, LMEM_MOVEABLE | LMEM_ZEROINIT, 100);
    if (item == 0) break;
    auto* bytes = static_cast<char*>(LocalLockIn(heap.block, item));
    ASSERT_NE(bytes, nullptr);
    std::memset(bytes, 0x5A, 100);  // the whole item is the caller's
    items.emplace_back(bytes, LocalSizeIn(heap.block, item));
    ASSERT_LT(items.size(), 100u);
  }
  // 4080 - 16 arena bytes, 8 + 8 + 104 per item.
  EXPECT_EQ(items.size(), 33u);
  std::sort(items.begin(), items.end());
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_GE(items[i].first, base + 16);
    EXPECT_LE(items[i].first + items[i].second, base + 4080 - 16 + 1);
    if (i > 0) {
      EXPECT_LE(items[i - 1].first + items[i - 1].second, items[i].first);
    }
  }
  EXPECT_EQ(LocalAllocIn(heap.block, LMEM_FIXED, 4096), 0);
}

TEST(LocalHeap, OneRequestLargerThanTheHeapFails) {
  HeapBlock heap(16352);
  ASSERT_TRUE(heap.ok);
  // Arena 16 .. 16336: 16320 bytes, of which one moveable item can have 16304.
  EXPECT_EQ(LocalAllocIn(heap.block, LMEM_MOVEABLE, 16305), 0);
  HLOCAL item = LocalAllocIn(heap.block, LMEM_MOVEABLE, 16304);
  EXPECT_NE(item, 0);
  EXPECT_EQ(LocalAllocIn(heap.block, LMEM_FIXED, 1), 0);
  EXPECT_EQ(LocalFreeIn(heap.block, item), 0);
  EXPECT_NE(LocalAllocIn(heap.block, LMEM_FIXED, 16312), 0);
}

TEST(LocalHeap, LockCountsOfMoveableAndFixedItems) {
  HeapBlock heap(1024);
  HLOCAL moveable = LocalAllocIn(heap.block, LHND, 10);
  HLOCAL fixed = LocalAllocIn(heap.block, LPTR, 10);
  ASSERT_NE(moveable, 0);
  ASSERT_NE(fixed, 0);
  void* first = LocalLockIn(heap.block, moveable);
  EXPECT_EQ(LocalLockIn(heap.block, moveable), first);
  EXPECT_EQ(LocalFlagsIn(heap.block, moveable), 2u);
  EXPECT_TRUE(LocalUnlockIn(heap.block, moveable));
  EXPECT_FALSE(LocalUnlockIn(heap.block, moveable));
  // A fixed item's handle is its offset in the block, and it keeps no lock count.
  EXPECT_EQ(LocalLockIn(heap.block, fixed), heap.Bytes() + fixed);
  EXPECT_EQ(LocalFlagsIn(heap.block, fixed), 0u);
  EXPECT_FALSE(LocalUnlockIn(heap.block, fixed));
  EXPECT_EQ(LocalSizeIn(heap.block, moveable), 16u);
}

TEST(LocalHeap, CompactionMovesOnlyUnlockedMoveableItems) {
  HeapBlock heap(2048);
  std::vector<HLOCAL> items;
  for (HLOCAL item; (item = LocalAllocIn(heap.block, LMEM_MOVEABLE, 40)) != 0;) items.push_back(item);
  ASSERT_GT(items.size(), 8u);
  for (size_t i = 0; i < items.size(); ++i) {
    auto* bytes = static_cast<char*>(LocalLockIn(heap.block, items[i]));
    std::snprintf(bytes, 40, "item %d", static_cast<int>(i));
    if (i != 5) LocalUnlockIn(heap.block, items[i]);
  }
  const char* pinned = static_cast<char*>(LocalLockIn(heap.block, items[5]));
  LocalUnlockIn(heap.block, items[5]);  // still locked once
  // Free every other item: room enough in total, but only in pieces.
  for (size_t i = 0; i < items.size(); i += 2) ASSERT_EQ(LocalFreeIn(heap.block, items[i]), 0);
  HLOCAL large = LocalAllocIn(heap.block, LMEM_FIXED, 150);
  ASSERT_NE(large, 0);
  EXPECT_EQ(LocalLockIn(heap.block, items[5]), pinned);
  for (size_t i = 1; i < items.size(); i += 2) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "item %d", static_cast<int>(i));
    EXPECT_STREQ(static_cast<char*>(LocalLockIn(heap.block, items[i])), expected);
  }
  // Without compaction the same request cannot be met.
  HeapBlock other(2048);
  std::vector<HLOCAL> more;
  for (HLOCAL item; (item = LocalAllocIn(other.block, LMEM_MOVEABLE, 40)) != 0;) more.push_back(item);
  for (size_t i = 0; i < more.size(); i += 2) LocalFreeIn(other.block, more[i]);
  EXPECT_EQ(LocalAllocIn(other.block, LMEM_FIXED | LMEM_NOCOMPACT, 150), 0);
  EXPECT_GE(LocalCompactIn(other.block, 0), 150u);
  EXPECT_NE(LocalAllocIn(other.block, LMEM_FIXED | LMEM_NOCOMPACT, 150), 0);
}

TEST(LocalHeap, ReAllocKeepsDataAndMovesOnlyWhenAllowed) {
  HeapBlock heap(1024);
  HLOCAL fixed = LocalAllocIn(heap.block, LMEM_FIXED, 16);
  HLOCAL after = LocalAllocIn(heap.block, LMEM_FIXED, 16);  // blocks growth in place
  std::strcpy(static_cast<char*>(LocalLockIn(heap.block, fixed)), "fixed data");
  EXPECT_EQ(LocalReAllocIn(heap.block, fixed, 64, 0), 0);
  EXPECT_EQ(LocalReAllocIn(heap.block, fixed, 8, 0), fixed);  // shrinking stays put
  EXPECT_EQ(LocalSizeIn(heap.block, fixed), 8u);
  HLOCAL moved = LocalReAllocIn(heap.block, fixed, 64, LMEM_MOVEABLE | LMEM_ZEROINIT);
  ASSERT_NE(moved, 0);
  EXPECT_NE(moved, fixed);  // a fixed item's handle is its place
  EXPECT_EQ(LocalFlagsIn(heap.block, fixed), UINT{LMEM_INVALID_HANDLE});
  auto* bytes = static_cast<char*>(LocalLockIn(heap.block, moved));
  EXPECT_EQ(std::memcmp(bytes, "fixed da", 8), 0);
  for (int i = 8; i < 64; ++i) ASSERT_EQ(bytes[i], 0) << i;

  HLOCAL moveable = LocalAllocIn(heap.block, LMEM_MOVEABLE, 16);
  LocalAllocIn(heap.block, LMEM_FIXED, 16);
  std::strcpy(static_cast<char*>(LocalLockIn(heap.block, moveable)), "moveable");
  EXPECT_EQ(LocalReAllocIn(heap.block, moveable, 200, 0), 0);  // locked
  LocalUnlockIn(heap.block, moveable);
  EXPECT_EQ(LocalReAllocIn(heap.block, moveable, 200, 0), moveable);
  EXPECT_STREQ(static_cast<char*>(LocalLockIn(heap.block, moveable)), "moveable");
  LocalUnlockIn(heap.block, moveable);
  // Discarded and back.
  EXPECT_EQ(LocalReAllocIn(heap.block, moveable, 0, LMEM_MOVEABLE), moveable);
  EXPECT_EQ(LocalFlagsIn(heap.block, moveable), UINT{LMEM_DISCARDED});
  EXPECT_EQ(LocalLockIn(heap.block, moveable), nullptr);
  EXPECT_EQ(LocalReAllocIn(heap.block, moveable, 24, 0), moveable);
  EXPECT_EQ(LocalSizeIn(heap.block, moveable), 24u);
  (void)after;
}

TEST(LocalHeap, RefusesBadHandlesBlocksAndRanges) {
  HeapBlock heap(512);
  HLOCAL item = LocalAllocIn(heap.block, LMEM_MOVEABLE, 8);
  ASSERT_EQ(LocalFreeIn(heap.block, item), 0);
  EXPECT_EQ(LocalFreeIn(heap.block, item), item);
  EXPECT_EQ(LocalLockIn(heap.block, item), nullptr);
  EXPECT_FALSE(LocalUnlockIn(heap.block, item));
  EXPECT_EQ(LocalSizeIn(heap.block, item), 0u);
  EXPECT_EQ(LocalReAllocIn(heap.block, item, 16, LMEM_MOVEABLE), 0);

  HGLOBAL plain = GlobalAlloc(GMEM_MOVEABLE, 512);  // no heap in it
  EXPECT_EQ(LocalAllocIn(plain, LMEM_FIXED, 8), 0);
  EXPECT_EQ(LocalAllocIn(0, LMEM_FIXED, 8), 0);
  EXPECT_FALSE(LocalInit(plain, 0, 512));    // end beyond the block
  EXPECT_FALSE(LocalInit(plain, 200, 100));  // empty range
  EXPECT_FALSE(LocalInit(plain, 0, 40));     // too small for an item
  EXPECT_FALSE(LocalInit(0, 0, 100));
  ASSERT_TRUE(LocalInit(plain, 0, 511));
  // The block may not shrink under its heap.
  EXPECT_EQ(GlobalReAlloc(plain, 256, 0), 0);
  EXPECT_EQ(GlobalReAlloc(plain, 4096, GMEM_MOVEABLE), plain);
  EXPECT_NE(LocalAllocIn(plain, LMEM_FIXED, 8), 0);
  GlobalFree(plain);
}

TEST(LocalHeap, ClassicCallsUseTheDefaultHeap) {
  HLOCAL item = LocalAlloc(LHND, 300);
  ASSERT_NE(item, 0);
  auto* bytes = static_cast<char*>(LocalLock(item));
  ASSERT_NE(bytes, nullptr);
  std::strcpy(bytes, "default heap");
  EXPECT_EQ(LocalFlags(item), 1u);
  EXPECT_FALSE(LocalUnlock(item));
  EXPECT_EQ(LocalSize(item), 304u);
  HLOCAL grown = LocalReAlloc(item, 1000, LMEM_MOVEABLE);
  EXPECT_EQ(grown, item);
  EXPECT_STREQ(static_cast<char*>(LocalLock(item)), "default heap");
  LocalUnlock(item);
  EXPECT_GT(LocalCompact(0), 60000u);
  EXPECT_EQ(LocalFree(item), 0);
  EXPECT_EQ(LocalFree(item), item);
}

}  // namespace
