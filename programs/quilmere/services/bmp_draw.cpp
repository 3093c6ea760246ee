// Drawing a bitmap whole and making the drop-shadow strips of a popup.
#include "services/bmp_draw.h"

#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "win_gdi.h"
#include "win_user.h"

namespace {

constexpr WORD kUnitBitmap = 140;
constexpr WORD kFnShadow = 1404;

}  // namespace

BOOL LPOBMPDRAWBITMAP(HDC dc, HBITMAP bitmap, WORD x, WORD y, DWORD rop) {
  BITMAP info{};
  if (GetObject(bitmap, sizeof info, &info) == 0) return FALSE;
  HoldMemoryDC memory(dc);
  if (memory.Get() == 0) return FALSE;
  HoldSelection held(memory, bitmap);
  // Coordinates are 16-bit values: (WORD) -5 places the picture 5 pixels left of the edge.
  return held.Previous() != 0 &&
         BitBlt(dc, static_cast<SHORT>(x), static_cast<SHORT>(y), info.bmWidth, info.bmHeight, memory, 0, 0, rop);
}

HBITMAP LPOBMPCREATESHADOWBITMAPS(HWND window, HBITMAP* rightStrip, HBITMAP* bottomStrip) {
  if (rightStrip == nullptr) {
    ErReport(kUnitBitmap, kFnShadow, 1, 0);
    return 0;
  }
  if (bottomStrip == nullptr) {
    ErReport(kUnitBitmap, kFnShadow, 2, 0);
    return 0;
  }
  HoldWindowDC windowDc(window);
  RECT rect{};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const HBITMAP right = CreateCompatibleBitmap(windowDc, BMP_SHADOW_WIDTH, height);
  if (right == 0) {
    ErReport(kUnitBitmap, kFnShadow, 3, 0);
    return 0;
  }
  const HBITMAP bottom = CreateCompatibleBitmap(windowDc, width, BMP_SHADOW_WIDTH);
  if (bottom == 0) {
    DeleteObject(right);
    ErReport(kUnitBitmap, kFnShadow, 4, 0);
    return 0;
  }
  {
    HoldMemoryDC memory(windowDc);
    HoldSelection strip(memory, right);
    HoldSelection brush(memory, ErGetEnvironment()->shadowBrush);
    const bool shaded = brush.Previous() != 0;
    // Right strip: the top 5 rows stay as they were, the rest is darkened.
    BitBlt(memory, 0, 0, BMP_SHADOW_WIDTH, height, windowDc, width - BMP_SHADOW_WIDTH, 0, SRCCOPY);
    if (shaded) PatBlt(memory, 0, BMP_SHADOW_WIDTH, BMP_SHADOW_WIDTH, height, BMP_SHADOW_ROP);
    // Bottom strip: the left 5 columns stay as they were.
    strip.Switch(bottom);
    BitBlt(memory, 0, 0, width, BMP_SHADOW_WIDTH, windowDc, 0, height - BMP_SHADOW_WIDTH, SRCCOPY);
    if (shaded) PatBlt(memory, BMP_SHADOW_WIDTH, 0, width, BMP_SHADOW_WIDTH, BMP_SHADOW_ROP);
  }
  *rightStrip = right;
  *bottomStrip = bottom;
  return bottom;
}
