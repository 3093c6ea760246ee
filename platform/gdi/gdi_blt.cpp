// BitBlt, StretchBlt and PatBlt: DC coordinates and objects turned into engine calls.
#include <cstdlib>

#include "gdi/gdi_rop.h"
#include "gdi/gdi_screen.h"

namespace {

RECT DeviceRect(const GdiDc& dc, int x, int y, int width, int height) {
  return RECT{x + dc.origin.x, y + dc.origin.y, x + dc.origin.x + width, y + dc.origin.y + height};
}

// A stretch extent: a negative one runs from x leftwards, x itself included.
RECT MirroredRect(const GdiDc& dc, int x, int y, int width, int height) {
  const int left = width < 0 ? x + width + 1 : x, top = height < 0 ? y + height + 1 : y;
  return DeviceRect(dc, left, top, width < 0 ? -width : width, height < 0 ? -height : height);
}

// The source DC's background colour as its surface holds it (colour -> monochrome rule).
uint32_t SourceBackground(GdiDc& src, const GdiSurface& surface) {
  const uint32_t bk = GdiDcResolveColor(src, src.state.bkColor);
  return surface.isScreen ? GdiScreenNearestColor(bk) : bk;
}

// The pattern for `rop` from the DC's brush; false when the operation needs a pattern and the
// brush paints nothing (null brush): the call then draws nothing.
bool PreparePattern(GdiDc& dc, uint8_t rop, GdiRopPattern& pattern) {
  return !GdiRopUsesPattern(rop) || GdiRopPatternFromBrush(dc, dc.state.brush, pattern);
}

}  // namespace

extern "C" {

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return FALSE;
  const uint8_t index = GdiRopIndex(rop);
  if (GdiRopUsesSource(index)) return FALSE;
  GdiSurface* surface = GdiDcSurface(*dc);
  if (!surface) return FALSE;
  GdiRopPattern pattern;
  if (!PreparePattern(*dc, index, pattern)) return TRUE;
  const RECT r = GdiRectNormalize(DeviceRect(*dc, x, y, width, height));
  GdiRopBlit(*surface, GdiDcClip(*dc), r, index, nullptr, &pattern, GdiRopColorsOf(*dc));
  return TRUE;
}

BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
  const uint8_t index = GdiRopIndex(rop);
  if (!GdiRopUsesSource(index)) return GdiDcGet(dest) ? PatBlt(dest, x, y, width, height, rop) : FALSE;
  GdiDc* d = GdiDcGet(dest);
  GdiDc* s = GdiDcGet(src);
  if (!d || !s) return FALSE;
  GdiSurface* ds = GdiDcSurface(*d);
  GdiSurface* ss = GdiDcSurface(*s);
  if (!ds || !ss) return FALSE;
  if (width < 0) {
    x += width;
    xSrc += width;
    width = -width;
  }
  if (height < 0) {
    y += height;
    ySrc += height;
    height = -height;
  }
  GdiRopPattern pattern;
  if (!PreparePattern(*d, index, pattern)) return TRUE;
  GdiRopSource source{ss, xSrc + s->origin.x, ySrc + s->origin.y, SourceBackground(*s, *ss)};
  // The source is read as the surface holds it, whatever covers it: a window that has not
  // painted yet shows (and gives) the screen beneath it.
  GdiRopBlit(*ds, GdiDcClip(*d), DeviceRect(*d, x, y, width, height), index, &source, &pattern, GdiRopColorsOf(*d));
  return TRUE;
}

BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc,
                       int heightSrc, DWORD rop) {
  const uint8_t index = GdiRopIndex(rop);
  if (!GdiRopUsesSource(index)) return GdiDcGet(dest) ? PatBlt(dest, x, y, width, height, rop) : FALSE;
  if (width == widthSrc && height == heightSrc) return BitBlt(dest, x, y, width, height, src, xSrc, ySrc, rop);
  GdiDc* d = GdiDcGet(dest);
  GdiDc* s = GdiDcGet(src);
  if (!d || !s) return FALSE;
  GdiSurface* ds = GdiDcSurface(*d);
  GdiSurface* ss = GdiDcSurface(*s);
  if (!ds || !ss || width == 0 || height == 0 || widthSrc == 0 || heightSrc == 0) return FALSE;
  const bool mirrorX = (width < 0) != (widthSrc < 0);
  const bool mirrorY = (height < 0) != (heightSrc < 0);
  const RECT srcRect = MirroredRect(*s, xSrc, ySrc, widthSrc, heightSrc);
  const RECT destRect = MirroredRect(*d, x, y, width, height);
  GdiSurface scaled;
  if (!GdiStretchSurface(*ss, srcRect, std::abs(width), std::abs(height), mirrorX, mirrorY, d->state.stretchMode,
                         scaled))
    return FALSE;
  GdiRopPattern pattern;
  if (!PreparePattern(*d, index, pattern)) return TRUE;
  GdiRopSource source{&scaled, 0, 0, SourceBackground(*s, *ss)};
  GdiRopBlit(*ds, GdiDcClip(*d), destRect, index, &source, &pattern, GdiRopColorsOf(*d));
  return TRUE;
}

}  // extern "C"
