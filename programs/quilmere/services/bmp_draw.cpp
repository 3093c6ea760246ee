// Drawing a bitmap whole and making the drop-shadow strips of a popup.
#include "services/bmp_draw.h"

#include "services/er_report.h"
#include "win_gdi.h"
#include "win_user.h"

namespace {

constexpr WORD kUnitBitmap = 140;
constexpr WORD kFnShadow = 1404;

}  // namespace

BOOL LPOBMPDRAWBITMAP(HDC dc, HBITMAP bitmap, WORD x, WORD y, DWORD rop) {
  BITMAP info{};
  if (GetObject(bitmap, sizeof info, &info) == 0) return FALSE;
  HDC memory = CreateCompatibleDC(dc);
  if (memory == 0) return FALSE;
  const HGDIOBJ old = SelectObject(memory, bitmap);
  // Coordinates are 16-bit values: (WORD) -5 places the picture 5 pixels left of the edge.
  const BOOL drawn = old != 0 && BitBlt(dc, static_cast<SHORT>(x), static_cast<SHORT>(y), info.bmWidth,
                                        info.bmHeight, memory, 0, 0, rop);
  if (old != 0) SelectObject(memory, old);
  DeleteDC(memory);
  return drawn;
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
  HDC windowDc = GetDC(window);
  RECT rect{};
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const HBITMAP right = CreateCompatibleBitmap(windowDc, BMP_SHADOW_WIDTH, height);
  if (right == 0) {
    ReleaseDC(window, windowDc);
    ErReport(kUnitBitmap, kFnShadow, 3, 0);
    return 0;
  }
  const HBITMAP bottom = CreateCompatibleBitmap(windowDc, width, BMP_SHADOW_WIDTH);
  if (bottom == 0) {
    DeleteObject(right);
    ReleaseDC(window, windowDc);
    ErReport(kUnitBitmap, kFnShadow, 4, 0);
    return 0;
  }
  HDC memory = CreateCompatibleDC(windowDc);
  const HGDIOBJ oldBitmap = SelectObject(memory, right);
  const HGDIOBJ oldBrush = ErGetEnvironment()->shadowBrush != 0 ? SelectObject(memory, ErGetEnvironment()->shadowBrush) : 0;
  // Right strip: the top 5 rows stay as they were, the rest is darkened.
  BitBlt(memory, 0, 0, BMP_SHADOW_WIDTH, height, windowDc, width - BMP_SHADOW_WIDTH, 0, SRCCOPY);
  if (oldBrush != 0) PatBlt(memory, 0, BMP_SHADOW_WIDTH, BMP_SHADOW_WIDTH, height, BMP_SHADOW_ROP);
  // Bottom strip: the left 5 columns stay as they were.
  SelectObject(memory, bottom);
  BitBlt(memory, 0, 0, width, BMP_SHADOW_WIDTH, windowDc, 0, height - BMP_SHADOW_WIDTH, SRCCOPY);
  if (oldBrush != 0) {
    PatBlt(memory, BMP_SHADOW_WIDTH, 0, width, BMP_SHADOW_WIDTH, BMP_SHADOW_ROP);
    SelectObject(memory, oldBrush);
  }
  SelectObject(memory, oldBitmap);
  DeleteDC(memory);
  ReleaseDC(window, windowDc);
  *rightStrip = right;
  *bottomStrip = bottom;
  return bottom;
}
