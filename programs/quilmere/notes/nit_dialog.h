// The note and properties dialog: where the user reads, writes and deletes the note of one
// file or folder, with the entry's icon, path, attribute pictures, size, date and time shown
// beside it. A view opens it for one entry of a directory instance with a right-button
// click and gets back the entry's note state. The dialog is modal and bitmap-skinned: a
// picture background, a white title, picture buttons Save, Cancel and Delete, and a
// black-on-yellow edit field for the note's text.
#pragma once

#include "filesystem/fdb_instance.h"
#include "win_types.h"

#define NIT_BUTTON_CLASS "NITButtonWClass"
#define NIT_EDIT_PARENT_CLASS "NITEditParentWClass"
#define NIT_DIALOG_TEMPLATE "EEErrorDialogBox"

// String-table numbers.
#define IDS_NIT_NETWORK_DRIVE 82   // "*O   S!A note cannot be created on a Network drive."
#define IDS_NIT_CD_DRIVE 83        // "*O   S!A note cannot be created on a CD drive."
#define IDS_NIT_PROBLEM_TITLE 223  // "Note Creation Problem"
#define IDS_NIT_TITLE 400          // "Create, Change, Read or Delete Note"
#define IDS_NIT_READ_FAILED 401    // the note could not be read (path, what went wrong)
#define IDS_NIT_SAVE_FAILED 402    // the note could not be stored (path, what went wrong)
#define IDS_NIT_DELETE_FAILED 403  // the note could not be removed (path, what went wrong)
// What went wrong, for the notes database's own codes (a DOS code takes its file-layer text).
#define IDS_NIT_TEXT_REMOTE 404    // NDB_ERROR_REMOTE_DRIVE
#define IDS_NIT_TEXT_NO_NOTES 405  // NDB_ERROR_NO_NOTES
#define IDS_NIT_TEXT_NO_NOTE 406   // NDB_ERROR_NO_RECORD, NDB_ERROR_NO_ENTRY
#define IDS_NIT_TEXT_FULL 407      // NDB_ERROR_FULL
#define IDS_NIT_TEXT_DAMAGED 408   // NDB_ERROR_DAMAGED

// Note states a view keeps per entry.
#define NIT_NO_NOTE 0
#define NIT_HAS_NOTE 1

// Opens the dialog for the entry at display position `position` of `instance` and answers
// the entry's note state afterwards (NIT_HAS_NOTE or NIT_NO_NOTE). When the dialog cannot
// open (a network or CD-ROM drive, an entry that cannot be read, notes that cannot be
// read) the state the instance holds is given back unchanged.
WORD NitNoteDialog(LPFDBINSTANCE instance, WORD position);

// Start-up: the procedure instances and the yellow brush. TRUE.
BOOL NitInitialize(void);
// Shut-down: deletes the brush and frees the procedure instances.
void NitTerminate(void);

EXPORT BOOL CALLBACK NITDBWNDPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK NITBUTTONWNDPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK NITEDITPARENTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK NITNEWEDITWNDPROC(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
