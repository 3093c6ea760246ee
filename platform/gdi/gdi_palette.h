// The system palette of the 256-colour mode (20 static colours, 236 entries that realised
// logical palettes fill) and the fixed palettes of the other modes.
#pragma once

#include <array>
#include <cstdint>

#include "win_gdi.h"

constexpr int kGdiSystemPaletteSize = 256;
constexpr int kGdiStaticColors = 20;  // 10 at each end of the system palette
constexpr int kGdiVgaColors = 16;

// The 16 colours of a VGA display, in the order of a 16-colour DIB's default table
// (index bit 0 red, bit 1 green, bit 2 blue, bit 3 bright; 7 light grey, 8 dark grey).
extern const std::array<uint32_t, kGdiVgaColors> kGdiVgaPalette;

// The static colours: entries 0-9 and 246-255 of the system palette, in that order.
extern const std::array<uint32_t, kGdiStaticColors> kGdiStaticPalette;

struct GdiSystemPalette {
  std::array<uint32_t, kGdiSystemPaletteSize> colors{};  // COLORREF order
  std::array<bool, kGdiSystemPaletteSize> inUse{};
  HPALETTE foreground = 0;  // the logical palette realised last in the foreground
  uint32_t generation = 0;  // bumped on every change (nearest-colour caches)
};

// The system palette. Outside the 256-colour mode it holds a fixed table (the static colours,
// a 6 x 6 x 6 cube and greys) used for 8-bit DIBs and device bits.
GdiSystemPalette& GdiSystemPaletteGet();
// Back to the static colours only (screen opened, tests).
void GdiSystemPaletteReset(bool paletteMode);

// Index of the in-use entry nearest to `rgb` (squared distance, lowest index on ties).
int GdiSystemPaletteNearest(uint32_t rgb);
// Index of the VGA colour nearest to `rgb`.
int GdiVgaNearest(uint32_t rgb);
// Index of the entry nearest to `rgb` in `colors` (count entries).
int GdiNearestIndex(const uint32_t* colors, int count, uint32_t rgb);
