// Local heaps inside global blocks: first-fit allocation in the block's arena, compaction of
// unlocked moveable items when a request finds no room, the lock counts and results of the
// original kernel.
#include <algorithm>
#include <cstring>

#include "kernel/memory.h"
#include "win_kernel.h"

namespace {

// The default heap of the classic calls: a 64 K block, its arena all of it but the first
// kLocalFirstOffset bytes.
constexpr DWORD kDefaultHeapBytes = 0x10000;
constexpr UINT kDefaultHeapLastByte = 0xFFFF;
constexpr uint32_t kLocalMaxOffset = 0xFFFF;

struct HeapRef {
  GlobalBlock* block = nullptr;
  LocalHeap* heap = nullptr;
  explicit operator bool() const { return heap != nullptr; }
};

HeapRef HeapOf(HGLOBAL handle) {
  GlobalBlock* block = MemoryBlock(handle);
  if (!block || !block->bytes || !block->heap) return {};
  return {block, block->heap.get()};
}

LocalItem* ItemOf(LocalHeap& heap, HLOCAL item) {
  auto found = heap.items.find(item);
  return found == heap.items.end() ? nullptr : &found->second;
}

uint32_t RoundUp(uint32_t bytes) { return (bytes + kLocalGranularity - 1) / kLocalGranularity * kLocalGranularity; }

// An item's usable size: never 0, so that a fixed item's handle (the offset of its bytes)
// always lies inside its own region and can never equal another region's start.
uint32_t ItemSize(uint32_t bytes) { return std::max(RoundUp(bytes), kLocalGranularity); }

uint32_t FindGap(const LocalHeap& heap, uint32_t need) {
  uint32_t cursor = heap.start;
  for (const auto& [offset, region] : heap.regions) {
    if (offset - cursor >= need) return cursor;
    cursor = offset + region.span;
  }
  return heap.end - cursor >= need ? cursor : 0;
}

// The highest room for `need` bytes: handle entries gather at the top of the heap, out of
// the way of the items' bytes, so that compaction can join the gaps between items.
uint32_t FindGapFromTop(const LocalHeap& heap, uint32_t need) {
  uint32_t roomEnd = heap.end;
  for (auto it = heap.regions.rbegin(); it != heap.regions.rend(); ++it) {
    const uint32_t regionEnd = it->first + it->second.span;
    if (roomEnd - regionEnd >= need) return roomEnd - need;
    roomEnd = it->first;
  }
  return roomEnd - heap.start >= need ? roomEnd - need : 0;
}

uint32_t LargestGap(const LocalHeap& heap) {
  uint32_t cursor = heap.start;
  uint32_t largest = 0;
  for (const auto& [offset, region] : heap.regions) {
    largest = std::max(largest, offset - cursor);
    cursor = offset + region.span;
  }
  return std::max(largest, heap.end - cursor);
}

uint32_t FreeTotal(const LocalHeap& heap) {
  uint32_t used = 0;
  for (const auto& [offset, region] : heap.regions) used += region.span;
  return heap.end - heap.start - used;
}

// Slides the bytes of every unlocked moveable item down over the free space before it;
// fixed and locked items and handle entries stay where they are.
void Compact(GlobalBlock& block, LocalHeap& heap) {
  std::map<uint32_t, LocalRegion> packed;
  uint32_t cursor = heap.start;
  for (const auto& [offset, region] : heap.regions) {
    LocalItem& item = heap.items[region.item];
    const bool mayMove = !region.isEntry && item.moveable && item.lockCount == 0;
    if (mayMove) {
      if (cursor < offset) std::memmove(block.bytes + cursor, block.bytes + offset, region.span);
      item.dataOffset = cursor + kLocalItemHeader;
      packed[cursor] = region;
      cursor += region.span;
    } else {
      packed[offset] = region;
      cursor = offset + region.span;
    }
  }
  heap.regions.swap(packed);
}

// Room for `need` bytes (compacting when that makes room); 0 when there is none.
uint32_t Place(HeapRef ref, uint32_t need, UINT flags, bool fromTop = false) {
  auto find = [&] { return fromTop ? FindGapFromTop(*ref.heap, need) : FindGap(*ref.heap, need); };
  uint32_t at = find();
  if (at == 0 && !(flags & LMEM_NOCOMPACT) && FreeTotal(*ref.heap) >= need) {
    Compact(*ref.block, *ref.heap);
    at = find();
  }
  return at;
}

// Gives `item` bytes of `size` (zero-filled) in a new region; false when there is no room.
bool PlaceData(HeapRef ref, HLOCAL handle, LocalItem& item, uint32_t size, UINT flags) {
  const uint32_t at = Place(ref, kLocalItemHeader + size, flags);
  if (at == 0) return false;
  ref.heap->regions[at] = LocalRegion{kLocalItemHeader + size, handle, false};
  item.dataOffset = at + kLocalItemHeader;
  item.size = size;
  std::memset(ref.block->bytes + item.dataOffset, 0, size);
  return true;
}

void DropData(LocalHeap& heap, LocalItem& item) {
  if (item.dataOffset == 0) return;
  heap.regions.erase(item.dataOffset - kLocalItemHeader);
  item.dataOffset = 0;
  item.size = 0;
}

HLOCAL AllocIn(HeapRef ref, UINT flags, UINT bytes) {
  if (!ref || bytes > kLocalMaxOffset) return 0;
  LocalHeap& heap = *ref.heap;
  const bool moveable = (flags & LMEM_MOVEABLE) != 0;
  const uint32_t size = ItemSize(bytes);
  if (!moveable) {
    const uint32_t at = Place(ref, kLocalItemHeader + size, flags);
    if (at == 0) return 0;
    const auto handle = static_cast<HLOCAL>(at + kLocalItemHeader);
    LocalItem& item = heap.items[handle];
    heap.regions[at] = LocalRegion{kLocalItemHeader + size, handle, false};
    item.dataOffset = handle;
    item.size = size;
    std::memset(ref.block->bytes + handle, 0, size);
    return handle;
  }
  // A moveable item first takes its handle entry, which it keeps wherever its bytes go.
  const uint32_t entry = Place(ref, kLocalHandleEntry, flags, true);
  if (entry == 0) return 0;
  const auto handle = static_cast<HLOCAL>(entry);
  heap.regions[entry] = LocalRegion{kLocalHandleEntry, handle, true};
  LocalItem& item = heap.items[handle];
  item.moveable = true;
  item.discardable = (flags & LMEM_DISCARDABLE) != 0;
  if (bytes == 0) return handle;  // born discarded
  if (!PlaceData(ref, handle, item, size, flags)) {
    heap.regions.erase(entry);
    heap.items.erase(handle);
    return 0;
  }
  return handle;
}

HLOCAL ReAllocIn(HeapRef ref, HLOCAL handle, UINT bytes, UINT flags) {
  if (!ref) return 0;
  LocalHeap& heap = *ref.heap;
  LocalItem* item = ItemOf(heap, handle);
  if (!item) return 0;
  if (flags & LMEM_MODIFY) {
    item->discardable = item->moveable && (flags & LMEM_DISCARDABLE) != 0;
    return handle;
  }
  if (bytes > kLocalMaxOffset) return 0;
  if (bytes == 0) {
    if (!item->moveable || item->lockCount > 0 || !(flags & LMEM_MOVEABLE)) return 0;
    DropData(heap, *item);
    return handle;
  }
  const uint32_t size = ItemSize(bytes);
  if (item->dataOffset == 0) return PlaceData(ref, handle, *item, size, flags) ? handle : 0;
  const uint32_t regionAt = item->dataOffset - kLocalItemHeader;
  LocalRegion& region = heap.regions[regionAt];
  if (size <= item->size) {
    region.span = kLocalItemHeader + size;
    item->size = size;
    return handle;
  }
  // Grow in place when the bytes after the item are free.
  auto next = heap.regions.upper_bound(regionAt);
  const uint32_t roomEnd = next == heap.regions.end() ? heap.end : next->first;
  if (roomEnd - regionAt >= kLocalItemHeader + size) {
    std::memset(ref.block->bytes + item->dataOffset + item->size, 0, size - item->size);
    region.span = kLocalItemHeader + size;
    item->size = size;
    return handle;
  }
  const bool pinned = !item->moveable || item->lockCount > 0;
  if (pinned && !(flags & LMEM_MOVEABLE)) return 0;
  // Move: a new region first (placing may compact, and move this very item), then the copy.
  const uint32_t at = Place(ref, kLocalItemHeader + size, flags);
  if (at == 0) return 0;
  const uint32_t oldData = item->dataOffset;
  const uint32_t oldSize = item->size;
  const uint32_t newData = at + kLocalItemHeader;
  std::memcpy(ref.block->bytes + newData, ref.block->bytes + oldData, oldSize);
  std::memset(ref.block->bytes + newData + oldSize, 0, size - oldSize);
  heap.regions.erase(oldData - kLocalItemHeader);
  HLOCAL result = handle;
  if (!item->moveable) {
    // A fixed item's handle is its offset: it changes with the move.
    LocalItem moved = *item;
    heap.items.erase(handle);
    result = static_cast<HLOCAL>(newData);
    item = &(heap.items[result] = moved);
  }
  heap.regions[at] = LocalRegion{kLocalItemHeader + size, result, false};
  item->dataOffset = newData;
  item->size = size;
  return result;
}

HLOCAL FreeIn(HeapRef ref, HLOCAL handle) {
  if (!ref) return handle;
  LocalItem* item = ItemOf(*ref.heap, handle);
  if (!item) return handle;
  DropData(*ref.heap, *item);
  if (item->moveable) ref.heap->regions.erase(handle);
  ref.heap->items.erase(handle);
  return 0;
}

LPVOID LockIn(HeapRef ref, HLOCAL handle) {
  if (!ref) return nullptr;
  LocalItem* item = ItemOf(*ref.heap, handle);
  if (!item || item->dataOffset == 0) return nullptr;
  if (item->moveable) {
    if (item->lockCount >= LMEM_LOCKCOUNT) return nullptr;
    ++item->lockCount;
  }
  return ref.block->bytes + item->dataOffset;
}

BOOL UnlockIn(HeapRef ref, HLOCAL handle) {
  if (!ref) return FALSE;
  LocalItem* item = ItemOf(*ref.heap, handle);
  if (!item || item->lockCount == 0) return FALSE;
  return --item->lockCount > 0;
}

UINT SizeIn(HeapRef ref, HLOCAL handle) {
  const LocalItem* item = ref ? ItemOf(*ref.heap, handle) : nullptr;
  return item ? item->size : 0;
}

UINT FlagsIn(HeapRef ref, HLOCAL handle) {
  const LocalItem* item = ref ? ItemOf(*ref.heap, handle) : nullptr;
  if (!item) return LMEM_INVALID_HANDLE;
  UINT flags = item->lockCount;
  if (item->discardable) flags |= LMEM_DISCARDABLE;
  if (item->moveable && item->dataOffset == 0) flags |= LMEM_DISCARDED;
  return flags;
}

UINT CompactIn(HeapRef ref) {
  if (!ref) return 0;
  Compact(*ref.block, *ref.heap);
  const uint32_t gap = LargestGap(*ref.heap);
  return gap > kLocalItemHeader ? gap - kLocalItemHeader : 0;
}

HeapRef DefaultHeap() {
  static HGLOBAL block = 0;
  if (!HeapOf(block)) {
    block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kDefaultHeapBytes);
    if (block && !LocalInit(block, 0, kDefaultHeapLastByte)) {
      GlobalFree(block);
      block = 0;
    }
  }
  return HeapOf(block);
}

}  // namespace

