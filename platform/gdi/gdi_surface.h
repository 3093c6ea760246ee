// A pixel surface: the storage behind the screen and every bitmap. Colour surfaces hold one
// 32-bit word per pixel in COLORREF order (0x00BBGGRR, top byte 0); monochrome surfaces hold
// one bit per pixel, the most significant bit leftmost, 1 = white, rows padded to 16 bits so
// that they match the device bits of a monochrome bitmap.
#pragma once

#include <cstdint>
#include <vector>

#include "win_types.h"

enum class GdiFormat : uint8_t { Rgb32, Mono1 };

constexpr uint32_t kGdiRgbMask = 0x00FFFFFFu;
constexpr uint32_t kGdiBlack = 0x00000000u;
constexpr uint32_t kGdiWhite = 0x00FFFFFFu;
// Neither side of a surface may exceed this, and no surface may hold more bytes than
// kGdiMaxSurfaceBytes: sizes from outside (DIB headers, CreateBitmap) are checked on entry.
constexpr int kGdiMaxDimension = 32767;
constexpr int64_t kGdiMaxSurfaceBytes = int64_t{256} << 20;

struct GdiSurface {
  GdiFormat format = GdiFormat::Rgb32;
  int width = 0;
  int height = 0;
  int stride = 0;             // bytes per row
  std::vector<uint8_t> bits;  // rows top-down
  bool isScreen = false;      // the desktop framebuffer (see gdi_screen.h)
};

// Sizes `surface` and clears it to black (colour) or 0 bits (monochrome). False, leaving the
// surface empty, when a side is not positive or the size passes the limits above.
bool GdiSurfaceInit(GdiSurface& surface, GdiFormat format, int width, int height);

// Bytes of one row for `width` pixels of `format`.
int GdiSurfaceStride(GdiFormat format, int width);

inline uint32_t* GdiSurfaceRow32(GdiSurface& s, int y) {
  return reinterpret_cast<uint32_t*>(s.bits.data() + static_cast<size_t>(y) * s.stride);
}
inline const uint32_t* GdiSurfaceRow32(const GdiSurface& s, int y) {
  return reinterpret_cast<const uint32_t*>(s.bits.data() + static_cast<size_t>(y) * s.stride);
}

// The pixel at (x, y), which must lie inside: a colour, or kGdiBlack / kGdiWhite.
inline uint32_t GdiSurfaceGet(const GdiSurface& s, int x, int y) {
  if (s.format == GdiFormat::Rgb32) return GdiSurfaceRow32(s, y)[x];
  const uint8_t byte = s.bits[static_cast<size_t>(y) * s.stride + (x >> 3)];
  return (byte & (0x80u >> (x & 7))) ? kGdiWhite : kGdiBlack;
}

// Stores `value` at (x, y), which must lie inside. On a monochrome surface the bit becomes
// the lowest bit of `value`: callers convert colours first (GdiColorToMono).
inline void GdiSurfacePut(GdiSurface& s, int x, int y, uint32_t value) {
  if (s.format == GdiFormat::Rgb32) {
    GdiSurfaceRow32(s, y)[x] = value & kGdiRgbMask;
    return;
  }
  uint8_t& byte = s.bits[static_cast<size_t>(y) * s.stride + (x >> 3)];
  const uint8_t bit = static_cast<uint8_t>(0x80u >> (x & 7));
  byte = (value & 1) ? (byte | bit) : (byte & ~bit);
}

// A colour on a monochrome device: white when its intensity is at least half, else black.
uint32_t GdiColorToMono(uint32_t rgb);

// Every write to a surface goes through one of these scopes, so that writes to the screen
// are serialised against the display backend, mapped to the screen's palette and announced
// (see GdiScreenSetChangedHook). `rect` is the area that may change, in surface pixels.
struct GdiWriteScope {
  GdiWriteScope(GdiSurface& surface, const RECT& rect);
  ~GdiWriteScope();
  GdiWriteScope(const GdiWriteScope&) = delete;
  GdiWriteScope& operator=(const GdiWriteScope&) = delete;

  GdiSurface& surface;
  RECT rect;
  bool mapPalette = true;  // false when what is written is already palette colours
};
