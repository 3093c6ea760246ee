// Metrics of the DC's font: GetTextMetrics, GetTextFace, extents and character widths.
#include <algorithm>
#include <cstring>

#include "gdi/font_object.h"
#include "gdi/gdi_dc.h"
#include "gdi/text_layout.h"

namespace {

constexpr int kExtentMax = 0xFFFF;

// The characters of `text`: `count` of them, or up to the NUL when `count` is negative.
std::string_view TextOf(LPCSTR text, int count) {
  if (!text) return {};
  return count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count));
}

}  // namespace

extern "C" {

BOOL WINAPI GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc || !metrics) return FALSE;
  const FontRealized& font = FontOfDc(*dc);
  const FontFace& face = *font.face;
  const int bolder = font.emboldened ? 1 : 0;
  TEXTMETRIC tm{};
  tm.tmHeight = face.pixHeight;
  tm.tmAscent = face.ascent;
  tm.tmDescent = face.pixHeight - face.ascent;
  tm.tmInternalLeading = face.internalLeading;
  tm.tmExternalLeading = face.externalLeading;
  tm.tmAveCharWidth = face.avgWidth + bolder;
  tm.tmMaxCharWidth = face.maxWidth + bolder;
  tm.tmWeight = font.emboldened ? FW_BOLD : face.weight;
  tm.tmItalic = face.italic ? 1 : 0;
  tm.tmUnderlined = font.underline || face.underline ? 1 : 0;
  tm.tmStruckOut = font.strikeOut || face.strikeOut ? 1 : 0;
  tm.tmFirstChar = face.firstChar;
  tm.tmLastChar = face.lastChar;
  tm.tmDefaultChar = face.defaultChar;
  tm.tmBreakChar = face.breakChar;
  tm.tmPitchAndFamily = face.pitchAndFamily;
  tm.tmCharSet = face.charSet;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = face.horizRes;
  tm.tmDigitizedAspectY = face.vertRes;
  *metrics = tm;
  return TRUE;
}

int WINAPI GetTextFace(HDC hdc, int count, LPSTR faceName) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return 0;
  const std::string& name = FontOfDc(*dc).face->face;
  if (!faceName) return static_cast<int>(name.size()) + 1;
  if (count <= 0) return 0;
  const size_t copied = std::min(name.size(), static_cast<size_t>(count - 1));
  std::memcpy(faceName, name.data(), copied);
  faceName[copied] = '\0';
  return static_cast<int>(copied);
}

BOOL WINAPI GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc || !size || (count > 0 && !text)) return FALSE;
  const FontRealized& font = FontOfDc(*dc);
  size->cx = TextWidth(font, TextOf(text, count), dc->state.textCharacterExtra);
  size->cy = TextLineHeight(font, false);
  return TRUE;
}

DWORD WINAPI GetTextExtent(HDC hdc, LPCSTR text, int count) {
  SIZE size{};
  if (!GetTextExtentPoint(hdc, text, count, &size)) return 0;
  return static_cast<DWORD>(MAKELONG(std::min(size.cx, kExtentMax), std::min(size.cy, kExtentMax)));
}

BOOL WINAPI GetCharWidth(HDC hdc, UINT first, UINT last, int* widths) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc || !widths || first > last || last > 0xFF) return FALSE;
  const FontRealized& font = FontOfDc(*dc);
  for (UINT c = first; c <= last; ++c) widths[c - first] = TextCharAdvance(font, static_cast<unsigned char>(c));
  return TRUE;
}

int WINAPI SetTextCharacterExtra(HDC hdc, int extra) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return 0;
  const int previous = dc->state.textCharacterExtra;
  dc->state.textCharacterExtra = extra;
  return previous;
}

int WINAPI GetTextCharacterExtra(HDC hdc) {
  GdiDc* dc = GdiDcGet(hdc);
  return dc ? dc->state.textCharacterExtra : 0;
}

}  // extern "C"