BOOL LocalInit(HGLOBAL handle, UINT start, UINT end) {
  std::lock_guard guard(MemoryMutex());
  GlobalBlock* block = MemoryBlock(handle);
  if (!block || !block->bytes || end >= block->size || end > kLocalMaxOffset) return FALSE;
  const uint32_t arenaStart = RoundUp(std::max<uint32_t>(start, kLocalFirstOffset));
  const uint32_t arenaEnd = (end + 1) / kLocalGranularity * kLocalGranularity;
  if (arenaEnd < arenaStart || arenaEnd - arenaStart < kLocalMinimumArena) return FALSE;
  auto heap = std::make_unique<LocalHeap>();
  heap->start = arenaStart;
  heap->end = arenaEnd;
  heap->lastByte = end;
  block->heap = std::move(heap);
  return TRUE;
}

HLOCAL LocalAllocIn(HGLOBAL block, UINT flags, UINT bytes) {
  std::lock_guard guard(MemoryMutex());
  return AllocIn(HeapOf(block), flags, bytes);
}

HLOCAL LocalReAllocIn(HGLOBAL block, HLOCAL item, UINT bytes, UINT flags) {
  std::lock_guard guard(MemoryMutex());
  return ReAllocIn(HeapOf(block), item, bytes, flags);
}

