// Where the screen sits in a host window: the integer scale that fits, the letterbox around
// it, and the way back from a window pixel to a screen pixel. Pure arithmetic, shared by the
// sdl display and its tests.
#pragma once

#include "win_types.h"

constexpr int kDisplayMaxScale = 8;

struct DisplayView {
  int scale = 1;  // each screen pixel is scale x scale window pixels
  int left = 0;   // the screen's top left corner in the window (the letterbox's width)
  int top = 0;
  int width = 0;  // the screen's size in the window: screen size x scale
  int height = 0;
};

// The largest scale (1 .. kDisplayMaxScale) at which a window of the screen's size, plus
// `frameWidth` x `frameHeight` of host decorations, fits an area of usableWidth x usableHeight.
// At least 1, even when scale 1 does not fit.
int DisplayFitScale(int screenWidth, int screenHeight, int usableWidth, int usableHeight, int frameWidth,
                    int frameHeight);

// The screen of screenWidth x screenHeight in a window of windowWidth x windowHeight: the
// largest integer scale that fits (1 when even that does not), centred.
DisplayView DisplayViewInWindow(int windowWidth, int windowHeight, int screenWidth, int screenHeight);

// The screen pixel under window pixel (x, y); a point on the letterbox gives the nearest
// screen pixel at the screen's edge.
POINT DisplayViewToScreen(const DisplayView& view, int x, int y);
// The window pixel at the centre of screen pixel (x, y).
POINT DisplayViewToWindow(const DisplayView& view, int x, int y);
