// Choosing the face that draws a logical font: the nearest face by name, character set,
// pitch, family, height and weight, as a bitmap-font mapper does. A bold request that only
// a normal face can meet is drawn emboldened; underline and strike-out are drawn as lines.
#pragma once

#include "gdi/font_registry.h"
#include "win_font.h"

struct FontRealized {
  FontFaceRef face;
  bool emboldened = false;  // drawn twice, one pixel apart, each advance one wider
  bool underline = false;
  bool strikeOut = false;
};

// The face for `logFont` among `faces` (not empty).
FontRealized FontMatch(const LOGFONT& logFont, const std::vector<FontFaceRef>& faces);

// True when `face` carries the name `logFont` asks for (or the face that name stands for).
bool FontNameMatches(const LOGFONT& logFont, const FontFace& face);

// The face names that stand for another face: "Helv" is drawn with "MS Sans Serif" and so on.
// The face `name` stands for, or `name` itself.
const char* FontAliasOf(const char* name);
