// Global memory: blocks of host memory behind 16-bit handles, with the lock counts, flags
// and results of the original kernel; DOS-addressable blocks.
#include <cstdlib>
#include <cstring>
#include <map>

#include "kernel/handle_table.h"
#include "kernel/memory.h"
#include "win_kernel.h"

namespace {

// The conventional-memory range that DOS blocks get their paragraph numbers from.
constexpr uint32_t kDosFirstParagraph = 0x1000;
constexpr uint32_t kDosEndParagraph = 0xA000;
constexpr uint32_t kParagraphBytes = 16;
// The memory the machine reports free before any block is allocated (GetFreeSpace).
constexpr uint64_t kMachineFreeBytes = 16u << 20;

struct MemoryState {
  std::recursive_mutex lock;
  uint64_t bytesInUse = 0;
  uint64_t limit = 0;                            // 0: none
  std::map<uintptr_t, HGLOBAL> blocksByAddress;  // start of each live block's bytes
  std::map<uint32_t, HGLOBAL> dosBlocks;         // by first paragraph
};

MemoryState& State() {
  static MemoryState* state = new MemoryState();  // used until process exit
  return *state;
}

uint32_t RoundUp(uint64_t bytes, uint32_t granularity) {
  return static_cast<uint32_t>((bytes + granularity - 1) / granularity * granularity);
}

bool MayUse(uint64_t extraBytes) {
  const MemoryState& s = State();
  return s.limit == 0 || s.bytesInUse + extraBytes <= s.limit;
}

// Fresh zero-filled bytes for a block, counted as in use; nullptr when the limit or the host
// refuses.
unsigned char* TakeBytes(uint32_t size) {
  if (!MayUse(size)) return nullptr;
  auto* bytes = static_cast<unsigned char*>(std::calloc(size, 1));
  if (bytes) State().bytesInUse += size;
  return bytes;
}

void GiveBackBytes(GlobalBlock& block) {
  if (!block.bytes) return;
  State().blocksByAddress.erase(reinterpret_cast<uintptr_t>(block.bytes));
  State().bytesInUse -= block.size;
  std::free(block.bytes);
  block.bytes = nullptr;
  block.size = 0;
}

void PlaceBytes(GlobalBlock& block, HGLOBAL handle, unsigned char* bytes, uint32_t size) {
  block.bytes = bytes;
  block.size = size;
  State().blocksByAddress[reinterpret_cast<uintptr_t>(bytes)] = handle;
}

HGLOBAL NewBlock(UINT flags, uint32_t size, GlobalBlock** made) {
  auto* block = new GlobalBlock();
  block->moveable = (flags & GMEM_MOVEABLE) != 0;
  block->discardable = block->moveable && (flags & GMEM_DISCARDABLE) != 0;
  block->shared = (flags & GMEM_DDESHARE) != 0;
  unsigned char* bytes = nullptr;
  if (size > 0 && !(bytes = TakeBytes(size))) {
    delete block;
    return 0;
  }
  HGLOBAL handle = HandleAllocate(HandleKind::Global, block);
  if (handle == 0) {
    if (bytes) State().bytesInUse -= size;
    std::free(bytes);
    delete block;
    return 0;
  }
  if (bytes) PlaceBytes(*block, handle, bytes, size);
  if (made) *made = block;
  return handle;
}

// The first free run of `count` paragraphs in the DOS range, or 0.
uint32_t FindDosParagraphs(uint32_t count) {
  uint32_t cursor = kDosFirstParagraph;
  for (const auto& [first, handle] : State().dosBlocks) {
    if (first - cursor >= count) break;
    cursor = first + MemoryBlock(handle)->dosParagraphs;
  }
  return kDosEndParagraph - cursor >= count ? cursor : 0;
}

}  // namespace

std::recursive_mutex& MemoryMutex() { return State().lock; }

GlobalBlock* MemoryBlock(HGLOBAL handle) { return HandleGet<GlobalBlock>(handle, HandleKind::Global); }

void MemorySetLimit(uint64_t bytes) {
  std::lock_guard guard(MemoryMutex());
  State().limit = bytes;
}

uint64_t MemoryBytesInUse() {
  std::lock_guard guard(MemoryMutex());
  return State().bytesInUse;
}

