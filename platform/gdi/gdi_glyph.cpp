// Glyph and background drawing for text output: the part of text drawing that touches
// pixels, in the DC's colours and clip.
#include <algorithm>

#include "gdi/gdi_dc.h"
#include "gdi/gdi_region.h"

namespace {

constexpr int kCoverageFull = 255;
constexpr int kMonoInkThreshold = 128;

// The glyph's area and the caller's clip rectangle, in surface pixels.
RECT DeviceArea(const GdiDc& dc, const RECT& logical, const RECT* clipRect) {
  RECT r{logical.left + dc.origin.x, logical.top + dc.origin.y, logical.right + dc.origin.x,
         logical.bottom + dc.origin.y};
  if (clipRect) {
    const RECT c = GdiRectNormalize(*clipRect);
    r = GdiRectIntersect(
        r, RECT{c.left + dc.origin.x, c.top + dc.origin.y, c.right + dc.origin.x, c.bottom + dc.origin.y});
  }
  return r;
}

uint32_t Blend(uint32_t ink, uint32_t under, int coverage) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = int((ink >> shift) & 0xFF), b = int((under >> shift) & 0xFF);
    out |= uint32_t((a * coverage + b * (kCoverageFull - coverage) + kCoverageFull / 2) / kCoverageFull) << shift;
  }
  return out;
}

}  // namespace

void GdiDcDrawGlyph(GdiDc& dc, int x, int y, const GdiGlyph& glyph, const RECT* clipRect) {
  GdiSurface* surface = GdiDcSurface(dc);
  if (!surface || !glyph.bits || glyph.width <= 0 || glyph.height <= 0) return;
  const RECT area = DeviceArea(dc, RECT{x, y, x + glyph.width, y + glyph.height}, clipRect);
  if (GdiRectEmpty(area)) return;
  const uint32_t ink = GdiDcResolveColor(dc, dc.state.textColor);
  const bool mono = surface->format == GdiFormat::Mono1;
  const int gx = x + dc.origin.x, gy = y + dc.origin.y;  // glyph's top-left on the surface
  GdiWriteScope scope(*surface, area);
  for (const RECT& c : GdiDcClip(dc).rects) {
    const RECT r = GdiRectIntersect(c, area);
    for (int sy = r.top; sy < r.bottom; ++sy) {
      const uint8_t* row = glyph.bits + static_cast<size_t>(sy - gy) * glyph.stride;
      for (int sx = r.left; sx < r.right; ++sx) {
        const int col = sx - gx;
        int coverage = glyph.oneBit ? ((row[col >> 3] & (0x80u >> (col & 7))) ? kCoverageFull : 0) : row[col];
        if (coverage == 0) continue;
        if (mono) coverage = coverage >= kMonoInkThreshold ? kCoverageFull : 0;
        if (coverage == kCoverageFull)
          GdiSurfacePut(*surface, sx, sy, ink);
        else if (coverage > 0)
          GdiSurfacePut(*surface, sx, sy, Blend(ink, GdiSurfaceGet(*surface, sx, sy), coverage));
      }
    }
  }
}

void GdiDcFillBackground(GdiDc& dc, const RECT& box, const RECT* clipRect) {
  GdiSurface* surface = GdiDcSurface(dc);
  if (!surface) return;
  const RECT area = DeviceArea(dc, GdiRectNormalize(box), clipRect);
  if (GdiRectEmpty(area)) return;
  const uint32_t bk = GdiDcResolveColor(dc, dc.state.bkColor);
  GdiWriteScope scope(*surface, area);
  for (const RECT& c : GdiDcClip(dc).rects) {
    const RECT r = GdiRectIntersect(c, area);
    for (int sy = r.top; sy < r.bottom; ++sy)
      for (int sx = r.left; sx < r.right; ++sx) GdiSurfacePut(*surface, sx, sy, bk);
  }
}
