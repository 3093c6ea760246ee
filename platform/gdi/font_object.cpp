// HFONT objects and the font half of the GDI object functions.
#include "gdi/font_object.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "gdi/gdi_dc.h"
#include "gdi/gdi_object.h"
#include "kernel/handle_table.h"
#include "win_gdi.h"

namespace {

constexpr int kStockFirst = OEM_FIXED_FONT;
constexpr int kStockLast = SYSTEM_FIXED_FONT;
constexpr int kStockCount = kStockLast - kStockFirst + 1;
constexpr int kSystemFontHeight = 16;
constexpr int kDialogFontHeight = 13;
constexpr int kFixedFontHeight = 15;

struct FontState {
  HFONT stock[kStockCount] = {};
};

FontState& State() {
  static FontState* state = new FontState();  // lives until process exit
  return *state;
}

LOGFONT MakeLogFont(int height, int weight, uint8_t pitchAndFamily, uint8_t charSet, const char* face) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = charSet;
  lf.lfPitchAndFamily = pitchAndFamily;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

HFONT MakeFont(const LOGFONT& lf, bool stock) {
  auto* object = new (std::nothrow) FontObject();
  if (!object) return 0;
  object->logFont = lf;
  object->stock = stock;
  const HFONT handle = HandleAllocate(HandleKind::Font, object);
  if (!handle) delete object;
  return handle;
}

// Matches the font again after font files came or went. A font that has the face it
// named keeps it (a removed file's faces live on in the fonts made from them); one that
// fell back to another face may find its own among the new files.
void Refresh(FontObject& object) {
  const uint64_t generation = FontRegistryGeneration();
  if (object.realized.face && object.generation == generation) return;
  object.generation = generation;
  if (object.realized.face && FontNameMatches(object.logFont, *object.realized.face)) return;
  object.realized = FontMatch(object.logFont, FontRegistryFaces());
}

bool DestroyFont(HFONT font) {
  auto* object = HandleGet<FontObject>(font, HandleKind::Font);
  if (!object || object->stock) return false;
  HandleRelease(font, HandleKind::Font);
  delete object;
  return true;
}

int GetFontObject(HFONT font, int size, void* buffer) {
  auto* object = HandleGet<FontObject>(font, HandleKind::Font);
  if (!object) return 0;
  if (!buffer) return static_cast<int>(sizeof(LOGFONT));
  if (size <= 0) return 0;
  const size_t copied = std::min(static_cast<size_t>(size), sizeof(LOGFONT));
  std::memcpy(buffer, &object->logFont, copied);
  return static_cast<int>(copied);
}

bool IsStockFont(HFONT font) {
  auto* object = HandleGet<FontObject>(font, HandleKind::Font);
  return object && object->stock;
}

// The GDI's object functions reach fonts through these from the library's start.
[[maybe_unused]] const bool kFontOpsRegistered = [] {
  GdiFontOps ops;
  ops.destroy = DestroyFont;
  ops.getObject = GetFontObject;
  ops.isStock = IsStockFont;
  ops.stockFont = FontStockObject;
  GdiSetFontOps(ops);
  return true;
}();

}  // namespace

LOGFONT FontStockLogFont(int stockIndex) {
  switch (stockIndex) {
    case OEM_FIXED_FONT:
      return MakeLogFont(kFixedFontHeight, FW_NORMAL, FIXED_PITCH | FF_MODERN, OEM_CHARSET, "Terminal");
    case ANSI_FIXED_FONT:
      return MakeLogFont(kFixedFontHeight, FW_NORMAL, FIXED_PITCH | FF_MODERN, ANSI_CHARSET, "Courier");
    case ANSI_VAR_FONT:
      return MakeLogFont(kDialogFontHeight, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET, "MS Sans Serif");
    case SYSTEM_FIXED_FONT:
      return MakeLogFont(kFixedFontHeight, FW_NORMAL, FIXED_PITCH | FF_MODERN, ANSI_CHARSET, "Fixedsys");
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    default:
      return MakeLogFont(kSystemFontHeight, FW_BOLD, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET, "System");
  }
}

HFONT FontStockObject(int stockIndex) {
  if (stockIndex < kStockFirst || stockIndex > kStockLast || stockIndex == DEFAULT_PALETTE) return 0;
  HFONT& slot = State().stock[stockIndex - kStockFirst];
  if (!slot) slot = MakeFont(FontStockLogFont(stockIndex), true);
  return slot;
}

const FontRealized& FontRealize(HFONT font) {
  auto* object = HandleGet<FontObject>(font, HandleKind::Font);
  if (!object) object = HandleGet<FontObject>(FontStockObject(SYSTEM_FONT), HandleKind::Font);
  if (!object) {
    // No handle left for the system font: match it without one.
    static FontObject* unnamed = new FontObject{FontStockLogFont(SYSTEM_FONT), true, 0, {}};
    object = unnamed;
  }
  Refresh(*object);
  return object->realized;
}

const FontRealized& FontOfDc(GdiDc& dc) { return FontRealize(dc.state.font); }

extern "C" {

HFONT WINAPI CreateFontIndirect(const LOGFONT* logFont) {
  if (!logFont) return 0;
  return MakeFont(*logFont, false);
}

HFONT WINAPI CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                        BYTE strikeOut, BYTE charSet, BYTE outputPrecision, BYTE clipPrecision, BYTE quality,
                        BYTE pitchAndFamily, LPCSTR faceName) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outputPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return MakeFont(lf, false);
}

}  // extern "C"
