// Backgrounds of the shell's dialogs and boxes, the shadow pattern, the check box and the
// note dialog's attribute marks.
#include "art_look.h"
#include "art_picture.h"

namespace {

constexpr const char* kModule = "quilmere";

struct Background {
  const char* name;
  int width, height;
};

// Dialogs whose backgrounds are the plain skinned plate with a title band; what the
// programs draw on them (frames, fields, buttons) comes on top.
const Background kPlainDialogs[] = {
    {"FDBS1", 330, 219}, {"GRPDB", 459, 284},  {"VUEDB", 126, 184}, {"VUEPUDB", 186, 152},
    {"SRTDB", 126, 259}, {"SRTDB2", 126, 219}, {"KSDB", 184, 102},
};

// The message dialog: title band, a recess for the sign and one for the text lines.
void DrawMessageDialog(ArtCanvas& c) {
  ArtPanel(c, 0, 0, c.width, c.height);
  ArtBevel(c, 4, 4, c.width - 8, c.height - 8, kBlack, kBlue, 1);
  ArtPlate(c, 8, 7, c.width - 16, 18);
  ArtWell(c, 6, 26, 86, 109);
  ArtWell(c, 96, 31, c.width - 106, 61);
}

// The note dialog: its name and information lines are black text, so they get a light
// recess of their own beside the entry's icon.
void DrawNoteDialog(ArtCanvas& c) {
  ArtDialogBackground(c, c.width, c.height);
  ArtWell(c, 56, 36, c.width - 66, 42, kLightGrey);
}

// The progress dialog: the picture's well of 250 x 175 at (15, 35) and the percentage's.
void DrawProgressDialog(ArtCanvas& c) {
  ArtDialogBackground(c, c.width, c.height);
  ArtWell(c, 13, 33, 254, 179, kBlack);
  ArtWell(c, 238, 183, 30, 21);
}

// The finder: picture frame for the animation, the result list's place.
void DrawFinderDialog(ArtCanvas& c) {
  ArtDialogBackground(c, c.width, c.height);
  ArtFill(c, 8, 118, c.width - 16, 1, kBlack);
  ArtFill(c, 8, 119, c.width - 16, 1, kBlue);
}

void DrawShadowPattern(ArtCanvas& c) {
  // AND-ed with what lies beneath: grey halves a colour, black darkens it fully; the
  // checker keeps the texture of the screen showing through.
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) ArtPixel(c, x, y, ((x + y) & 1) ? kBlack : kGrey);
}

void DrawPathBox(ArtCanvas& c) {
  ArtPanel(c, 0, 0, c.width, c.height);
  ArtWell(c, 5, 5, c.width - 10, c.height - 10);
}

// The check box of the properties dialog and the drive buttons of the finder (a drive
// letter is drawn on top): ticked lit and raised, unticked sunk.
void DrawCheck(ArtCanvas& c, bool ticked) {
  if (ticked) {
    ArtButtonFace(c, 0, 0, c.width, c.height, false);
    ArtFill(c, 17, 4, 3, 3, kYellow);
  } else {
    ArtFill(c, 0, 0, c.width, c.height, kBlack);
    ArtWell(c, 1, 1, c.width - 2, c.height - 2);
    ArtFill(c, 17, 4, 3, 3, kGrey);
  }
}

struct AttributeMark {
  const char* name;
  char letter;
  COLORREF face;
};
const AttributeMark kAttributeMarks[] = {
    {"NITATTRARCH", 'A', kGreen},
    {"NITATTRRDONLY", 'R', kMaroon},
    {"NITATTRHIDDEN", 'H', kGrey},
    {"NITATTRSYSTEM", 'S', kPurple},
};

}  // namespace

bool ArtMakeQuilmereDialogs(ArtCatalogue& catalogue) {
  for (const Background& b : kPlainDialogs)
    if (!ArtAdd(catalogue, kModule, b.name, ArtKind::Bitmap16, b.width, b.height,
                [](ArtCanvas& c, bool) { ArtDialogBackground(c, c.width, c.height); }))
      return false;
  bool ok =
      ArtAdd(catalogue, kModule, "EEO", ArtKind::Bitmap16, 421, 141,
             [](ArtCanvas& c, bool) { DrawMessageDialog(c); }) &&
      ArtAdd(catalogue, kModule, "NITDB", ArtKind::Bitmap16, 328, 236, [](ArtCanvas& c, bool) { DrawNoteDialog(c); }) &&
      ArtAdd(catalogue, kModule, "WIPDB", ArtKind::Bitmap16, 285, 267,
             [](ArtCanvas& c, bool) { DrawProgressDialog(c); }) &&
      ArtAdd(catalogue, kModule, "FDBFFIND", ArtKind::Bitmap16, 459, 374,
             [](ArtCanvas& c, bool) { DrawFinderDialog(c); }) &&
      ArtAdd(catalogue, kModule, "FDBSHADOW", ArtKind::Bitmap16, 8, 8,
             [](ArtCanvas& c, bool) { DrawShadowPattern(c); }) &&
      ArtAdd(catalogue, kModule, "SPOPATHDB", ArtKind::Bitmap16, 500, 37, [](ArtCanvas& c, bool) { DrawPathBox(c); }) &&
      ArtAdd(catalogue, kModule, "FDBCHKON", ArtKind::Bitmap16, 23, 23,
             [](ArtCanvas& c, bool) { DrawCheck(c, true); }) &&
      ArtAdd(catalogue, kModule, "FDBCHKOF", ArtKind::Bitmap16, 23, 23,
             [](ArtCanvas& c, bool) { DrawCheck(c, false); });
  if (!ok) return false;
  for (const AttributeMark& m : kAttributeMarks)
    if (!ArtAdd(catalogue, kModule, m.name, ArtKind::Bitmap16, 18, 11,
                [&](ArtCanvas& c, bool) { ArtLetterMark(c, m.letter, m.face, true); }))
      return false;
  return true;
}
