// Global memory: lock counts and unlock results, flags, reallocation, stale handles, DOS
// blocks, the size limit.
#include <gtest/gtest.h>

#include <cstring>

#include "kernel/handle_table.h"
#include "kernel/memory.h"
#include "win_kernel.h"

namespace {

TEST(GlobalMemory, LockCountsAndUnlockResults) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100);
  ASSERT_NE(block, 0);
  EXPECT_EQ(GlobalSize(block), 112u);  // rounded up to 16
  auto* first = static_cast<unsigned char*>(GlobalLock(block));
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 112; ++i) ASSERT_EQ(first[i], 0) << i;
  EXPECT_EQ(GlobalLock(block), first);
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
  EXPECT_TRUE(GlobalUnlock(block));   // still locked once
  EXPECT_FALSE(GlobalUnlock(block));  // count reached zero
  EXPECT_FALSE(GlobalUnlock(block));  // nothing left to unlock
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
  EXPECT_EQ(GlobalFree(block), 0);
}

TEST(GlobalMemory, FixedBlocksHaveNoLockCount) {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, 32);
  ASSERT_NE(block, 0);
  ASSERT_NE(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalFlags(block), 0u);
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GlobalFree(block), 0);
}

TEST(GlobalMemory, LockCountStopsAt255) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
  for (int i = 0; i < 255; ++i) ASSERT_NE(GlobalLock(block), nullptr) << i;
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 255u);
  EXPECT_EQ(GlobalFree(block), 0);  // freed although locked
}

TEST(GlobalMemory, FlagsReportDiscardableSharedAndDiscarded) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE | GMEM_DDESHARE, 64);
  EXPECT_EQ(GlobalFlags(block), UINT{GMEM_DISCARDABLE | GMEM_DDESHARE});
  // Discarding keeps the handle; a new size brings the block back.
  EXPECT_EQ(GlobalReAlloc(block, 0, GMEM_MOVEABLE), block);
  EXPECT_EQ(GlobalFlags(block) & GMEM_DISCARDED, UINT{GMEM_DISCARDED});
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalReAlloc(block, 40, GMEM_MOVEABLE), block);
  EXPECT_EQ(GlobalSize(block), 48u);
  EXPECT_EQ(GlobalFlags(block) & GMEM_DISCARDED, 0u);
  // GMEM_MODIFY changes flags only.
  EXPECT_EQ(GlobalReAlloc(block, 0, GMEM_MODIFY), block);
  EXPECT_EQ(GlobalFlags(block) & GMEM_DISCARDABLE, 0u);
  EXPECT_EQ(GlobalSize(block), 48u);
  GlobalFree(block);
}

TEST(GlobalMemory, ZeroBytesGivesADiscardedMoveableBlockOnly) {
  HGLOBAL moveable = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(moveable, 0);
  EXPECT_EQ(GlobalFlags(moveable) & GMEM_DISCARDED, UINT{GMEM_DISCARDED});
  EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0), 0);
  GlobalFree(moveable);
}

TEST(GlobalMemory, ReAllocKeepsDataAndZeroFillsGrowth) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
  auto* bytes = static_cast<char*>(GlobalLock(block));
  std::memcpy(bytes, "0123456789abcdef", 16);
  GlobalUnlock(block);
  ASSERT_EQ(GlobalReAlloc(block, 4000, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
  auto* grown = static_cast<char*>(GlobalLock(block));
  EXPECT_EQ(std::memcmp(grown, "0123456789abcdef", 16), 0);
  for (int i = 16; i < 4000; ++i) ASSERT_EQ(grown[i], 0) << i;
  EXPECT_EQ(GlobalHandle(grown + 3999), block);
  // Locked without GMEM_MOVEABLE: it cannot move, so it cannot grow; shrinking stays put.
  EXPECT_EQ(GlobalReAlloc(block, 8000, 0), 0);
  EXPECT_EQ(GlobalReAlloc(block, 100, 0), block);
  EXPECT_EQ(GlobalLock(block), grown);
  EXPECT_EQ(GlobalSize(block), 112u);
  // A locked block may not be discarded.
  EXPECT_EQ(GlobalReAlloc(block, 0, GMEM_MOVEABLE), 0);
  GlobalFree(block);
}

TEST(GlobalMemory, BadHandlesAreRefused) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
  ASSERT_EQ(GlobalFree(block), 0);
  // A window handle is not a block either.
  int object = 0;
  HANDLE foreign = HandleAllocate(HandleKind::Window, &object);
  for (HGLOBAL bad : {HGLOBAL{0}, block, foreign}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(GlobalFree(bad), bad);
    EXPECT_EQ(GlobalLock(bad), nullptr);
    EXPECT_FALSE(GlobalUnlock(bad));
    EXPECT_EQ(GlobalSize(bad), 0u);
    EXPECT_EQ(GlobalFlags(bad), UINT{GMEM_INVALID_HANDLE});
    EXPECT_EQ(GlobalReAlloc(bad, 32, GMEM_MOVEABLE), 0);
  }
  HandleRelease(foreign, HandleKind::Window);
}

