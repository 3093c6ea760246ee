// The storage slate: the strip at the top of the frame that parks every drive, every loaded
// applet and up to 20 folders and 20 files the user dropped on it, five at a time, scrolled
// circularly. Each item is a shortcut (double-click) and a drop target (copy, move, merge,
// or a hand-over to the applet). Folders and files persist in "Storage Slate Folders" and
// "Storage Slate Files" of Quilmere.ini.
//
// The slate reaches the program's drag state, the bundle state and the function button
// panel's slider through `SpoLinks`, which the frame fills in once those panels exist; the
// copy engine and the applet records through `SpoOperations` (the engine and the loaded
// applets by default).
#pragma once

#include "applets/applet_interface.h"
#include "services/svc_applet.h"
#include "services/path_text.h"
#include "operations/cp_engine.h"
#include "panels/fbpo_buttons.h"
#include "panels/odpo_clock.h"
#include "services/mem_lake.h"
#include "win_types.h"

#define SPO_CLASS "SPOWClass"
#define SPO_BUTTON_CLASS "SPOPBWClass"
#define SPO_ITEM_CLASS "SPOIWWClass"

// --- geometry (pixels; the slate in frame terms, the rest in slate terms) -----------------
#define SPO_X 0
#define SPO_Y 0
#define SPO_WIDTH 524
#define SPO_HEIGHT 80
#define SPO_BUTTON_LEFT_X 469
#define SPO_BUTTON_RIGHT_X 494
#define SPO_BUTTON_Y 25
#define SPO_BUTTON_WIDTH 23
#define SPO_BUTTON_HEIGHT 48
#define SPO_VISIBLE_SLOTS 5
#define SPO_SLOT_X 13     // slot i at SPO_SLOT_X + SPO_SLOT_STEP x i
#define SPO_SLOT_STEP 91  // also the distance one scroll step moves the picture
#define SPO_SLOT_Y 13
#define SPO_ITEM_SIZE 38  // the item window and its frame "SPOIW"
#define SPO_ICON_INSET 3  // the icon inside the frame
#define SPO_LABEL_Y 54
#define SPO_LABEL_MAX_WIDTH 85
#define SPO_LIGHT_X 476
#define SPO_LIGHT_Y 6
// The free area a drag from a view or panel is dropped on.
#define SPO_FREE_LEFT 6
#define SPO_FREE_RIGHT 463
#define SPO_FREE_TOP 6
#define SPO_FREE_BOTTOM 72
// A dragged-out item released at this x or beyond is removed.
#define SPO_REMOVAL_X 464
// A drag at this x or less scrolls back.
#define SPO_EDGE_X 5
#define SPO_DRAG_START_DISTANCE 3  // pixels a press must move to become a drag
#define SPO_REPEAT_MS 100          // scroll button repeat
#define SPO_EDGE_SCROLL_MS 200     // auto-scroll at the left edge

// The path box: 505 x 42 at (frame left + 72, frame top + caption height + 77), the path
// centred in 500, a 5-pixel drop shadow.
#define SPO_PATH_BOX_X 72
#define SPO_PATH_BOX_Y 77
#define SPO_PATH_BOX_WIDTH 505
#define SPO_PATH_BOX_HEIGHT 42
#define SPO_PATH_TEXT_WIDTH 500

// --- the item table -----------------------------------------------------------------------
#define SPO_SLOTS 87
#define SPO_MAX_FOLDERS 20
#define SPO_MAX_FILES 20
#define SPO_PATH_SIZE PATH_DOS_SIZE  // a full path of at most 79 characters and its NUL
#define SPO_LABEL_SIZE 9             // "Drive A:"
#define SPO_NO_FIRST_VISIBLE (-1)

#define SPO_TYPE_FREE 16
#define SPO_TYPE_DRIVE 17
#define SPO_TYPE_APPLET 18
#define SPO_TYPE_FOLDER 19
#define SPO_TYPE_FILE 20

