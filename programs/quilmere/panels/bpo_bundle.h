// The bundle panel: the strip below the storage slate. Normally it shows the pad, the trail
// of the current selection from the drive root down to what is selected now, five entries at
// a time with two arrows to scroll it; the function button panel's slider rolls the command
// pad, a picture with the command buttons, down over it and back.
//
// The views keep the trail up to date with BPOM_SETCOUNT, BPOM_REMOVE, BPOM_NEWROOT and
// BPOM_BATCH; the pad tells the information panel about the selection through the summary
// below. Trail entries are drag sources and (drive roots and folders) drop targets for copy,
// move and merge.
#pragma once

#include <cstdint>

#include "filesystem/fdb_instance.h"
#include "operations/cp_engine.h"
#include "panels/odpo_clock.h"
#include "win_types.h"

// --- messages to the bundle window (BPOWNDPROC) --------------------------------------------
// wParam 0, lParam 0; result 0. From the function button slider: roll the command pad out.
#define BPOM_ROLLOUT 1125
// wParam 0, lParam 0; result 0. From the function button slider: roll the pad back.
#define BPOM_ROLLBACK 1126
// wParam: the directory's selection count; lParam: the directory instance; result 0. A
// directory's selection grew.
#define BPOM_SETCOUNT 1226
// wParam: the new selection count (0 when the link was closed); lParam: the instance;
// result 0. A directory's selection shrank or its link was closed.
#define BPOM_REMOVE 1227
// wParam: the drive letter; lParam: the root's instance; result 0. A drive root was opened.
#define BPOM_NEWROOT 1228
// wParam: number of records; lParam: pointer to the first VpoBundleRecord (view/vpo_outgoing.h);
// result 0. The records are applied in order and the pad repainted once.
#define BPOM_BATCH 1231
// wParam 0, lParam 0; result 0. The view brought links forward before a selection by name.
#define BPOM_RESETSCROLL 1236
// wParam 0, lParam 0; result 0. From the arrows: first visible entry - 1 / + 1.
#define BPOM_SCROLLBACK 1234
#define BPOM_SCROLLFORWARD 1235

// --- messages to the arrow buttons (PPOPBWNDPROC) ------------------------------------------
// wParam 0, lParam 0; result 0. Each repaints the arrow once start-up is complete.
#define PPOM_ENABLEARROW 1232
#define PPOM_DISABLEARROW 1233
#define PPOM_PAINTARROW 1237

// --- classes, places and sizes ---------------------------------------------------------------
#define BPO_CLASS "BPOWClass"
#define PPO_ARROW_CLASS "PPOPBWClass"
#define PPO_ENTRY_CLASS "PPOIWWClass"
#define CBPO_BUTTON_CLASS "CBPOPBWClass"
#define BPO_LAKE_NAME "BPO Lake"
#define BPO_LAKE_FLAGS 66
#define BPO_LAKE_DROP_FLAGS 64
#define BPO_LAKE_BLOCK_SIZE 16352

#define BPO_X 0
#define BPO_Y 80
#define BPO_WIDTH 523
#define BPO_HEIGHT 81

// Bundle states.
#define BPO_STATE_PAD 1       // the pad is shown (normal state)
#define BPO_STATE_COMMANDS 2  // the command pad is rolled out

// --- the trail -------------------------------------------------------------------------------
// The deepest legal path (80 characters) has 39 folders below its root; with the root and a
// selection inside the deepest folder that is 41 entries, so the trail never runs full.
#define BPO_TRAIL_SIZE 42
#define BPO_VISIBLE_SLOTS 5

// Entry kinds.
#define BPO_KIND_FREE 16
#define BPO_KIND_PASSED_ROOT 17
#define BPO_KIND_PASSED_FOLDER 18
#define BPO_KIND_CURRENT 19
// Sub-kinds of the current entry.
#define BPO_SUB_ROOT 48
#define BPO_SUB_FILE 49
#define BPO_SUB_FOLDER 50
#define BPO_SUB_GROUP 51

// What the entry query answers for a free entry and for a field the entry's kind lacks.
#define BPO_FREE_VALUE 0x21212121UL
#define BPO_NO_FIELD 0x77773333UL

