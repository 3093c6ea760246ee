// Device contexts: the drawing state (colours, modes, selected objects, clip region) over a
// surface (the screen for screen and window DCs, the selected bitmap for memory DCs).
//
// Coordinates: logical = device pixels relative to the DC's origin. The window system sets a
// window DC's origin (the window's or client area's top-left on the screen) and its visible
// region (screen pixels); the program's clip region (SelectClipRgn ...) is in logical units.
// Drawing lands in visible region AND clip region AND the surface.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/gdi_region.h"
#include "gdi/gdi_surface.h"
#include "win_gdi.h"

enum class GdiDcKind : uint8_t { Screen, Window, Memory };

// What SaveDC saves and RestoreDC brings back.
struct GdiDcState {
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  POINT brushOrigin{0, 0};  // surface pixels: screen coordinates for screen and window DCs,
                            // so patterns line up across windows
  int stretchMode = BLACKONWHITE;
  int rop2 = R2_COPYPEN;
  POINT position{0, 0};  // current position (MoveTo / LineTo)
  int textCharacterExtra = 0;
  HBRUSH brush = 0;
  HPEN pen = 0;
  HFONT font = 0;
  HBITMAP bitmap = 0;  // memory DCs
  HPALETTE palette = 0;
  bool hasClip = false;  // the program's clip region, logical units
  GdiRegion clip;
};

struct GdiDc {
  HDC handle = 0;
  GdiDcKind kind = GdiDcKind::Memory;
  HWND window = 0;          // the window of a window DC (for the window system)
  POINT origin{0, 0};       // logical (0, 0) on the surface
  bool hasVisible = false;  // screen and window DCs: the visible region, surface pixels
  GdiRegion visible;
  GdiDcState state;
  std::vector<GdiDcState> saved;
  bool paletteForeground = true;  // the last SelectPalette did not force the background

  // Cache of the effective clip (visible AND clip AND surface), in surface pixels.
  bool clipValid = false;
  GdiRegion effectiveClip;
};

// The DC behind `hdc`, nullptr when the handle is not a live DC.
GdiDc* GdiDcGet(HDC hdc);
// Every live DC (for the selection rules of objects).
const std::vector<GdiDc*>& GdiDcAll();
// The surface a DC draws on: the screen, or its memory bitmap's surface.
GdiSurface* GdiDcSurface(GdiDc& dc);
// The effective clip of the DC in surface pixels (cached; see GdiDcInvalidateClip).
const GdiRegion& GdiDcClip(GdiDc& dc);
void GdiDcInvalidateClip(GdiDc& dc);

// Screen DC covering the whole screen (CreateDC("DISPLAY")); freed by DeleteDC.
HDC GdiDcCreateScreen();
// Window DC for the window system: `origin` and `visible` (screen pixels) as given; the
// window system moves them with GdiDcSetOrigin / GdiDcSetVisible and frees the DC with
// GdiDcFree (DeleteDC refuses window DCs).
HDC GdiDcCreateWindow(HWND window, POINT origin, const GdiRegion& visible);
void GdiDcSetOrigin(HDC hdc, POINT origin);
void GdiDcSetVisible(HDC hdc, const GdiRegion& visible);
// Frees any DC: deselects its objects (they stay alive) and ends the handle.
bool GdiDcFree(HDC hdc);
// Back to the initial state of a new DC (stock objects, default colours, no clip region,
// saved states dropped); for DCs reused by the window system.
void GdiDcReset(HDC hdc);

// ---- For text output -------------------------------------------------------------------
// A glyph image: 1 bit per pixel (most significant bit leftmost, 1 = ink) or an 8-bit
// coverage mask (0 = none, 255 = full ink; partial coverage blends on colour surfaces and
// counts as ink from 128 on monochrome ones).
struct GdiGlyph {
  const uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes per row
  bool oneBit = true;
};

// The DC's colour `color` as the surface will hold it: PALETTEINDEX / PALETTERGB resolved,
// mapped to black or white on a monochrome surface.
uint32_t GdiDcResolveColor(GdiDc& dc, COLORREF color);

// Draws the ink of `glyph` with its top-left at logical (x, y) in the text colour, within the
// DC's clip and, when `clipRect` is given, within that logical rectangle (ETO_CLIPPED).
void GdiDcDrawGlyph(GdiDc& dc, int x, int y, const GdiGlyph& glyph, const RECT* clipRect);
// Fills the logical rectangle `box` with the background colour, within the DC's clip and
// `clipRect` when given: ETO_OPAQUE's box, or the cell of opaque-mode text.
void GdiDcFillBackground(GdiDc& dc, const RECT& box, const RECT* clipRect);
