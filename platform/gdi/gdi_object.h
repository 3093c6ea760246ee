// The GDI objects behind HBITMAP, HBRUSH, HPEN and HPALETTE handles, and the selection
// rules shared by every kind (fonts included: the font module registers its own kind).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gdi/gdi_surface.h"
#include "kernel/handle_table.h"
#include "win_gdi.h"

constexpr int kGdiPatternSize = 8;  // pattern brushes are 8 x 8 pixels

struct GdiBitmap {
  GdiSurface surface;
  int planes = 1;  // as GetObject reports them
  int bitsPerPixel = 1;
  HDC selectedInto = 0;  // the memory DC holding it, 0 when none
  bool stock = false;    // the 1 x 1 monochrome bitmap of new memory DCs
};

struct GdiBrush {
  UINT style = BS_SOLID;
  COLORREF color = 0;  // solid and hatch colour
  int hatch = 0;
  // BS_PATTERN: the 8 x 8 pattern, kept as colour words or, for a monochrome source,
  // as kGdiBlack / kGdiWhite with `monoPattern` set (then drawn in the DC's text and
  // background colours). BS_HATCHED: 1 on the hatch lines (brush colour), 0 between them
  // (the DC's background colour).
  std::array<uint32_t, kGdiPatternSize * kGdiPatternSize> pattern{};
  bool monoPattern = false;
  bool stock = false;
};

struct GdiPen {
  UINT style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
  bool stock = false;
};

struct GdiPalette {
  std::vector<PALETTEENTRY> entries;
  bool stock = false;
};

// The handle of `object` when it is a live GDI object of any kind (bitmap, brush, pen,
// font, region, palette), with its kind; HandleKind::Free otherwise.
HandleKind GdiObjectKind(HGDIOBJ object);

// True when `object` is selected into some DC (in its current or a saved state).
bool GdiObjectIsSelected(HGDIOBJ object);

// The font module's half of SelectObject / DeleteObject / GetObject / GetStockObject for
// HandleKind::Font. Selection itself (the DC's font slot, the refusal to delete a selected
// font) stays here.
struct GdiFontOps {
  bool (*destroy)(HFONT font) = nullptr;  // frees a font that is not stock
  int (*getObject)(HFONT font, int size, void* buffer) = nullptr;
  bool (*isStock)(HFONT font) = nullptr;
  HFONT (*stockFont)(int stockIndex) = nullptr;  // OEM_FIXED_FONT ... SYSTEM_FIXED_FONT
};
void GdiSetFontOps(const GdiFontOps& ops);

GdiBitmap* GdiBitmapGet(HBITMAP bitmap);
GdiBrush* GdiBrushGet(HBRUSH brush);
GdiPen* GdiPenGet(HPEN pen);
GdiPalette* GdiPaletteGet(HPALETTE palette);

// A new bitmap object of `format` and size with its handle; 0 when too big or no handle.
HBITMAP GdiBitmapCreate(GdiFormat format, int width, int height, int planes, int bitsPerPixel);
// The 1 x 1 monochrome bitmap that a new memory DC holds.
HBITMAP GdiStockBitmap();
