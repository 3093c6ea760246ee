// The pictograms, all in a 32 x 32 box.
#include "art_glyphs.h"

#include "art_look.h"

namespace {

COLORREF Shade(COLORREF base, COLORREF toward, int step, int steps, bool rich) {
  return rich ? ArtMix(base, toward, step, steps) : base;
}

void ShadedBox(ArtCanvas& c, int x, int y, int w, int h, COLORREF top, COLORREF bottom, bool rich) {
  if (rich)
    ArtGradient(c, x, y, w, h, top, bottom);
  else
    ArtFill(c, x, y, w, h, top);
}

}  // namespace

void ArtGlyphFolder(ArtCanvas& c, int x, int y, bool open, bool rich) {
  const COLORREF face = kYellow, dark = kOlive;
  ArtPolygon(c, {x + 2, y + 7, x + 12, y + 7, x + 14, y + 10, x + 29, y + 10, x + 29, y + 27, x + 2, y + 27}, kBlack);
  ShadedBox(c, x + 3, y + 8, 9, 3, face, RGB(0xE0, 0xC0, 0x40), rich);
  ShadedBox(c, x + 3, y + 11, 25, 15, face, rich ? RGB(0xD8, 0xB0, 0x20) : face, rich);
  if (open) {
    // The front leaf tilted open, showing a paper inside.
    ArtFill(c, x + 7, y + 8, 16, 10, kWhite);
    ArtFrame(c, x + 7, y + 8, 16, 10, kBlack);
    ArtPolygon(c, {x + 1, y + 15, x + 25, y + 15, x + 30, y + 27, x + 4, y + 27}, kBlack);
    ArtPolygon(c, {x + 2, y + 16, x + 24, y + 16, x + 28, y + 26, x + 5, y + 26}, Shade(face, kWhite, 1, 3, rich));
  } else {
    ArtFill(c, x + 3, y + 13, 25, 1, Shade(dark, face, 1, 2, rich));
  }
  ArtFill(c, x + 3, y + 26, 26, 1, dark);
}

void ArtGlyphDocument(ArtCanvas& c, int x, int y, COLORREF band, bool rich) {
  ArtPolygon(c, {x + 6, y + 2, x + 21, y + 2, x + 27, y + 8, x + 27, y + 30, x + 6, y + 30}, kBlack);
  ShadedBox(c, x + 7, y + 3, 19, 26, kWhite, rich ? RGB(0xD0, 0xD8, 0xE8) : kWhite, rich);
  ArtPolygon(c, {x + 21, y + 2, x + 27, y + 8, x + 21, y + 8}, kLightGrey);
  ArtLine(c, x + 21, y + 2, x + 21, y + 8, kBlack);
  ArtLine(c, x + 21, y + 8, x + 27, y + 8, kBlack);
  for (int row = 0; row < 5; ++row) ArtFill(c, x + 9, y + 11 + 3 * row, row == 4 ? 9 : 15, 1, kGrey);
  if (band != kWhite) ArtFill(c, x + 7, y + 25, 19, 4, band);
}

void ArtGlyphWindow(ArtCanvas& c, int x, int y, bool rich) {
  ArtFill(c, x + 1, y + 4, 30, 24, kBlack);
  ShadedBox(c, x + 2, y + 5, 28, 5, kBlue, rich ? RGB(0x40, 0x80, 0xFF) : kBlue, rich);
  ShadedBox(c, x + 2, y + 10, 28, 17, kWhite, rich ? RGB(0xD0, 0xE0, 0xF0) : kWhite, rich);
  ArtFill(c, x + 3, y + 6, 3, 3, kLightGrey);
  ArtFill(c, x + 26, y + 6, 3, 3, kLightGrey);
  ArtFill(c, x + 5, y + 13, 8, 6, kYellow);
  ArtFrame(c, x + 5, y + 13, 8, 6, kOlive);
  ArtFill(c, x + 16, y + 13, 11, 1, kGrey);
  ArtFill(c, x + 16, y + 16, 11, 1, kGrey);
  ArtFill(c, x + 5, y + 22, 22, 1, kGrey);
}

void ArtGlyphDosPrompt(ArtCanvas& c, int x, int y, bool rich) {
  ArtFill(c, x + 1, y + 4, 30, 24, kLightGrey);
  ArtFrame(c, x + 1, y + 4, 30, 24, kBlack);
  ShadedBox(c, x + 3, y + 6, 26, 20, kBlack, rich ? RGB(0x10, 0x10, 0x30) : kBlack, rich);
  // "C:\>" and a cursor block in light grey.
  ArtText(c, x + 4, y + 7, "C:\\>", kLightGrey, false);
  ArtFill(c, x + 5, y + 21, 5, 2, kWhite);
}

void ArtGlyphGroup(ArtCanvas& c, int x, int y, bool rich) {
  ArtFill(c, x + 2, y + 6, 28, 22, kBlack);
  ShadedBox(c, x + 3, y + 7, 26, 4, kNavy, rich ? kBlue : kNavy, rich);
  ArtFill(c, x + 3, y + 11, 26, 16, kWhite);
  const COLORREF tiles[4] = {kRed, kGreen, kBlue, kYellow};
  for (int i = 0; i < 4; ++i) {
    const int tx = x + 5 + (i % 2) * 12, ty = y + 13 + (i / 2) * 7;
    ArtFill(c, tx, ty, 9, 5, tiles[i]);
    ArtFrame(c, tx, ty, 9, 5, kBlack);
  }
}

