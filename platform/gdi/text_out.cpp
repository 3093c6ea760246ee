// TextOut and ExtTextOut: a single line of text placed by the DC's text alignment.
#include "gdi/font_object.h"
#include "gdi/gdi_dc.h"
#include "gdi/text_layout.h"

namespace {

constexpr UINT kHorizontalAlignMask = TA_CENTER;  // TA_LEFT, TA_RIGHT or TA_CENTER
constexpr UINT kVerticalAlignMask = TA_BASELINE;  // TA_TOP, TA_BOTTOM or TA_BASELINE

}  // namespace

extern "C" {

BOOL WINAPI ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc || (count > 0 && !text)) return FALSE;
  const FontRealized& font = FontOfDc(*dc);
  const std::string_view run(text ? text : "", count);
  int width = 0;
  if (dx) {
    for (UINT i = 0; i < count; ++i) width += dx[i];
  } else {
    width = TextWidth(font, run, dc->state.textCharacterExtra);
  }
  const int height = TextLineHeight(font, false);

  const UINT align = dc->state.textAlign;
  const bool updateCp = (align & TA_UPDATECP) != 0;
  if (updateCp) {
    x = dc->state.position.x;
    y = dc->state.position.y;
  }
  switch (align & kHorizontalAlignMask) {
    case TA_CENTER:
      x -= width / 2;
      break;
    case TA_RIGHT:
      x -= width;
      break;
    default:
      break;
  }
  switch (align & kVerticalAlignMask) {
    case TA_BASELINE:
      y -= font.face->ascent;
      break;
    case TA_BOTTOM:
      y -= height;
      break;
    default:
      break;
  }

  const RECT* clip = (options & ETO_CLIPPED) && rect ? rect : nullptr;
  if ((options & ETO_OPAQUE) && rect) {
    GdiDcFillBackground(*dc, *rect, nullptr);
  } else if (dc->state.bkMode == OPAQUE && width > 0) {
    GdiDcFillBackground(*dc, RECT{x, y, x + width, y + height}, clip);
  }
  TextDrawRun(*dc, font, x, y, run, dx, dc->state.textCharacterExtra, clip);

  if (updateCp) {
    switch (align & kHorizontalAlignMask) {
      case TA_CENTER:
        break;
      case TA_RIGHT:
        dc->state.position.x = x;
        break;
      default:
        dc->state.position.x = x + width;
        break;
    }
  }
  return TRUE;
}

BOOL WINAPI TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
  if (count < 0) return FALSE;
  return ExtTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

}  // extern "C"
