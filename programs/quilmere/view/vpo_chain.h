// The directory chain: the path the view panel shows, from a drive's root to the deepest
// open directory, as links that each hold a directory instance and its view state.
//
// The links a view displays live in the view's own records (VpoLinkState); the others sit in
// two lists of ChainLink Drops in "VPO Lake": the ancestors list (head = the parent of the
// first displayed link, tail = the root) and the descendants list (head = the link below the
// last displayed one, tail = the deepest). Ancestors from the tail, displayed links, then
// descendants from the head form the path, each link's open entry naming the next link.
// Between two views the whole chain rests in the ancestors list, deepest at its head.
#pragma once

#include "filesystem/fdb_instance.h"
#include "services/mem_lake.h"
#include "win_types.h"

#define VPO_NO_ENTRY (-1)

// One directory of the chain and how it is shown.
struct VpoLinkState {
  LPFDBINSTANCE instance;
  WORD top;               // first visible row (entries; rows of seven icons in the icon view)
  WORD total;             // directories + files
  SHORT openEntry;        // the entry that is the chain's next link, VPO_NO_ENTRY if none
  SHORT singleSelection;  // the selected entry when exactly one is, else VPO_NO_ENTRY
  WORD selectionCount;
};

// One link of a list: a Drop of "VPO Lake".
struct ChainLink {
  HDROPLET next;
  HDROPLET previous;
  VpoLinkState state;
};

enum VpoList { VPO_ANCESTORS, VPO_DESCENDANTS };

// Uses `lake` for the links from here on and empties both lists (without closing links).
void VpoChainReset(HLAKE lake);

// Puts a link at the head of the list. FALSE when the Lake has no room.
BOOL VpoPushLink(VpoList list, const VpoLinkState* state);
// Takes the head of the list into `state`. FALSE when the list is empty.
BOOL VpoPopLink(VpoList list, VpoLinkState* state);
// The descendants list's tail (the deepest link), left in place. FALSE when empty.
BOOL VpoDeepestDescendant(VpoLinkState* state);
WORD VpoLinkCount(VpoList list);
// Reads or rewrites the link `index` places from the head (0 = head). FALSE when the list
// is shorter.
BOOL VpoReadLink(VpoList list, WORD index, VpoLinkState* state);
BOOL VpoWriteLink(VpoList list, WORD index, const VpoLinkState* state);

// Where the chain's lists hold `instance`: +n when it is the n-th link of the descendants
// list from its head, -n the n-th of the ancestors list from its head, 0 when absent. Only
// compares handles, so any value may be asked about.
int VpoFindInstance(LPFDBINSTANCE instance);
// The same for a directory path (compared case-insensitively with each instance's path).
int VpoFindPath(LPCSTR path);

// Closes one link: a selection is recorded in the pending bundle batch as BPOM_REMOVE with
// count 0; on request the icons are given back; the instance is deleted.
void VpoCloseLink(const VpoLinkState* state, BOOL releaseIcons);
// Closes every link of the list from its head; the list ends empty.
void VpoCloseList(VpoList list, BOOL releaseIcons);

// The state of a link for `instance` as it stands: total and selection counted from the
// instance, `top` kept within the entries.
VpoLinkState VpoStateOf(LPFDBINSTANCE instance, WORD top, SHORT openEntry);
// Recounts total, selection count and single selection of `state` from its instance.
void VpoRecount(VpoLinkState* state);
