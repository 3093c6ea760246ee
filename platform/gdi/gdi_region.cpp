// Region arithmetic over banded rectangle lists, and the region API.
#include "gdi/gdi_region.h"

#include <algorithm>
#include <new>

#include "gdi/gdi_dc.h"
#include "kernel/handle_table.h"
#include "win_gdi.h"

namespace {

// One band of a region: the x intervals [left, right) covered between top and bottom.
struct Interval {
  int left;
  int right;
};

// The intervals of `region` in the band that contains scan line y (band is found by the
// caller, whose y range lies inside one band of each input).
void BandIntervals(const GdiRegion& region, int top, int bottom, std::vector<Interval>& out) {
  out.clear();
  for (const RECT& r : region.rects)
    if (r.top <= top && r.bottom >= bottom) out.push_back({r.left, r.right});
}

bool Covered(bool inA, bool inB, GdiRegionOp op) {
  switch (op) {
    case GdiRegionOp::And:
      return inA && inB;
    case GdiRegionOp::Or:
      return inA || inB;
    case GdiRegionOp::Xor:
      return inA != inB;
    case GdiRegionOp::Diff:
      return inA && !inB;
    case GdiRegionOp::Copy:
      return inA;
  }
  return false;
}

// Combines two sorted, non-overlapping interval lists by sweeping their edges.
void CombineIntervals(const std::vector<Interval>& a, const std::vector<Interval>& b, GdiRegionOp op,
                      std::vector<Interval>& out) {
  out.clear();
  std::vector<int> edges;
  for (const Interval& i : a) edges.insert(edges.end(), {i.left, i.right});
  for (const Interval& i : b) edges.insert(edges.end(), {i.left, i.right});
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  size_t ia = 0, ib = 0;
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const int x0 = edges[e], x1 = edges[e + 1];
    while (ia < a.size() && a[ia].right <= x0) ++ia;
    while (ib < b.size() && b[ib].right <= x0) ++ib;
    const bool inA = ia < a.size() && a[ia].left <= x0;
    const bool inB = ib < b.size() && b[ib].left <= x0;
    if (!Covered(inA, inB, op)) continue;
    if (!out.empty() && out.back().right == x0)
      out.back().right = x1;
    else
      out.push_back({x0, x1});
  }
}

bool SameIntervals(const GdiRegion& region, size_t bandStart, size_t bandEnd, const std::vector<Interval>& list) {
  if (bandEnd - bandStart != list.size()) return false;
  for (size_t i = 0; i < list.size(); ++i)
    if (region.rects[bandStart + i].left != list[i].left || region.rects[bandStart + i].right != list[i].right)
      return false;
  return true;
}

}  // namespace

RECT GdiRectIntersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (GdiRectEmpty(r)) return RECT{0, 0, 0, 0};
  return r;
}

RECT GdiRectNormalize(const RECT& r) {
  return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

void GdiRegionSetEmpty(GdiRegion& region) { region.rects.clear(); }

void GdiRegionSetRect(GdiRegion& region, const RECT& rect) {
  region.rects.clear();
  if (!GdiRectEmpty(rect)) region.rects.push_back(rect);
}

void GdiRegionCombine(GdiRegion& out, const GdiRegion& a, const GdiRegion& b, GdiRegionOp op) {
  if (op == GdiRegionOp::Copy) {
    if (&out != &a) out.rects = a.rects;
    return;
  }
  std::vector<int> ys;
  for (const RECT& r : a.rects) ys.insert(ys.end(), {r.top, r.bottom});
  for (const RECT& r : b.rects) ys.insert(ys.end(), {r.top, r.bottom});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  GdiRegion result;
  std::vector<Interval> ia, ib, combined;
  size_t lastBandStart = 0;
  bool haveLastBand = false;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const int top = ys[i], bottom = ys[i + 1];
    BandIntervals(a, top, bottom, ia);
    BandIntervals(b, top, bottom, ib);
    CombineIntervals(ia, ib, op, combined);
    if (combined.empty()) {
      haveLastBand = false;
      continue;
    }
    // A band that continues the one above with the same intervals extends it.
    if (haveLastBand && result.rects[lastBandStart].bottom == top &&
        SameIntervals(result, lastBandStart, result.rects.size(), combined)) {
      for (size_t k = lastBandStart; k < result.rects.size(); ++k) result.rects[k].bottom = bottom;
      continue;
    }
    lastBandStart = result.rects.size();
    for (const Interval& iv : combined) result.rects.push_back(RECT{iv.left, top, iv.right, bottom});
    haveLastBand = true;
  }
  out.rects = std::move(result.rects);
}

