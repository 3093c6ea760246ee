// Helpers of the icon tests: a screen in a chosen mode, a memory canvas, device bits.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "dos/dos_machine.h"
#include "gdi/gdi_screen.h"
#include "windows.h"

inline void OpenScreen(int planes, int bitsPerPixel) {
  DosDisplaySettings display;
  display.planes = planes;
  display.bitsPerPixel = bitsPerPixel;
  GdiScreenOpen(display);
}

// A memory DC with a bitmap (colour as the screen, or monochrome) filled with `fill`.
struct Canvas {
  Canvas(int width, int height, bool mono, COLORREF fill) : width(width), height(height) {
    dc = CreateCompatibleDC(0);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    bitmap = mono ? CreateBitmap(width, height, 1, 1, nullptr) : CreateCompatibleBitmap(screen, width, height);
    DeleteDC(screen);
    previous = SelectObject(dc, bitmap);
    Fill(fill);
  }
  ~Canvas() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  void Fill(COLORREF color) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) SetPixel(dc, x, y, color);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
  int width, height;
  HDC dc = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ previous = 0;
};

// Monochrome device bits (rows padded to 16 bits) of a width x height picture where
// `bit(x, y)` gives each pixel.
template <typename F>
std::vector<uint8_t> MonoBits(int width, int height, F bit) {
  const int rowBytes = (width + 15) / 16 * 2;
  std::vector<uint8_t> bits(static_cast<size_t>(rowBytes) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (bit(x, y)) bits[static_cast<size_t>(y) * rowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  return bits;
}

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
