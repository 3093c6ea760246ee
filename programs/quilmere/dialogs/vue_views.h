// The views dialog: chooses the view panel's mode (icon, list or tree) and, for the tree,
// whether it shows which branches can be expanded, through the "Tree Mode" pop-up. Opened by
// the command pad's view button.
#pragma once

#include "win_types.h"

#define VUE_BUTTON_CLASS "VUEButtonWClass"
#define VUE_PU_BUTTON_CLASS "VUEPUButtonWClass"

// String-table numbers.
#define IDS_VUE_TITLE 425     // "Views"
#define IDS_VUE_PU_TITLE 428  // "Tree Mode"
#define IDS_VUE_PU_LINE1 429  // "Should the tree indicate"
#define IDS_VUE_PU_LINE2 430  // "expandable branches?"

// Runs the views dialog; when it ends with a choice the panels are repainted and the command
// pad rolled back in. The chosen button's number (1 icon, 2 list, 3 tree) or 0 for Cancel.
WORD VUEOpen(void);

EXPORT BOOL CALLBACK VUEDBWNDPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT BOOL CALLBACK VUEPUDBWNDPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK VUEBUTTONWNDPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK VUEPUBUTTONWNDPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
