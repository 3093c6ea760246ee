// The shared pieces of the system's look.
#include "art_look.h"

void ArtPanel(ArtCanvas& c, int x, int y, int w, int h) {
  ArtFill(c, x, y, w, h, kNavy);
  ArtBevel(c, x, y, w, h, kLightGrey, kBlack, 1);
  ArtBevel(c, x + 1, y + 1, w - 2, h - 2, kBlue, kBlack, 1);
}

void ArtWell(ArtCanvas& c, int x, int y, int w, int h, COLORREF inside) {
  ArtFill(c, x, y, w, h, inside);
  ArtBevel(c, x, y, w, h, kBlack, kBlue, 1);
}

void ArtPlate(ArtCanvas& c, int x, int y, int w, int h, COLORREF face) {
  ArtFill(c, x, y, w, h, face);
  ArtBevel(c, x, y, w, h, kLightGrey, kNavy, 1);
}

void ArtDialogBackground(ArtCanvas& c, int w, int h) {
  ArtPanel(c, 0, 0, w, h);
  ArtPlate(c, 8, kTitleBandTop, w - 16, kTitleBandHeight);
  // A thin groove just inside the edge gives the plate of the dialog its depth.
  ArtBevel(c, 4, 4, w - 8, h - 8, kBlack, kBlue, 1);
  for (int cx : {6, w - 7})
    for (int cy : {h - 7}) ArtPixel(c, cx, cy, kLightGrey);
}

int ArtButtonFace(ArtCanvas& c, int x, int y, int w, int h, bool pressed) {
  ArtFill(c, x, y, w, h, kBlack);
  if (!pressed) {
    ArtFill(c, x + 1, y + 1, w - 2, h - 2, kBlue);
    ArtBevel(c, x + 1, y + 1, w - 2, h - 2, kWhite, kNavy, 1);
    ArtBevel(c, x + 2, y + 2, w - 4, h - 4, kLightGrey, kNavy, 1);
    return 0;
  }
  ArtFill(c, x + 1, y + 1, w - 2, h - 2, kNavy);
  ArtBevel(c, x + 1, y + 1, w - 2, h - 2, kBlack, kBlue, 1);
  ArtFill(c, x + 2, y + 2, w - 4, 1, kBlack);
  ArtFill(c, x + 2, y + 2, 1, h - 4, kBlack);
  return 1;
}

void ArtLabel(ArtCanvas& c, int x, int y, int w, int h, const std::string& label, COLORREF colour, bool bold) {
  const size_t cut = label.find('\n');
  if (cut == std::string::npos) {
    ArtTextCentred(c, x, y, w, h, label, colour, bold);
    return;
  }
  const int lh = ArtTextHeight(c, bold);
  const int top = y + (h - 2 * lh) / 2;
  ArtTextCentred(c, x, top, w, lh, label.substr(0, cut), colour, bold);
  ArtTextCentred(c, x, top + lh, w, lh, label.substr(cut + 1), colour, bold);
}

void ArtButton(ArtCanvas& c, const std::string& label, bool pressed) {
  const int shift = ArtButtonFace(c, 0, 0, c.width, c.height, pressed);
  if (!pressed) ArtLabel(c, 1, 1, c.width, c.height, label, kBlack, true);  // a soft drop shadow
  ArtLabel(c, shift, shift, c.width, c.height, label, pressed ? kLightGrey : kWhite, true);
}

// A letter mark of 18 x 11: a small coloured plate with the letter in white.
void ArtLetterMark(ArtCanvas& c, char letter, COLORREF face, bool lit) {
  ArtFill(c, 0, 0, c.width, c.height, kNavy);
  ArtFill(c, 3, 0, 12, 11, lit ? face : kNavy);
  ArtFrame(c, 3, 0, 12, 11, lit ? kBlack : kGrey);
  ArtTextCentred(c, 3, 0, 12, 11, std::string(1, letter), lit ? kWhite : kGrey, true);
}
