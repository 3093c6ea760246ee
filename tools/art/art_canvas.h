// The drawing surface of the picture generator: a 32-bit memory bitmap selected into a
// memory DC of the platform, and the few shapes the artwork is made of, all drawn through
// the platform's GDI (spans with FillRect, lines with MoveTo/LineTo, single pixels).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "windows.h"

struct ArtCanvas {
  HDC dc = 0;
  HBITMAP bitmap = 0;
  HBITMAP previous = 0;
  int width = 0;
  int height = 0;
};

// A canvas of width x height, black. False when the platform refuses the DC or bitmap.
bool ArtCanvasOpen(ArtCanvas& canvas, int width, int height);
void ArtCanvasClose(ArtCanvas& canvas);
// The canvas's pixels, rows top-down, each 0x00RRGGBB.
std::vector<uint32_t> ArtCanvasPixels(const ArtCanvas& canvas);

// The faces of the system font, loaded once (false when the font file is unusable).
bool ArtFontsLoad(const std::string& fontFile);
void ArtFontsFree();
HFONT ArtFont(bool bold);

COLORREF ArtMix(COLORREF a, COLORREF b, int numerator, int denominator);

void ArtFill(ArtCanvas& c, int x, int y, int w, int h, COLORREF colour);
void ArtFrame(ArtCanvas& c, int x, int y, int w, int h, COLORREF colour);
// A raised (or sunken) edge `thickness` pixels wide: light top and left, dark bottom and right.
void ArtBevel(ArtCanvas& c, int x, int y, int w, int h, COLORREF light, COLORREF dark, int thickness);
void ArtPixel(ArtCanvas& c, int x, int y, COLORREF colour);
// A line with both end points drawn.
void ArtLine(ArtCanvas& c, int x0, int y0, int x1, int y1, COLORREF colour);
// Filled ellipse inside the box (x, y, w, h).
void ArtEllipse(ArtCanvas& c, int x, int y, int w, int h, COLORREF colour);
// Filled polygon (even-odd), points as x0, y0, x1, y1, ...
void ArtPolygon(ArtCanvas& c, const std::vector<int>& points, COLORREF colour);
// Vertical gradient over the box, from `top` colour to `bottom` colour.
void ArtGradient(ArtCanvas& c, int x, int y, int w, int h, COLORREF top, COLORREF bottom);
// Ordered 2 x 2 dither of two colours: `level` of 4 pixels take `b`.
void ArtDither(ArtCanvas& c, int x, int y, int w, int h, COLORREF a, COLORREF b, int level);

// Text in the system font, transparent, its top-left at (x, y).
void ArtText(ArtCanvas& c, int x, int y, const std::string& text, COLORREF colour, bool bold);
// Text centred in the box (x, y, w, h).
void ArtTextCentred(ArtCanvas& c, int x, int y, int w, int h, const std::string& text, COLORREF colour, bool bold);
int ArtTextWidth(ArtCanvas& c, const std::string& text, bool bold);
int ArtTextHeight(ArtCanvas& c, bool bold);
