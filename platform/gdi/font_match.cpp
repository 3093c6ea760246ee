// The font mapper. Each face gets a penalty for every way it differs from the request; the
// lowest penalty wins and the earliest face wins a tie (faces added by programs come
// before the platform's own). The penalty weights order the criteria: name, character set,
// pitch, family, height, weight, slant.
#include "gdi/font_match.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr long kPenaltyName = 1'000'000;
constexpr long kPenaltyAlias = 1;
constexpr long kPenaltyCharSet = 300'000;
constexpr long kPenaltyPitch = 100'000;
constexpr long kPenaltyFamily = 30'000;
constexpr long kPenaltyTallerPerPixel = 200;  // a face taller than asked is worse than shorter
constexpr long kPenaltyTallerBase = 1'000;
constexpr long kPenaltyShorterPerPixel = 100;
constexpr long kPenaltyWeightPer100 = 10;
constexpr long kPenaltyEmbolden = 15;
constexpr long kPenaltyItalic = 5;
constexpr int kBoldFrom = FW_SEMIBOLD;  // a request this heavy is a bold request
constexpr uint8_t kPitchMask = 0x03;
constexpr uint8_t kFamilyMask = 0xF0;

struct Alias {
  const char* name;
  const char* face;
};
constexpr Alias kAliases[] = {
    {"Helv", "MS Sans Serif"},         {"Helvetica", "MS Sans Serif"}, {"Arial", "MS Sans Serif"},
    {"MS Shell Dlg", "MS Sans Serif"}, {"Courier", "Fixedsys"},        {"Courier New", "Fixedsys"},
    {"Terminal", "Fixedsys"},          {"System Fixed", "Fixedsys"},
};

bool SameName(const char* a, const std::string& b) { return strcasecmp(a, b.c_str()) == 0; }

long NamePenalty(const char* wanted, const FontFace& face) {
  if (!wanted[0]) return 0;
  if (SameName(wanted, face.face)) return 0;
  const char* alias = FontAliasOf(wanted);
  if (alias != wanted && SameName(alias, face.face)) return kPenaltyAlias;
  return kPenaltyName;
}

long Penalty(const LOGFONT& lf, const char* wantedName, const FontFace& face, bool& embolden) {
  long penalty = NamePenalty(wantedName, face);
  if (lf.lfCharSet != DEFAULT_CHARSET && lf.lfCharSet != face.charSet) penalty += kPenaltyCharSet;

  const uint8_t pitch = lf.lfPitchAndFamily & kPitchMask;
  if ((pitch == FIXED_PITCH && face.VariablePitch()) || (pitch == VARIABLE_PITCH && !face.VariablePitch())) {
    penalty += kPenaltyPitch;
  }
  const uint8_t family = lf.lfPitchAndFamily & kFamilyMask;
  if (penalty >= kPenaltyName && family != FF_DONTCARE && family != (face.pitchAndFamily & kFamilyMask)) {
    penalty += kPenaltyFamily;
  }

  // A positive height asks for the cell, a negative one for the character (cell less
  // internal leading); 0 takes any.
  if (lf.lfHeight != 0) {
    const long have = lf.lfHeight > 0 ? face.pixHeight : face.pixHeight - face.internalLeading;
    const long want = std::labs(static_cast<long>(lf.lfHeight));
    if (have > want) penalty += kPenaltyTallerBase + (have - want) * kPenaltyTallerPerPixel;
    if (have < want) penalty += (want - have) * kPenaltyShorterPerPixel;
  }

  const int weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
  embolden = weight >= kBoldFrom && face.weight < kBoldFrom;
  const int drawnWeight = embolden ? face.weight + (FW_BOLD - FW_NORMAL) : face.weight;
  penalty += std::abs(weight - drawnWeight) * kPenaltyWeightPer100 / 100;
  if (embolden) penalty += kPenaltyEmbolden;
  if ((lf.lfItalic != 0) != face.italic) penalty += kPenaltyItalic;
  return penalty;
}

}  // namespace

const char* FontAliasOf(const char* name) {
  for (const Alias& alias : kAliases) {
    if (strcasecmp(alias.name, name) == 0) return alias.face;
  }
  return name;
}

bool FontNameMatches(const LOGFONT& logFont, const FontFace& face) {
  char wanted[LF_FACESIZE + 1] = {};
  std::memcpy(wanted, logFont.lfFaceName, LF_FACESIZE);  // the name may lack its NUL
  return wanted[0] && NamePenalty(wanted, face) < kPenaltyName;
}

FontRealized FontMatch(const LOGFONT& logFont, const std::vector<FontFaceRef>& faces) {
  char wanted[LF_FACESIZE + 1] = {};
  std::memcpy(wanted, logFont.lfFaceName, LF_FACESIZE);  // the name may lack its NUL
  FontRealized best;
  long bestPenalty = std::numeric_limits<long>::max();
  for (const FontFaceRef& face : faces) {
    bool embolden = false;
    const long penalty = Penalty(logFont, wanted, *face, embolden);
    if (penalty < bestPenalty) {
      bestPenalty = penalty;
      best.face = face;
      best.emboldened = embolden;
    }
  }
  best.underline = logFont.lfUnderline != 0;
  best.strikeOut = logFont.lfStrikeOut != 0;
  return best;
}