void* MemoryDosPointer(uint16_t paragraph, uint32_t* bytesAvailable) {
  std::lock_guard guard(MemoryMutex());
  auto& dos = State().dosBlocks;
  auto next = dos.upper_bound(paragraph);
  if (next == dos.begin()) return nullptr;
  const GlobalBlock* block = MemoryBlock(std::prev(next)->second);
  const uint32_t into = paragraph - std::prev(next)->first;
  if (!block || into >= block->dosParagraphs) return nullptr;
  if (bytesAvailable) *bytesAvailable = block->size - into * kParagraphBytes;
  return block->bytes + into * kParagraphBytes;
}

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  std::lock_guard guard(MemoryMutex());
  if (bytes > kGlobalMaxBytes) return 0;
  // An empty block exists only as a discarded moveable one, to be brought back by realloc.
  if (bytes == 0 && !(flags & GMEM_MOVEABLE)) return 0;
  return NewBlock(flags, RoundUp(bytes, kGlobalGranularity), nullptr);
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, DWORD bytes, UINT flags) {
  std::lock_guard guard(MemoryMutex());
  GlobalBlock* block = MemoryBlock(handle);
  if (!block) return 0;
  if (flags & GMEM_MODIFY) {
    if ((flags & GMEM_MOVEABLE) && block->dosParagraph == 0) block->moveable = true;
    block->discardable = block->moveable && (flags & GMEM_DISCARDABLE) != 0;
    return handle;
  }
  // A DOS block keeps the paragraphs it was given.
  if (bytes > kGlobalMaxBytes || block->dosParagraph != 0) return 0;
  const uint32_t size = RoundUp(bytes, kGlobalGranularity);
  // The block may not lose bytes its local heap spans.
  if (block->heap && size <= block->heap->lastByte) return 0;
  if (size == 0) {
    if (!block->moveable || block->lockCount > 0 || !(flags & GMEM_MOVEABLE)) return 0;
    GiveBackBytes(*block);
    return handle;
  }
  if (!block->bytes) {
    unsigned char* fresh = TakeBytes(size);
    if (!fresh) return 0;
    PlaceBytes(*block, handle, fresh, size);
    return handle;
  }
  if (size <= block->size) {
    State().bytesInUse -= block->size - size;
    block->size = size;
    return handle;
  }
  const bool pinned = !block->moveable || block->lockCount > 0;
  if (pinned && !(flags & GMEM_MOVEABLE)) return 0;
  // Growing always moves the bytes: pointers kept across a realloc are stale, as they may
  // be on the original.
  unsigned char* fresh = TakeBytes(size);
  if (!fresh) return 0;
  std::memcpy(fresh, block->bytes, block->size);
  GiveBackBytes(*block);
  PlaceBytes(*block, handle, fresh, size);
  return handle;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  std::lock_guard guard(MemoryMutex());
  GlobalBlock* block = MemoryBlock(handle);
  if (!block) return handle;
  HandleRelease(handle, HandleKind::Global);
  if (block->dosParagraph != 0) State().dosBlocks.erase(block->dosParagraph);
  GiveBackBytes(*block);
  delete block;
  return 0;
}

LPVOID GlobalLock(HGLOBAL handle) {
  std::lock_guard guard(MemoryMutex());
  GlobalBlock* block = MemoryBlock(handle);
  if (!block || !block->bytes) return nullptr;
  if (block->moveable) {
    if (block->lockCount >= kGlobalMaxLockCount) return nullptr;
    ++block->lockCount;
  }
  return block->bytes;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  std::lock_guard guard(MemoryMutex());
  GlobalBlock* block = MemoryBlock(handle);
  if (!block || block->lockCount == 0) return FALSE;
  return --block->lockCount > 0;
}

DWORD GlobalSize(HGLOBAL handle) {
  std::lock_guard guard(MemoryMutex());
  const GlobalBlock* block = MemoryBlock(handle);
  return block ? block->size : 0;
}

UINT GlobalFlags(HGLOBAL handle) {
  std::lock_guard guard(MemoryMutex());
  const GlobalBlock* block = MemoryBlock(handle);
  if (!block) return GMEM_INVALID_HANDLE;
  UINT flags = static_cast<UINT>(block->lockCount) & GMEM_LOCKCOUNT;
  if (block->discardable) flags |= GMEM_DISCARDABLE;
  if (block->moveable && !block->bytes) flags |= GMEM_DISCARDED;
  if (block->shared) flags |= GMEM_DDESHARE;
  return flags;
}

HGLOBAL GlobalHandle(LPCVOID pointer) {
  std::lock_guard guard(MemoryMutex());
  const auto address = reinterpret_cast<uintptr_t>(pointer);
  auto& byAddress = State().blocksByAddress;
  auto next = byAddress.upper_bound(address);
  if (next == byAddress.begin()) return 0;
  --next;
  const GlobalBlock* block = MemoryBlock(next->second);
  return block && address - next->first < block->size ? next->second : 0;
}

DWORD GlobalCompact(DWORD) {
  std::lock_guard guard(MemoryMutex());
  const MemoryState& s = State();
  if (s.limit == 0) return kGlobalMaxBytes;
  const uint64_t left = s.limit > s.bytesInUse ? s.limit - s.bytesInUse : 0;
  return static_cast<DWORD>(left < kGlobalMaxBytes ? left : kGlobalMaxBytes);
}

DWORD GetFreeSpace(UINT) {
  std::lock_guard guard(MemoryMutex());
  const MemoryState& s = State();
  uint64_t total = kMachineFreeBytes;
  if (s.limit != 0 && s.limit < total) total = s.limit;
  return static_cast<DWORD>(total > s.bytesInUse ? total - s.bytesInUse : 0);
}

DWORD GlobalDosAlloc(DWORD bytes) {
  std::lock_guard guard(MemoryMutex());
  if (bytes == 0 || bytes > (kDosEndParagraph - kDosFirstParagraph) * kParagraphBytes) return 0;
  const uint32_t size = RoundUp(bytes, kParagraphBytes);
  const uint32_t paragraphs = size / kParagraphBytes;
  const uint32_t first = FindDosParagraphs(paragraphs);
  if (first == 0) return 0;
  GlobalBlock* block = nullptr;
  const HGLOBAL handle = NewBlock(GMEM_FIXED, size, &block);
  if (handle == 0) return 0;
  block->dosParagraph = static_cast<uint16_t>(first);
  block->dosParagraphs = paragraphs;
  State().dosBlocks[first] = handle;
  return static_cast<DWORD>(MAKELONG(handle, first));
}

UINT GlobalDosFree(UINT selector) {
  std::lock_guard guard(MemoryMutex());
  const GlobalBlock* block = selector <= 0xFFFF ? MemoryBlock(static_cast<HGLOBAL>(selector)) : nullptr;
  if (!block || block->dosParagraph == 0) return selector;
  GlobalFree(static_cast<HGLOBAL>(selector));
  return 0;
}

BOOL LockData(int) { return TRUE; }
BOOL UnlockData(int) { return TRUE; }
