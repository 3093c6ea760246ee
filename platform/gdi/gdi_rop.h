// The raster-operation engine: every ternary operation evaluated from its truth table over
// pattern, source and destination pixels, with the monochrome / colour conversions, on whole
// 32-bit words (bitwise on RGB values, as the original did on its colour planes).
#pragma once

#include <array>
#include <cstdint>

#include "gdi/gdi_dc.h"
#include "gdi/gdi_object.h"
#include "gdi/gdi_region.h"
#include "gdi/gdi_surface.h"

// The truth-table byte of a ternary raster-operation code (bits 16-23).
inline uint8_t GdiRopIndex(DWORD rop) { return static_cast<uint8_t>((rop >> 16) & 0xFF); }
inline bool GdiRopUsesSource(uint8_t rop) { return ((rop >> 2) ^ rop) & 0x33; }
inline bool GdiRopUsesPattern(uint8_t rop) { return ((rop >> 4) ^ rop) & 0x0F; }

// Result of `rop` for pattern p, source s and destination d: bit i of the index (i = P << 2 |
// S << 1 | D) says which combinations give a 1.
inline uint32_t GdiRop3(uint8_t rop, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i)
    if (rop & (1u << i)) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  return r & kGdiRgbMask;
}

// The source of a blit: destination pixel (x, y) of the blit's rectangle takes source pixel
// (x - rect.left + left, y - rect.top + top).
struct GdiRopSource {
  const GdiSurface* surface = nullptr;
  int left = 0;
  int top = 0;
  uint32_t bkColor = 0;  // the source DC's background colour: colour -> monochrome rule
};

// A brush made ready for one destination: 8 x 8 values in the destination's domain (colours,
// or kGdiBlack / kGdiWhite on a monochrome surface), pattern (0, 0) at surface `origin`.
struct GdiRopPattern {
  std::array<uint32_t, kGdiPatternSize * kGdiPatternSize> values{};
  POINT origin{0, 0};
  bool solid = false;
};

// Colours that a monochrome source or pattern takes on a colour destination: the
// destination DC's text colour for 0 bits and its background colour for 1 bits.
struct GdiRopColors {
  uint32_t textColor = kGdiBlack;
  uint32_t bkColor = kGdiWhite;
};

// Prepares the DC's brush for drawing on its surface; false for a null or stale brush.
bool GdiRopPatternFromBrush(GdiDc& dc, HBRUSH brush, GdiRopPattern& pattern);
// The DC's colours for GdiRopBlit.
GdiRopColors GdiRopColorsOf(GdiDc& dc);

// Applies `rop` to `rect` (surface pixels) of `dest` inside `clip`. `source` is needed when
// the operation uses the source, `pattern` when it uses the pattern. The part of `rect` that
// has no source pixels behind it is left alone. Overlapping source and destination on one
// surface are handled (scrolling).
void GdiRopBlit(GdiSurface& dest, const GdiRegion& clip, const RECT& rect, uint8_t rop, const GdiRopSource* source,
                const GdiRopPattern* pattern, const GdiRopColors& colors);

// Scales `srcRect` of `source` to a new surface of `width` x `height` (same format),
// mirrored as asked; when shrinking, the source pixels that fall on one pixel are combined by
// `stretchMode` (BLACKONWHITE: AND, WHITEONBLACK: OR, COLORONCOLOR: the first one). Source
// pixels outside `source` repeat its nearest edge. False when the sizes are unusable.
bool GdiStretchSurface(const GdiSurface& source, const RECT& srcRect, int width, int height, bool mirrorX, bool mirrorY,
                       int stretchMode, GdiSurface& out);
