// Rename and New Folder: the two commands that change names inside one directory without
// the copy engine. Rename works on the selection of the item the clock panel holds and
// takes a new name or a rename pattern with "?" and "*"; New Folder makes a folder in the
// view panel's current directory. Both ask for the name in a name box and bracket their
// changes with change tracking.
#pragma once

#include "win_types.h"
#include "filesystem/fdb_instance.h"

// Pattern classes answered by RenameParsePattern.
#define RN_CLASS_PATTERN 0    // has wildcards
#define RN_CLASS_FIXED 1      // a plain name, no wildcard at all
#define RN_CLASS_KEEPS_ALL 2  // keeps every character of every old name

#define RN_TEXT_MAX 12  // characters of a typed name or pattern
#define RN_NAME_PART 8  // positions of the name part of a pattern
#define RN_EXT_PART 3   // positions of the extension part

// What Rename and New Folder reach in the layers above, linked in at start-up; a null member
// counts as absent (no name box: every question is cancelled; no held item; no panels).
struct RnLinks {
  // The program's name box: asks under string `titleId` with an empty start; 1 with `text`
  // (RN_TEXT_MAX + 1 bytes) when confirmed, 0 when cancelled.
  int (*askName)(WORD titleId, LPSTR text);
  BOOL (*holdsItem)(void);              // the clock panel holds an item
  LPFDBINSTANCE (*heldInstance)(void);  // the held item's directory instance
  // The panels the name box and the messages covered, and the pad rolled back, as after the
  // other dialogs of the command pad.
  void (*restorePanels)(void);
};
// Copies `links`; null links nothing.
void RenameSetLinks(const RnLinks* links);

// The Rename button of the command pad: asks for the new name and renames the selected
// entries of the held item. 1 when a rename run was carried out, 0 when nothing was done.
int RenameHeldItem(void);
// Renames the selected entries of `instance` after `text` (a name or a pattern). 1 when the
// run was carried out (whatever happened to single entries), 0 when it was refused before
// it began.
int RenameSelection(LPFDBINSTANCE instance, LPCSTR text);
// Classifies `text` (RN_CLASS_*) and fills the process-wide rename pattern from it.
WORD RenameParsePattern(LPCSTR text);
// Applies the rename pattern to the entry name `oldName`; `newName` gets at most 12
// characters and its terminator.
void RenameApplyPattern(LPCSTR oldName, LPSTR newName);
// The New Folder button of the function button panel: asks for a name and creates that
// folder in the view panel's current directory.
void CreateNewFolder(void);
