// The applets' and the installer's pictures: the shredder's, eraser's and order form's
// slate icons (at rest and while a drop hovers), the order form itself and the installer's
// icon.
#include "art_bigtext.h"
#include "art_glyphs.h"
#include "art_look.h"
#include "art_picture.h"

namespace {

constexpr int kIcon = 32;
constexpr int kFormW = 310, kFormH = 380;

void Shredder(ArtCanvas& c, bool busy, bool rich) {
  // A sheet going into the machine; busy: it comes out below in strips.
  ArtFill(c, 8, busy ? 8 : 1, 16, busy ? 8 : 14, kBlack);
  ArtFill(c, 9, busy ? 9 : 2, 14, busy ? 7 : 13, kWhite);
  ArtFill(c, 11, busy ? 11 : 5, 10, 1, kGrey);
  ArtFill(c, 2, 14, 28, 9, kBlack);
  if (rich)
    ArtGradient(c, 3, 15, 26, 7, RGB(0x90, 0x90, 0xA0), RGB(0x40, 0x40, 0x50));
  else
    ArtFill(c, 3, 15, 26, 7, kGrey);
  ArtFill(c, 6, 17, 20, 2, kBlack);
  ArtFill(c, 25, 20, 2, 1, busy ? kRed : kMaroon);
  for (int i = 0; i < 6; ++i) {
    const int len = busy ? 6 + (i * 5) % 4 : 3;
    ArtFill(c, 7 + 3 * i, 23, 2, len, kWhite);
    ArtFill(c, 9 + 3 * i, 23, 1, len, kLightGrey);
  }
}

void Eraser(ArtCanvas& c, bool busy, bool rich) {
  // A pencil line being rubbed out; busy: crumbs fly.
  ArtFill(c, 2, 26, 28, 2, busy ? kLightGrey : kBlack);
  if (busy) ArtFill(c, 2, 26, 12, 2, kBlack);
  const int dx = busy ? 4 : 0;
  ArtPolygon(c, {6 + dx, 20, 18 + dx, 6, 28 + dx, 12, 16 + dx, 26}, kBlack);
  ArtPolygon(c, {8 + dx, 20, 18 + dx, 8, 26 + dx, 12, 16 + dx, 24}, rich ? RGB(0xFF, 0x90, 0xA0) : kMagenta);
  ArtPolygon(c, {8 + dx, 20, 13 + dx, 14, 21 + dx, 19, 16 + dx, 24}, kBlue);
  if (busy)
    for (int i = 0; i < 4; ++i) ArtFill(c, 4 + 5 * i, 29 - (i % 2) * 2, 2, 2, kLightGrey);
}

void OrderForm(ArtCanvas& c, bool busy, bool rich) {
  ArtFill(c, 5, 3, 22, 28, kBlack);
  if (rich)
    ArtGradient(c, 6, 4, 20, 26, RGB(0xFF, 0xFF, 0xF0), RGB(0xE0, 0xE0, 0xC0));
  else
    ArtFill(c, 6, 4, 20, 26, kWhite);
  ArtFill(c, 11, 1, 10, 5, kGrey);
  ArtFrame(c, 11, 1, 10, 5, kBlack);
  for (int r = 0; r < 4; ++r) {
    ArtFrame(c, 8, 9 + 5 * r, 4, 4, kBlack);
    ArtFill(c, 14, 11 + 5 * r, 10, 1, kGrey);
  }
  ArtFill(c, 9, 10, 2, 2, kRed);
  if (busy) {
    ArtFill(c, 9, 15, 2, 2, kRed);
    ArtPolygon(c, {20, 30, 30, 16, 32, 18, 22, 31}, kBlack);
    ArtPolygon(c, {21, 29, 30, 17, 31, 18, 22, 30}, kYellow);
  }
}

void Installer(ArtCanvas& c, bool rich) {
  // A box with the product's emblem and an arrow going in.
  ArtPolygon(c, {2, 12, 16, 6, 30, 12, 30, 28, 16, 31, 2, 28}, kBlack);
  ArtPolygon(c, {3, 13, 16, 8, 29, 13, 16, 18}, rich ? RGB(0xE0, 0xB0, 0x60) : kYellow);
  ArtPolygon(c, {3, 14, 15, 19, 15, 30, 3, 27}, kOlive);
  ArtPolygon(c, {17, 19, 29, 14, 29, 27, 17, 30}, rich ? RGB(0xA0, 0x80, 0x30) : kOlive);
  ArtEllipse(c, 6, 19, 7, 7, kYellow);
  ArtPolygon(c, {12, 0, 20, 0, 20, 5, 24, 5, 16, 12, 8, 5, 12, 5}, kRed);
}

// The program manager: a window with a caption and four program icons in it.
void ProgramManager(ArtCanvas& c, bool rich) {
  ArtFill(c, 1, 3, 30, 26, kBlack);
  ArtFill(c, 2, 4, 28, 5, rich ? RGB(0x00, 0x00, 0xA8) : kNavy);
  ArtFill(c, 2, 9, 28, 19, kWhite);
  const COLORREF colours[] = {kRed, kGreen, kBlue, kYellow};
  for (int i = 0; i < 4; ++i) {
    const int x = 5 + (i % 2) * 13;
    const int y = 11 + (i / 2) * 9;
    ArtFill(c, x, y, 9, 7, kBlack);
    ArtFill(c, x + 1, y + 1, 7, 5, colours[i]);
  }
}

// A minimised program group: a small window holding a row and a half of icons.
void ProgramGroup(ArtCanvas& c, bool) {
  ArtFill(c, 3, 5, 26, 22, kBlack);
  ArtFill(c, 4, 6, 24, 4, kNavy);
  ArtFill(c, 4, 10, 24, 16, kWhite);
  for (int i = 0; i < 3; ++i) {
    ArtFill(c, 6 + 7 * i, 13, 5, 5, kTeal);
    ArtFill(c, 6 + 7 * i, 20, 5, 4, i == 1 ? kWhite : kTeal);
  }
}

// The order form: a sheet of paper with the product's name, the address block, the items
// with their boxes and prices, and the totals.
void Form(ArtCanvas& c) {
  ArtFill(c, 0, 0, kFormW, kFormH, kNavy);
  ArtFill(c, 6, 6, kFormW - 12, kFormH - 12, kBlack);
  ArtFill(c, 4, 4, kFormW - 12, kFormH - 12, kWhite);
  ArtFill(c, 4, 4, kFormW - 12, 44, kBlue);
  ArtBigText(c, 14, 10, "Brightfell", 2, kWhite, kNavy, 1);
  ArtText(c, 180, 12, "ORDER FORM", kYellow, true);
  ArtText(c, 180, 28, "Devud Ur!", kWhite, false);
  const char* fields[] = {"Name", "Company", "Address", "City, Postcode", "Country", "Telephone"};
  int y = 58;
  for (const char* f : fields) {
    ArtText(c, 14, y, f, kNavy, true);
    ArtFill(c, 110, y + 12, 180, 1, kGrey);
    y += 19;
  }
  y += 4;
  ArtFill(c, 12, y, 282, 18, kNavy);
  ArtText(c, 16, y + 2, "Qty", kWhite, true);
  ArtText(c, 56, y + 2, "Item", kWhite, true);
  ArtText(c, 240, y + 2, "Price", kWhite, true);
  y += 20;
  const char* items[][2] = {{"Brightfell, single user", "49.00"},
                            {"Brightfell, five users", "199.00"},
                            {"Printed handbook", "15.00"},
                            {"Disks 3.5\" (set)", "8.00"},
                            {"Disks 5.25\" (set)", "8.00"}};
  for (const auto& item : items) {
    ArtFrame(c, 16, y + 1, 24, 13, kNavy);
    ArtText(c, 56, y, item[0], kBlack, false);
    ArtText(c, 240, y, item[1], kBlack, false);
    ArtFill(c, 12, y + 16, 282, 1, kLightGrey);
    y += 19;
  }
  y += 4;
  const char* totals[] = {"Shipping", "Total"};
  for (const char* t : totals) {
    ArtText(c, 150, y, t, kNavy, true);
    ArtFrame(c, 230, y - 1, 60, 16, kNavy);
    y += 18;
  }
  ArtText(c, 14, y + 6, "Payment:", kNavy, true);
  const char* pay[] = {"Cheque", "Card", "Invoice"};
  for (int i = 0; i < 3; ++i) {
    ArtFrame(c, 90 + 70 * i, y + 7, 11, 11, kNavy);
    ArtText(c, 105 + 70 * i, y + 6, pay[i], kBlack, false);
  }
  ArtFill(c, 4, kFormH - 30, kFormW - 12, 22, kYellow);
  ArtTextCentred(c, 4, kFormH - 30, kFormW - 12, 22, "Click anywhere to close", kNavy, true);
}

struct AppletIcons {
  const char* module;
  void (*draw)(ArtCanvas&, bool busy, bool rich);
};
const AppletIcons kApplets[] = {{"mulcher", Shredder}, {"wipeling", Eraser}, {"orderly", OrderForm}};

}  // namespace

bool ArtMakeApplets(ArtCatalogue& catalogue) {
  for (const AppletIcons& a : kApplets) {
    for (bool busy : {false, true})
      if (!ArtAdd(catalogue, a.module, busy ? "LPOANI" : "LPOREG", ArtKind::Icon, kIcon, kIcon,
                  [&](ArtCanvas& c, bool rich) { a.draw(c, busy, rich); }))
        return false;
  }
  return ArtAdd(catalogue, "orderly", "DEVUDURBITMAP", ArtKind::BitmapRle4, kFormW, kFormH,
                [](ArtCanvas& c, bool) { Form(c); }) &&
         ArtAdd(catalogue, "ondraset", "mainICO", ArtKind::Icon, kIcon, kIcon, Installer) &&
         ArtAdd(catalogue, "progman", "PROGMANICO", ArtKind::Icon, kIcon, kIcon, ProgramManager) &&
         ArtAdd(catalogue, "progman", "GROUPICO", ArtKind::Icon, kIcon, kIcon, ProgramGroup);
}
