// The frame's settings in Quilmere.ini: where the frame was last ("Location") and how long
// the intro picture stays at least ("IntroPanel").
#pragma once

#include "win_types.h"

#define FPO_SECTION_LOCATION "Location"
#define FPO_KEY_X "XLoc"
#define FPO_KEY_Y "YLoc"
#define FPO_SECTION_INTRO "IntroPanel"
#define FPO_KEY_MIN_DISPLAY_TIME "MinDisplayTime"

#define FPO_DEFAULT_INTRO_SECONDS 7
// The intro wait processes no messages, so a longer value would only freeze the program.
#define FPO_MAX_INTRO_SECONDS 30
// Pixels of the frame's width that stay on the screen whatever position was stored, so that
// its caption can still be taken with the mouse.
#define FPO_MIN_VISIBLE_WIDTH 48

// The screen and frame sizes a stored position is fitted to.
struct FpoScreenFit {
  int screenWidth;
  int screenHeight;
  int frameWidth;
  int captionHeight;
};

// The stored frame position (0, 0 by default) brought back onto the screen: at least
// FPO_MIN_VISIBLE_WIDTH pixels of the frame across and its whole caption down.
POINT FpoReadFramePosition(LPCSTR settingsFile, const FpoScreenFit& fit);
// Writes the frame's left and top as decimal text.
void FpoWriteFramePosition(LPCSTR settingsFile, int left, int top);
// "MinDisplayTime" in seconds (7 by default), held to 0-30.
DWORD FpoReadIntroSeconds(LPCSTR settingsFile);
