// Bitmap utilities: drawing a bitmap whole, the drop shadow under a popup, and loading a
// bitmap file with its palette.
#pragma once

#include "win_types.h"

// Raster operation that darkens the destination by the shadow pattern (pattern AND
// destination), keeping its texture.
#define BMP_SHADOW_ROP 0x00A000C9u
// Width of a popup's drop shadow: popups are this much wider and higher than their picture.
#define BMP_SHADOW_WIDTH 5

// Draws the whole bitmap at its own size with its top-left corner at (x, y). Nonzero on
// success.
EXPORT BOOL LPOBMPDRAWBITMAP(HDC dc, HBITMAP bitmap, WORD x, WORD y, DWORD rop);
// Before a popup first paints: captures what lies under its right and bottom 5-pixel strips
// and darkens them with the shadow brush (the first 5 pixels of each strip stay as they
// were). Stores both bitmaps (the caller deletes them) and returns the bottom strip.
EXPORT HBITMAP LPOBMPCREATESHADOWBITMAPS(HWND window, HBITMAP* rightStrip, HBITMAP* bottomStrip);

// The shadow brush and the frame (whose device context loads pictures and which takes the
// focus while a picture's palette is realised) are the program's, from ErGetEnvironment.

// Loads a bitmap file (BM, 40-byte or larger information header, 1-32 bits per pixel) into
// a device-dependent bitmap. With `palette` given, a 1-8-bit picture also gets a logical
// palette of its colour table, realised while the bitmap is made and stored through
// `palette` (0 for other pictures). Any problem with the file loads nothing: 0, and 0
// through `palette`. The file is never read beyond its end.
HBITMAP DibLoadFile(LPCSTR path, HPALETTE* palette);
