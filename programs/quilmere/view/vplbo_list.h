// The list view: view mode 1 of the view panel. Four panes side by side, one directory of
// the chain per pane like columns, each with its own scroll bar; double-clicking a folder
// opens it in the pane to its right and the panes slide along paths longer than four.
#pragma once

#include "view/vpo_chain.h"
#include "view/vpo_panel.h"
#include "win_types.h"

#define VPLBO_CLASS "VPLBOLBClass"
#define VPLBO_PANE_COUNT 4
#define VPLBO_ROWS 15            // rows per pane
#define VPLBO_HIT_ROW_HEIGHT 13  // pixels of a row for hit testing
#define VPLBO_PANE_STRIDE 158    // pixels from one pane's left edge to the next
#define VPLBO_PANE_LEFT 6        // x of pane 0's frame
#define VPLBO_PANE_WINDOW_DX 3   // pane window inside its frame
#define VPLBO_PANE_WINDOW_Y 9
#define VPLBO_PANE_WIDTH 124
#define VPLBO_PANE_HEIGHT 195
#define VPLBO_PANE_INSIDE_LAST_Y 201  // pointer y still over the pane during a drag
#define VPLBO_CONFINE_MARGIN 10
#define VPLBO_SCROLLBAR_DX 131
#define VPLBO_SCROLLBAR_Y 6
#define VPLBO_PAGE 15
#define VPLBO_MESSAGE_NO_PATH 86  // "*O   S!Path\n<%s>\ndoes not exist."

// One pane: its window and the link it shows (instance 0: empty).
struct ListPane {
  HWND window;
  VpoLinkState link;
};

// The view as the panel plugs it in (VPORegisterView(VPO_MODE_LIST, VPLBOView())).
const VpoView* VPLBOView(void);

// A pane's record as it stands (tests and the other views' dialogs); null outside 0..3.
const ListPane* VPLBOPane(int index);

// The note and properties dialog for one entry: the note state it leaves (the entry's own
// when nothing changed). Null (the default): a right-click does nothing.
typedef WORD (*VplboNoteDialogProc)(HWND owner, LPFDBINSTANCE instance, WORD position);
void VPLBOSetNoteDialogProc(VplboNoteDialogProc proc);

// Layout arithmetic.
// The first visible row that brings entry `entry` of `total` into sight.
WORD VplboScrollTopFor(WORD entry, WORD total);
// The first visible row a deepest link may keep: the requested one, at most total - 15.
WORD VplboCapTop(WORD requested, WORD total);
// The x of pane `index`'s frame in the panel.
int VplboPaneX(int index);
// The entry under pane-window y `y` with `top` and `total`, -1 when none.
int VplboHitEntry(int y, WORD top, WORD total);
