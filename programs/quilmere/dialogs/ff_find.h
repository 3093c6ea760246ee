// The find-file dialog: searches the ticked drives for files whose names match a DOS wildcard
// pattern, lists the hits under their directories while it runs, with a small animation, and
// opens a double-clicked hit in the view panel with the file selected. The command pad's find
// button opens it; the drive ticks and the last pattern are kept between openings.
#pragma once

#include "win_types.h"

#define FF_BUTTON_CLASS "FFButtonWClass"
#define FF_DISK_BUTTON_CLASS "FFDiskButtonWClass"
#define FF_LIST_CLASS "FFListBoxWClass"
#define FF_EDIT_PARENT_CLASS "FFEditParentWClass"
#define FF_DIALOG_TEMPLATE "FPOCustomDialogBox"

// String-table numbers.
#define IDS_FF_NOT_READY_TITLE 212  // title of the drive-not-ready message
#define IDS_FF_TITLE 215            // "Find File"
#define IDS_FF_LABEL 216            // "File to find:"
#define IDS_FF_NOT_READY 52         // "*RS  L!Drive %c is not ready."
#define IDS_FF_NONE_FOUND 56        // "*O   X!No files matching %s found."
#define IDS_FF_LEFT_OUT 55          // "*O   H!<%s>\nwas not searched, nor any other link ..."
#define IDS_FF_LIST_FULL 221        // the list holds only its first %s rows

// Posted to the edit control after each key: re-check whether the pattern field is empty.
// wParam 0, lParam 0; result 0.
#define FFM_CHECKEMPTY 2425

// Start-up: the procedure instances and the per-drive data (exists, unticked, the letter's
// offsets in its button). TRUE.
BOOL FFInitialize(void);
// Shut-down: deletes the row bitmap and the animation pictures, frees the procedure
// instances and the results.
void FFTerminate(void);
// The command pad's find button: runs the dialog; when a search was made the panels are
// repainted and the command pad rolled back in.
void FFOpen(void);

EXPORT BOOL CALLBACK FFDBWNDPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK FFBUTTONWNDPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK FFDISKBUTTONWNDPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK FFLISTBOXWNDPROC(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK FFEDITPARENTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK FFNEWEDITWNDPROC(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
