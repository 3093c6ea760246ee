// Logical fonts (HFONT): the LOGFONT a program asked for and the face it is drawn with,
// matched again whenever the set of font files changes. Includes the stock fonts that
// GetStockObject hands out.
#pragma once

#include "gdi/font_match.h"
#include "win_font.h"

struct GdiDc;

struct FontObject {
  LOGFONT logFont{};
  bool stock = false;
  uint64_t generation = 0;  // registry generation `realized` was matched in
  FontRealized realized;
};

// The stock font for GetStockObject index `stockIndex` (OEM_FIXED_FONT ...
// SYSTEM_FIXED_FONT); 0 for another index.
HFONT FontStockObject(int stockIndex);

// The face `font` is drawn with; an invalid or stale handle draws with the system font.
const FontRealized& FontRealize(HFONT font);

// The face of the font selected into `dc` (the system font when none is).
const FontRealized& FontOfDc(GdiDc& dc);

// LOGFONT of a stock font, for tests and for the window system's own fonts.
LOGFONT FontStockLogFont(int stockIndex);
