// The storage slate's own state, shared by its table, windows, painting and drops.
#pragma once

#include "filesystem/cu_track.h"
#include "panels/spo_slate.h"

// The pictures of the slate, loaded at start-up.
struct SpoPictures {
  HBITMAP background;   // "SPO"
  HBITMAP frame;        // "SPOIW"
  HBITMAP lightOn;      // "SPOLITON": a drag from a view can be dropped
  HBITMAP lightRemove;  // "SPOLITON2": a dragged slate item is over the removal zone
  HBITMAP lightOff;     // "SPOLITOFF"
  HBITMAP leftOn;
  HBITMAP leftOff;
  HBITMAP rightOn;
  HBITMAP rightOff;
  HBITMAP pathBox;  // "SPOPATHDB"
};

enum class SpoLight { Off, On, Remove };

struct SpoState {
  HLAKE lake;
  SpoItem items[SPO_SLOTS];
  int lastIndex;  // index of the last used slot, -1 when none
  int folders;
  int files;
  int firstVisible;  // SPO_NO_FIRST_VISIBLE until the first paint
  BOOL changed;      // the folder and file lists must be written back
  BOOL paintEnabled;

  HWND window;
  HWND buttons[2];  // left, right
  BOOL buttonEnabled[2];
  BOOL buttonPressed[2];
  HWND itemWindows[SPO_VISIBLE_SLOTS];
  BOOL registered[3];
  FARPROC pathBoxProc;
  HBITMAP offscreen;
  SpoPictures pictures;
  SpoLight light;

  // A drag from a view or panel passing over the slate.
  BOOL slateCaptured;  // the slate holds the capture while the pointer is in its free area
  int hoverSlot;       // the item window that shows its hover icon, -1 none
  // A slate item dragged out.
  BOOL pressed;  // the left button went down on a folder or file item
  int pressedSlot;
  POINT pressPoint;
  BOOL itemDrag;  // the press became a drag
  int draggedIndex;

  // The path box on show.
  int pathBoxIndex;
  HBITMAP pathShadowRight;
  HBITMAP pathShadowBottom;

  SpoLinks links;
  SpoOperations operations;
};
SpoState& Spo(void);

// Whether a drag of another panel is in progress, by the links.
BOOL SpoDragInProgress(void);
// The dragged thing of the drag state (empty when none).
OdpoDragThing SpoReadDrag(void);
// Ends a drag of another panel after the slate took (or refused) its drop: the arrow cursor
// everywhere, the confinement freed, the drag state cleared, the clock's held item told.
void SpoFinishForeignDrag(void);
// Runs `work` (a drop or an applet's double-click) inside a change-tracking bracket that is
// closed also when a report unwinds it.
template <typename Work>
void SpoTracked(Work work) {
  CUBegin(1);
  try {
    work();
  } catch (...) {
    CUEnd();
    throw;
  }
  CUEnd();
}

// Puts a coded message (title id, message id, the one text argument or null) to the user
// through the message engine.
WORD SpoShowMessage(UINT titleId, UINT messageId, LPCSTR argument);
// TRUE when a button message is to be refused (the command pad is rolled out): the slider
// has been told.
BOOL SpoRefuseClick(UINT message);

// Highlights item `index` alone (-1: none) and repaints the visible slots that changed.
void SpoHighlight(int index);
// Makes item `index` show in the middle slot.
void SpoCentre(int index);

// Painting: the whole slate, one slot, the drop light.
void SpoPaintAll(HDC dc);
void SpoPaintSlot(HDC dc, int slot);
void SpoPaintLight(HDC dc);
void SpoPaintNow(void);
void SpoSetLight(SpoLight light);
// Draws the item window's icon (its hover icon when `hover`).
void SpoPaintItemIcon(int slot, BOOL hover);
// First visible one step forward or back, the picture scrolled.
void SpoScroll(int step);

// The index of the `type` item with exactly `path`, -1 when none.
int SpoFindItem(WORD type, LPCSTR path);

// Fills the table at start-up (drives, applets, then the stored folders and files) and
// frees its items at shut-down.
void SpoFillTable(void);
void SpoFreeTable(void);

// The scroll buttons' group jump (right button released on a scroll button): to the first
// item of the next group (`forward`) or of the group before the current one.
void SpoJumpGroup(BOOL forward);

// The path box for item `index`, at the right-button press in screen point `click`.
void SpoShowPathBox(int index, POINT click);
