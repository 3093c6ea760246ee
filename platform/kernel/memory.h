// Global memory blocks behind their handles, for the kernel's own use (local heaps, DOS
// memory) and for tests. Internal to the platform.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "kernel/local_heap.h"
#include "win_types.h"

struct GlobalBlock {
  unsigned char* bytes = nullptr;  // nullptr while discarded
  uint32_t size = 0;               // actual size: the request rounded up to kGlobalGranularity
  bool moveable = false;
  bool discardable = false;
  bool shared = false;        // GMEM_DDESHARE: only reported; every task shares memory
  int lockCount = 0;          // moveable blocks only; at most kGlobalMaxLockCount
  uint16_t dosParagraph = 0;  // first paragraph of a DOS block, 0 for other blocks
  uint32_t dosParagraphs = 0;
  std::unique_ptr<LocalHeap> heap;  // the local heap set up in the block, if any
};

constexpr uint32_t kGlobalGranularity = 16;
constexpr uint32_t kGlobalMaxBytes = 16u << 20;
constexpr int kGlobalMaxLockCount = 255;

// Every kernel memory call runs under this lock (tasks take turns, but the platform's own
// threads may allocate too).
std::recursive_mutex& MemoryMutex();

// The live block behind `handle`, or nullptr. Call with MemoryMutex held.
GlobalBlock* MemoryBlock(HGLOBAL handle);

// Test hook: the total of live global block sizes may not pass `bytes` (0: no limit beyond
// the host's), so that running out of memory can be tested.
void MemorySetLimit(uint64_t bytes);
// Bytes in live global blocks.
uint64_t MemoryBytesInUse();

// The address of real-mode paragraph `paragraph` inside a live DOS block (from
// GlobalDosAlloc), with the bytes from there to the block's end; nullptr when no DOS block
// holds it.
void* MemoryDosPointer(uint16_t paragraph, uint32_t* bytesAvailable);