void ArtGlyphDrive(ArtCanvas& c, int x, int y, ArtDriveKind kind, bool busy, bool rich) {
  const COLORREF lamp = busy ? kLime : kGreen;
  switch (kind) {
    case ArtDriveKind::FiveInch:
    case ArtDriveKind::ThreeInch:
    case ArtDriveKind::Removable: {
      // A drive box with its slot, and the disk half inserted.
      ArtFill(c, x + 1, y + 14, 30, 14, kBlack);
      ShadedBox(c, x + 2, y + 15, 28, 12, kLightGrey, rich ? kGrey : kLightGrey, rich);
      ArtFill(c, x + 5, y + 19, 20, 2, kBlack);
      ArtFill(c, x + 25, y + 23, 3, 2, lamp);
      if (kind == ArtDriveKind::ThreeInch) {
        const int dy = busy ? 8 : 2;
        ArtFill(c, x + 7, y + dy, 16, 17 - dy + 2, kBlack);
        ArtFill(c, x + 8, y + dy + 1, 14, 17 - dy, kBlue);
        ArtFill(c, x + 11, y + dy + 1, 8, 5, kLightGrey);
        ArtFill(c, x + 16, y + dy + 2, 2, 3, kBlack);
      } else if (kind == ArtDriveKind::FiveInch) {
        const int dy = busy ? 7 : 1;
        ArtFill(c, x + 4, y + dy, 22, 18 - dy + 1, kBlack);
        ArtFill(c, x + 5, y + dy + 1, 20, 17 - dy, kGrey);
        ArtEllipse(c, x + 12, y + dy + 4, 6, 6, kBlack);
        ArtFill(c, x + 14, y + dy + 12, 2, 4, kBlack);
      } else {
        ArtFill(c, x + 9, y + 4, 14, 12, kBlack);
        ArtFill(c, x + 10, y + 5, 12, 11, kPurple);
        ArtFill(c, x + 12, y + 7, 8, 3, kWhite);
      }
      break;
    }
    case ArtDriveKind::Hard:
    case ArtDriveKind::Ram:
    case ArtDriveKind::Network: {
      ArtPolygon(c, {x + 1, y + 14, x + 7, y + 8, x + 31, y + 8, x + 31, y + 22, x + 25, y + 28, x + 1, y + 28},
                 kBlack);
      ShadedBox(c, x + 2, y + 15, 23, 12, kLightGrey, rich ? kGrey : kLightGrey, rich);
      ArtPolygon(c, {x + 3, y + 14, x + 8, y + 9, x + 30, y + 9, x + 25, y + 14}, kWhite);
      ArtPolygon(c, {x + 26, y + 15, x + 30, y + 10, x + 30, y + 22, x + 26, y + 26}, kGrey);
      ArtFill(c, x + 19, y + 21, 4, 2, busy ? kRed : kMaroon);
      ArtFill(c, x + 4, y + 21, 12, 1, kGrey);
      if (kind == ArtDriveKind::Ram) {
        // Memory chips on the front instead of a disk.
        for (int i = 0; i < 3; ++i) ArtFill(c, x + 4 + 5 * i, y + 16, 4, 4, kBlack);
        ArtText(c, x + 1, y - 2, "RAM", busy ? kRed : kMaroon, true);
      }
      if (kind == ArtDriveKind::Network) {
        ArtFill(c, x + 13, y + 28, 2, 3, kBlack);
        ArtFill(c, x + 2, y + 30, 28, 2, busy ? kCyan : kTeal);
        ArtFill(c, x + 2, y + 1, 28, 6, kBlack);
        ArtFill(c, x + 3, y + 2, 26, 4, busy ? kCyan : kTeal);
      }
      break;
    }
    case ArtDriveKind::CdRom: {
      ArtFill(c, x + 1, y + 18, 30, 11, kBlack);
      ShadedBox(c, x + 2, y + 19, 28, 9, kLightGrey, rich ? kGrey : kLightGrey, rich);
      ArtFill(c, x + 25, y + 24, 3, 2, lamp);
      ArtEllipse(c, x + 5, y + 1, 22, 22, kBlack);
      ArtEllipse(c, x + 6, y + 2, 20, 20, busy ? kCyan : kLightGrey);
      if (rich)
        ArtEllipse(c, x + 9, y + 5, 10, 8, RGB(0xF0, 0xE0, 0xFF));
      else
        ArtEllipse(c, x + 9, y + 5, 10, 8, kWhite);
      ArtEllipse(c, x + 14, y + 10, 4, 4, kBlack);
      break;
    }
  }
}

void ArtGlyphHourglass(ArtCanvas& c, int x, int y, bool network) {
  ArtFill(c, x + 7, y + 1, 18, 3, kBlack);
  ArtFill(c, x + 7, y + 24, 18, 3, kBlack);
  ArtPolygon(c, {x + 9, y + 4, x + 23, y + 4, x + 17, y + 14, x + 23, y + 24, x + 9, y + 24, x + 15, y + 14}, kBlack);
  ArtPolygon(c, {x + 11, y + 5, x + 21, y + 5, x + 16, y + 13, x + 21, y + 23, x + 11, y + 23, x + 16, y + 15}, kWhite);
  ArtPolygon(c, {x + 13, y + 8, x + 19, y + 8, x + 16, y + 12}, kBlack);
  ArtPolygon(c, {x + 16, y + 18, x + 20, y + 23, x + 12, y + 23}, kBlack);
  if (network) {
    ArtFill(c, x + 15, y + 27, 2, 2, kBlack);
    ArtFill(c, x + 2, y + 29, 28, 3, kBlack);
    ArtFill(c, x + 3, y + 30, 26, 1, kWhite);
  }
}
