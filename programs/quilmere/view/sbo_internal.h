// What the scroll bar's files share: the slot of one bar, the module's pictures and hooks,
// the drawing helpers and the mouse loops.
#pragma once

#include "services/mem_lake.h"
#include "win_types.h"

// One bar. A slot whose target is 0 is free.
struct SBOSlot {
  HWND target;    // receives SBOM_SCROLLTO; the key of every operation
  WORD painting;  // set while the bar is drawn on request (LPOSBOPAINT, a drag's track)
  WORD total;     // items in the list, at least 1
  WORD top;       // the first visible item
  WORD page;      // items visible at once
  HWND parent;
  SHORT x;  // the bar's place in the parent's client area
  SHORT y;
  HWND bar;
  HWND tack;
  WORD tackHeight;  // 17 to 163
  WORD tackY;       // 36 to 199 - tack height, in the bar
  WORD upEnabled;
  WORD downEnabled;
  WORD tackActive;        // something to scroll; cleared while the tack is dragged
  HBITMAP activePicture;  // the composed tack, tack height rows
  HBITMAP inactivePicture;
};

enum SboPicture {
  SBO_PIC_BODY,
  SBO_PIC_UP_ON,
  SBO_PIC_UP_OFF,
  SBO_PIC_DOWN_ON,
  SBO_PIC_DOWN_OFF,
  SBO_PIC_TRACK,
  SBO_PIC_TACK_TOP_ON,
  SBO_PIC_TACK_MIDDLE_ON,
  SBO_PIC_TACK_BOTTOM_ON,
  SBO_PIC_TACK_TOP_OFF,
  SBO_PIC_TACK_MIDDLE_OFF,
  SBO_PIC_TACK_BOTTOM_OFF,
  SBO_PIC_COUNT
};

struct SboModule {
  HLAKE lake;
  HDROPLET tableDrop;
  SBOSlot* slots;  // SBO_SLOT_COUNT, locked for the module's life; null before start-up
  HBITMAP pictures[SBO_PIC_COUNT];
  FARPROC checkCursor;
  void (*endPanelDrag)(void);
  BOOL barClassRegistered;
  BOOL tackClassRegistered;
};
SboModule& Sbo(void);

// The slot of `target`, of the bar or tack window `window`, or of a message's slot number
// that names `window`'s bar; null when none.
SBOSlot* SboSlotOfTarget(HWND target);
SBOSlot* SboSlotOfWindow(HWND window);
SBOSlot* SboSlotOfMessage(WPARAM slotNumber, HWND window);
WPARAM SboSlotNumber(const SBOSlot* slot);
// Whether `slot` still holds the bar `bar` (a client may free its bar while being told).
BOOL SboSlotHolds(const SBOSlot* slot, HWND bar);

// Recomputes both arrows' states from top, total and page.
void SboRefreshEnabled(SBOSlot* slot);
// Recomputes the tack's y from the top and moves the tack window there without repainting.
void SboPlaceTack(SBOSlot* slot);

// The tack pictures for the slot's tack height: FALSE when they cannot be made (none is
// kept then). Deleting forgets both.
BOOL SboComposeTackPictures(SBOSlot* slot);
void SboDeleteTackPictures(SBOSlot* slot);

// Drawing into any context with the bar's top-left at (x, y).
void SboDrawBody(HDC dc, int x, int y);
void SboDrawTrackAt(HDC dc, int x, int y);
// An arrow shows its ON picture when it is enabled and not held down, else its OF picture.
void SboDrawArrows(HDC dc, int x, int y, const SBOSlot* slot, int heldArrow);
void SboDrawTackAt(HDC dc, int x, int y, const SBOSlot* slot, BOOL active);
// Drawing straight into the bar's own windows.
void SboDrawOwnArrows(const SBOSlot* slot, int heldArrow);  // SBO_NO_ARROW, or 0 up / 1 down held
void SboDrawOwnTrack(SBOSlot* slot);
void SboDrawOwnTack(const SBOSlot* slot, BOOL active);
#define SBO_NO_ARROW (-1)
#define SBO_UP_ARROW 0
#define SBO_DOWN_ARROW 1

// The modal mouse loops; each returns when the left button is released (or the bar is gone).
void SboArrowPress(SBOSlot* slot, int arrow);
void SboTrackPress(SBOSlot* slot, int pressY);
void SboTackDrag(SBOSlot* slot, POINT pressInTack);
