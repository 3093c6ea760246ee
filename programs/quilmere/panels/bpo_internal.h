// The bundle panel's own state, shared by its window procedures, the trail and the painting.
#pragma once

#include "panels/bpo_bundle.h"
#include "services/mem_lake.h"

// Where the five entry windows and the arrows sit in the bundle, and the strip's geometry.
#define BPO_SLOT_X 13
#define BPO_SLOT_STEP 91
#define BPO_SLOT_Y 13
#define BPO_ENTRY_SIZE 38
#define BPO_LEFT_ARROW_X 469
#define BPO_RIGHT_ARROW_X 494
#define BPO_ARROW_Y 6
#define BPO_ARROW_WIDTH 23
#define BPO_ARROW_HEIGHT 68
#define BPO_COMMAND_BUTTONS 4
#define BPO_COMMAND_WIDTH 100
#define BPO_COMMAND_HEIGHT 33

// Function-panel buttons the pad enables and disables with its right arrow: Select All and
// New Folder.
#define BPO_FUNCTION_BUTTONS (4 | 8)

#define BPO_NAME_TEXT_SIZE 9  // "Drive A:"

// One trail entry. A passed entry keeps the data it had while current; `subKind` stays set
// so that the entry's fields can still be told apart.
struct BpoEntry {
  WORD kind;       // BPO_KIND_*
  HICON icon;      // regular icon
  HCURSOR cursor;  // drag cursor
  LPFDBINSTANCE instance;
  WORD subKind;  // BPO_SUB_*
  // drive root
  char driveLetter;
  WORD driveType;
  // drive root, file and folder
  HICON animatedIcon;
  HDROPLET textDrop;  // the name text (drive root) or the path text (file, folder)
  LPSTR text;
  // file and folder
  DWORD size;  // 0xFFFFFFFF for a folder
  WORD attributes;
  WORD noteState;
  BOOL iconFromDatabase;  // a file's icon: given back to the icon database when freed
  // group
  LPCSTR groupText;
  WORD count;
};

// The command button windows: slot number, place and pictures.
struct BpoCommand {
  WORD slot;
  int x;
  int y;
  LPCSTR on;
  LPCSTR off;
};
extern const BpoCommand kBpoCommands[BPO_COMMAND_BUTTONS];
#define BPO_RENAME_COMMAND 2  // index of Rename in kBpoCommands
// Slot numbers of the commands that have a button window.
#define BPO_SLOT_FILE_FIND 1
#define BPO_SLOT_SORT_FOLDER 2
#define BPO_SLOT_RENAME 6
#define BPO_SLOT_VIEW_PANEL 7

struct BpoPictures {
  HBITMAP pad;         // "PPO"
  HBITMAP commandPad;  // the composed command pad, "CBPO" with the Rename button's state
  HBITMAP leftOn, leftOff, rightOn, rightOff;
  HBITMAP well;         // "SPOIW"
  HBITMAP passedArrow;  // "PPOARROW"
  HBITMAP noteMark, readOnlyMark, hiddenMark, systemMark;
  HBITMAP commandOn[BPO_COMMAND_BUTTONS];
  HBITMAP commandOff[BPO_COMMAND_BUTTONS];
};

struct BpoState {
  HWND window;
  BOOL registered;          // "BPOWClass"
  BOOL padRegistered;       // "PPOPBWClass", "PPOIWWClass"
  BOOL commandsRegistered;  // "CBPOPBWClass"
  HLAKE lake;
  WORD state;  // BPO_STATE_*
  BpoEntry trail[BPO_TRAIL_SIZE];
  SHORT first;  // first visible entry, -1 before the first root
  BOOL leftEnabled;
  BOOL rightEnabled;
  BpoSummary summary;
  // Inside a BPOM_BATCH: no painting, no information panel; the last message it called for.
  BOOL inBatch;
  UINT batchInformation;
  HWND leftArrow;
  HWND rightArrow;
  HWND entries[BPO_VISIBLE_SLOTS];
  HWND commands[BPO_COMMAND_BUTTONS];
  BOOL commandEnabled[BPO_COMMAND_BUTTONS];
  HBITMAP savedPad;  // the pad's picture while the command pad is out
  BpoPictures pictures;
  HCURSOR classCursor;
  // The drag: links, the pad's own drag state and the pad mark.
  BpoLinks links;
  BpoOperations operations;
  BpoCommands commandProcs;
  BOOL ownDragging;
  OdpoDragThing ownThing;
  BOOL padMark;
  WORD lastOperation;  // context word of the last drop on a trail entry
};
BpoState& Bpo(void);

// --- trail (bpo_trail.cpp) ------------------------------------------------------------------
// Index of the last used entry, -1 for an empty trail.
int BpoLastIndex(void);
// The display name of entry `index` ("" for a free entry).
LPCSTR BpoDisplayName(const BpoEntry& entry);
// The count an entry stands for: the group's count, 1 for other entries.
WORD BpoEntryCount(const BpoEntry& entry);
BOOL BpoIsFolder(const BpoEntry& entry);
BOOL BpoIsRoot(const BpoEntry& entry);
// The message handlers that change the trail.
void BpoNewRoot(char driveLetter, LPFDBINSTANCE instance);
void BpoSetCount(WORD count, LPFDBINSTANCE instance);
void BpoRemove(WORD count, LPFDBINSTANCE instance);
void BpoBatch(WORD count, const void* records);
void BpoResetScroll(void);
void BpoScroll(int step);
// Frees every entry (shut-down).
void BpoClearTrail(void);
// Sets the arrows' states, telling the arrows and the function button panel of changes.
void BpoSetArrows(BOOL left, BOOL right);
// Sends the information panel `message`, or records it for the end of the batch.
void BpoTellInformation(UINT message);

// --- painting (bpo_paint.cpp) ---------------------------------------------------------------
// Composes the pad (background and visible entries) into `bitmap` (524 x 81 or wider).
void BpoComposePad(HDC reference, HBITMAP bitmap);
// Full paint of the pad through the bundle's DC, then the arrows.
void BpoPaintFull(void);
// Partial paint: the strip of visible entries (skipped inside a batch or with the command
// pad out).
void BpoPaintStrip(void);
// Draws the entry of trail index `index` in slot `slot` with all positions moved by
// (-dx, -dy).
void BpoDrawEntry(HDC dc, int index, int slot, int dx, int dy);
// Draws an entry window's frame and icon (animated: the hover picture).
void BpoPaintEntryWindow(HWND window, int slot, BOOL animated);
// Draws `picture` (0: nothing) at the top left of `window` through the window's own DC: an
// arrow's or a command button's ON or OF picture.
void BpoShowPicture(HWND window, HBITMAP picture);

// --- windows (bpo_window.cpp, bpo_roll.cpp) -------------------------------------------------
void BpoCreatePadWindows(void);
void BpoDestroyPadWindows(void);
void BpoCreateCommandButtons(void);
void BpoDestroyCommandButtons(void);
void BpoRollOut(void);
void BpoRollBack(void);
// The slot of an entry window (-1 when it is none of them).
int BpoSlotOfWindow(HWND window);
HWND BpoInformationPanel(void);
HWND BpoFunctionButtons(void);

// --- drag state (bpo_entries.cpp) -----------------------------------------------------------
BOOL BpoDragInProgress(void);
void BpoReadDrag(OdpoDragThing* thing);
void BpoStartDrag(const OdpoDragThing* thing);
void BpoEndDrag(void);
// A drag released where nothing takes it: the arrow everywhere, the cursor freed, the drag
// state cleared and the clock told.
void BpoEndDragWithoutDrop(void);
