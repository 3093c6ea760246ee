// Regions as lists of rectangles, the clipping arithmetic of DCs and of the window system.
//
// Invariant of a GdiRegion: its rectangles are non-empty, do not overlap, and are sorted in
// bands (top, then left); rectangles of one band share top and bottom, and touching
// rectangles of a band are merged. Equal areas therefore have equal lists.
#pragma once

#include <vector>

#include "win_types.h"

struct GdiRegion {
  std::vector<RECT> rects;
};

enum class GdiRegionOp : int { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };

inline bool GdiRectEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }
// The overlap of `a` and `b`; an empty rectangle (all 0) when they do not overlap.
RECT GdiRectIntersect(const RECT& a, const RECT& b);
// `r` with left <= right and top <= bottom.
RECT GdiRectNormalize(const RECT& r);

void GdiRegionSetRect(GdiRegion& region, const RECT& rect);  // empty rect: empty region
void GdiRegionSetEmpty(GdiRegion& region);
// out = a op b; out may be a or b.
void GdiRegionCombine(GdiRegion& out, const GdiRegion& a, const GdiRegion& b, GdiRegionOp op);
void GdiRegionIntersectRect(GdiRegion& region, const RECT& rect);
void GdiRegionOffset(GdiRegion& region, int dx, int dy);
RECT GdiRegionBox(const GdiRegion& region);  // all 0 for an empty region
bool GdiRegionContains(const GdiRegion& region, int x, int y);
bool GdiRegionTouchesRect(const GdiRegion& region, const RECT& rect);
bool GdiRegionEqual(const GdiRegion& a, const GdiRegion& b);
// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int GdiRegionKind(const GdiRegion& region);
