// Helpers of the GDI tests: a screen in a chosen mode, memory DCs with bitmaps, pixel access.
#pragma once

#include <gtest/gtest.h>

#include "dos/dos_machine.h"
#include "gdi/gdi_screen.h"
#include "win_gdi.h"

inline void OpenTestScreen(int bitsPerPixel = 24, int planes = 1, int width = 640, int height = 480) {
  DosDisplaySettings display;
  display.width = width;
  display.height = height;
  display.planes = planes;
  display.bitsPerPixel = bitsPerPixel;
  GdiScreenOpen(display);
}

// A memory DC holding a new bitmap: colour (compatible with the screen) or monochrome.
struct MemoryCanvas {
  MemoryCanvas(int width, int height, bool mono) {
    dc = CreateCompatibleDC(0);
    bitmap = mono ? CreateBitmap(width, height, 1, 1, nullptr) : CreateCompatibleBitmap(screenDc(), width, height);
    previous = SelectObject(dc, bitmap);
  }
  ~MemoryCanvas() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  static HDC screenDc() {
    static HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    return screen;
  }
  HDC dc = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ previous = 0;
};
