// The progress pictures that the work-in-progress dialog uncovers tile by tile (250 x 175):
// the default one inside the shell, and the optional files of wip\bmp16 (16 colours) and
// wip\bmp256 (256 colours, chosen on deeper screens).
#include <cmath>

#include "art_look.h"
#include "art_picture.h"
#include "art_scene.h"

namespace {

constexpr int kPictureW = 250, kPictureH = 175;

struct Landscape {
  const char* name;
  ArtScene vga;   // in the 16 VGA colours
  ArtScene deep;  // the same place in richer colours
};

ArtScene Scene(COLORREF top, COLORREF bottom, COLORREF body, int bx, int by, int br, bool moon, int stars, COLORREF far,
               COLORREF nearer, COLORREF field, COLORREF windows, bool water, unsigned seed) {
  ArtScene s;
  s.skyTop = top;
  s.skyBottom = bottom;
  s.body = body;
  s.bodyX = bx;
  s.bodyY = by;
  s.bodyR = br;
  s.moon = moon;
  s.stars = stars;
  s.farHills = far;
  s.nearHills = nearer;
  s.field = field;
  s.windows = windows;
  s.water = water;
  s.seed = seed;
  return s;
}

const Landscape kLandscapes[] = {
    {"MEADOW", Scene(kBlue, kCyan, kYellow, 60, 40, 16, false, 0, kTeal, kGreen, kLime, kLightGrey, false, 2),
     Scene(RGB(0x20, 0x50, 0xD0), RGB(0xB0, 0xE0, 0xFF), RGB(0xFF, 0xF0, 0x80), 60, 40, 16, false, 0,
           RGB(0x40, 0x90, 0x90), RGB(0x30, 0x90, 0x30), RGB(0x90, 0xD0, 0x40), RGB(0xE0, 0xE0, 0xE0), false, 2)},
    {"LAKE", Scene(kNavy, kRed, kYellow, 190, 70, 18, false, 0, kPurple, kGreen, kOlive, kYellow, true, 5),
     Scene(RGB(0x20, 0x20, 0x70), RGB(0xFF, 0x90, 0x60), RGB(0xFF, 0xD0, 0x40), 190, 70, 18, false, 0,
           RGB(0x70, 0x40, 0x80), RGB(0x30, 0x60, 0x30), RGB(0x70, 0x60, 0x20), RGB(0xFF, 0xE0, 0x60), true, 5)},
    {"NIGHT", Scene(kBlack, kNavy, kWhite, 200, 36, 14, true, 70, kTeal, kNavy, kBlack, kYellow, true, 9),
     Scene(RGB(0x02, 0x04, 0x18), RGB(0x20, 0x30, 0x70), RGB(0xF0, 0xF0, 0xD0), 200, 36, 14, true, 70,
           RGB(0x20, 0x50, 0x60), RGB(0x10, 0x20, 0x40), RGB(0x05, 0x10, 0x10), RGB(0xFF, 0xD0, 0x40), true, 9)},
};

// The product's emblem as a poster: a sunburst of alternating rays over a rolling field.
void Sunburst(ArtCanvas& c, bool rich) {
  constexpr double kPi = 3.14159265358979;
  constexpr int kRays = 18;
  const int cx = kPictureW / 2, cy = 118;
  ArtFill(c, 0, 0, kPictureW, kPictureH, rich ? RGB(0x30, 0x60, 0xE0) : kBlue);
  for (int k = 0; k < kRays; ++k) {
    if (k % 2) continue;
    const double a0 = kPi * k / kRays, a1 = kPi * (k + 1) / kRays;
    ArtPolygon(c,
               {cx, cy, cx + static_cast<int>(400 * std::cos(a0)), cy - static_cast<int>(400 * std::sin(a0)),
                cx + static_cast<int>(400 * std::cos(a1)), cy - static_cast<int>(400 * std::sin(a1))},
               rich ? RGB(0x60, 0xA0, 0xFF) : kCyan);
  }
  for (int r = 3; r >= 1; --r) {
    const COLORREF ring = rich ? ArtMix(RGB(0xFF, 0xF0, 0x80), RGB(0xFF, 0x80, 0x20), r - 1, 2)
                               : (r == 3   ? kRed
                                  : r == 2 ? kYellow
                                           : kWhite);
    ArtEllipse(c, cx - 16 * r, cy - 16 * r, 32 * r, 32 * r, ring);
  }
  ArtPolygon(c, {0, 175, 0, 120, 60, 108, 125, 122, 190, 106, 250, 118, 250, 175},
             rich ? RGB(0x30, 0x90, 0x30) : kGreen);
  ArtPolygon(c, {0, 175, 0, 148, 80, 136, 170, 150, 250, 138, 250, 175}, rich ? RGB(0x70, 0xC0, 0x40) : kLime);
  for (int i = 0; i < 9; ++i) ArtFill(c, 10 + 28 * i, 158 + (i % 2) * 4, 3, 6, rich ? RGB(0x20, 0x60, 0x20) : kGreen);
  ArtTextCentred(c, 0, 6, kPictureW, 16, "Brightfell", kWhite, true);
}

}  // namespace

bool ArtMakeProgressPictures(ArtCatalogue& catalogue) {
  const ArtScene& fallback = kLandscapes[0].vga;
  if (!ArtAdd(catalogue, "quilmere", "WIPDEFAULTPICTURE", ArtKind::Bitmap16, kPictureW, kPictureH,
              [&](ArtCanvas& c, bool) { ArtDrawScene(c, 0, 0, kPictureW, kPictureH, fallback, false); }))
    return false;
  for (const Landscape& l : kLandscapes) {
    if (!ArtAddFile(catalogue, "quilmere", "wip/bmp16", l.name, ArtKind::Bitmap16, kPictureW, kPictureH,
                    [&](ArtCanvas& c, bool) { ArtDrawScene(c, 0, 0, kPictureW, kPictureH, l.vga, false); }) ||
        !ArtAddFile(catalogue, "quilmere", "wip/bmp256", l.name, ArtKind::Bitmap256, kPictureW, kPictureH,
                    [&](ArtCanvas& c, bool) { ArtDrawScene(c, 0, 0, kPictureW, kPictureH, l.deep, true); }))
      return false;
  }
  return ArtAddFile(catalogue, "quilmere", "wip/bmp16", "SUNBURST", ArtKind::Bitmap16, kPictureW, kPictureH,
                    [](ArtCanvas& c, bool) { Sunburst(c, false); }) &&
         ArtAddFile(catalogue, "quilmere", "wip/bmp256", "SUNBURST", ArtKind::Bitmap256, kPictureW, kPictureH,
                    [](ArtCanvas& c, bool) { Sunburst(c, true); });
}