#define SPO_LAKE_NAME "BPO Lake"
#define SPO_LAKE_FLAGS 66
#define SPO_LAKE_DROP_FLAGS 64
#define SPO_LAKE_BLOCK_SIZE 16352

// One slot. `text` is a Drop of "BPO Lake" holding the drive's label, the applet's name or
// the folder's or file's full path.
struct SpoItem {
  WORD type;  // SPO_TYPE_*
  HICON icon;
  HICON hoverIcon;   // 0 for files
  HCURSOR cursor;    // 0 for applets
  WORD highlight;    // 1 while pressed
  char driveLetter;  // drives
  WORD driveType;    // drives: the drive pictures' type
  WORD appletIndex;  // applets: load order
  HDROPLET text;
};

// --- settings -----------------------------------------------------------------------------
#define SPO_SECTION_FOLDERS "Storage Slate Folders"
#define SPO_SECTION_FILES "Storage Slate Files"
#define SPO_KEY_FOLDER "Folder"
#define SPO_KEY_FILE "File"

// --- coded messages -----------------------------------------------------------------------
#define IDS_SPO_TOO_MANY_FOLDERS 78  // "*O   S!The Storage Slate can not accept\nany more folders..."
#define IDS_SPO_TOO_MANY_FILES 79    // "*O   S!The Storage Slate cannot accept any\nmore files..."
#define IDS_SPO_DUPLICATE_NAME 81    // "*YN  Q!This Folder has a duplicate name. ...%s..."
#define IDS_SPO_NOTIFICATION 219     // "Storage Slate Notification"
#define IDS_SPO_CONFIRMATION 222     // "Storage Slate Confirmation Needed"

// --- abnormalities ------------------------------------------------------------------------
#define SPO_UNIT_START 40
#define SPO_FN_START 401
#define SPO_CHECK_PROC_INSTANCE 100  // no procedure instance for the path box
#define SPO_UNIT_DRAG 41
#define SPO_CHECK_DRAG_TYPE 20  // a dragged-out item is neither folder nor file (type)
#define SPO_UNIT_TABLE 45
#define SPO_FN_SORT 432
#define SPO_CHECK_SORT_TYPE 1  // sorting met an item neither folder nor file
#define SPO_FN_FIELD 410
#define SPO_CHECK_FIELD 12   // an unknown field of an item was asked for
#define SPO_UNIT_CLASSES 42  // a class of the slate could not be registered
#define SPO_FN_CLASSES 402

// --- private messages of the slate ----------------------------------------------------------
// wParam 0, lParam 0, result 0. Slate -> both scroll buttons: enables the button (they start
// disabled and are never disabled again) and repaints it when that changed.
#define SPOM_ENABLEARROW 1525
// wParam 0, lParam 0, result 0. Right scroll button -> slate: first visible + 1 (after the
// last item comes item 0), the picture scrolled 91 pixels left and slot 4 drawn.
#define SPOM_SCROLLNEXT 1527
// wParam 0, lParam 0, result 0. Left scroll button -> slate: first visible - 1 (before item 0
// comes the last), the picture scrolled 91 pixels right and slot 0 drawn.
#define SPOM_SCROLLPREV 1528
// wParam: the item's index; lParam 0; result 0. Item window -> slate: a slate item is being
// dragged: the cursor is confined to the slate and the slate captures the mouse.
#define SPOM_STARTDRAG 1529
// wParam 0, lParam 0, result 0. Scroll buttons -> slate: the five slots are redrawn.
#define SPOM_REDRAW 1530

// The slate refuses clicks with FBPOM_REFUSE to the function button panel's slider.
#define SPO_BUNDLE_NORMAL 1  // the bundle state in which the pad is shown and clicks are taken

