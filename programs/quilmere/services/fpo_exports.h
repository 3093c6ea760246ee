// The frame's services lent to the modules and applets: the cursor of every window, the
// settings flush, enabling a window with its children, repainting children, and the help
// call.
#pragma once

#include "win_types.h"

// Makes `cursor` the class cursor of the frame and of every window class below it, and the
// current cursor. The cursor showing before becomes the program's previous cursor and is
// returned.
EXPORT HCURSOR LPOFPOSETCURSOREVERYWHERE(HCURSOR cursor);
// Writes the pending settings: the file layer's remembered drive directories.
EXPORT void LPOFPOFLUSHINIFILE(void);
// Enables or disables every descendant of `window`, then `window` itself; enabling gives it
// the focus. Enabling: the window that had the focus; disabling: the previous enabled state
// of `window` (nonzero when it was enabled).
EXPORT HWND LPOFPOSETWINDOWSTATE(HWND window, BOOL enable);
// Invalidates every descendant of `window` without erasing and updates it at once.
EXPORT void LPOFPOINVALIDATECHILDREN(HWND window);

// The help call: the help engine on the program's help file with `command` and `data`. On
// failure the coded message 73 names the file (its path shortened).
#define IDS_FPO_HELP_PROBLEM 73     // "*O   H!Problem loading help file\n<%s>."
#define IDS_FPO_PROBLEM_TITLE 212   // "Brightfell Problem"
void FpoCallHelp(WORD command, DWORD data);
// Closes the help window at shut-down when the help call opened it.
void FpoQuitHelp(void);
