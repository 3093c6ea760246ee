// Change-update tracking: an operation that changes files brackets its work with CUBegin
// and CUEnd, and the file layer reports every successful change with CUNoteChange.
// Notices outside a bracket are ignored.
//
// While a bracket is open the tracker notes whether the view panel's current directory, or
// only its drive, was touched, and (while the tree view is active) keeps a list of the
// directories created, removed or renamed. CUEnd brings the screen up to date in one step:
// the tree changes and a reopen go to the view panel, the information panel and the slate
// refresh the drive, and the clock panel lets go of a held item the operation made stale.
//
// The tracker reaches the panels through `CuLinks`, which the frame sets once the panels
// exist (foundation/cu_links.h); until then no panel hears of a change.
#pragma once

#include "filesystem/fdb_instance.h"
#include "services/path_text.h"
#include "services/mem_lake.h"
#include "win_types.h"

#define CU_NAME_SIZE 14
#define CU_PATH_SIZE PATH_DOS_SIZE

#define CU_LAKE_NAME "CULake"
#define CU_LAKE_FLAGS 2
#define CU_LAKE_DROP_FLAGS 2
#define CU_LAKE_BLOCK_SIZE 16352

// Kinds of change.
#define CU_KIND_CHANGED 0  // created or changed
#define CU_KIND_REMOVED 1
#define CU_KIND_RENAMED 2

// Abnormality numbers of the tracker.
#define CU_UNIT 301
#define CU_FN_RECORD 3002
#define CU_FN_BEGIN 3004
#define CU_FN_NOTE 3005

// One directory the bracket's operation created, removed or renamed; a Drop of "CULake",
// locked for the life of the list. The tree view walks the list by `next` while it handles
// VPOM_TREECHANGES and must not keep it afterwards.
struct CUChangeRecord {
  CUChangeRecord* next;        // null for the last
  CUChangeRecord* previous;    // null for the first
  char path[CU_PATH_SIZE];     // full path of the directory (for a rename, its old path)
  char newName[CU_NAME_SIZE];  // renamed only: the new last component; "" otherwise
  WORD parentLength;           // characters of `path` before its last backslash
  WORD kind;                   // CU_KIND_*
  HDROPLET ownHandle;          // the record's Drop
};

BOOL CUInitialize(void);
// Destroys "CULake" if a bracket left it. 1.
int CUTerminate(void);
// Opens a bracket. `keepHeldItem`: 1 = the clock panel's held item stays valid through the
// operation, 0 = the operation changes the held item's own entries. A bracket already open
// is abnormality 301/3004/1. Without a current directory in the view panel the bracket
// stays closed: its notices and its CUEnd do nothing.
void CUBegin(WORD keepHeldItem);
// Records one change: the entry's full path, whether it is a directory, and the kind
// (CU_KIND_*). Nothing outside a bracket. A path without a backslash is abnormality
// 301/3005/1.
void CUNoteChange(LPCSTR path, WORD isDirectory, WORD kind);
// The new last component of a directory about to be reported as renamed.
void CUSetPendingNewName(LPCSTR name);
// The end of the bracket neither re-reads the view nor refreshes the information panel and
// the slate (the caller has told the view itself which entries were done).
void CUSuppressReopen(void);
// Closes the bracket and refreshes.
void CUEnd(void);

// How the tracker reaches the panels; a null member counts as an absent panel.
struct CuLinks {
  // The view panel's current directory (null when it has none) and its first visible row.
  LPFDBINSTANCE (*viewInstance)(void);
  WORD (*viewTop)(void);
  BOOL (*viewShowsTree)(void);        // TRUE while the tree view is the active view
  void (*setViewSavedTop)(WORD top);  // the first row the next reopen shows
  // The view panel rebuilds its chain along `path`, the current directory's path, after a
  // file operation; `keepCurrent` TRUE when only the drive changed, not the directory.
  void (*reopenView)(BOOL keepCurrent, LPCSTR path);
  // The tree view takes in the directories created, removed or renamed (it must not keep
  // the list).
  void (*treeChanges)(const CUChangeRecord* first);
  // The information panel refreshes its drive figures when it shows the drive.
  void (*updateInformationDrive)(char driveLetter);
  // The storage slate drops the items of the drive that no longer exist.
  void (*refreshSlateDrive)(char driveLetter);
  // Marks the clock panel's held item to be let go at the next held-item drag end.
  void (*markHeldItemForRelease)(void);
  // The clock panel's end of a held-item drag (lets go of a marked held item).
  void (*finishHeldItemDrag)(void);
};
// Copies `links`; null links no panel.
void CUSetLinks(const CuLinks* links);

// Who else hears the notices given between CUBegin and CUEnd (for the panels, and for tests),
// also when the bracket stayed closed for want of a current directory; null for none. The
// previous listener is returned.
typedef void (*CUNoticeListener)(LPCSTR path, WORD isDirectory, WORD kind, LPCSTR pendingNewName);
CUNoticeListener CUSetNoticeListener(CUNoticeListener listener);
// 1 while a bracket is open; 1 when a notice arrived during the current or last bracket.
BOOL CUIsOpen(void);
BOOL CUChanged(void);
