// The tree view (view mode 3): the current drive's directory tree beside the current
// directory's file list, with a divider between them.
#pragma once

#include "filesystem/fdb_instance.h"
#include "view/vpo_panel.h"
#include "win_types.h"

#define VPTO_CLASS "VPTOClass"
#define VPTO_DIVIDER_CLASS "VPTODivClass"
#define VPTO_LOOKAHEAD_SECTION "Tree Look Ahead"
#define VPTO_LOOKAHEAD_KEY "State"
#define VPTO_ROW_HEIGHT 13
#define VPTO_LEVEL_WIDTH 9

// The tree view's abnormality reports: unit, function and checkpoint.
#define VPTO_REPORT_UNIT_CREATE 241  // making the view's classes, windows and bars
#define VPTO_REPORT_CREATE 2401
#define VPTO_CHECK_LIST_CLASS 1  // the tree and file list class
#define VPTO_CHECK_DIVIDER_CLASS 2
#define VPTO_CHECK_FILE_WINDOW 3
#define VPTO_CHECK_TREE_WINDOW 4
#define VPTO_CHECK_DIVIDER_WINDOW 5
#define VPTO_CHECK_SCROLL_BARS 6
#define VPTO_REPORT_UNIT_PAINT 244  // painting a file row
#define VPTO_REPORT_PAINT_ROW 2402
#define VPTO_CHECK_ROW_OUTSIDE 1      // the row is past the directory's last entry (extra: it)
#define VPTO_REPORT_UNIT_CHANGES 247  // the file layer's changes applied to the tree
#define VPTO_REPORT_TREE_CHANGES 2423
#define VPTO_CHECK_CHANGE_APPLIED 1  // a change could not be applied (extra: its kind)

// The view as the panel plugs it in: VPORegisterView(VPO_MODE_TREE, VptoView()).
const VpoView* VptoView(void);

// The tree and file list windows and the divider x while the view exists (0 otherwise).
HWND VptoTreeWindow(void);
HWND VptoFileWindow(void);
WORD VptoDividerX(void);

// The note dialog a right-button release on a file row opens (null: the list view's).
typedef WORD (*VptoNoteDialogProc)(HWND owner, LPFDBINSTANCE instance, WORD position);
void VPTOSetNoteDialogProc(VptoNoteDialogProc proc);

EXPORT LRESULT CALLBACK VPTODIVIDERWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
