// The view panel's private messages (WM_USER + 601 to 615). All are sent, never posted, to
// the panel window; the panel passes most of them on to the active view.
#pragma once

// wParam: levels (1); lParam: 0; result 0. Slides the list view's panes toward the root.
#define VPOM_SHIFTBACK 1625
// wParam: levels (1); lParam: 0; result 0. Slides the list view's panes toward the deepest
// link.
#define VPOM_SHIFTFORWARD 1626
// wParam: drive letter in the low byte; lParam: 0; result 0. Opens the drive at the
// directory last visited on it.
#define VPOM_SELECTDRIVE 1627
// wParam: 0; lParam: a directory instance of the chain, or 0; result 0. Cuts the chain after
// that link and reads it again (0: opens the one selected entry of the current directory,
// or reads the current directory again).
#define VPOM_OPENINSTANCE 1628
// wParam: 0; lParam: pointer to a full path; result 0. Rebuilds the chain along the path.
#define VPOM_OPENPATH 1629
// wParam: 0 files only, nonzero directories too; lParam: pointer to a pattern or a name;
// result 0. Selects the matching entries of the current directory.
#define VPOM_SELECTBYNAME 1630
// wParam: view mode 1 to 3; lParam: 0; result 0. Changes the view (also given to the new
// view, which then takes its links from the chain).
#define VPOM_SETVIEW 1631
// wParam: the new mode (0 at shut-down); lParam: 0; result 0. Given to the outgoing view:
// it rests its links in the ancestors list and destroys its windows.
#define VPOM_DEACTIVATE 1632
// wParam: sort type in the low byte; lParam: 0; result 0. Re-sorts the current directory.
#define VPOM_SETSORT 1633
// wParam: 0; lParam: 0; result: the current directory's instance, 0 when there is none.
#define VPOM_GETINSTANCE 1634
// wParam: nonzero when the current directory itself is unchanged; lParam: pointer to the
// current directory's path; result 0. Rebuilds the chain after a file operation, the first
// visible row taken from the panel's saved-top value.
#define VPOM_REOPEN 1635
// wParam: 0; lParam: pointer to the first record of the change list; result 0. Only the
// tree view acts on it.
#define VPOM_TREECHANGES 1636
// wParam: entry index; lParam: directory instance; result 0. The selected entries below the
// index were processed: they are deselected.
#define VPOM_DESELECTUPTO 1637
// wParam: entry index; lParam: directory instance; result 0. The selected entries below the
// index were moved away: they leave the instance.
#define VPOM_REMOVEUPTO 1638
// wParam: 0; lParam: 0; result: the current directory's first visible row, in the active
// view's units.
#define VPOM_GETTOP 1639

#define VPOM_FIRST VPOM_SHIFTBACK
#define VPOM_LAST VPOM_GETTOP
