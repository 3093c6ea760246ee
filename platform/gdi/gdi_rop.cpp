// The raster-operation engine (see gdi_rop.h).
#include "gdi/gdi_rop.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/gdi_screen.h"

namespace {

// Known operations get a loop of their own; every other code runs through GdiRop3.
template <typename Op>
void ApplyRow(uint32_t* d, const uint32_t* s, const uint32_t* p, int n, Op op) {
  for (int i = 0; i < n; ++i) d[i] = op(p ? p[i] : 0, s ? s[i] : 0, d[i]) & kGdiRgbMask;
}

void ApplyRop(uint8_t rop, uint32_t* d, const uint32_t* s, const uint32_t* p, int n) {
  switch (rop) {
    case 0xCC:
      std::memmove(d, s, static_cast<size_t>(n) * 4);
      return;  // SRCCOPY
    case 0xF0:
      std::memcpy(d, p, static_cast<size_t>(n) * 4);
      return;  // PATCOPY
    case 0x00:
      std::fill_n(d, n, kGdiBlack);
      return;  // BLACKNESS
    case 0xFF:
      std::fill_n(d, n, kGdiWhite);
      return;  // WHITENESS
    case 0xAA:
      return;  // D
    case 0x55:
      ApplyRow(d, s, p, n, [](uint32_t, uint32_t, uint32_t dd) { return ~dd; });
      return;
    case 0x33:
      ApplyRow(d, s, p, n, [](uint32_t, uint32_t ss, uint32_t) { return ~ss; });
      return;
    case 0x66:
      ApplyRow(d, s, p, n, [](uint32_t, uint32_t ss, uint32_t dd) { return ss ^ dd; });
      return;
    case 0x88:
      ApplyRow(d, s, p, n, [](uint32_t, uint32_t ss, uint32_t dd) { return ss & dd; });
      return;
    case 0xEE:
      ApplyRow(d, s, p, n, [](uint32_t, uint32_t ss, uint32_t dd) { return ss | dd; });
      return;
    case 0x44:
      ApplyRow(d, s, p, n, [](uint32_t, uint32_t ss, uint32_t dd) { return ss & ~dd; });
      return;
    case 0x11:
      ApplyRow(d, s, p, n, [](uint32_t, uint32_t ss, uint32_t dd) { return ~(ss | dd); });
      return;
    case 0xBB:
      ApplyRow(d, s, p, n, [](uint32_t, uint32_t ss, uint32_t dd) { return ~ss | dd; });
      return;
    case 0xA0:
      ApplyRow(d, s, p, n, [](uint32_t pp, uint32_t, uint32_t dd) { return pp & dd; });
      return;
    case 0x5A:
      ApplyRow(d, s, p, n, [](uint32_t pp, uint32_t, uint32_t dd) { return pp ^ dd; });
      return;
    case 0xC0:
      ApplyRow(d, s, p, n, [](uint32_t pp, uint32_t ss, uint32_t) { return pp & ss; });
      return;
    case 0xFB:
      ApplyRow(d, s, p, n, [](uint32_t pp, uint32_t ss, uint32_t dd) { return pp | ~ss | dd; });
      return;
    case 0xB8:
      ApplyRow(d, s, p, n, [](uint32_t pp, uint32_t ss, uint32_t dd) { return (pp & ~ss) | (dd & ss); });
      return;
    case 0xE2:
      ApplyRow(d, s, p, n, [](uint32_t pp, uint32_t ss, uint32_t dd) { return (dd & ~ss) | (pp & ss); });
      return;
    default:
      ApplyRow(d, s, p, n, [rop](uint32_t pp, uint32_t ss, uint32_t dd) { return GdiRop3(rop, pp, ss, dd); });
      return;
  }
}

void UnpackMono(const GdiSurface& s, int x, int y, int n, uint32_t* out) {
  const uint8_t* row = s.bits.data() + static_cast<size_t>(y) * s.stride;
  for (int i = 0; i < n; ++i) {
    const int px = x + i;
    out[i] = (row[px >> 3] & (0x80u >> (px & 7))) ? kGdiWhite : kGdiBlack;
  }
}

void PackMono(GdiSurface& s, int x, int y, int n, const uint32_t* in) {
  uint8_t* row = s.bits.data() + static_cast<size_t>(y) * s.stride;
  for (int i = 0; i < n; ++i) {
    const int px = x + i;
    const uint8_t bit = static_cast<uint8_t>(0x80u >> (px & 7));
    row[px >> 3] = (in[i] & 1) ? (row[px >> 3] | bit) : (row[px >> 3] & ~bit);
  }
}

bool Overlap(const RECT& a, const RECT& b) { return !GdiRectEmpty(GdiRectIntersect(a, b)); }

}  // namespace

