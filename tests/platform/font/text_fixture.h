// A fresh machine with QUILMERE.FON added from C:\QUILMERE, and a white memory canvas to
// draw text on and read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "font_fixtures.h"
#include "gdi/font_registry.h"
#include "support/temp_machine.h"
#include "windows.h"

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

constexpr const char* kShellFontPath = "C:\\QUILMERE\\QUILMERE.FON";
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct Canvas {
  HDC dc = 0;
  HBITMAP bitmap = 0;
  HBITMAP previous = 0;
  int width = 0, height = 0;

  Canvas(int w, int h) : width(w), height(h) {
    dc = CreateCompatibleDC(0);
    bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    previous = static_cast<HBITMAP>(SelectObject(dc, bitmap));
    Clear();
  }
  ~Canvas() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  void Clear() { PatBlt(dc, 0, 0, width, height, WHITENESS); }
  COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
  bool Ink(int x, int y) const { return At(x, y) == kBlack; }
  // The smallest rectangle holding every pixel that is not white; empty when none.
  RECT Bounds(COLORREF background = kWhite) const {
    RECT r{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (At(x, y) == background) continue;
        r.left = std::min(r.left, x);
        r.top = std::min(r.top, y);
        r.right = std::max(r.right, x + 1);
        r.bottom = std::max(r.bottom, y + 1);
      }
    }
    return r.left < r.right ? r : RECT{0, 0, 0, 0};
  }
  // Every pixel of colour `color` lies in `box`, and `box` is full of it.
  bool FilledExactly(const RECT& box, COLORREF color) const {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
        if (inside != (At(x, y) == color)) return false;
      }
    }
    return true;
  }
};

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = machine.DrivePath("QUILMERE");
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(BuiltFont("QUILMERE.FON"), folder + "/QUILMERE.FON",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(AddFontResource(kShellFontPath), 2);
  }
  void TearDown() override { FontRegistryReset(); }

  // The shell's fonts as the shell makes them.
  static HFONT ShellFont(int weight) {
    return CreateFont(13, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, "Ziziviruzo");
  }

  TempMachine machine;
};
