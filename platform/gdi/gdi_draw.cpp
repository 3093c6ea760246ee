// Rectangles, lines and pixels: FillRect, FrameRect, InvertRect, Rectangle, LineTo, SetPixel,
// GetPixel and the region fills.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "gdi/gdi_rop.h"
#include "gdi/gdi_screen.h"
#include "kernel/handle_table.h"

namespace {

constexpr uint8_t kPatCopy = 0xF0;
constexpr uint8_t kDstInvert = 0x55;

RECT ToDevice(const GdiDc& dc, RECT r) {
  r = GdiRectNormalize(r);
  return RECT{r.left + dc.origin.x, r.top + dc.origin.y, r.right + dc.origin.x, r.bottom + dc.origin.y};
}

void FillDevice(GdiDc& dc, const RECT& device, uint8_t rop, const GdiRopPattern* pattern) {
  GdiSurface* surface = GdiDcSurface(dc);
  if (!surface || GdiRectEmpty(device)) return;
  GdiRopBlit(*surface, GdiDcClip(dc), device, rop, nullptr, pattern, GdiRopColorsOf(dc));
}

bool FillWithBrush(GdiDc& dc, const RECT& logical, HBRUSH brush) {
  GdiRopPattern pattern;
  if (!GdiRopPatternFromBrush(dc, brush, pattern)) return false;
  FillDevice(dc, ToDevice(dc, logical), kPatCopy, &pattern);
  return true;
}

// The ternary operation that applies binary pen operation `rop2` (pen as the pattern).
uint8_t PenRop(int rop2) {
  const unsigned table = static_cast<unsigned>(rop2 - 1);  // bit (P << 1 | D)
  uint8_t rop = 0;
  for (int i = 0; i < 8; ++i)
    if (table & (1u << (((i >> 2) & 1) * 2 + (i & 1)))) rop |= static_cast<uint8_t>(1u << i);
  return rop;
}

// Dash patterns of the styled pens, in pixels: on, off, on, off ...
const std::array<std::array<int, 6>, 5> kDashes = {{
    {1, 0, 0, 0, 0, 0},   // PS_SOLID (unused)
    {18, 6, 0, 0, 0, 0},  // PS_DASH
    {3, 3, 0, 0, 0, 0},   // PS_DOT
    {9, 6, 3, 6, 0, 0},   // PS_DASHDOT
    {9, 3, 3, 3, 3, 3},   // PS_DASHDOTDOT
}};

struct PenInk {
  GdiRopPattern ink;
  GdiRopPattern gap;
  uint8_t rop = 0;
  int width = 1;
  UINT style = PS_SOLID;
  bool opaqueGaps = false;
};

bool PreparePen(GdiDc& dc, PenInk& pen) {
  GdiPen* p = GdiPenGet(dc.state.pen);
  if (!p || p->style == PS_NULL) return false;
  pen.rop = PenRop(dc.state.rop2);
  pen.width = p->width;
  pen.style = p->style == PS_INSIDEFRAME ? PS_SOLID : p->style;
  pen.ink.solid = pen.gap.solid = true;
  pen.ink.values.fill(GdiDcResolveColor(dc, p->color));
  pen.gap.values.fill(GdiDcResolveColor(dc, dc.state.bkColor));
  pen.opaqueGaps = dc.state.bkMode == OPAQUE;
  if (pen.width > 1) pen.style = PS_SOLID;  // wide pens are always solid
  return true;
}

// Draws the line from device (x0, y0) to (x1, y1), the end point excluded.
void DrawLine(GdiDc& dc, const PenInk& pen, int x0, int y0, int x1, int y1) {
  const int half = pen.width / 2;
  if (pen.style == PS_SOLID && (x0 == x1 || y0 == y1)) {
    RECT r = x0 == x1 ? RECT{x0, std::min(y0, y1), x0 + 1, std::max(y0, y1)}
                      : RECT{std::min(x0, x1), y0, std::max(x0, x1), y0 + 1};
    if (x0 == x1 && y1 < y0) r = RECT{x0, y1 + 1, x0 + 1, y0 + 1};
    if (y0 == y1 && x1 < x0) r = RECT{x1 + 1, y0, x0 + 1, y0 + 1};
    r.left -= half;
    r.top -= half;
    r.right += pen.width - 1 - half;
    r.bottom += pen.width - 1 - half;
    FillDevice(dc, r, pen.rop, &pen.ink);
    return;
  }
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx - dy, x = x0, y = y0;
  const auto& dashes = kDashes[std::min<UINT>(pen.style, PS_DASHDOTDOT)];
  int dash = 0, left = dashes[0];
  while (x != x1 || y != y1) {
    const bool on = pen.style == PS_SOLID || dash % 2 == 0;
    if (on || pen.opaqueGaps) {
      const RECT r{x - half, y - half, x - half + pen.width, y - half + pen.width};
      FillDevice(dc, r, on ? pen.rop : kPatCopy, on ? &pen.ink : &pen.gap);
    }
    if (pen.style != PS_SOLID && --left == 0) {
      do dash = (dash + 1) % 6;
      while (dashes[dash] == 0 && dash != 0);
      left = dashes[dash];
    }
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

GdiRegion* RegionGet(HRGN h) { return HandleGet<GdiRegion>(h, HandleKind::Region); }

bool FillRegion(GdiDc& dc, HRGN hrgn, uint8_t rop, HBRUSH brush) {
  GdiRegion* region = RegionGet(hrgn);
  if (!region) return false;
  GdiRopPattern pattern;
  if (rop == kPatCopy && !GdiRopPatternFromBrush(dc, brush, pattern)) return true;
  for (const RECT& r : region->rects) FillDevice(dc, ToDevice(dc, r), rop, &pattern);
  return true;
}

}  // namespace

extern "C" {

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc || !rect || !GdiBrushGet(brush)) return FALSE;
  FillWithBrush(*dc, *rect, brush);
  return TRUE;
}

int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc || !rect || !GdiBrushGet(brush)) return FALSE;
  const RECT r = GdiRectNormalize(*rect);
  if (GdiRectEmpty(r)) return TRUE;
  FillWithBrush(*dc, RECT{r.left, r.top, r.right, r.top + 1}, brush);
  FillWithBrush(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, brush);
  FillWithBrush(*dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, brush);
  FillWithBrush(*dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, brush);
  return TRUE;
}

