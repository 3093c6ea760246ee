// Landscape painter.
#include "art_scene.h"

#include <cmath>
#include <vector>

#include "art_look.h"

namespace {

constexpr int kDitherLevels = 4;

unsigned Next(unsigned& state) {
  state = state * 1103515245u + 12345u;
  return (state >> 16) & 0x7FFF;
}

// The top of a range of hills at column `i` of the range.
int RidgeTop(int i, int base, double amplitude, double period, double phase) {
  const double t = i / period + phase;
  const double hgt = amplitude * (0.6 * std::sin(t) + 0.3 * std::sin(2.3 * t + 1.0) + 0.1 * std::sin(5.1 * t));
  return base - static_cast<int>(std::lround(hgt));
}

// The outline of a range of hills, filled down to `bottom`.
void Ridge(ArtCanvas& c, int x, int w, int base, int bottom, double amplitude, double period, double phase,
           COLORREF colour) {
  std::vector<int> pts;
  pts.push_back(x);
  pts.push_back(bottom);
  for (int i = 0; i <= w; i += 2) {
    pts.push_back(x + i);
    pts.push_back(RidgeTop(i, base, amplitude, period, phase));
  }
  pts.push_back(x + w);
  pts.push_back(bottom);
  ArtPolygon(c, pts, colour);
}

}  // namespace

void ArtBlend(ArtCanvas& c, int x, int y, int w, int h, COLORREF top, COLORREF bottom, bool rich) {
  if (rich) {
    ArtGradient(c, x, y, w, h, top, bottom);
    return;
  }
  if (top == bottom) {
    ArtFill(c, x, y, w, h, top);
    return;
  }
  // Bands of solid colour joined by dithered bands.
  const int bands = kDitherLevels + 1;
  for (int b = 0; b < bands; ++b) {
    const int y0 = y + h * b / bands, y1 = y + h * (b + 1) / bands;
    if (b == 0)
      ArtFill(c, x, y0, w, y1 - y0, top);
    else if (b == bands - 1)
      ArtFill(c, x, y0, w, y1 - y0, bottom);
    else
      ArtDither(c, x, y0, w, y1 - y0, top, bottom, b * kDitherLevels / (bands - 1));
  }
}

void ArtDrawScene(ArtCanvas& c, int x, int y, int w, int h, const ArtScene& s, bool rich) {
  const int horizon = y + h * 62 / 100;
  ArtBlend(c, x, y, w, horizon - y + 1, s.skyTop, s.skyBottom, rich);
  unsigned seed = s.seed;
  for (int i = 0; i < s.stars; ++i) {
    const int sx = x + static_cast<int>(Next(seed) % w), sy = y + static_cast<int>(Next(seed) % (horizon - y));
    ArtPixel(c, sx, sy, (i % 5) ? kWhite : kYellow);
    if (i % 9 == 0 && w > 120) ArtPixel(c, sx + 1, sy, kLightGrey);
  }
  if (s.bodyR > 0) {
    const int r = s.bodyR;
    if (s.moon) {
      ArtEllipse(c, s.bodyX - r, s.bodyY - r, 2 * r, 2 * r, s.body);
      ArtEllipse(c, s.bodyX - r + r * 2 / 3, s.bodyY - r - r / 4, 2 * r, 2 * r,
                 rich ? ArtMix(s.skyTop, s.skyBottom, s.bodyY - y, horizon - y) : s.skyTop);
    } else {
      if (rich)
        ArtEllipse(c, s.bodyX - r * 3 / 2, s.bodyY - r * 3 / 2, 3 * r, 3 * r, ArtMix(s.body, s.skyBottom, 1, 2));
      for (int k = 0; k < s.rays; ++k) {
        const double a = 3.14159265 * (k + 0.5) / s.rays;
        ArtLine(c, s.bodyX, s.bodyY, s.bodyX + static_cast<int>(std::lround(3.2 * r * std::cos(a))),
                s.bodyY - static_cast<int>(std::lround(3.2 * r * std::sin(a))), s.body);
      }
      ArtEllipse(c, s.bodyX - r, s.bodyY - r, 2 * r, 2 * r, s.body);
      if (s.rays) ArtEllipse(c, s.bodyX - r / 2, s.bodyY - r * 2 / 3, r * 3 / 4, r / 2, kWhite);
    }
  }
  const int bottom = y + h;
  Ridge(c, x, w, horizon - h / 14, bottom, h * 0.10, w / 5.0, s.seed * 0.7, s.farHills);
  if (s.water) {
    const int lakeTop = horizon + h / 20;
    ArtBlend(c, x, lakeTop, w, h / 7, s.skyBottom, s.skyTop, rich);
    for (int i = 0; i < w / 12; ++i) {
      const int lx = x + static_cast<int>(Next(seed) % w), ly = lakeTop + static_cast<int>(Next(seed) % (h / 7 + 1));
      ArtFill(c, lx, ly, 3 + static_cast<int>(Next(seed) % 6), 1, kWhite == s.body ? kLightGrey : s.skyBottom);
    }
  }
  const int nearBase = horizon + h / 6;
  const double nearAmplitude = h * 0.07, nearPeriod = w / 3.3, nearPhase = s.seed * 1.9 + 2;
  Ridge(c, x, w, nearBase, bottom, nearAmplitude, nearPeriod, nearPhase, s.nearHills);
  ArtBlend(c, x, horizon + h * 28 / 100, w, bottom - (horizon + h * 28 / 100), s.nearHills, s.field, rich);
  if (s.house) {
    // A cottage on the near hill: walls, roof, door, two windows and a tree beside it.
    const int hw = std::max(8, w / 9), hh = hw * 2 / 3;
    const int hx = x + w * 64 / 100;
    const int ground = std::max(RidgeTop(hx - x, nearBase, nearAmplitude, nearPeriod, nearPhase),
                                RidgeTop(hx - x + hw, nearBase, nearAmplitude, nearPeriod, nearPhase));
    const int hy = ground - hh + 2;
    ArtFill(c, hx, hy, hw, hh, kBlack);
    ArtFill(c, hx + 1, hy + 1, hw - 2, hh - 1, ArtMix(s.nearHills, kWhite, 1, 3));
    ArtPolygon(c, {hx - 2, hy + 1, hx + hw / 2, hy - hh / 2 - 1, hx + hw + 2, hy + 1}, kMaroon);
    ArtFill(c, hx + hw / 2 - 1, hy + hh / 3, std::max(2, hw / 6), hh - hh / 3, kBlack);
    const int win = std::max(2, hw / 6);
    ArtFill(c, hx + hw / 6, hy + hh / 4, win, win, s.windows);
    ArtFill(c, hx + hw - hw / 6 - win, hy + hh / 4, win, win, s.windows);
    const int tx = x + w * 80 / 100;
    const int ty = RidgeTop(tx - x, nearBase, nearAmplitude, nearPeriod, nearPhase) + 2;
    ArtFill(c, tx, ty - hh, std::max(2, hw / 8), hh + 1, kBlack);
    ArtEllipse(c, tx - hw / 3, ty - hh * 2 - 1, hw * 3 / 4, hh * 3 / 2, ArtMix(s.nearHills, kBlack, 1, 3));
  }
}
