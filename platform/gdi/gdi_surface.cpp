// Pixel surfaces: sizing, monochrome conversion and the write scope that guards the screen.
#include "gdi/gdi_surface.h"

#include "gdi/gdi_region.h"
#include "gdi/gdi_screen.h"

int GdiSurfaceStride(GdiFormat format, int width) {
  if (format == GdiFormat::Rgb32) return width * 4;
  return ((width + 15) / 16) * 2;
}

bool GdiSurfaceInit(GdiSurface& surface, GdiFormat format, int width, int height) {
  surface.bits.clear();
  surface.width = surface.height = surface.stride = 0;
  surface.format = format;
  if (width <= 0 || height <= 0 || width > kGdiMaxDimension || height > kGdiMaxDimension) return false;
  const int stride = GdiSurfaceStride(format, width);
  if (int64_t{stride} * height > kGdiMaxSurfaceBytes) return false;
  surface.bits.assign(static_cast<size_t>(stride) * height, 0);
  surface.width = width;
  surface.height = height;
  surface.stride = stride;
  return true;
}

uint32_t GdiColorToMono(uint32_t rgb) {
  const uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  // Half of the full intensity of the three guns: 3 * 255 / 2.
  constexpr uint32_t kHalfIntensity = 383;
  return r + g + b >= kHalfIntensity ? kGdiWhite : kGdiBlack;
}

GdiWriteScope::GdiWriteScope(GdiSurface& s, const RECT& r) : surface(s), rect(r) {
  if (surface.isScreen) GdiScreenMutex().lock();
}

GdiWriteScope::~GdiWriteScope() {
  if (!surface.isScreen) return;
  const RECT bounds{0, 0, surface.width, surface.height};
  const RECT changed = GdiRectIntersect(rect, bounds);
  if (mapPalette && !GdiRectEmpty(changed)) GdiScreenMapRect(changed);
  GdiScreenMutex().unlock();
  if (!GdiRectEmpty(changed)) GdiScreenNotify(changed);
}
