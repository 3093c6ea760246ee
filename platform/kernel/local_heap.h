// A local heap inside a global block: the bookkeeping of its items, kept beside the block
// (never in the program's bytes, so that a program writing past an item cannot corrupt
// the heap). Offsets are relative to the start of the block. Internal to the platform.
#pragma once

#include <cstdint>
#include <map>

// One used stretch of the heap: an item's header and bytes, or a moveable item's handle
// entry.
struct LocalRegion {
  uint32_t span = 0;     // bytes, a multiple of kLocalGranularity
  uint16_t item = 0;     // handle of the item it belongs to
  bool isEntry = false;  // the handle entry of a moveable item (never moves)
};

struct LocalItem {
  uint32_t dataOffset = 0;  // offset of the item's bytes in the block; 0 while discarded
  uint32_t size = 0;        // usable bytes (the request rounded up), 0 while discarded
  bool moveable = false;
  bool discardable = false;
  uint8_t lockCount = 0;  // moveable items only
};

struct LocalHeap {
  uint32_t start = 0;                       // first byte of the arena (a multiple of kLocalGranularity)
  uint32_t end = 0;                         // one past the arena's last byte (likewise)
  uint32_t lastByte = 0;                    // the end given to LocalInit (the block cannot shrink below it)
  std::map<uint32_t, LocalRegion> regions;  // by offset
  std::map<uint16_t, LocalItem> items;      // by handle
};

// Sizes round up to this; every item's bytes are aligned to it inside the block.
constexpr uint32_t kLocalGranularity = 8;
// Heap overhead of each item (its arena header), and of each moveable item's handle entry.
constexpr uint32_t kLocalItemHeader = 8;
constexpr uint32_t kLocalHandleEntry = 8;
// The bytes of a block before this offset are never part of a heap: local handle 0 stays
// invalid, and the block keeps room for its owner's header.
constexpr uint32_t kLocalFirstOffset = 16;
// A heap needs room for at least one small item.
constexpr uint32_t kLocalMinimumArena = 32;
