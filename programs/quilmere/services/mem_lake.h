// Lakes and Drops: every module's variable data lives in Drops allocated from a named Lake
// of its own, so that one destroy frees all of a module's items in one step.
//
// A Lake is a pool of global blocks, each carrying a local heap; a Drop is one item in one
// of those heaps. The Lake handle is 0x8000 + 64 x slot (64 slots); a Drop handle holds the
// block's global handle in its high word and the item's local handle in its low word, and 0
// is never a Drop. Lock a Drop for a pointer to its bytes and unlock it after use: pointers
// are valid only between the two.
//
// A Lake grows as its data needs: it adds blocks of its block size as they fill, and a Drop
// too large for that size gets a block sized to it. Misuse (a bad Lake handle, a null or
// stale Drop) and memory the host refuses (extra 0x101) are abnormality reports.
#pragma once

#include "win_types.h"

typedef WORD HLAKE;      // a Lake: 0x8000 + 64 x slot
typedef DWORD HDROPLET;  // a Drop: block handle (high word) : local handle (low word)

#define MEM_LAKE_COUNT 64
#define MEM_LAKE_NAME_MAX 15  // characters kept of a Lake's name; longer names are cut
#define MEM_LAKE_HANDLE_BASE 0x8000
#define MEM_LAKE_SLOT_MASK 0x7FC0
#define MEM_LAKE_SLOT_STEP 64
// The name that marks a free slot.
#define MEM_FREE_SLOT_NAME "Northwestern"

// Drop flags (the local-allocation flags of every Drop of a Lake).
#define MEM_DROP_MOVEABLE 0x0002
#define MEM_DROP_ZEROINIT 0x0040

// Largest Drop: what a local heap of one block (at most 64 KB) can hold.
#define MEM_DROP_MAX 65000

// Creates a Lake in the first free slot; no block is allocated yet. A name longer than 15
// characters is cut to 15. 64 Lakes at a time: a 65th is abnormality 12/104/3 (0x3333).
EXPORT HLAKE LPOMEMCREATELAKE(LPCSTR name, WORD flags, WORD dropFlags, WORD blockSize);
// Frees every block (and with them every Drop, locked or not) and frees the slot. 0.
EXPORT WORD LPOMEMDESTROYLAKE(HLAKE lake);
// A Drop of `bytes` bytes (zero-filled when the Lake's Drop flags say so). 0 only when a
// report was raised during start-up (after start-up a report does not return).
EXPORT HDROPLET LPOMEMALLOCDROP(HLAKE lake, WORD bytes);
// Frees the Drop; nonzero while its block is still locked by another Drop, else 0.
EXPORT BOOL LPOMEMFREEDROP(HDROPLET drop);
// The Drop's bytes, valid until the matching unlock. Every lock needs its own unlock.
EXPORT LPVOID LPOMEMLOCKDROP(HDROPLET drop);
// Nonzero while the Drop is still locked (it was locked more than once), 0 when its lock
// count reached zero (always 0 for Drops of a Lake without the moveable Drop flag).
EXPORT BOOL LPOMEMUNLOCKDROP(HDROPLET drop);

// Memory start-up (first of all modules) and shut-down (last; destroys every Lake its
// owner left, in slot order). Start-up: TRUE on success.
BOOL MemInitialize(void);
void MemTerminate(void);

// The same as LPOMEMUNLOCKDROP but never reports: for holders that unlock while an
// abandoned operation unwinds. FALSE also when the Drop is not valid.
BOOL MemUnlockDropQuiet(HDROPLET drop);

// Copies the Lake's name (at most 15 characters) cut to size - 1; FALSE for a handle that
// names no Lake.
BOOL MemGetLakeName(HLAKE lake, LPSTR buffer, int size);

#ifdef __cplusplus
// Holds one lock of a Drop for a scope: unlocks it when the scope is left, also when an
// abnormality report unwinds the operation.
struct MemDropLock {
  HDROPLET drop = 0;
  LPVOID bytes = nullptr;

  explicit MemDropLock(HDROPLET held) : drop(held), bytes(LPOMEMLOCKDROP(held)) {}
  MemDropLock(const MemDropLock&) = delete;
  MemDropLock& operator=(const MemDropLock&) = delete;
  ~MemDropLock() {
    if (bytes != nullptr) MemUnlockDropQuiet(drop);
  }
  template <typename T>
  T* as() const {
    return static_cast<T*>(bytes);
  }
};
#endif