void WINAPI InvertRect(HDC hdc, const RECT* rect) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc || !rect) return;
  FillDevice(*dc, ToDevice(*dc, *rect), kDstInvert, nullptr);
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return FALSE;
  const RECT r = GdiRectNormalize(RECT{left, top, right, bottom});
  PenInk pen;
  const bool outline = PreparePen(*dc, pen);
  // The outline lies inside the rectangle; the brush fills what it leaves. Without a pen the
  // fill covers the rectangle less its right column and bottom row.
  const int inset = outline ? pen.width : 0;
  const RECT inner = outline ? RECT{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset}
                             : RECT{r.left, r.top, r.right - 1, r.bottom - 1};
  GdiRopPattern brush;
  if (!GdiRectEmpty(inner) && GdiRopPatternFromBrush(*dc, dc->state.brush, brush))
    FillDevice(*dc, ToDevice(*dc, inner), kPatCopy, &brush);
  if (outline) {
    const RECT d = ToDevice(*dc, r);
    const int w = std::min(pen.width, std::max(1, (d.right - d.left + 1) / 2));
    const int h = std::min(pen.width, std::max(1, (d.bottom - d.top + 1) / 2));
    if (pen.style == PS_SOLID) {
      FillDevice(*dc, RECT{d.left, d.top, d.right, d.top + h}, pen.rop, &pen.ink);
      FillDevice(*dc, RECT{d.left, std::max(d.top + h, d.bottom - h), d.right, d.bottom}, pen.rop, &pen.ink);
      FillDevice(*dc, RECT{d.left, d.top + h, d.left + w, d.bottom - h}, pen.rop, &pen.ink);
      FillDevice(*dc, RECT{std::max(d.left + w, d.right - w), d.top + h, d.right, d.bottom - h}, pen.rop, &pen.ink);
    } else {
      DrawLine(*dc, pen, d.left, d.top, d.right - 1, d.top);
      DrawLine(*dc, pen, d.right - 1, d.top, d.right - 1, d.bottom - 1);
      DrawLine(*dc, pen, d.right - 1, d.bottom - 1, d.left, d.bottom - 1);
      DrawLine(*dc, pen, d.left, d.bottom - 1, d.left, d.top);
    }
  }
  return TRUE;
}

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return FALSE;
  const POINT from = dc->state.position;
  dc->state.position = POINT{x, y};
  PenInk pen;
  if (PreparePen(*dc, pen))
    DrawLine(*dc, pen, from.x + dc->origin.x, from.y + dc->origin.y, x + dc->origin.x, y + dc->origin.y);
  return TRUE;
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return CLR_INVALID;
  GdiSurface* surface = GdiDcSurface(*dc);
  const int dx = x + dc->origin.x, dy = y + dc->origin.y;
  if (!surface || !GdiRegionContains(GdiDcClip(*dc), dx, dy)) return CLR_INVALID;
  uint32_t value = GdiDcResolveColor(*dc, color);
  {
    GdiWriteScope scope(*surface, RECT{dx, dy, dx + 1, dy + 1});
    GdiSurfacePut(*surface, dx, dy, value);
  }
  return GdiSurfaceGet(*surface, dx, dy);
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return CLR_INVALID;
  GdiSurface* surface = GdiDcSurface(*dc);
  const int dx = x + dc->origin.x, dy = y + dc->origin.y;
  if (!surface || !GdiRegionContains(GdiDcClip(*dc), dx, dy)) return CLR_INVALID;
  if (!surface->isScreen) return GdiSurfaceGet(*surface, dx, dy);
  std::lock_guard<std::mutex> guard(GdiScreenMutex());
  return GdiSurfaceGet(*surface, dx, dy);
}

BOOL WINAPI FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc || !GdiBrushGet(brush)) return FALSE;
  return FillRegion(*dc, region, kPatCopy, brush) ? TRUE : FALSE;
}

BOOL WINAPI PaintRgn(HDC hdc, HRGN region) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return FALSE;
  return FillRegion(*dc, region, kPatCopy, dc->state.brush) ? TRUE : FALSE;
}

BOOL WINAPI InvertRgn(HDC hdc, HRGN region) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return FALSE;
  return FillRegion(*dc, region, kDstInvert, 0) ? TRUE : FALSE;
}

}  // extern "C"