HLOCAL LocalFreeIn(HGLOBAL block, HLOCAL item) {
  std::lock_guard guard(MemoryMutex());
  return FreeIn(HeapOf(block), item);
}

LPVOID LocalLockIn(HGLOBAL block, HLOCAL item) {
  std::lock_guard guard(MemoryMutex());
  return LockIn(HeapOf(block), item);
}

BOOL LocalUnlockIn(HGLOBAL block, HLOCAL item) {
  std::lock_guard guard(MemoryMutex());
  return UnlockIn(HeapOf(block), item);
}

UINT LocalSizeIn(HGLOBAL block, HLOCAL item) {
  std::lock_guard guard(MemoryMutex());
  return SizeIn(HeapOf(block), item);
}

UINT LocalFlagsIn(HGLOBAL block, HLOCAL item) {
  std::lock_guard guard(MemoryMutex());
  return FlagsIn(HeapOf(block), item);
}

UINT LocalCompactIn(HGLOBAL block, UINT) {
  std::lock_guard guard(MemoryMutex());
  return CompactIn(HeapOf(block));
}

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
  std::lock_guard guard(MemoryMutex());
  return AllocIn(DefaultHeap(), flags, bytes);
}

HLOCAL LocalReAlloc(HLOCAL item, UINT bytes, UINT flags) {
  std::lock_guard guard(MemoryMutex());
  return ReAllocIn(DefaultHeap(), item, bytes, flags);
}

HLOCAL LocalFree(HLOCAL item) {
  std::lock_guard guard(MemoryMutex());
  return FreeIn(DefaultHeap(), item);
}

LPVOID LocalLock(HLOCAL item) {
  std::lock_guard guard(MemoryMutex());
  return LockIn(DefaultHeap(), item);
}

BOOL LocalUnlock(HLOCAL item) {
  std::lock_guard guard(MemoryMutex());
  return UnlockIn(DefaultHeap(), item);
}

UINT LocalSize(HLOCAL item) {
  std::lock_guard guard(MemoryMutex());
  return SizeIn(DefaultHeap(), item);
}

UINT LocalFlags(HLOCAL item) {
  std::lock_guard guard(MemoryMutex());
  return FlagsIn(DefaultHeap(), item);
}

UINT LocalCompact(UINT) {
  std::lock_guard guard(MemoryMutex());
  return CompactIn(DefaultHeap());
}
