// The shell's icons (frame, file kinds, drives, each at rest and animated) and cursors (wait,
// drag cursors of every kind, the tree divider).
#include "art_glyphs.h"
#include "art_look.h"
#include "art_picture.h"

namespace {

constexpr const char* kModule = "quilmere";
constexpr int kIcon = 32;

using Glyph = void (*)(ArtCanvas&, bool rich);

struct KindIcon {
  const char* icon;
  const char* cursor;  // nullptr: no drag cursor of its own
  Glyph glyph;
};

void Folder(ArtCanvas& c, bool rich) { ArtGlyphFolder(c, 0, 0, false, rich); }
void FolderOpen(ArtCanvas& c, bool rich) { ArtGlyphFolder(c, 0, 0, true, rich); }
void Group(ArtCanvas& c, bool rich) { ArtGlyphGroup(c, 0, 0, rich); }
void WinExe(ArtCanvas& c, bool rich) { ArtGlyphWindow(c, 0, 0, rich); }
void DosExe(ArtCanvas& c, bool rich) { ArtGlyphDosPrompt(c, 0, 0, rich); }
void DefData(ArtCanvas& c, bool rich) { ArtGlyphDocument(c, 0, 0, kWhite, rich); }
void AssData(ArtCanvas& c, bool rich) {
  ArtGlyphDocument(c, 0, 0, kBlue, rich);
  // A little program window in the corner: the document opens with a program.
  ArtFill(c, 14, 16, 14, 11, kBlack);
  ArtFill(c, 15, 17, 12, 2, kBlue);
  ArtFill(c, 15, 19, 12, 7, kYellow);
}
void Com(ArtCanvas& c, bool rich) {
  ArtGlyphDosPrompt(c, 0, 0, rich);
  ArtFill(c, 3, 6, 26, 20, kBlack);
  ArtTextCentred(c, 3, 6, 26, 14, "COM", kYellow, true);
  ArtFill(c, 6, 21, 20, 2, kYellow);
}
void Bat(ArtCanvas& c, bool rich) {
  ArtGlyphDocument(c, 0, 0, kLightGrey, rich);
  // Gear-like cog: the batch file runs commands.
  ArtEllipse(c, 12, 15, 12, 12, kBlack);
  ArtEllipse(c, 14, 17, 8, 8, kRed);
  ArtEllipse(c, 16, 19, 4, 4, kWhite);
}
void Pif(ArtCanvas& c, bool rich) {
  ArtGlyphDosPrompt(c, 0, 0, rich);
  ArtFill(c, 16, 14, 13, 14, kBlack);
  ArtFill(c, 17, 15, 11, 12, kWhite);
  for (int i = 0; i < 3; ++i) ArtFill(c, 19, 17 + 3 * i, 7, 1, kGrey);
}

const KindIcon kKinds[] = {
    {"FOLDREGICO", "FOLDREGCUR", Folder},
    {"FOLDANIICO", nullptr, FolderOpen},
    {"GROUPICO", "GROUPCUR", Group},
    {"EXEWINICO", "EXEWINCUR", WinExe},
    {"EXEDOSICO", "EXEDOSCUR", DosExe},
    {"DEFDATAICO", "DEFDATACUR", DefData},
    {"ASSDATAICO", "ASSDATACUR", AssData},
    {"COMICO", "COMCUR", Com},
    {"BATICO", "BATCUR", Bat},
    {"PIFICO", "PIFCUR", Pif},
};

struct DriveIcon {
  const char* stem;  // RMD, HD, ...
  ArtDriveKind kind;
};
const DriveIcon kDrives[] = {
    {"RMD", ArtDriveKind::Removable}, {"HD", ArtDriveKind::Hard},        {"NET", ArtDriveKind::Network},
    {"RAM", ArtDriveKind::Ram},       {"FIVED", ArtDriveKind::FiveInch}, {"THREED", ArtDriveKind::ThreeInch},
    {"CDROM", ArtDriveKind::CdRom},
};

// The frame's icon: a bright field under a rising sun, the product's emblem.
void Foundation(ArtCanvas& c, bool rich) {
  ArtEllipse(c, 0, 0, 32, 32, kBlack);
  ArtEllipse(c, 1, 1, 30, 30, kBlue);
  if (rich) ArtGradient(c, 6, 3, 20, 12, RGB(0x20, 0x40, 0xFF), RGB(0x80, 0xC0, 0xFF));
  ArtEllipse(c, 9, 8, 14, 14, kYellow);
  ArtPolygon(c, {1, 19, 10, 15, 18, 18, 26, 14, 31, 17, 31, 20, 28, 27, 16, 31, 4, 27}, kGreen);
  ArtPolygon(c, {3, 24, 14, 21, 29, 23, 25, 28, 16, 31, 7, 28}, kLime);
  ArtFill(c, 15, 2, 2, 4, kYellow);
  ArtFill(c, 6, 10, 3, 2, kYellow);
  ArtFill(c, 23, 10, 3, 2, kYellow);
}

// A drag cursor: the kind's picture in black and white, an arrow's tip at the hot spot.
void MonochromeOf(ArtCanvas& c, Glyph glyph) {
  glyph(c, false);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const COLORREF p = GetPixel(c.dc, x, y);
      if (p == kArtClear) continue;
      const int luma = (GetRValue(p) * 3 + GetGValue(p) * 6 + GetBValue(p)) / 10;
      ArtPixel(c, x, y, luma < 90 ? kBlack : kWhite);
    }
  }
  ArtPolygon(c, {0, 0, 9, 9, 5, 9, 3, 13, 0, 13}, kBlack);
  ArtPolygon(c, {1, 2, 7, 8, 4, 8, 2, 11, 1, 11}, kWhite);
}

