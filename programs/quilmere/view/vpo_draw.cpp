/*
 * Draws pictures, solid rectangles, two-part lines and width-limited names straight into a DC the
 * caller supplies, keeping no state between calls. VpoDrawPicture looks its name up with
 * VPOGetPicture and hands the result to VpoDrawBitmap, whose null test makes an unknown name draw
 * nothing. Brushes and pens are made for one call and deleted at its end.
 */
#include "view/vpo_draw.h"

#include "shared/hold_gdi.h"
#include "view/vpo_panel.h"
#include "win_font.h"
#include "win_kernel.h"

void VpoDrawBitmap(HDC target, HBITMAP picture, int x, int y) {
  if (picture == 0) return;
  BITMAP info{};
  GetObject(picture, sizeof info, &info);
  HoldMemoryDC source(target);
  HoldSelection held(source, picture);
  BitBlt(target, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
}

void VpoDrawPicture(HDC target, LPCSTR name, int x, int y) { VpoDrawBitmap(target, VPOGetPicture(name), x, y); }

void VpoFill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  const RECT area = {left, top, right, bottom};
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

void VpoLine(HDC dc, COLORREF colour, int x1, int y1, int x2, int y2, int x3, int y3) {
  const HPEN pen = CreatePen(PS_SOLID, 1, colour);
  {
    // The inner scope ends the selection before DeleteObject runs, because a pen must not be
    // deleted while a DC still has it selected.
    HoldSelection held(dc, pen);
    MoveTo(dc, x1, y1);
    LineTo(dc, x2, y2);
    LineTo(dc, x3, y3);
  }
  DeleteObject(pen);
}

void VpoDrawName(HDC dc, LPCSTR name, int x, int y, int right) {
  constexpr char kEllipsis[] = "...";
  constexpr int kShownSize = 32;
  const int width = right - x;
  int length = lstrlen(name);
  if (width <= 0 || length == 0) return;
  if (LOWORD(GetTextExtent(dc, name, length)) <= width) {
    TextOut(dc, x, y, name, length);
    return;
  }
  char shown[kShownSize];
  // 28 characters, three dots and the terminating zero fill the 32 bytes of `shown` exactly.
  if (length > kShownSize - 4) length = kShownSize - 4;
  // The longest start of the name that leaves room for the ellipsis; the ellipsis alone
  // when nothing does, clipped to the room there is.
  int kept = length;
  for (; kept > 0; --kept) {
    lstrcpyn(shown, name, kept + 1);
    lstrcat(shown, kEllipsis);
    if (LOWORD(GetTextExtent(dc, shown, kept + 3)) <= width) break;
  }
  // The last failed try left one character and the dots in `shown`, so it is overwritten here.
  if (kept == 0) lstrcpy(shown, kEllipsis);
  const int shownLength = lstrlen(shown);
  const RECT room{x, y, right, y + HIWORD(GetTextExtent(dc, shown, shownLength))};
  ExtTextOut(dc, x, y, ETO_CLIPPED, &room, shown, static_cast<UINT>(shownLength), nullptr);
}
