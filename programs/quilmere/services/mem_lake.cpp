// Lakes and Drops: the Lake table, blocks with local heaps, and the Drop operations.
#include "services/mem_lake.h"

#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "services/er_report.h"
#include "win_kernel.h"

namespace {

// Report numbers of the memory module (unit, function).
constexpr WORD kUnitStartup = 11;
constexpr WORD kUnitLakeTable = 12;
constexpr WORD kUnitBlock = 13;
constexpr WORD kUnitDrop = 14;
constexpr WORD kUnitDropLock = 15;
constexpr WORD kFnStartup = 101;
constexpr WORD kFnCreateLake = 104;
constexpr WORD kFnDestroyLake = 105;
constexpr WORD kFnAllocDrop = 101;
constexpr WORD kFnFreeDrop = 102;
constexpr WORD kFnLockBlock = 101;
constexpr WORD kFnAddBlock = 102;
constexpr WORD kFnLockDrop = 101;
constexpr WORD kFnUnlockDrop = 102;
constexpr DWORD kNoFreeSlotExtra = 0x3333;

// A block's local heap leaves its first bytes to the block (the heap's own start), and each
// item carries heap overhead: room added to a block sized for one large Drop.
constexpr DWORD kBlockHeapStart = 16;
constexpr DWORD kItemOverhead = 64;
constexpr DWORD kLargestBlock = 0x10000;  // a local heap addresses at most 64 KB

struct LakeSlot {
  char name[MEM_LAKE_NAME_MAX + 1];
  WORD flags;      // recorded, used by no operation
  WORD dropFlags;  // local-allocation flags of every Drop
  WORD blockSize;
  std::vector<HGLOBAL> blocks;  // in order of creation
};

struct MemoryState {
  WORD startupSentinel = 1;
  std::array<LakeSlot, MEM_LAKE_COUNT> lakes{};
  std::unordered_map<HGLOBAL, WORD> slotOfBlock;  // every live block of every Lake
};

MemoryState& State() {
  static MemoryState state;
  return state;
}

bool IsFree(const LakeSlot& lake) { return std::strcmp(lake.name, MEM_FREE_SLOT_NAME) == 0; }

void MarkFree(LakeSlot& lake) {
  std::memset(lake.name, 0, sizeof lake.name);
  std::memcpy(lake.name, MEM_FREE_SLOT_NAME, sizeof MEM_FREE_SLOT_NAME);
  lake.blocks.clear();
}

// The slot a Lake handle names; MEM_LAKE_COUNT or more for a handle that names none.
WORD DecodeSlot(HLAKE lake) { return static_cast<WORD>((lake & MEM_LAKE_SLOT_MASK) / MEM_LAKE_SLOT_STEP); }

HLAKE EncodeSlot(WORD slot) { return static_cast<HLAKE>(MEM_LAKE_HANDLE_BASE + MEM_LAKE_SLOT_STEP * slot); }

HGLOBAL BlockOf(HDROPLET drop) { return HIWORD(drop); }
HLOCAL ItemOf(HDROPLET drop) { return LOWORD(drop); }

UINT BlockLockCount(HGLOBAL block) {
  const UINT flags = GlobalFlags(block);
  return (flags & GMEM_INVALID_HANDLE) != 0 ? 0 : (flags & GMEM_LOCKCOUNT);
}

// Tries one block's heap; 0 when the Drop does not fit there.
HDROPLET AllocateInBlock(HGLOBAL block, WORD dropFlags, UINT bytes) {
  if (GlobalLock(block) == nullptr) {
    ErReport(kUnitBlock, kFnLockBlock, 1, block);
    return 0;
  }
  const HLOCAL item = LocalAllocIn(block, dropFlags, bytes);
  GlobalUnlock(block);
  return item != 0 ? static_cast<HDROPLET>(MAKELONG(item, block)) : 0;
}

// A new block able to hold a Drop of `bytes`, with its heap set up and left unlocked; 0 when
// the host refuses the memory.
HGLOBAL AddBlock(const LakeSlot& lake, UINT bytes) {
  DWORD size = lake.blockSize;
  if (size < bytes + kItemOverhead + kBlockHeapStart) size = bytes + kItemOverhead + kBlockHeapStart;
  if (size > kLargestBlock) size = kLargestBlock;
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (block == 0) return 0;
  if (GlobalLock(block) == nullptr) {
    ErReport(kUnitBlock, kFnAddBlock, 1, block);
    GlobalFree(block);
    return 0;
  }
  DWORD actual = GlobalSize(block);
  if (actual > kLargestBlock) actual = kLargestBlock;
  const BOOL heapMade = LocalInit(block, kBlockHeapStart, static_cast<UINT>(actual - 1));
  GlobalUnlock(block);
  if (!heapMade) {
    GlobalFree(block);
    return 0;
  }
  return block;
}

}  // namespace

