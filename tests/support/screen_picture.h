// Comparing the screen with a picture from a module's resources, pixel by pixel: whether a
// bitmap (or some of its rows) stands at a place of the headless display.
#pragma once

#include "win_gdi.h"
#include "win_icon.h"
#include "win_module.h"
#include "win_user.h"

// Whether the screen shows rows [sourceY, sourceY + rows) of `module`'s picture `name` with
// their top-left at screen (x, y); the module is the test program unless given. `rows` < 0:
// every row of the picture, and a picture without width shows nowhere.
inline bool ScreenShowsPictureRows(const char* name, int sourceY, int rows, int x, int y,
                                   HINSTANCE module = GetModuleHandle(nullptr)) {
  const HBITMAP picture = LoadBitmap(module, name);
  if (picture == 0) return false;
  BITMAP info{};
  GetObject(picture, sizeof info, &info);
  const int count = rows < 0 ? info.bmHeight : rows;
  const HDC memory = CreateCompatibleDC(0);
  const HGDIOBJ old = SelectObject(memory, picture);
  const HDC screen = GetDC(0);
  bool same = rows >= 0 || info.bmWidth > 0;
  for (int row = 0; row < count && same; ++row)
    for (int column = 0; column < info.bmWidth && same; ++column)
      same = GetPixel(memory, column, sourceY + row) == GetPixel(screen, x + column, y + row);
  ReleaseDC(0, screen);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(picture);
  return same;
}

// Whether the screen at (x, y) shows the whole of `module`'s picture `name`.
inline bool ScreenShowsPicture(const char* name, int x, int y, HINSTANCE module = GetModuleHandle(nullptr)) {
  return ScreenShowsPictureRows(name, 0, -1, x, y, module);
}
