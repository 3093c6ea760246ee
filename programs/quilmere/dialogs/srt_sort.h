// The sort dialog: re-sorts the view panel's current directory by date, name, size or type,
// or sets the default sort type through the "Sort Default" pop-up. Opened by the command
// pad's sort button.
#pragma once

#include "win_types.h"

#define SRT_BUTTON_CLASS "SRTButtonWClass"
#define SRT_PU_BUTTON_CLASS "SRTPUButtonWClass"

// String-table numbers.
#define IDS_SRT_TITLE 426     // "Sort"
#define IDS_SRT_PU_TITLE 427  // "Sort Default"

// Runs the sort dialog; when it ends with a choice the panels are repainted and the command
// pad rolled back in. The sort type sent to the view panel (0 name, 2 type, 5 size, 7 date),
// or -1 when the dialog was cancelled.
int SRTOpen(void);

EXPORT BOOL CALLBACK SRTDBWNDPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT BOOL CALLBACK SRTDBPUWNDPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK SRTBUTTONWNDPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK SRTPUBUTTONWNDPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
