// The view panel's pictures: the small file-kind and attribute pictures (18 x 11, ON on the
// selection's blue, OF on the panel's navy), the frame pieces, tree outline pieces, the
// empty-folder notices and the scroll bar's parts.
#include "art_look.h"
#include "art_picture.h"

namespace {

constexpr const char* kModule = "quilmere";
constexpr int kSmallW = 18, kSmallH = 11;

enum class Small {
  FolderOpen,
  FolderClosed,
  FolderMore,
  FolderUnread,
  Ass,
  Bat,
  Com,
  Data,
  DosExe,
  WinExe,
  Pif,
  Run,
  Applet,
  Group,
  Quo,
  Frm,
  Note
};

void SmallFolder(ArtCanvas& c, bool open) {
  ArtFill(c, 2, 1, 6, 2, kBlack);
  ArtFill(c, 2, 2, 14, 9, kBlack);
  ArtFill(c, 3, 2, 4, 1, kYellow);
  ArtFill(c, 3, 3, 12, 7, kYellow);
  if (open) {
    ArtPolygon(c, {1, 6, 13, 6, 17, 11, 4, 11}, kBlack);
    ArtPolygon(c, {2, 7, 13, 7, 16, 10, 5, 10}, kWhite);
  } else {
    ArtFill(c, 3, 4, 12, 1, kOlive);
  }
}

void SmallDoc(ArtCanvas& c, COLORREF band) {
  ArtFill(c, 5, 0, 9, 11, kBlack);
  ArtFill(c, 6, 1, 7, 9, kWhite);
  ArtFill(c, 7, 3, 5, 1, kGrey);
  ArtFill(c, 7, 5, 5, 1, kGrey);
  if (band != kWhite) ArtFill(c, 6, 7, 7, 3, band);
}

void SmallScreen(ArtCanvas& c, COLORREF face, COLORREF title) {
  ArtFill(c, 2, 1, 14, 10, kBlack);
  ArtFill(c, 3, 2, 12, 8, face);
  if (title != face) ArtFill(c, 3, 2, 12, 2, title);
}

void DrawSmall(ArtCanvas& c, Small kind, bool on) {
  ArtFill(c, 0, 0, c.width, c.height, on ? kBlue : kNavy);
  switch (kind) {
    case Small::FolderOpen:
      SmallFolder(c, true);
      break;
    case Small::FolderClosed:
      SmallFolder(c, false);
      break;
    case Small::FolderMore:
      SmallFolder(c, false);
      ArtFill(c, 7, 5, 5, 1, kBlack);
      ArtFill(c, 9, 3, 1, 5, kBlack);
      break;
    case Small::FolderUnread:
      SmallFolder(c, false);
      ArtText(c, 6, -2, "?", kBlack, true);
      break;
    case Small::Ass:
      SmallDoc(c, kBlue);
      ArtFill(c, 8, 8, 3, 1, kYellow);
      break;
    case Small::Bat:
      SmallDoc(c, kWhite);
      ArtFill(c, 8, 6, 3, 3, kRed);
      break;
    case Small::Com:
      SmallScreen(c, kBlack, kBlack);
      ArtFill(c, 5, 4, 2, 1, kYellow);
      ArtFill(c, 8, 7, 4, 1, kYellow);
      break;
    case Small::Data:
      SmallDoc(c, kWhite);
      break;
    case Small::DosExe:
      SmallScreen(c, kBlack, kBlack);
      ArtFill(c, 5, 4, 3, 1, kLightGrey);
      ArtFill(c, 5, 7, 2, 1, kWhite);
      break;
    case Small::WinExe:
      SmallScreen(c, kWhite, kBlue);
      break;
    case Small::Pif:
      SmallScreen(c, kLightGrey, kBlack);
      ArtFill(c, 5, 6, 8, 1, kBlack);
      break;
    case Small::Run:
      ArtPolygon(c, {5, 0, 15, 5, 5, 11}, kBlack);
      ArtPolygon(c, {6, 2, 13, 5, 6, 9}, kLime);
      break;
    case Small::Applet:
      ArtFill(c, 4, 1, 10, 9, kBlack);
      ArtFill(c, 5, 2, 8, 7, kMagenta);
      ArtFill(c, 8, 0, 2, 2, kMagenta);
      ArtFill(c, 13, 4, 2, 2, kMagenta);
      break;
    case Small::Group:
      ArtFill(c, 3, 0, 12, 11, kBlack);
      ArtFill(c, 4, 1, 4, 4, kRed);
      ArtFill(c, 10, 1, 4, 4, kLime);
      ArtFill(c, 4, 6, 4, 4, kCyan);
      ArtFill(c, 10, 6, 4, 4, kYellow);
      break;
    case Small::Quo:
      ArtEllipse(c, 2, 0, 14, 9, kBlack);
      ArtEllipse(c, 3, 1, 12, 7, kWhite);
      ArtPolygon(c, {5, 7, 9, 7, 4, 11}, kWhite);
      ArtFill(c, 6, 4, 1, 1, kBlack);
      ArtFill(c, 9, 4, 1, 1, kBlack);
      ArtFill(c, 12, 4, 1, 1, kBlack);
      break;
    case Small::Frm:
      SmallDoc(c, kWhite);
      ArtFrame(c, 7, 3, 5, 3, kRed);
      ArtFill(c, 7, 7, 5, 1, kRed);
      break;
    case Small::Note:
      ArtFill(c, 4, 1, 10, 10, kBlack);
      ArtFill(c, 5, 2, 8, 8, kYellow);
      ArtFill(c, 6, 4, 6, 1, kOlive);
      ArtFill(c, 6, 6, 6, 1, kOlive);
      ArtFill(c, 6, 8, 4, 1, kOlive);
      break;
  }
}

struct SmallPicture {
  const char* stem;
  const char* on;
  const char* off;
  Small kind;
};
const SmallPicture kSmall[] = {
    {"VPOSFOLDEROPEN", "ON", "OFF", Small::FolderOpen},
    {"VPOSFOLDERCLOSE", "ON", "OFF", Small::FolderClosed},
    {"VPOSASS", "ON", "OF", Small::Ass},
    {"VPOSBAT", "ON", "OF", Small::Bat},
    {"VPOSCOM", "ON", "OF", Small::Com},
    {"VPOSDATA", "ON", "OF", Small::Data},
    {"VPOSDOSEXE", "ON", "OF", Small::DosExe},
    {"VPOSWINEXE", "ON", "OF", Small::WinExe},
    {"VPOSPIF", "ON", "OF", Small::Pif},
    {"VPOSRUN", "ON", "OF", Small::Run},
    {"VPOSAPPLET", "ON", "OF", Small::Applet},
    {"VPOSGROUP", "ON", "OF", Small::Group},
    {"VPOSQUO", "ON", "OF", Small::Quo},
    {"VPOSFRM", "ON", "OF", Small::Frm},
    {"VPOSFANOTE", "ON", "OF", Small::Note},
    {"VPOSFOLDT", "ON", "OF", Small::FolderMore},
};

struct AttributePicture {
  const char* stem;
  char letter;
  COLORREF face;
};
const AttributePicture kAttributes[] = {
    {"VPOSFAARC", 'A', kGreen},
    {"VPOSFAHID", 'H', kGrey},
    {"VPOSFARO", 'R', kMaroon},
    {"VPOSFASYS", 'S', kPurple},
};

// The panel's frame: a navy rim with a bevel, cut into the pieces the panel draws.
void FrameStrip(ArtCanvas& c, bool horizontal, bool lightEdgeFirst) {
  ArtFill(c, 0, 0, c.width, c.height, kNavy);
  if (horizontal) {
    ArtFill(c, 0, lightEdgeFirst ? 0 : c.height - 1, c.width, 1, lightEdgeFirst ? kLightGrey : kBlack);
    ArtFill(c, 0, lightEdgeFirst ? c.height - 1 : 0, c.width, 1, lightEdgeFirst ? kBlack : kBlue);
  } else {
    ArtFill(c, lightEdgeFirst ? 0 : c.width - 1, 0, 1, c.height, lightEdgeFirst ? kLightGrey : kBlack);
    if (c.width > 2) ArtFill(c, lightEdgeFirst ? c.width - 1 : 0, 0, 1, c.height, lightEdgeFirst ? kBlack : kBlue);
  }
}

void MiddleStrip(ArtCanvas& c) {
  ArtFill(c, 0, 0, c.width, c.height, kNavy);
  ArtFill(c, 0, 0, 1, c.height, kBlue);
  ArtFill(c, c.width - 1, 0, 1, c.height, kBlack);
  ArtFill(c, c.width / 2, 0, 1, c.height, kBlue);
}

void EmptyFolder(ArtCanvas& c) {
  ArtFill(c, 0, 0, c.width, c.height, kNavy);
  ArtFrame(c, 0, 0, c.width, c.height, kBlue);
  ArtFill(c, 8, 12, 12, 4, kBlack);
  ArtFill(c, 8, 14, 24, 16, kBlack);
  ArtFill(c, 9, 13, 10, 2, kYellow);
  ArtFill(c, 9, 15, 22, 14, kYellow);
  ArtFill(c, 9, 17, 22, 1, kOlive);
  ArtText(c, 38, 6, "This folder", kWhite, true);
  ArtText(c, 38, 21, "is empty", kLightGrey, false);
}

void NoFolder(ArtCanvas& c) {
  ArtFill(c, 0, 0, c.width, c.height, kNavy);
  ArtFill(c, 10, 16, 18, 6, kBlack);
  ArtFill(c, 10, 20, 44, 30, kBlack);
  ArtFill(c, 11, 17, 16, 4, kGrey);
  ArtFill(c, 11, 21, 42, 28, kGrey);
  for (int i = -2; i <= 2; ++i) {
    ArtLine(c, 8 + i, 8, 56 + i, 56, kRed);
    ArtLine(c, 56 + i, 8, 8 + i, 56, kRed);
  }
}

// Tree outline: dotted guide lines; ON in white for the current row, OF in grey.
void Outline(ArtCanvas& c, bool ends, bool on) {
  const COLORREF line = on ? kWhite : kGrey;
  ArtFill(c, 0, 0, c.width, c.height, kNavy);
  const int bottom = ends ? 7 : c.height;
  for (int y = 0; y < bottom; y += 2) ArtPixel(c, 4, y, line);
  for (int x = 4; x < c.width; x += 2) ArtPixel(c, x, 6, line);
}

void ScrollBody(ArtCanvas& c) {
  ArtFill(c, 0, 0, c.width, c.height, kNavy);
  ArtBevel(c, 0, 0, c.width, c.height, kBlack, kBlue, 1);
  ArtFill(c, 1, 1, c.width - 2, 1, kBlack);
}

void ScrollArrow(ArtCanvas& c, bool up, bool pressed) {
  const int s = ArtButtonFace(c, 0, 0, c.width, c.height, pressed);
  const int cx = 8 + s, cy = 8 + s;
  const COLORREF ink = pressed ? kGrey : kWhite;
  if (up)
    ArtPolygon(c, {cx, cy - 4, cx - 5, cy + 3, cx + 6, cy + 3}, ink);
  else
    ArtPolygon(c, {cx, cy + 4, cx - 5, cy - 2, cx + 6, cy - 2}, ink);
}

void Track(ArtCanvas& c) { ArtDither(c, 0, 0, c.width, c.height, kNavy, kBlack, 2); }

// The tack: top cap, stretchable middle row, bottom cap; OF while it is dragged.
void TackPart(ArtCanvas& c, int part, bool pressed) {
  const COLORREF face = pressed ? kNavy : kBlue, light = pressed ? kBlue : kLightGrey, dark = kBlack;
  ArtFill(c, 0, 0, c.width, c.height, face);
  ArtFill(c, 0, 0, 1, c.height, light);
  ArtFill(c, c.width - 1, 0, 1, c.height, dark);
  if (part == 0) {
    ArtFill(c, 0, 0, c.width, 1, light);
    ArtFill(c, 4, 3, 9, 1, pressed ? kGrey : kWhite);
  } else if (part == 2) {
    ArtFill(c, 0, c.height - 1, c.width, 1, dark);
    ArtFill(c, 4, 1, 9, 1, pressed ? kGrey : kWhite);
  }
}

}  // namespace