TEST(GlobalMemory, SizesBeyondSixteenMegabytesAndTheLimitFail) {
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, kGlobalMaxBytes + 1), 0);
  HGLOBAL largest = GlobalAlloc(GMEM_MOVEABLE, kGlobalMaxBytes);
  EXPECT_NE(largest, 0);
  EXPECT_EQ(GlobalReAlloc(largest, kGlobalMaxBytes + 1, GMEM_MOVEABLE), 0);
  GlobalFree(largest);

  const uint64_t inUse = MemoryBytesInUse();
  MemorySetLimit(inUse + 1024);
  HGLOBAL fits = GlobalAlloc(GMEM_MOVEABLE, 1024);
  EXPECT_NE(fits, 0);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 16), 0);
  EXPECT_EQ(GetFreeSpace(0), 0u);
  GlobalFree(fits);
  EXPECT_NE(GetFreeSpace(0), 0u);
  MemorySetLimit(0);
}

TEST(GlobalMemory, FreeSpaceFallsAsBlocksAreAllocated) {
  const DWORD before = GetFreeSpace(0);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4096);
  EXPECT_EQ(GetFreeSpace(0), before - 4096);
  GlobalFree(block);
  EXPECT_EQ(GetFreeSpace(0), before);
}

TEST(GlobalMemory, DosBlocksHaveDistinctParagraphsAndLockThroughTheSelector) {
  const DWORD first = GlobalDosAlloc(100);
  const DWORD second = GlobalDosAlloc(16);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  const WORD selector = LOWORD(first);
  EXPECT_GE(HIWORD(first), 0x1000);
  EXPECT_LT(HIWORD(first), 0xA000);
  EXPECT_GE(HIWORD(second), HIWORD(first) + 7);  // 100 bytes take 7 paragraphs
  auto* bytes = static_cast<char*>(GlobalLock(selector));
  ASSERT_NE(bytes, nullptr);
  std::strcpy(bytes + 16, "paragraph");
  uint32_t available = 0;
  EXPECT_STREQ(static_cast<char*>(MemoryDosPointer(HIWORD(first) + 1, &available)), "paragraph");
  EXPECT_EQ(available, 112u - 16u);
  EXPECT_EQ(MemoryDosPointer(0x0FFF, nullptr), nullptr);
  EXPECT_EQ(GlobalReAlloc(selector, 4096, GMEM_MOVEABLE), 0);  // its paragraphs are fixed
  EXPECT_EQ(GlobalDosFree(selector), 0u);
  EXPECT_EQ(GlobalDosFree(selector), selector);
  // A block of GlobalAlloc is not DOS memory.
  HGLOBAL plain = GlobalAlloc(GMEM_FIXED, 16);
  EXPECT_EQ(GlobalDosFree(plain), plain);
  GlobalFree(plain);
  EXPECT_EQ(GlobalDosFree(LOWORD(second)), 0u);
  EXPECT_EQ(GlobalDosAlloc(0), 0u);
  EXPECT_EQ(GlobalDosAlloc(1u << 20), 0u);
}

TEST(GlobalMemory, GlobalHandleFindsTheBlockOfAnInnerPointer) {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, 64);
  auto* bytes = static_cast<char*>(GlobalLock(block));
  EXPECT_EQ(GlobalHandle(bytes), block);
  EXPECT_EQ(GlobalHandle(bytes + 63), block);
  EXPECT_EQ(GlobalHandle(nullptr), 0);
  int outside = 0;
  EXPECT_EQ(GlobalHandle(&outside), 0);
  GlobalFree(block);
  EXPECT_EQ(GlobalHandle(bytes), 0);
}

}  // namespace