GdiRopColors GdiRopColorsOf(GdiDc& dc) {
  GdiRopColors c;
  GdiSurface* surface = GdiDcSurface(dc);
  const bool mono = surface && surface->format == GdiFormat::Mono1;
  c.textColor = mono ? GdiColorToMono(dc.state.textColor & kGdiRgbMask) : GdiDcResolveColor(dc, dc.state.textColor);
  c.bkColor = mono ? GdiColorToMono(dc.state.bkColor & kGdiRgbMask) : GdiDcResolveColor(dc, dc.state.bkColor);
  return c;
}

bool GdiRopPatternFromBrush(GdiDc& dc, HBRUSH handle, GdiRopPattern& pattern) {
  GdiBrush* brush = GdiBrushGet(handle);
  GdiSurface* surface = GdiDcSurface(dc);
  if (!brush || !surface || brush->style == BS_NULL) return false;
  const bool mono = surface->format == GdiFormat::Mono1;
  const GdiRopColors colors = GdiRopColorsOf(dc);
  pattern.origin = dc.state.brushOrigin;
  pattern.solid = brush->style == BS_SOLID;
  switch (brush->style) {
    case BS_SOLID:
      pattern.values.fill(GdiDcResolveColor(dc, brush->color));
      break;
    case BS_HATCHED: {
      const uint32_t ink = GdiDcResolveColor(dc, brush->color);
      for (size_t i = 0; i < pattern.values.size(); ++i) pattern.values[i] = brush->pattern[i] ? ink : colors.bkColor;
      break;
    }
    default:
      for (size_t i = 0; i < pattern.values.size(); ++i) {
        const uint32_t v = brush->pattern[i];
        if (brush->monoPattern)
          pattern.values[i] = mono ? v : (v ? colors.bkColor : colors.textColor);
        else
          pattern.values[i] = mono ? GdiColorToMono(v) : v;
      }
      break;
  }
  return true;
}

void GdiRopBlit(GdiSurface& dest, const GdiRegion& clip, const RECT& rect, uint8_t rop, const GdiRopSource* source,
                const GdiRopPattern* pattern, const GdiRopColors& colors) {
  const bool useSource = GdiRopUsesSource(rop);
  const bool usePattern = GdiRopUsesPattern(rop);
  if ((useSource && (!source || !source->surface)) || (usePattern && !pattern)) return;

  RECT bounds = GdiRectIntersect(rect, RECT{0, 0, dest.width, dest.height});
  const bool sourceIsScreen = useSource && source->surface->isScreen;
  GdiSurface copy;  // the source when it overlaps the destination on the same surface
  GdiRopSource src = useSource ? *source : GdiRopSource{};
  if (useSource) {
    // Only where source pixels exist.
    const int dx = rect.left - src.left, dy = rect.top - src.top;
    const RECT have{dx, dy, dx + src.surface->width, dy + src.surface->height};
    bounds = GdiRectIntersect(bounds, have);
    if (GdiRectEmpty(bounds)) return;
    const RECT srcArea{bounds.left - dx, bounds.top - dy, bounds.right - dx, bounds.bottom - dy};
    if (src.surface == &dest && Overlap(srcArea, bounds)) {
      if (!GdiSurfaceInit(copy, dest.format, srcArea.right - srcArea.left, srcArea.bottom - srcArea.top)) return;
      const int bpp = dest.format == GdiFormat::Rgb32 ? 4 : 0;
      for (int y = 0; y < copy.height; ++y) {
        if (bpp) {
          std::memcpy(GdiSurfaceRow32(copy, y), GdiSurfaceRow32(dest, srcArea.top + y) + srcArea.left,
                      static_cast<size_t>(copy.width) * 4);
        } else {
          for (int x = 0; x < copy.width; ++x)
            GdiSurfacePut(copy, x, y, GdiSurfaceGet(dest, srcArea.left + x, srcArea.top + y));
        }
      }
      src.surface = &copy;
      src.left -= srcArea.left;
      src.top -= srcArea.top;
    }
  }
  if (GdiRectEmpty(bounds)) return;

  GdiWriteScope scope(dest, bounds);
  scope.mapPalette = !(rop == 0xCC && sourceIsScreen);  // screen pixels are palette colours
  const bool destMono = dest.format == GdiFormat::Mono1;
  const bool srcMono = useSource && src.surface->format == GdiFormat::Mono1;
  // A colour copy onto the screen maps its pixels to the palette as it copies them, in one
  // pass; what the scope would have mapped outside the clip is mapped here.
  const bool copyMapped = scope.mapPalette && dest.isScreen && rop == 0xCC && !srcMono && !destMono;
  if (copyMapped) {
    scope.mapPalette = false;
    GdiRegion outside, whole;
    GdiRegionSetRect(whole, bounds);
    GdiRegionCombine(outside, whole, clip, GdiRegionOp::Diff);
    for (const RECT& r : outside.rects) GdiScreenMapRect(r);
  }
  const int maxWidth = bounds.right - bounds.left;
  std::vector<uint32_t> dbuf(destMono ? maxWidth : 0), sbuf(maxWidth), pbuf(usePattern ? maxWidth : 0);

  for (const RECT& c : clip.rects) {
    const RECT r = GdiRectIntersect(c, bounds);
    if (GdiRectEmpty(r)) continue;
    if (copyMapped) {
      GdiScreenCopyMapped(r, *src.surface, r.left - rect.left + src.left, r.top - rect.top + src.top);
      continue;
    }
    const int n = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y) {
      uint32_t* d;
      if (destMono) {
        d = dbuf.data();
        UnpackMono(dest, r.left, y, n, d);
      } else {
        d = GdiSurfaceRow32(dest, y) + r.left;
      }
      const uint32_t* s = nullptr;
      if (useSource) {
        const int sx = r.left - rect.left + src.left, sy = y - rect.top + src.top;
        if (!srcMono && !destMono) {
          s = GdiSurfaceRow32(*src.surface, sy) + sx;
        } else if (srcMono) {
          UnpackMono(*src.surface, sx, sy, n, sbuf.data());
          if (!destMono)
            for (int i = 0; i < n; ++i) sbuf[i] = sbuf[i] ? colors.bkColor : colors.textColor;
          s = sbuf.data();
        } else {
          const uint32_t* row = GdiSurfaceRow32(*src.surface, sy) + sx;
          for (int i = 0; i < n; ++i) sbuf[i] = (row[i] & kGdiRgbMask) == src.bkColor ? kGdiWhite : kGdiBlack;
          s = sbuf.data();
        }
      }
      const uint32_t* p = nullptr;
      if (usePattern) {
        if (pattern->solid) {
          std::fill_n(pbuf.data(), n, pattern->values[0]);
        } else {
          const uint32_t* prow = &pattern->values[((y - pattern->origin.y) & 7) * kGdiPatternSize];
          for (int i = 0; i < n; ++i) pbuf[i] = prow[(r.left + i - pattern->origin.x) & 7];
        }
        p = pbuf.data();
      }
      ApplyRop(rop, d, s, p, n);
      if (destMono) PackMono(dest, r.left, y, n, d);
    }
  }
}

