// The intro picture (638 x 400, 16 colours): a bright morning over the fields, the
// product's name large across the sky.
#include "art_bigtext.h"
#include "art_look.h"
#include "art_picture.h"
#include "art_scene.h"

namespace {

constexpr int kIntroW = 638, kIntroH = 400;
constexpr int kTitleScale = 5;

void Intro(ArtCanvas& c) {
  ArtScene s;
  s.skyTop = kNavy;
  s.skyBottom = kBlue;
  s.body = kYellow;
  s.bodyX = 120;
  s.bodyY = 214;
  s.bodyR = 30;
  s.rays = 11;
  s.farHills = kTeal;
  s.nearHills = kGreen;
  s.field = kOlive;
  s.windows = kYellow;
  s.water = true;
  s.seed = 7;
  s.stars = 40;
  ArtDrawScene(c, 0, 0, kIntroW, kIntroH, s, false);

  const std::string name = "Brightfell";
  const int tw = ArtBigTextWidth(c, name, kTitleScale);
  const int tx = (kIntroW - tw) / 2, ty = 40;
  ArtBigText(c, tx, ty, name, kTitleScale, kWhite, kBlack, 4);
  ArtFill(c, tx, ty + 13 * kTitleScale + 6, tw, 3, kYellow);
  ArtTextCentred(c, 0, ty + 13 * kTitleScale + 14, kIntroW, 16, "The desktop shell and file manager", kWhite, true);
  // The product line along the bottom, on a band of the system's navy; it stays visible
  // wherever no panel covers the picture, so it says nothing about starting up.
  ArtFill(c, 0, kIntroH - 28, kIntroW, 28, kNavy);
  ArtFill(c, 0, kIntroH - 28, kIntroW, 1, kLightGrey);
  ArtFill(c, 0, kIntroH - 27, kIntroW, 1, kBlue);
  ArtText(c, 12, kIntroH - 21, "Fernwick Brightfell", kLightGrey, false);
  const std::string version = "Version 1.0";
  ArtText(c, kIntroW - 12 - ArtTextWidth(c, version, false), kIntroH - 21, version, kLightGrey, false);
}

}  // namespace

bool ArtMakeQuilmereIntro(ArtCatalogue& catalogue) {
  return ArtAdd(catalogue, "quilmere", "STARTUP", ArtKind::Bitmap16, kIntroW, kIntroH,
                [](ArtCanvas& c, bool) { Intro(c); });
}
