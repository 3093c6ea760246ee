// The icon view: view mode 2 (VPO_MODE_ICON) of the view panel. The current
// directory as a grid of icons, seven per row and three rows at a time, with selection by
// clicks and by a rubber band, double-clicks that open folders in place or launch files,
// and the ancestors list behind it holding the way back.
#pragma once

#include "view/vpo_chain.h"
#include "view/vpo_panel.h"
#include "win_types.h"

#define VPIO_CLASS "VPIOClass"
#define VPIO_COLUMNS 7
#define VPIO_ROWS 3  // rows in sight
#define VPIO_CELL_WIDTH 85
#define VPIO_CELL_HEIGHT 65
#define VPIO_WINDOW_X 8  // the icon window in the panel
#define VPIO_WINDOW_Y 8
#define VPIO_WINDOW_WIDTH 600
#define VPIO_WINDOW_HEIGHT 197
#define VPIO_SCROLLBAR_X 611
#define VPIO_SCROLLBAR_Y 6
#define VPIO_ICON_FETCH_BATCH 35  // file entries given their icons at once
#define VPIO_MESSAGE_NO_PATH 86   // "*O   S!Path\n<%s>\ndoes not exist."

// The view as the panel plugs it in (VPORegisterView(VPO_MODE_ICON, VPIOView())).
const VpoView* VPIOView(void);

// The current directory's record as it stands (tests); null while the view is not active or
// has no directory.
const VpoLinkState* VPIOCurrent(void);
// The icon window (0 while the view is not active).
HWND VPIOWindow(void);

// The note and properties dialog for one entry: the note state it leaves (the entry's own
// when nothing changed). Null (the default): a right-click does nothing.
typedef WORD (*VpioNoteDialogProc)(HWND owner, LPFDBINSTANCE instance, WORD position);
void VPIOSetNoteDialogProc(VpioNoteDialogProc proc);

// Grid arithmetic (all rows are rows of seven entries).
// Rows the scroll bar counts for `total` entries: (total + 6) / 7, 1 when empty.
WORD VpioRowTotal(WORD total);
// The last first-visible row: three rows stay filled where the entries allow.
WORD VpioLastTop(WORD total);
// The first visible row that brings entry `entry` into sight.
WORD VpioScrollTopFor(WORD entry, WORD total);
// The first visible row a directory shown anew keeps: the requested one within the rows.
WORD VpioCapTop(WORD requested, WORD total);

// A point of the icon window: the cell under it and whether it lies on the cell's icon.
struct VpioHit {
  BOOL inCell;
  BOOL onIcon;
  int column;  // 0 to 6
  int row;     // visible row 0 to 2
};
VpioHit VpioHitTest(int x, int y);

// The cells a rubber band covers, in whole-directory rows: columns first..last and rows
// first..last (last < first when none). The band runs between two points of the icon
// window, each given with the first visible row in force when it was taken.
struct VpioBandCells {
  int firstColumn;
  int lastColumn;
  int firstRow;
  int lastRow;
};
VpioBandCells VpioBandCover(int x1, int y1, WORD top1, int x2, int y2, WORD top2);
