// The clock panel's pictures: twelve day landscapes from sunrise to sunset and twelve night
// ones from dusk to dawn (98 x 44), the digits, colon and month names (15 high).
#include <cmath>

#include "art_look.h"
#include "art_picture.h"
#include "art_scene.h"

namespace {

constexpr const char* kModule = "quilmere";
constexpr int kSceneW = 98, kSceneH = 44;
constexpr int kGlyphH = 15, kDigitW = 9, kColonW = 4;
constexpr int kTwelfths = 12;
constexpr double kPi = 3.14159265358979;
constexpr COLORREF kDigitInk = kYellow;

struct Sky {
  COLORREF top, bottom, body;
};

// Sunrise to sunset: dawn reds, the blue of the day, evening reds.
const Sky kDaySky[kTwelfths] = {
    {kNavy, kRed, kRed},     {kBlue, kRed, kYellow},     {kBlue, kMagenta, kYellow}, {kBlue, kCyan, kYellow},
    {kBlue, kCyan, kYellow}, {kBlue, kCyan, kWhite},     {kBlue, kCyan, kWhite},     {kBlue, kCyan, kYellow},
    {kBlue, kCyan, kYellow}, {kBlue, kMagenta, kYellow}, {kBlue, kRed, kYellow},     {kNavy, kRed, kRed},
};
// Dusk to dawn: the last light, deep night, the first light.
const Sky kNightSky[kTwelfths] = {
    {kNavy, kPurple, kLightGrey}, {kNavy, kNavy, kLightGrey},  {kBlack, kNavy, kWhite},    {kBlack, kNavy, kWhite},
    {kBlack, kNavy, kWhite},      {kBlack, kBlack, kWhite},    {kBlack, kBlack, kWhite},   {kBlack, kNavy, kWhite},
    {kBlack, kNavy, kWhite},      {kBlack, kNavy, kLightGrey}, {kNavy, kNavy, kLightGrey}, {kNavy, kMaroon, kLightGrey},
};

ArtScene SceneFor(int index, bool night) {
  const Sky& sky = night ? kNightSky[index] : kDaySky[index];
  ArtScene s;
  s.skyTop = sky.top;
  s.skyBottom = sky.bottom;
  s.body = sky.body;
  // The sun or moon travels an arc from the left horizon to the right one.
  const double t = (index + 0.5) / kTwelfths;
  s.bodyX = static_cast<int>(std::lround(6 + t * (kSceneW - 12)));
  s.bodyY = static_cast<int>(std::lround(27 - 21 * std::sin(t * kPi)));
  s.bodyR = night ? 5 : (index == 0 || index == kTwelfths - 1 ? 6 : 5);
  s.moon = night;
  s.stars = night ? (index == 0 || index == kTwelfths - 1 ? 6 : 24) : 0;
  const bool edge = !night && (index < 2 || index > 9);
  s.farHills = night ? kTeal : edge ? kPurple : kTeal;
  s.nearHills = night ? kNavy : edge ? kGreen : kGreen;
  s.field = night ? kBlack : edge ? kOlive : kLime;
  s.windows = night ? kYellow : kLightGrey;
  s.seed = 3;
  return s;
}

// Seven-segment digits: segments a (top) to g (middle).
constexpr unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void Digit(ArtCanvas& c, int digit) {
  ArtFill(c, 0, 0, c.width, c.height, kBlack);
  const unsigned char on = kSegments[digit];
  const int l = 1, r = kDigitW - 3, top = 1, mid = 7, bottom = 13;
  auto h = [&](int bit, int y) {
    if (on & (1 << bit)) ArtFill(c, l + 1, y, r - l, 2, kDigitInk);
  };
  auto v = [&](int bit, int x, int y0, int y1) {
    if (on & (1 << bit)) ArtFill(c, x, y0, 2, y1 - y0, kDigitInk);
  };
  h(0, top);
  v(1, r, top + 1, mid + 1);
  v(2, r, mid + 1, bottom + 1);
  h(3, bottom);
  v(4, l, mid + 1, bottom + 1);
  v(5, l, top + 1, mid + 1);
  h(6, mid);
}

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

bool ArtMakeQuilmereClock(ArtCatalogue& catalogue) {
  for (bool night : {false, true}) {
    for (int i = 0; i < kTwelfths; ++i) {
      const std::string name = std::string(night ? "ODPONight" : "ODPODay") + std::to_string(i + 1);
      const ArtScene scene = SceneFor(i, night);
      if (!ArtAdd(catalogue, kModule, name, ArtKind::Bitmap16, kSceneW, kSceneH,
                  [&](ArtCanvas& c, bool) { ArtDrawScene(c, 0, 0, kSceneW, kSceneH, scene, false); }))
        return false;
    }
  }
  for (int d = 0; d < 10; ++d)
    if (!ArtAdd(catalogue, kModule, "ODPO" + std::to_string(d), ArtKind::Bitmap16, kDigitW, kGlyphH,
                [&](ArtCanvas& c, bool) { Digit(c, d); }))
      return false;
  if (!ArtAdd(catalogue, kModule, "ODPOColon", ArtKind::Bitmap16, kColonW, kGlyphH, [](ArtCanvas& c, bool) {
        ArtFill(c, 0, 0, c.width, c.height, kBlack);
        ArtFill(c, 1, 4, 2, 2, kDigitInk);
        ArtFill(c, 1, 10, 2, 2, kDigitInk);
      }))
    return false;
  // Each month name is as wide as its letters in the bold face.
  ArtCanvas measure;
  if (!ArtCanvasOpen(measure, 1, 1)) return catalogue.error = "cannot make a canvas", false;
  int widths[12];
  for (int m = 0; m < 12; ++m) widths[m] = ArtTextWidth(measure, kMonths[m], true) + 1;
  ArtCanvasClose(measure);
  for (int m = 0; m < 12; ++m)
    if (!ArtAdd(catalogue, kModule, std::string("ODPO") + kMonths[m], ArtKind::Bitmap16, widths[m], kGlyphH,
                [&](ArtCanvas& c, bool) {
                  ArtFill(c, 0, 0, c.width, c.height, kBlack);
                  ArtText(c, 0, 1, kMonths[m], kDigitInk, true);
                }))
      return false;
  return true;
}