BOOL MemInitialize(void) {
  MemoryState& state = State();
  if (state.startupSentinel != 1) {
    ErReport(kUnitStartup, kFnStartup, 1, state.startupSentinel);
    return FALSE;
  }
  for (LakeSlot& lake : state.lakes) MarkFree(lake);
  state.startupSentinel = 0;
  return TRUE;
}

void MemTerminate(void) {
  MemoryState& state = State();
  for (WORD slot = 0; slot < MEM_LAKE_COUNT; ++slot)
    if (!IsFree(state.lakes[slot])) LPOMEMDESTROYLAKE(EncodeSlot(slot));
  for (LakeSlot& lake : state.lakes) lake = LakeSlot{};
  state.slotOfBlock.clear();
  state.startupSentinel = 1;
}

HLAKE LPOMEMCREATELAKE(LPCSTR name, WORD flags, WORD dropFlags, WORD blockSize) {
  MemoryState& state = State();
  for (WORD slot = 0; slot < MEM_LAKE_COUNT; ++slot) {
    LakeSlot& lake = state.lakes[slot];
    if (!IsFree(lake)) continue;
    std::memset(lake.name, 0, sizeof lake.name);
    if (name != nullptr) lstrcpyn(lake.name, name, sizeof lake.name);
    lake.flags = flags;
    lake.dropFlags = dropFlags;
    lake.blockSize = blockSize;
    lake.blocks.clear();
    return EncodeSlot(slot);
  }
  ErReport(kUnitLakeTable, kFnCreateLake, 3, kNoFreeSlotExtra);
  return 0;
}

WORD LPOMEMDESTROYLAKE(HLAKE handle) {
  const WORD slot = DecodeSlot(handle);
  if (slot >= MEM_LAKE_COUNT) {
    ErReport(kUnitLakeTable, kFnDestroyLake, 1, handle);
    return 0;
  }
  LakeSlot& lake = State().lakes[slot];
  if (IsFree(lake)) return 0;
  // Newest first; a block is freed even while Drops in it are still locked.
  for (auto it = lake.blocks.rbegin(); it != lake.blocks.rend(); ++it) {
    for (UINT locks = BlockLockCount(*it); locks > 0; --locks) GlobalUnlock(*it);
    GlobalFree(*it);
    State().slotOfBlock.erase(*it);
  }
  MarkFree(lake);
  return 0;
}

HDROPLET LPOMEMALLOCDROP(HLAKE handle, WORD bytes) {
  const WORD slot = DecodeSlot(handle);
  if (slot >= MEM_LAKE_COUNT || IsFree(State().lakes[slot])) {
    ErReport(kUnitDrop, kFnAllocDrop, 1, slot);
    return 0;
  }
  LakeSlot& lake = State().lakes[slot];
  // An empty moveable item could not be locked: every Drop has at least one byte.
  const UINT size = bytes == 0 ? 1 : bytes;
  // The newest block first: that is where room is most likely.
  for (auto it = lake.blocks.rbegin(); it != lake.blocks.rend(); ++it)
    if (HDROPLET drop = AllocateInBlock(*it, lake.dropFlags, size)) return drop;
  const HGLOBAL block = AddBlock(lake, size);
  if (block == 0) {
    ErReport(kUnitDrop, kFnAllocDrop, 4, ER_EXTRA_OUT_OF_MEMORY);
    return 0;
  }
  lake.blocks.push_back(block);
  State().slotOfBlock[block] = slot;
  if (HDROPLET drop = AllocateInBlock(block, lake.dropFlags, size)) return drop;
  // Even a block of the largest size cannot hold it.
  ErReport(kUnitDrop, kFnAllocDrop, 3, bytes);
  return 0;
}

