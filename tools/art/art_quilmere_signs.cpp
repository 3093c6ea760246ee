// The five signs of the message dialog (82 x 105): hand, light bulb, question mark, stop
// and exclamation, each large and in its own colour so that it reads at a glance.
#include <cmath>

#include "art_look.h"
#include "art_picture.h"

namespace {

constexpr const char* kModule = "quilmere";
constexpr int kSignW = 82, kSignH = 105;
constexpr int kCx = 41, kCy = 46;  // centre of the symbol, above the sign's foot

void SignPlate(ArtCanvas& c) {
  ArtFill(c, 0, 0, c.width, c.height, kNavy);
  ArtBevel(c, 0, 0, c.width, c.height, kBlack, kBlue, 1);
  // A short pole and foot under every sign make them one family.
  ArtFill(c, kCx - 3, 84, 6, 14, kGrey);
  ArtFill(c, kCx - 3, 84, 2, 14, kLightGrey);
  ArtFill(c, kCx - 14, 97, 28, 4, kGrey);
  ArtFill(c, kCx - 14, 97, 28, 1, kLightGrey);
}

void Ring(ArtCanvas& c, int cx, int cy, int r, int thick, COLORREF ring, COLORREF inside) {
  ArtEllipse(c, cx - r, cy - r, 2 * r, 2 * r, ring);
  ArtEllipse(c, cx - r + thick, cy - r + thick, 2 * (r - thick), 2 * (r - thick), inside);
}

void DrawHand(ArtCanvas& c) {
  SignPlate(c);
  Ring(c, kCx, kCy, 38, 3, kWhite, kBlue);
  const COLORREF skin = kYellow, line = kBlack;
  // Fingers (outlined by a black copy one pixel larger), thumb and palm.
  const int fingers[4][3] = {{22, 22, 30}, {32, 15, 36}, {42, 14, 37}, {52, 19, 32}};
  for (const auto& f : fingers) ArtEllipse(c, f[0] - 1, f[1] - 1, 10, f[2] + 2, line);
  ArtPolygon(c, {12, 48, 19, 42, 30, 54, 27, 62}, line);
  ArtEllipse(c, 20, 38, 42, 36, line);
  for (const auto& f : fingers) ArtEllipse(c, f[0], f[1], 8, f[2], skin);
  ArtPolygon(c, {14, 48, 19, 44, 29, 55, 27, 60}, skin);
  ArtEllipse(c, 21, 39, 40, 34, skin);
  for (const auto& f : fingers) ArtFill(c, f[0] + 2, f[1] + 3, 1, 4, kWhite);
  ArtLine(c, 30, 58, 36, 64, kOlive);
}

void DrawLight(ArtCanvas& c) {
  SignPlate(c);
  // Rays.
  for (int k = 0; k < 12; ++k) {
    const double a = k * 3.14159265 / 6;
    const int x0 = kCx + int(std::lround(27 * std::cos(a))), y0 = kCy - 6 + int(std::lround(27 * std::sin(a)));
    const int x1 = kCx + int(std::lround(36 * std::cos(a))), y1 = kCy - 6 + int(std::lround(36 * std::sin(a)));
    if (y0 > kCy + 12) continue;
    ArtLine(c, x0, y0, x1, y1, kYellow);
  }
  ArtEllipse(c, kCx - 23, kCy - 29, 46, 46, kBlack);
  ArtEllipse(c, kCx - 22, kCy - 28, 44, 44, kYellow);
  ArtPolygon(c, {kCx - 13, kCy + 8, kCx + 13, kCy + 8, kCx + 10, kCy + 20, kCx - 10, kCy + 20}, kYellow);
  ArtEllipse(c, kCx - 14, kCy - 21, 12, 14, kWhite);
  // The filament and the screw base.
  ArtLine(c, kCx - 6, kCy + 12, kCx - 3, kCy - 2, kOlive);
  ArtLine(c, kCx + 6, kCy + 12, kCx + 3, kCy - 2, kOlive);
  ArtLine(c, kCx - 3, kCy - 2, kCx + 3, kCy - 2, kRed);
  for (int i = 0; i < 4; ++i) {
    ArtFill(c, kCx - 10, kCy + 20 + 4 * i, 20, 4, i % 2 ? kGrey : kLightGrey);
  }
  ArtFill(c, kCx - 5, kCy + 36, 10, 3, kBlack);
}

void DrawQuestion(ArtCanvas& c) {
  SignPlate(c);
  Ring(c, kCx, kCy, 38, 4, kWhite, kBlue);
  // The hook: a thick ring cut open at the lower left, then the stem and the dot.
  const int r = 15, t = 7, hx = kCx, hy = kCy - 12;
  Ring(c, hx, hy, r, t, kWhite, kBlue);
  ArtPolygon(c, {hx, hy, hx - r - 2, hy + 2, hx - r - 2, hy + r + 2, hx, hy + r + 2}, kBlue);
  ArtFill(c, hx - 4, hy + r - t, 8, 6, kWhite);
  ArtFill(c, hx - 4, hy + r - 2, 8, 11, kWhite);
  ArtEllipse(c, hx - 5, hy + r + 12, 10, 10, kWhite);
}

void DrawStop(ArtCanvas& c) {
  SignPlate(c);
  auto octagon = [&](int r, COLORREF colour) {
    std::vector<int> pts;
    for (int k = 0; k < 8; ++k) {
      const double a = (k + 0.5) * 3.14159265 / 4;
      pts.push_back(kCx + int(std::lround(r * std::cos(a))));
      pts.push_back(kCy + int(std::lround(r * std::sin(a))));
    }
    ArtPolygon(c, pts, colour);
  };
  octagon(39, kBlack);
  octagon(37, kWhite);
  octagon(33, kRed);
  // Large letters drawn from the bold face, twice over for weight.
  for (int dx = 0; dx < 2; ++dx) ArtTextCentred(c, dx, 0, c.width, 2 * kCy, "STOP", kWhite, true);
  ArtFill(c, kCx - 20, kCy + 10, 40, 2, kWhite);
  ArtFill(c, kCx - 20, kCy - 11, 40, 2, kWhite);
}

void DrawExclamation(ArtCanvas& c) {
  SignPlate(c);
  ArtPolygon(c, {kCx, kCy - 40, kCx + 40, kCy + 32, kCx - 40, kCy + 32}, kBlack);
  ArtPolygon(c, {kCx, kCy - 33, kCx + 34, kCy + 29, kCx - 34, kCy + 29}, kYellow);
  ArtPolygon(c, {kCx - 5, kCy - 18, kCx + 5, kCy - 18, kCx + 3, kCy + 10, kCx - 3, kCy + 10}, kBlack);
  ArtEllipse(c, kCx - 5, kCy + 14, 10, 10, kBlack);
}

}  // namespace

bool ArtMakeQuilmereSigns(ArtCatalogue& catalogue) {
  struct Sign {
    const char* name;
    void (*draw)(ArtCanvas&);
  };
  const Sign signs[] = {{"EESIGNHAND", DrawHand},
                        {"EESIGNLIGHT", DrawLight},
                        {"EESIGNQUESTION", DrawQuestion},
                        {"EESIGNSTOP", DrawStop},
                        {"EESIGNXCL", DrawExclamation}};
  for (const Sign& s : signs)
    if (!ArtAdd(catalogue, kModule, s.name, ArtKind::Bitmap16, kSignW, kSignH, [&](ArtCanvas& c, bool) { s.draw(c); }))
      return false;
  return true;
}
