// The keyboard selection dialog: the program's one-line text entry. Typing a character in
// the frame window opens it to select entries by a wildcard; rename and new folder use it to
// ask for a name.
#pragma once

#include "win_types.h"

#define KS_BUTTON_CLASS "KSButtonWClass"
#define KS_EDIT_PARENT_CLASS "KSEditParentWClass"
#define KS_DIALOG_TEMPLATE "EEErrorDialogBox"

// String-table numbers of the callers' titles.
#define IDS_KS_SELECTION 205   // "Keyboard Selection"
#define IDS_KS_NEW_FOLDER 210  // "New Folder"
#define IDS_KS_RENAME 218      // "Rename To"

#define KS_TEXT_LIMIT 12   // characters the field takes
#define KS_BUFFER_SIZE 13  // bytes of the caller's buffer: the text and its NUL

#define KS_OK 1
#define KS_CANCEL 2

// Runs the dialog under the string `title` with `buffer`'s text (at most 12 characters)
// selected. KS_OK with the entered text in `buffer` (NUL-terminated, at most 13 bytes), or
// KS_CANCEL with `buffer` unchanged.
WORD KSAsk(WORD title, LPSTR buffer);

// The frame window's typed character: opens the dialog with title 205 and `character`
// (Backspace, Tab, line feed and Enter give an empty start) with the caret after it, so that
// typing goes on with the name; OK selects the matching entries of the view panel,
// directories too.
void KSSelectByTyping(WORD character);

EXPORT BOOL CALLBACK KSDBWNDPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK KSBUTTONWNDPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK KSEDITPARENTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK KSNEWEDITWNDPROC(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
