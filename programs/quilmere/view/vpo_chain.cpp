// The two lists of the directory chain: ChainLink Drops in "VPO Lake", doubly linked, with
// their counts.
#include "view/vpo_chain.h"

#include <initializer_list>

#include "services/er_report.h"
#include "view/vpo_internal.h"
#include "win_kernel.h"

namespace {

struct ChainList {
  HDROPLET head;
  HDROPLET tail;
  WORD count;
};

struct ChainState {
  HLAKE lake;
  ChainList lists[2];
};

// Zeroed at start: with lake 0 every push fails, and reads and pops find both lists empty, until
// VpoChainReset supplies a Lake.
ChainState gChain;

ChainList& ListOf(VpoList list) { return gChain.lists[list == VPO_ANCESTORS ? 0 : 1]; }

// The Drop `index` places from the head, 0 when the list is shorter.
HDROPLET DropAt(VpoList list, WORD index) {
  // In a list of two, index 1 yields the tail; index 2 steps past it to 0, which callers report as
  // FALSE.
  HDROPLET drop = ListOf(list).head;
  for (WORD step = 0; drop != 0 && step < index; ++step) {
    MemDropLock lock(drop);
    drop = lock.as<ChainLink>()->next;
  }
  return drop;
}

void SetNeighbour(HDROPLET drop, bool next, HDROPLET value) {
  // A 0 handle is accepted so that pushing onto an empty list and popping the last link need no
  // special case.
  if (drop == 0) return;
  MemDropLock lock(drop);
  (next ? lock.as<ChainLink>()->next : lock.as<ChainLink>()->previous) = value;
}

}  // namespace

// Only the handles are forgotten: instances still held by links are not deleted, so the lists must
// be closed beforehand if their instances are to go.
void VpoChainReset(HLAKE lake) { gChain = ChainState{lake, {}}; }

BOOL VpoPushLink(VpoList list, const VpoLinkState* state) {
  if (gChain.lake == 0 || state == nullptr) return FALSE;
  const HDROPLET drop = LPOMEMALLOCDROP(gChain.lake, sizeof(ChainLink));
  if (drop == 0) return FALSE;
  ChainList& chain = ListOf(list);
  {
    MemDropLock lock(drop);
    ChainLink* link = lock.as<ChainLink>();
    link->next = chain.head;
    link->previous = 0;
    link->state = *state;
  }
  // Must run while chain.head still names the old head, whose back link now points to the new
  // Drop.
  SetNeighbour(chain.head, false, drop);
  chain.head = drop;
  // Only the first link pushed becomes the tail; later pushes go in front of it.
  if (chain.tail == 0) chain.tail = drop;
  ++chain.count;
  return TRUE;
}

BOOL VpoPopLink(VpoList list, VpoLinkState* state) {
  ChainList& chain = ListOf(list);
  const HDROPLET drop = chain.head;
  if (drop == 0) return FALSE;
  HDROPLET next;
  {
    // The successor and state are copied out here, and the lock ends with this block, before the
    // Drop is freed.
    MemDropLock lock(drop);
    next = lock.as<ChainLink>()->next;
    if (state != nullptr) *state = lock.as<ChainLink>()->state;
  }
  LPOMEMFREEDROP(drop);
  chain.head = next;
  SetNeighbour(next, false, 0);
  if (next == 0) chain.tail = 0;
  --chain.count;
  return TRUE;
}

BOOL VpoDeepestDescendant(VpoLinkState* state) {
  const HDROPLET tail = ListOf(VPO_DESCENDANTS).tail;
  if (tail == 0) return FALSE;
  MemDropLock lock(tail);
  *state = lock.as<ChainLink>()->state;
  return TRUE;
}

WORD VpoLinkCount(VpoList list) { return ListOf(list).count; }

BOOL VpoReadLink(VpoList list, WORD index, VpoLinkState* state) {
  const HDROPLET drop = DropAt(list, index);
  if (drop == 0) return FALSE;
  MemDropLock lock(drop);
  *state = lock.as<ChainLink>()->state;
  return TRUE;
}

BOOL VpoWriteLink(VpoList list, WORD index, const VpoLinkState* state) {
  const HDROPLET drop = DropAt(list, index);
  if (drop == 0) return FALSE;
  MemDropLock lock(drop);
  lock.as<ChainLink>()->state = *state;
  return TRUE;
}

namespace {

// Searches the descendants first and encodes list and place in one number: the second ancestor
// from the head gives -2, which VpoProcessedUpTo turns back into index 1. Places start at 1 so
// that 0 can mean absent.
template <typename Match>
int FindInChain(Match matches) {
  for (VpoList list : {VPO_DESCENDANTS, VPO_ANCESTORS}) {
    int place = 1;
    for (HDROPLET drop = ListOf(list).head; drop != 0; ++place) {
      MemDropLock lock(drop);
      const ChainLink* link = lock.as<ChainLink>();
      if (matches(link->state.instance)) return list == VPO_DESCENDANTS ? place : -place;
      drop = link->next;
    }
  }
  return 0;
}

}  // namespace

int VpoFindInstance(LPFDBINSTANCE instance) {
  if (instance == nullptr) return 0;
  return FindInChain([instance](LPFDBINSTANCE held) { return held == instance; });
}

int VpoFindPath(LPCSTR path) {
  if (path == nullptr) return 0;
  return FindInChain([path](LPFDBINSTANCE held) {
    char heldPath[FDB_PATH_SIZE];
    LPOFDBGETINSTANCEPATH(held, heldPath);
    return lstrcmpi(heldPath, path) == 0;
  });
}

void VpoCloseLink(const VpoLinkState* state, BOOL releaseIcons) {
  if (state == nullptr || state->instance == nullptr) return;
  if (state->selectionCount != 0) VpoBatchAppend(BPOM_REMOVE, 0, reinterpret_cast<LPARAM>(state->instance));
  // Releasing icons reads the instance's path and entries, so it has to precede the deletion.
  if (releaseIcons) VPOReleaseEntryIcons(state->instance);
  LPOFDBDELETEINSTANCE(state->instance);
}

// Each link leaves the list before it is closed, so the list never holds a deleted instance.
void VpoCloseList(VpoList list, BOOL releaseIcons) {
  VpoLinkState state;
  while (VpoPopLink(list, &state)) VpoCloseLink(&state, releaseIcons);
}

VpoLinkState VpoStateOf(LPFDBINSTANCE instance, WORD top, SHORT openEntry) {
  VpoLinkState state{};
  state.instance = instance;
  state.top = top;
  state.openEntry = openEntry;
  VpoRecount(&state);
  return state;
}

// With lastPosition 9 the total is 10: a top of 12 drops to 9, and an open entry of 10 becomes
// VPO_NO_ENTRY. An empty directory gives total 0 and top 0.
void VpoRecount(VpoLinkState* state) {
  const LPFDBINSTANCE instance = state->instance;
  state->total = instance->lastPosition == FDB_NO_POSITION ? 0 : static_cast<WORD>(instance->lastPosition + 1);
  state->selectionCount = instance->selectedCount;
  state->singleSelection = state->selectionCount == 1 ? LPOFDBGETFIRSTSELECTEDINDEX(instance) : VPO_NO_ENTRY;
  if (state->top >= state->total) state->top = state->total == 0 ? 0 : static_cast<WORD>(state->total - 1);
  // Only the range is checked. After a removal renumbers the entries, the caller must find the
  // open entry again by name, as VpoApplyProcessed does.
  if (state->openEntry != VPO_NO_ENTRY && state->openEntry >= static_cast<SHORT>(state->total))
    state->openEntry = VPO_NO_ENTRY;
}