bool ArtMakeQuilmereViews(ArtCatalogue& catalogue) {
  auto add = [&](const std::string& name, int w, int h, const std::function<void(ArtCanvas&)>& draw) {
    return ArtAdd(catalogue, kModule, name, ArtKind::Bitmap16, w, h, [&](ArtCanvas& c, bool) { draw(c); });
  };
  for (const SmallPicture& s : kSmall)
    for (bool on : {true, false})
      if (!add(std::string(s.stem) + (on ? s.on : s.off), kSmallW, kSmallH,
               [&](ArtCanvas& c) { DrawSmall(c, s.kind, on); }))
        return false;
  for (const AttributePicture& a : kAttributes)
    for (bool on : {true, false})
      if (!add(std::string(a.stem) + (on ? "ON" : "OF"), kSmallW, kSmallH, [&](ArtCanvas& c) {
            ArtLetterMark(c, a.letter, a.face, true);
            if (on) {
              ArtFill(c, 0, 0, 3, c.height, kBlue);
              ArtFill(c, 15, 0, 3, c.height, kBlue);
            }
          }))
        return false;
  return add("VPOSFOLDQOF", kSmallW, kSmallH, [](ArtCanvas& c) { DrawSmall(c, Small::FolderUnread, false); }) &&
         add("VPOEMPTYFOLDER", 119, 41, EmptyFolder) && add("VPONOFOLDER", 64, 64, NoFolder) &&
         add("VPOTOP", 638, 6, [](ArtCanvas& c) { FrameStrip(c, true, true); }) &&
         add("VPOBOTTOM", 638, 7, [](ArtCanvas& c) { FrameStrip(c, true, false); }) &&
         add("VPOLEFT", 6, 201, [](ArtCanvas& c) { FrameStrip(c, false, true); }) &&
         add("VPORIGHT", 6, 201, [](ArtCanvas& c) { FrameStrip(c, false, false); }) &&
         add("VPOMIDDLE", 6, 201, MiddleStrip) &&
         add("VPOONE", 1, 201, [](ArtCanvas& c) { ArtFill(c, 0, 0, 1, c.height, kBlue); }) &&
         add("VPOFOUR", 4, 201, MiddleStrip) && add("VPOOLON", 9, 13, [](ArtCanvas& c) { Outline(c, false, true); }) &&
         add("VPOOLOF", 9, 13, [](ArtCanvas& c) { Outline(c, false, false); }) &&
         add("VPOOLBON", 9, 13, [](ArtCanvas& c) { Outline(c, true, true); }) &&
         add("VPOOLBOF", 9, 13, [](ArtCanvas& c) { Outline(c, true, false); }) && add("SB", 21, 201, ScrollBody) &&
         add("SBUON", 17, 17, [](ArtCanvas& c) { ScrollArrow(c, true, false); }) &&
         add("SBUOF", 17, 17, [](ArtCanvas& c) { ScrollArrow(c, true, true); }) &&
         add("SBDON", 17, 17, [](ArtCanvas& c) { ScrollArrow(c, false, false); }) &&
         add("SBDOF", 17, 17, [](ArtCanvas& c) { ScrollArrow(c, false, true); }) && add("SBTA", 17, 163, Track) &&
         add("SBTTON", 17, 5, [](ArtCanvas& c) { TackPart(c, 0, false); }) &&
         add("SBTTOF", 17, 5, [](ArtCanvas& c) { TackPart(c, 0, true); }) &&
         add("SBTMON", 17, 1, [](ArtCanvas& c) { TackPart(c, 1, false); }) &&
         add("SBTMOF", 17, 1, [](ArtCanvas& c) { TackPart(c, 1, true); }) &&
         add("SBTBON", 17, 5, [](ArtCanvas& c) { TackPart(c, 2, false); }) &&
         add("SBTBOF", 17, 5, [](ArtCanvas& c) { TackPart(c, 2, true); });
}