// --- links ------------------------------------------------------------------------------
// The drag state of the views and panels, the bundle state and the slider. A null member
// counts as absent: no drag in progress, the pad shown, no slider.
struct SpoLinks {
  BOOL (*dragInProgress)(void);
  void (*readDrag)(OdpoDragThing* thing);  // the dragged thing of the drag state
  void (*endDrag)(void);                   // clears the drag state after a drop
  WORD (*bundleState)(void);
  HWND (*slider)(void);
};
void SpoSetLinks(const SpoLinks* links);

// The operations a drop runs and the applets it reaches; null members take the defaults
// (the copy engine, and the applets of SpoSetDefaultApplets).
struct SpoOperations {
  WORD (*copyFiles)(LPCPSOURCE source, LPCSTR target);
  WORD (*moveFiles)(LPCPSOURCE source, LPCSTR target, WORD confirm, WORD recycle);
  WORD (*mergeFiles)(LPCPSOURCE source, LPCSTR target);
  WORD (*entrySizeTotal)(LPCPSOURCE source, DWORD* totalSize, WORD* entryCount, DWORD* notesBytes);
  WORD (*appletCount)(void);
  const SvcApplet* (*appletAt)(WORD index);
};
void SpoSetOperations(const SpoOperations* operations);
// The applets the slate shows unless SpoSetOperations names others: the loaded applets,
// linked in at start-up (foundation/svc_applets.h); none until then. Taken at SpoInitialize
// and SpoSetOperations.
void SpoSetDefaultApplets(WORD (*count)(void), const SvcApplet* (*at)(WORD index));

// --- start-up and shut-down ----------------------------------------------------------------
// Creates "BPO Lake", registers the classes, creates the windows, makes the path box
// procedure, loads the bitmaps and fills the table. The slate window, 0 on failure.
HWND SpoInitialize(void);
// Writes the settings, destroys the windows and the Lake, unregisters the classes, frees the
// procedure instance and deletes the bitmaps.
void SpoTerminate(void);
// Writes the folder and file lists when they changed (shut-down and settings flush).
void SpoWriteSettings(void);
// After a file operation: drops the folders and files of fixed drive `driveLetter` that are
// no longer there (a drive that does not answer keeps its items).
void SpoRefreshDrive(char driveLetter);

// --- the table, for the panel's files and for tests -----------------------------------------
// Number of used slots (the last index + 1).
int SpoItemCount(void);
const SpoItem& SpoItemAt(int index);
// The item's text (label, name or full path) into `buffer` of `size` bytes.
void SpoItemText(int index, LPSTR buffer, int size);
// The item's display name: the label or name; the last component of a path.
void SpoDisplayName(int index, LPSTR buffer, int size);
int SpoFolderCount(void);
int SpoFileCount(void);
int SpoFirstVisible(void);
// The item window `slot` shows (-1 when it shows none).
int SpoItemInSlot(int slot);
BOOL SpoChanged(void);
// The index of the item for `path`, adding it when new; -1 when the table or its Lake is
// full. The folder and file blocks stay sorted by display name, ties by full path.
int SpoAddFolder(LPCSTR path);
int SpoAddFile(LPCSTR path);
// Removes folder or file item `index`.
void SpoRemoveItem(int index);

// The drop of the drag state on item `index` with the keys held (MK_CONTROL, MK_SHIFT):
// copy, move, merge or the applet's hand-over. TRUE when an operation ran.
BOOL SpoDropOnItem(int index, WORD keys);
// The drop of the drag state on the free area: a folder or a single file is parked. The
// index of the item, -1 when nothing was added.
int SpoDropOnSlate(void);
// The selected entries of `instance` handed to the Eraser applet (WIPELING.APP) as a drop
// on its item would hand them, its questions and all: the Delete key. FALSE when nothing is
// selected there or the slate holds no Eraser.
BOOL SpoHandToEraser(LPFDBINSTANCE instance);

HWND SpoWindow(void);
HWND SpoItemWindow(int slot);
HWND SpoButtonWindow(BOOL right);

EXPORT LRESULT CALLBACK SPOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK SPOPBWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK SPOIWWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT BOOL CALLBACK SPOPATHDBWNDPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
