// Large lettering: the system font's glyphs enlarged into blocks, for titles that must be
// seen from afar (the intro, the order form).
#pragma once

#include <string>

#include "art_canvas.h"

// Draws `text` in the bold face enlarged `scale` times, its top-left at (x, y), with a
// shadow offset by `shadowOffset` pixels in `shadow` (no shadow when the offset is 0).
void ArtBigText(ArtCanvas& c, int x, int y, const std::string& text, int scale, COLORREF ink, COLORREF shadow,
                int shadowOffset);
int ArtBigTextWidth(ArtCanvas& c, const std::string& text, int scale);
