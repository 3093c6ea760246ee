// The clock panel's own state, shared by its window procedure and its painting.
#pragma once

#include "panels/odpo_clock.h"
#include "panels/odpo_sun.h"

// Messages to the function button panel (its buttons and its slider).
#ifndef FBPOM_ENABLE
#define FBPOM_ENABLE (WM_USER + 401)   // wParam: bits of the buttons to enable
#define FBPOM_DISABLE (WM_USER + 402)  // wParam: bits of the buttons to disable
#define FBPOM_REFUSE (WM_USER + 403)   // the slider flashes with a beep
#endif

#define ODPO_PICTURE_NAME_SIZE 24
#define ODPO_DIGITS 10
#define ODPO_MONTHS 12

struct OdpoState {
  HWND window;
  BOOL registered;
  BOOL timerStarted;
  HBITMAP offscreen;
  HBITMAP background;
  HBITMAP digits[ODPO_DIGITS];
  HBITMAP colon;
  HBITMAP months[ODPO_MONTHS];
  HBITMAP frameWell;  // "SPOIW", around the held icon
  HBITMAP picture;    // the day or night picture shown
  char pictureName[ODPO_PICTURE_NAME_SIZE];
  int latitude;
  int savingSetting;
  OdpoSunState sun;
  OdpoHeldItem held;
  BOOL dragFromHeld;   // the current drag was started from the held item
  BOOL takenThisDrag;  // the held item was taken from the drag now passing over the panel
  BOOL captured;
  RECT screenRect;  // the panel's place while a drag passes over it
  BOOL buttonDown;  // a press on the held item may become a drag
  POINT pressPoint;
  OdpoLinks links;
};
OdpoState& Odpo(void);

// The current local time as the platform's DOS clock gives it.
OdpoLocalTime OdpoReadLocalTime(void);
// Works out the sun for `time` and loads the picture it calls for.
void OdpoRefreshSun(const OdpoLocalTime& time);
// Loads the day or night picture for the sun state's index unless it is the one shown.
void OdpoLoadPicture(void);

// Composes the clock (full: with the background; otherwise the picture area only) and copies
// it to `dc`.
void OdpoPaintClock(HDC dc, BOOL full);
// Composes the held item (its well highlighted while a drag is in progress) and copies it.
void OdpoPaintHeld(HDC dc);
// Paints whatever the panel shows now through its own DC.
void OdpoPaintNow(BOOL full);

// Whether a drag is in progress, by the links.
BOOL OdpoDragInProgress(void);
