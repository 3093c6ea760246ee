// The work-in-progress dialog's insides: the run's picture and reveal order and the state
// of the dialog being shown, shared by the start-up, the dialog and the Stop button.
#pragma once

#include "operations/wip_progress.h"
#include "win_types.h"

// The dialog's layout, in pixels from its top-left.
#define WIP_DIALOG_WIDTH 285
#define WIP_DIALOG_HEIGHT 267
#define WIP_DIALOG_OFFSET_X 182  // from the frame's left
#define WIP_DIALOG_OFFSET_Y 92   // from the frame's top, below its caption
#define WIP_PICTURE_X 15         // the picture's top-left in the dialog
#define WIP_PICTURE_Y 35
#define WIP_BUTTON_X 101
#define WIP_BUTTON_Y 216
#define WIP_BUTTON_WIDTH 78
#define WIP_BUTTON_HEIGHT 33
#define WIP_TITLE_WIDTH 280
#define WIP_TITLE_Y 12
#define WIP_PERCENT_LEFT 242  // the percentage's box, cleared before it is written
#define WIP_PERCENT_TOP 186
#define WIP_PERCENT_RIGHT 265
#define WIP_PERCENT_BOTTOM 201
#define WIP_PERCENT_SHADE_X 244  // the black copy under the white one
#define WIP_PERCENT_SHADE_Y 188
#define WIP_SHADOW_RIGHT_X 280
#define WIP_SHADOW_BOTTOM_Y 262

// The percentage painted last before any is painted.
#define WIP_NO_PERCENTAGE 0xFFFFFFFFUL

struct WipRun {
  BOOL started;
  HINSTANCE instance;
  BYTE order[WIP_TILE_COUNT];
  HBITMAP picture;         // 250 x 175
  HPALETTE palette;        // 0 unless a 256-colour picture came with one
  HBITMAP background;      // "WIPDB"
  HBRUSH backgroundBrush;  // the colour of the percentage's box in "WIPDB"
  HBITMAP stopRaised;      // "EEBUTSTOPON"
  HBITMAP stopPressed;     // "EEBUTSTOPOFF"
  FARPROC dialogProc;      // procedure instance of WIPDBDLGPROC
  FARPROC checkCursor;     // the display driver's "CHECKCURSOR", when it has one
  char pictureFile[96];    // the file the picture came from, empty for the default one
};

struct WipShown {
  BOOL open;
  DWORD total;       // as kept (divided by 100 when scaled), at least 1
  DWORD done;        // as kept
  DWORD totalGiven;  // unscaled, at least 1: finished is done reaching this, not the
                     // scaled figures meeting (they do for the last 100 units)
  BOOL scaled;
  DWORD percentage;
  DWORD previousPercentage;  // painted last
  BOOL stopped;
  BOOL buttonUp;
  BOOL fullRepaint;
  BOOL revealed[WIP_TILE_COUNT];
  HWND dialog;
  HWND button;
  HWND focusBefore;  // who had the focus when the button took it
  LPCSTR title;
  POINT cursorBefore;
  HDC pictureDc;
  HGDIOBJ pictureDcBitmap;  // what the memory context held before the picture
  HPALETTE pictureDcPalette;
  HBITMAP shadowRight;
  HBITMAP shadowBottom;
  BOOL classRegistered;
};

WipRun& WipRunState(void);
WipShown& WipShownState(void);

// Draws the dialog's progress on its window: everything after a full repaint, then the
// tiles up to the current percentage and the percentage itself.
void WipPaint(HDC dc);
