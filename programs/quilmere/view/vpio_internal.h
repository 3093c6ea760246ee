// The icon view's state and the helpers its files share.
#pragma once

#include "view/vpio_icons.h"
#include "win_gdi.h"

struct VpioBand {
  BOOL active;
  BOOL toggleMode;
  BOOL autoScrolled;
  int startX;  // icon-window coordinates; y moves by a row's height as the view scrolls
  int startY;
  WORD startTop;  // first visible row when the band began
};

struct VpioState {
  BOOL active;
  BOOL classRegistered;
  HWND window;
  BOOL hasCurrent;
  VpoLinkState current;
  HBITMAP bandPicture;  // the icon area as last drawn, under the band
  HBITMAP iconFrame;    // "SPOIW"
  VpioBand band;
  BOOL iconPress;  // a press landed on an icon
  BOOL scrolling;  // a scroll is being drawn: paint messages wait
  VpioNoteDialogProc noteDialog;
  // The keys: the focus entry and the start of a Shift-extended selection, for the
  // directory they were taken in.
  LPFDBINSTANCE keyInstance;
  int keyFocus;
  int keyAnchor;
};
VpioState& Vpio(void);

BOOL VpioIsSelected(LPFDBINSTANCE instance, WORD position);
BOOL VpioIsDirectory(LPFDBINSTANCE instance, WORD position);
// Joins the directory and an entry's name (upper case, as DOS keeps paths). FALSE when too long.
BOOL VpioEntryPath(LPFDBINSTANCE instance, WORD position, char* path, size_t size);

// Painting (vpio_paint.cpp).
void VpioPaintPanel(void);                   // borders, frame, rows, scroll bar: the whole panel
void VpioDrawRows(int firstRow, int count);  // visible rows through the image to the screen
void VpioScrollTo(WORD newTop);              // SBOM_SCROLLTO
void VpioResetScrollBar(void);
// Keeps a copy of the icon area as drawn now, for the band to be drawn over.
void VpioCacheArea(void);
// The cached area with a band from (x1, y1) to (x2, y2), icon-window coordinates.
void VpioDrawBand(int x1, int y1, int x2, int y2);

// Chain work (vpio_view.cpp).
// Opens entry `entry` of the current directory as a double-click does.
void VpioOpenEntry(WORD entry);

// Mouse (vpio_mouse.cpp).
LRESULT VpioMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A key of the view (vpo_keys.h): the selection, the parent folder, reading it again.
void VpioKey(WPARAM key);