bool GdiStretchSurface(const GdiSurface& source, const RECT& srcRect, int width, int height, bool mirrorX, bool mirrorY,
                       int stretchMode, GdiSurface& out) {
  const int sw = srcRect.right - srcRect.left, sh = srcRect.bottom - srcRect.top;
  if (sw <= 0 || sh <= 0 || source.width <= 0 || source.height <= 0) return false;
  if (!GdiSurfaceInit(out, source.format, width, height)) return false;
  // For each destination column and row: the first and one-past-last source index.
  auto spans = [](int from, int to, std::vector<int>& first, std::vector<int>& last) {
    first.resize(to);
    last.resize(to);
    for (int i = 0; i < to; ++i) {
      first[i] = static_cast<int>(int64_t{i} * from / to);
      last[i] = std::max(first[i] + 1, static_cast<int>(int64_t{i + 1} * from / to));
    }
  };
  std::vector<int> x0, x1, y0, y1;
  spans(sw, width, x0, x1);
  spans(sh, height, y0, y1);
  const bool combine = stretchMode == BLACKONWHITE || stretchMode == WHITEONBLACK;
  const bool useAnd = stretchMode == BLACKONWHITE;
  auto at = [&](int x, int y) {
    x = std::clamp(srcRect.left + x, 0, source.width - 1);
    y = std::clamp(srcRect.top + y, 0, source.height - 1);
    return GdiSurfaceGet(source, x, y);
  };
  for (int dy = 0; dy < height; ++dy) {
    const int oy = mirrorY ? height - 1 - dy : dy;
    for (int dx = 0; dx < width; ++dx) {
      const int ox = mirrorX ? width - 1 - dx : dx;
      uint32_t v = at(x0[dx], y0[dy]);
      if (combine) {
        for (int sy = y0[dy]; sy < y1[dy]; ++sy)
          for (int sx = x0[dx]; sx < x1[dx]; ++sx) v = useAnd ? (v & at(sx, sy)) : (v | at(sx, sy));
      }
      GdiSurfacePut(out, ox, oy, v);
    }
  }
  return true;
}