void GdiRegionIntersectRect(GdiRegion& region, const RECT& rect) {
  GdiRegion r;
  GdiRegionSetRect(r, rect);
  GdiRegionCombine(region, region, r, GdiRegionOp::And);
}

void GdiRegionOffset(GdiRegion& region, int dx, int dy) {
  for (RECT& r : region.rects) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

RECT GdiRegionBox(const GdiRegion& region) {
  if (region.rects.empty()) return RECT{0, 0, 0, 0};
  RECT box = region.rects.front();
  for (const RECT& r : region.rects) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

bool GdiRegionContains(const GdiRegion& region, int x, int y) {
  for (const RECT& r : region.rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

bool GdiRegionTouchesRect(const GdiRegion& region, const RECT& rect) {
  for (const RECT& r : region.rects)
    if (!GdiRectEmpty(GdiRectIntersect(r, rect))) return true;
  return false;
}

bool GdiRegionEqual(const GdiRegion& a, const GdiRegion& b) {
  if (a.rects.size() != b.rects.size()) return false;
  for (size_t i = 0; i < a.rects.size(); ++i) {
    const RECT &p = a.rects[i], &q = b.rects[i];
    if (p.left != q.left || p.top != q.top || p.right != q.right || p.bottom != q.bottom) return false;
  }
  return true;
}

int GdiRegionKind(const GdiRegion& region) {
  if (region.rects.empty()) return NULLREGION;
  return region.rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// ---- API ------------------------------------------------------------------------------------

namespace {
GdiRegion* RegionGet(HRGN h) { return HandleGet<GdiRegion>(h, HandleKind::Region); }
}  // namespace

extern "C" {

HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom) {
  auto* region = new (std::nothrow) GdiRegion();
  if (!region) return 0;
  GdiRegionSetRect(*region, GdiRectNormalize(RECT{left, top, right, bottom}));
  const HRGN handle = HandleAllocate(HandleKind::Region, region);
  if (!handle) delete region;
  return handle;
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return 0;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

void WINAPI SetRectRgn(HRGN h, int left, int top, int right, int bottom) {
  if (GdiRegion* region = RegionGet(h)) GdiRegionSetRect(*region, GdiRectNormalize(RECT{left, top, right, bottom}));
}

int WINAPI CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  GdiRegion* out = RegionGet(dest);
  GdiRegion* a = RegionGet(src1);
  if (!out || !a || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  GdiRegion* b = RegionGet(src2);
  if (mode != RGN_COPY && !b) return ERROR;
  GdiRegionCombine(*out, *a, b ? *b : *a, static_cast<GdiRegionOp>(mode));
  return GdiRegionKind(*out);
}

int WINAPI OffsetRgn(HRGN h, int dx, int dy) {
  GdiRegion* region = RegionGet(h);
  if (!region) return ERROR;
  GdiRegionOffset(*region, dx, dy);
  return GdiRegionKind(*region);
}

int WINAPI GetRgnBox(HRGN h, RECT* box) {
  GdiRegion* region = RegionGet(h);
  if (!region || !box) return ERROR;
  *box = GdiRegionBox(*region);
  return GdiRegionKind(*region);
}

BOOL WINAPI EqualRgn(HRGN a, HRGN b) {
  GdiRegion* ra = RegionGet(a);
  GdiRegion* rb = RegionGet(b);
  if (!ra || !rb) return ERROR;
  return GdiRegionEqual(*ra, *rb) ? TRUE : FALSE;
}

BOOL WINAPI PtInRegion(HRGN h, int x, int y) {
  GdiRegion* region = RegionGet(h);
  return region && GdiRegionContains(*region, x, y) ? TRUE : FALSE;
}

BOOL WINAPI RectInRegion(HRGN h, const RECT* rect) {
  GdiRegion* region = RegionGet(h);
  if (!region || !rect) return FALSE;
  return GdiRegionTouchesRect(*region, GdiRectNormalize(*rect)) ? TRUE : FALSE;
}

}  // extern "C"