BOOL LPOMEMFREEDROP(HDROPLET drop) {
  const HGLOBAL block = BlockOf(drop);
  if (drop == 0 || GlobalLock(block) == nullptr) {
    ErReport(kUnitDrop, kFnFreeDrop, 1, drop);
    return FALSE;
  }
  const HLOCAL left = LocalFreeIn(block, ItemOf(drop));
  const BOOL stillLocked = GlobalUnlock(block);
  if (left != 0) ErReport(kUnitDrop, kFnFreeDrop, 2, drop);
  return stillLocked;
}

LPVOID LPOMEMLOCKDROP(HDROPLET drop) {
  if (drop == 0) {
    ErReport(kUnitDropLock, kFnLockDrop, 10, 0);
    return nullptr;
  }
  const HGLOBAL block = BlockOf(drop);
  if (GlobalLock(block) == nullptr) {
    ErReport(kUnitDropLock, kFnLockDrop, 1, drop);
    return nullptr;
  }
  LPVOID bytes = LocalLockIn(block, ItemOf(drop));
  if (bytes == nullptr) {
    GlobalUnlock(block);
    ErReport(kUnitDropLock, kFnLockDrop, 2, drop);
    return nullptr;
  }
  // The block stays locked until the Drop is unlocked.
  return bytes;
}

namespace {

// Unlocks one lock of a Drop; `reported` says whether misuse is reported. FALSE as well for
// a Drop that is not valid or not locked.
BOOL UnlockDrop(HDROPLET drop, bool reported) {
  if (drop == 0) {
    if (reported) ErReport(kUnitDropLock, kFnUnlockDrop, 10, 0);
    return FALSE;
  }
  const HGLOBAL block = BlockOf(drop);
  if (GlobalLock(block) == nullptr) {
    if (reported) ErReport(kUnitDropLock, kFnUnlockDrop, 1, drop);
    return FALSE;
  }
  const HLOCAL item = ItemOf(drop);
  // A Drop that is not locked must not take a neighbour's block lock away: a moveable
  // Drop counts its own locks; for any Drop the block holds the lock just taken and one
  // for each locked Drop.
  const UINT itemFlags = LocalFlagsIn(block, item);
  const auto owner = State().slotOfBlock.find(block);
  const bool moveable =
      owner != State().slotOfBlock.end() && (State().lakes[owner->second].dropFlags & MEM_DROP_MOVEABLE) != 0;
  if ((itemFlags & LMEM_INVALID_HANDLE) != 0 || BlockLockCount(block) < 2 ||
      (moveable && (itemFlags & LMEM_LOCKCOUNT) == 0)) {
    GlobalUnlock(block);
    if (reported) ErReport(kUnitDropLock, kFnUnlockDrop, 2, drop);
    return FALSE;
  }
  const BOOL stillLocked = LocalUnlockIn(block, item);
  GlobalUnlock(block);
  GlobalUnlock(block);
  return stillLocked;
}

}  // namespace

BOOL LPOMEMUNLOCKDROP(HDROPLET drop) { return UnlockDrop(drop, true); }

BOOL MemUnlockDropQuiet(HDROPLET drop) { return UnlockDrop(drop, false); }

BOOL MemGetLakeName(HLAKE handle, LPSTR buffer, int size) {
  const WORD slot = DecodeSlot(handle);
  if (slot >= MEM_LAKE_COUNT || IsFree(State().lakes[slot])) return FALSE;
  lstrcpyn(buffer, State().lakes[slot].name, size);
  return TRUE;
}
