// The intro picture: drawn into the frame's client area while the modules start, and kept
// up for at least the configured time.
#pragma once

#include "win_types.h"

#define FPO_INTRO_PICTURE "STARTUP"  // 638 x 400, 16 colours

// Draws the intro picture at the client area's top-left and records the time it went up.
void FpoDrawIntro(HWND frame);
// Draws the intro picture on `dc` at (0, 0); FALSE when the picture cannot be loaded.
BOOL FpoPaintIntro(HDC dc);
// Blocks until `seconds` have passed since the intro went up (wrap-safe in 32-bit
// milliseconds). No message of the program is handled meanwhile; other tasks may run.
void FpoWaitForIntro(DWORD seconds);
// Draws the intro picture over the frame's client area, panels included: the panels paint
// themselves as they open, and the intro is to stay up until its time is over.
void FpoCoverWithIntro(HWND frame);
// Whether `seconds` have not yet passed since the intro went up.
BOOL FpoIntroTimeLeft(DWORD seconds);
// Tick count when the intro went up.
DWORD FpoIntroTime(void);
