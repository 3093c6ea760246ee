// Landscapes: a sky, a sun or moon, stars, two ranges of hills and a field, drawn at any
// size. The clock's day and night pictures, the intro and the progress pictures are made
// from them.
#pragma once

#include "art_canvas.h"

struct ArtScene {
  COLORREF skyTop = 0, skyBottom = 0;   // 16 colours: two VGA colours dithered together
  COLORREF body = 0;                    // the sun's or moon's colour
  int bodyX = 0, bodyY = 0, bodyR = 0;  // centre and radius, in canvas pixels; r 0: none
  bool moon = false;                    // a crescent instead of a disc
  int rays = 0;                         // a sun's rays, spread over the upper half
  int stars = 0;                        // how many
  COLORREF farHills = 0, nearHills = 0, field = 0;
  COLORREF windows = 0;  // the house's windows (lit at night)
  bool house = true;
  bool water = false;  // a lake reflecting the sky below the hills
  unsigned seed = 1;
};

void ArtDrawScene(ArtCanvas& c, int x, int y, int w, int h, const ArtScene& scene, bool rich);
// A vertical blend of two colours: a gradient when `rich`, else an ordered dither of the
// two (which should then be VGA colours).
void ArtBlend(ArtCanvas& c, int x, int y, int w, int h, COLORREF top, COLORREF bottom, bool rich);
