// The finder's picture frame and its animation: a magnifying glass that circles over a
// stack of files while the search runs (26 pictures), then settles and lights (4 pictures).
#include <cmath>

#include "art_look.h"
#include "art_picture.h"

namespace {

constexpr const char* kModule = "quilmere";
constexpr int kFrameW = 94, kFrameH = 84;  // the animation sits 7 pixels inside
constexpr int kAnimW = 80, kAnimH = 70;
constexpr int kTurns = 26, kStills = 4;
constexpr double kPi = 3.14159265358979;

void Files(ArtCanvas& c) {
  ArtFill(c, 0, 0, c.width, c.height, kNavy);
  for (int i = 0; i < 3; ++i) {
    const int x = 18 + 8 * i, y = 14 + 6 * (2 - i);
    ArtFill(c, x, y, 26, 34, kBlack);
    ArtFill(c, x + 1, y + 1, 24, 32, i == 2 ? kWhite : kLightGrey);
    for (int r = 0; r < 5; ++r) ArtFill(c, x + 4, y + 6 + 5 * r, 17, 1, kGrey);
  }
  ArtFill(c, 0, 60, c.width, 10, kBlue);
  ArtFill(c, 0, 60, c.width, 1, kLightGrey);
}

void Glass(ArtCanvas& c, int cx, int cy, COLORREF lens) {
  ArtPolygon(c, {cx + 8, cy + 6, cx + 11, cy + 4, cx + 22, cy + 16, cx + 19, cy + 19}, kBlack);
  ArtPolygon(c, {cx + 9, cy + 7, cx + 11, cy + 5, cx + 21, cy + 16, cx + 19, cy + 18}, kMaroon);
  ArtEllipse(c, cx - 12, cy - 12, 24, 24, kBlack);
  ArtEllipse(c, cx - 11, cy - 11, 22, 22, kLightGrey);
  ArtEllipse(c, cx - 9, cy - 9, 18, 18, lens);
  ArtEllipse(c, cx - 6, cy - 7, 6, 5, kWhite);
}

void Turn(ArtCanvas& c, int step) {
  Files(c);
  const double a = 2 * kPi * step / kTurns;
  Glass(c, 38 + static_cast<int>(std::lround(16 * std::cos(a))), 32 + static_cast<int>(std::lround(11 * std::sin(a))),
        kCyan);
}

void Still(ArtCanvas& c, int index) {
  Files(c);
  Glass(c, 40, 30, index == 0 ? kCyan : kYellow);
  for (int k = 0; k < index * 2; ++k) {
    const double a = kPi * k / 3;
    ArtLine(c, 40 + static_cast<int>(std::lround(14 * std::cos(a))),
            30 + static_cast<int>(std::lround(14 * std::sin(a))), 40 + static_cast<int>(std::lround(19 * std::cos(a))),
            30 + static_cast<int>(std::lround(19 * std::sin(a))), kYellow);
  }
}

void Frame(ArtCanvas& c) {
  ArtFill(c, 0, 0, c.width, c.height, kNavy);
  ArtBevel(c, 0, 0, c.width, c.height, kLightGrey, kBlack, 2);
  ArtBevel(c, 5, 5, c.width - 10, c.height - 10, kBlack, kBlue, 2);
}

}  // namespace

bool ArtMakeQuilmereFinder(ArtCatalogue& catalogue) {
  if (!ArtAdd(catalogue, kModule, "FDBTV", ArtKind::Bitmap16, kFrameW, kFrameH, [](ArtCanvas& c, bool) { Frame(c); }))
    return false;
  for (int i = 0; i < kTurns; ++i)
    if (!ArtAdd(catalogue, kModule, "FFDBANI" + std::to_string(i + 1), ArtKind::Bitmap16, kAnimW, kAnimH,
                [&](ArtCanvas& c, bool) { Turn(c, i); }))
      return false;
  for (int i = 0; i < kStills; ++i)
    if (!ArtAdd(catalogue, kModule, "FFDBSTATIC" + std::to_string(i + 1), ArtKind::Bitmap16, kAnimW, kAnimH,
                [&](ArtCanvas& c, bool) { Still(c, i); }))
      return false;
  return true;
}
