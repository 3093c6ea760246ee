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