void DividerCursor(ArtCanvas& c) {
  ArtFill(c, 14, 4, 4, 24, kBlack);
  ArtFill(c, 15, 5, 2, 22, kWhite);
  ArtPolygon(c, {2, 16, 10, 9, 10, 23}, kBlack);
  ArtPolygon(c, {30, 16, 22, 9, 22, 23}, kBlack);
  ArtPolygon(c, {4, 16, 9, 12, 9, 20}, kWhite);
  ArtPolygon(c, {28, 16, 23, 12, 23, 20}, kWhite);
}

}  // namespace

bool ArtMakeQuilmereIcons(ArtCatalogue& catalogue) {
  if (!ArtAdd(catalogue, kModule, "pcsFoundation", ArtKind::Icon, kIcon, kIcon, Foundation)) return false;
  for (const KindIcon& k : kKinds) {
    if (!ArtAdd(catalogue, kModule, k.icon, ArtKind::Icon, kIcon, kIcon, k.glyph)) return false;
    if (k.cursor &&
        !ArtAddCursor(catalogue, kModule, k.cursor, 0, 0, [&](ArtCanvas& c, bool) { MonochromeOf(c, k.glyph); }))
      return false;
  }
  for (const DriveIcon& d : kDrives) {
    const std::string stem = d.stem;
    for (bool busy : {false, true}) {
      if (!ArtAdd(catalogue, kModule, stem + (busy ? "ANIICO" : "REGICO"), ArtKind::Icon, kIcon, kIcon,
                  [&](ArtCanvas& c, bool rich) { ArtGlyphDrive(c, 0, 0, d.kind, busy, rich); }))
        return false;
    }
    auto glyph = [&](ArtCanvas& c) {
      ArtCanvas& canvas = c;
      ArtGlyphDrive(canvas, 0, 0, d.kind, false, false);
    };
    if (!ArtAddCursor(catalogue, kModule, stem + "REGCUR", 0, 0, [&](ArtCanvas& c, bool) {
          glyph(c);
          MonochromeOf(c, [](ArtCanvas&, bool) {});
        }))
      return false;
  }
  constexpr int kHourglassHotX = 16, kHourglassHotY = 14, kDividerHot = 16;
  return ArtAddCursor(catalogue, kModule, "WAITCUR", kHourglassHotX, kHourglassHotY,
                      [](ArtCanvas& c, bool) { ArtGlyphHourglass(c, 0, 0, false); }) &&
         ArtAddCursor(catalogue, kModule, "NETWAITCUR", kHourglassHotX, kHourglassHotY,
                      [](ArtCanvas& c, bool) { ArtGlyphHourglass(c, 0, 0, true); }) &&
         ArtAddCursor(catalogue, kModule, "VPTDIVCUR", kDividerHot, kDividerHot,
                      [](ArtCanvas& c, bool) { DividerCursor(c); });
}
