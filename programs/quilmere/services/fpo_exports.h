// The frame's services lent to the modules and applets: the cursor of every window, the
// settings flush, enabling a window with its children, repainting children, and the help
// call.
//
// Every module below the frame uses them, so they stand at the bottom; what of them belongs
// to the panels above (the classes of windows not made yet, the settings the panels keep)
// start-up links in through `FpoExportLinks`.
#pragma once

#include "win_types.h"

// The parts of the services that the layers above supply; a null member does nothing.
struct FpoExportLinks {
  // Gives `cursor` to the window classes that may have no window yet: the scroll bars' and
  // the view panel's.
  void (*setClassCursors)(HCURSOR cursor);
  // Writes the settings the modules above keep: the file layer's remembered drive
  // directories and the storage slate's lists.
  void (*writeSettings)(void);
};
// Copies `links`; null links nothing.
void FpoSetExportLinks(const FpoExportLinks* links);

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
#define IDS_FPO_HELP_PROBLEM 73    // "*O   H!Problem loading help file\n<%s>."
#define IDS_FPO_PROBLEM_TITLE 212  // "Brightfell Problem"
void FpoCallHelp(WORD command, DWORD data);
// Closes the help window at shut-down when the help call opened it.
void FpoQuitHelp(void);