// Selectors of the entry query.
enum BpoSelector {
  BPO_QUERY_KIND = 1,       // current entries answer their sub-kind
  BPO_QUERY_ICON,           // regular icon
  BPO_QUERY_ANIMATED_ICON,  // drive roots and folders
  BPO_QUERY_ATTRIBUTES,     // files and folders
  BPO_QUERY_INSTANCE,
  BPO_QUERY_NAME,  // pointer to the display name
  BPO_QUERY_PATH,  // pointer to the full path ("X:" for a drive root)
  BPO_QUERY_SIZE,
  BPO_QUERY_CURSOR,  // drag cursor
  BPO_QUERY_NOTE_STATE,
  BPO_QUERY_DRIVE_LETTER,  // drive roots
  BPO_QUERY_DRIVE_TYPE,
  BPO_QUERY_FREE_SPACE,  // free bytes of the entry's drive
  BPO_QUERY_COUNT,       // 1 for single current entries, the count for a group
};

// Abnormality numbers of the pad.
#define BPO_UNIT_START 60
#define BPO_FN_START 601
#define BPO_UNIT_TRAIL 74
#define BPO_FN_CLEAR 704
#define BPO_FN_QUERY 710
#define BPO_UNIT_ENTRY 73
#define BPO_FN_DOUBLE_CLICK 701

// The selection summary the information panel reads: drive letter, directory instance and
// count of the last change, and whether the pad has painted it.
struct BpoSummary {
  char driveLetter;
  LPFDBINSTANCE instance;
  WORD count;
  BOOL painted;
};
BpoSummary& BPOSelectionSummary(void);

// The bundle state (BPO_STATE_*), and TRUE while it is the normal one.
WORD BPOGetState(void);
BOOL BPOIsNormal(void);

// One value of trail entry `index` by `selector`: BPO_FREE_VALUE for a free entry (or an
// index past the trail), BPO_NO_FIELD for a field the entry's kind lacks. Pointers and
// handles come back widened to the result. An unknown selector is abnormality 74/710/12.
EXPORT uintptr_t LPOBPOQUERYENTRY(WORD index, WORD selector);
// The number of used entries and the index of the first visible one (-1 before the first
// root).
WORD BPOTrailLength(void);
SHORT BPOFirstVisible(void);
// Whether the left and right arrows are enabled.
BOOL BPOLeftArrowEnabled(void);
BOOL BPORightArrowEnabled(void);

// How the pad reaches the program's drag state; without links (or with null members) the
// pad keeps a drag state of its own, flagged in the view panel's VPODragState().panelDrag.
struct BpoLinks {
  BOOL (*dragInProgress)(void);
  void (*readDrag)(OdpoDragThing* thing);         // the dragged thing
  void (*startDrag)(const OdpoDragThing* thing);  // fills the drag state and marks it dragging
  void (*endDrag)(void);                          // clears the drag state
};
void BPOSetLinks(const BpoLinks* links);
// The operations a drop on a trail entry runs; null members take the copy engine's.
struct BpoOperations {
  WORD (*copyFiles)(LPCPSOURCE source, LPCSTR target);
  WORD (*moveFiles)(LPCPSOURCE source, LPCSTR target, WORD confirm, WORD recycle);
  WORD (*mergeFiles)(LPCPSOURCE source, LPCSTR target);
};
void BPOSetOperations(const BpoOperations* operations);

// What the command buttons run: the program's dialogs (FFOpen, SRTOpen, VUEOpen), linked in
// at start-up. A null member does nothing, but Rename, which takes RenameHeldItem.
struct BpoCommands {
  void (*findFile)(void);
  void (*sortFolder)(void);
  void (*renameHeldItem)(void);
  void (*views)(void);
};
void BPOSetCommands(const BpoCommands* commands);

// The pad's own drag state, for links that want to read it: whether a drag is in progress
// and what it drags.
BOOL BPODragInProgress(void);
void BPOReadDrag(OdpoDragThing* thing);

// The mark that the current drag started in the pad; the clock panel clears it at the end
// of every drop.
BOOL BPODragStartedInPad(void);
void BPOClearPadMark(void);

// Start-up: the Lake (failure: abnormality 60/601/1), the class (60/601/2), the bundle
// window, the pictures, the command pad picture, the pad classes, the free trail, the arrows
// and the entry windows. The window, or 0 when it could not be made.
HWND BPOInitialize(void);
// Shut-down: the Lake, the windows of the face shown, the classes and the pictures.
void BPOTerminate(void);
// The bundle window (0 before start-up).
HWND BPOGetWindow(void);
// The class cursor of the bundle and of the shown face's windows.
void BPOSetCursor(HCURSOR cursor);

EXPORT LRESULT CALLBACK BPOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK PPOPBWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK PPOIWWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK CBPOPBWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
