#include "view/vpo_draw.h"

#include "view/vpo_panel.h"

void VpoDrawBitmap(HDC target, HBITMAP picture, int x, int y) {
  if (picture == 0) return;
  BITMAP info{};
  GetObject(picture, sizeof info, &info);
  const HDC source = CreateCompatibleDC(target);
  const HGDIOBJ before = SelectObject(source, picture);
  BitBlt(target, x, y, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
  SelectObject(source, before);
  DeleteDC(source);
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
  const HGDIOBJ before = SelectObject(dc, pen);
  MoveTo(dc, x1, y1);
  LineTo(dc, x2, y2);
  LineTo(dc, x3, y3);
  SelectObject(dc, before);
  DeleteObject(pen);
}
