// The screen belongs to the machine it was opened with: a machine opened after another
// shows the screen in its own display mode, whether the screen was opened from the first
// machine's [Display] or set by hand while it was open. A colour copy onto the screen maps
// its pixels as it copies them: pixel for pixel what a plain copy and the palette pass after
// it give, for every mode, palette, clip and position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "gdi/gdi_object.h"
#include "gdi/gdi_region.h"
#include "gdi/gdi_screen.h"
#include "support/temp_machine.h"
#include "win_gdi.h"
#include "win_user.h"

namespace {

struct Depth {
  int planes;
  int bitsPerPixel;
  int width;
};

Depth ScreenDepth() {
  const HDC screen = GetDC(0);
  const Depth depth{GetDeviceCaps(screen, PLANES), GetDeviceCaps(screen, BITSPIXEL), GetDeviceCaps(screen, HORZRES)};
  ReleaseDC(0, screen);
  return depth;
}

std::string MachineIni(const char* display) { return std::string("[Drives]\nC=drive_c\n[Display]\n") + display; }

TEST(GdiScreen, EachMachineShowsTheScreenInItsOwnDisplayMode) {
  struct Case {
    const char* display;
    Depth expected;
  } cases[] = {
      {"Planes=4\nBitsPerPixel=1\nWidth=640\nHeight=480\n", {4, 1, 640}},
      {"Planes=1\nBitsPerPixel=8\nWidth=800\nHeight=600\n", {1, 8, 800}},
      {"Planes=1\nBitsPerPixel=1\nWidth=640\nHeight=480\n", {1, 1, 640}},
      {"Planes=1\nBitsPerPixel=24\nWidth=1024\nHeight=768\n", {1, 24, 1024}},
  };
  for (const Case& c : cases) {
    TempMachine machine(MachineIni(c.display));
    const Depth depth = ScreenDepth();
    EXPECT_EQ(depth.planes, c.expected.planes) << c.display;
    EXPECT_EQ(depth.bitsPerPixel, c.expected.bitsPerPixel) << c.display;
    EXPECT_EQ(depth.width, c.expected.width) << c.display;
  }
}

TEST(GdiScreen, AScreenSetByHandGoesWithItsMachine) {
  {
    TempMachine first(MachineIni("Planes=4\nBitsPerPixel=1\n"));
    GdiScreenOpen(DosDisplaySettings{640, 480, 1, 24, true, 1});
    EXPECT_EQ(ScreenDepth().bitsPerPixel, 24);
  }
  TempMachine second(MachineIni("Planes=4\nBitsPerPixel=1\n"));
  EXPECT_EQ(ScreenDepth().planes, 4);
  EXPECT_EQ(ScreenDepth().bitsPerPixel, 1);
}

// Random pictures as panels are made of: runs of 1 to 60 pixels of a few colours, rows of
// text (two colours in runs of 1 to 4 pixels), rows that repeat the row above, and rows that
// repeat it but for one pixel.
void FillRuns(GdiSurface& s, std::mt19937& random) {
  std::vector<uint32_t> colours(12);
  for (uint32_t& c : colours) c = random() & kGdiRgbMask;
  for (int y = 0; y < s.height; ++y) {
    uint32_t* row = GdiSurfaceRow32(s, y);
    const unsigned kind = random() % 5;
    if (y > 0 && kind >= 3) {
      std::memcpy(row, GdiSurfaceRow32(s, y - 1), static_cast<size_t>(s.width) * 4);
      if (kind == 3) row[random() % s.width] = random() & kGdiRgbMask;
      continue;
    }
    const uint32_t ink = colours[random() % colours.size()], paper = colours[random() % colours.size()];
    for (int x = 0, run = 0; x < s.width; ++run) {
      const int end = std::min<int>(s.width, x + 1 + random() % (kind == 1 ? 4 : 60));
      uint32_t c = (random() % 8) ? colours[random() % colours.size()] : (random() & kGdiRgbMask);
      if (kind == 1) c = (run & 1) ? ink : paper;
      std::fill(row + x, row + end, c);
      x = end;
    }
  }
}

HPALETTE RandomPalette(std::mt19937& random, int count) {
  std::vector<uint8_t> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
  auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
  log->palVersion = 0x300;
  log->palNumEntries = static_cast<WORD>(count);
  for (int i = 0; i < count; ++i) log->palPalEntry[i] = PALETTEENTRY{BYTE(random()), BYTE(random()), BYTE(random()), 0};
  return CreatePalette(log);
}

// A memory DC holding a colour bitmap (in every screen mode: colour copies are what the
// screen maps).
struct Canvas {
  Canvas(HDC screen, int width, int height) {
    dc = CreateCompatibleDC(screen);
    bitmap = GdiBitmapCreate(GdiFormat::Rgb32, width, height, 1, 32);
    previous = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  GdiSurface& surface() { return GdiBitmapGet(bitmap)->surface; }
  HDC dc = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ previous = 0;
};

std::vector<uint8_t> ScreenBits() { return GdiScreenSurface().bits; }

// Pixels in which two screens differ, and the first of them.
std::string Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width) {
  int count = 0, first = -1;
  for (size_t i = 0; i < a.size() / 4; ++i)
    if (std::memcmp(&a[i * 4], &b[i * 4], 4) != 0 && count++ == 0) first = static_cast<int>(i);
  if (count == 0) return "";
  return std::to_string(count) + " pixels, the first at " + std::to_string(first % width) + "," +
         std::to_string(first / width);
}

TEST(GdiScreen, CopyingOntoTheScreenMapsExactlyAsACopyAndThePalettePass) {
  enum class Clip { None, Rect, Hole };
  struct Case {
    const char* name;
    int bitsPerPixel, planes;
    int paletteColours;   // realised before the screen is painted; 0: none
    bool paletteChanges;  // another palette realised between painting and the copy
    Clip clip;
    RECT dest;   // screen pixels
    POINT from;  // source pixel at the destination's top left
    int sourceWidth, sourceHeight;
    bool fromScreen;  // the screen copied onto itself, overlapping
  };
  const Case cases[] = {
      {"256, static colours, whole screen", 8, 1, 0, false, Clip::None, {0, 0, 640, 480}, {0, 0}, 640, 480, false},
      {"256, realised palette", 8, 1, 200, false, Clip::None, {0, 0, 640, 480}, {0, 0}, 640, 480, false},
      {"256, palette changed, clipped to a rectangle",
       8,
       1,
       120,
       true,
       Clip::Rect,
       {0, 0, 640, 480},
       {0, 0},
       640,
       480,
       false},
      {"256, palette changed, clip with a hole",
       8,
       1,
       236,
       true,
       Clip::Hole,
       {20, 10, 600, 470},
       {5, 3},
       640,
       480,
       false},
      {"256, partly off the screen and past the source",
       8,
       1,
       60,
       false,
       Clip::None,
       {-30, -20, 700, 500},
       {10, 0},
       300,
       200,
       false},
      {"256, narrow and one row", 8, 1, 0, false, Clip::Rect, {100, 100, 107, 101}, {3, 4}, 20, 20, false},
      {"256, screen onto itself, overlapping", 8, 1, 100, true, Clip::Rect, {8, 5, 600, 400}, {0, 0}, 640, 480, true},
      {"16 colours, clip with a hole", 4, 1, 0, false, Clip::Hole, {0, 0, 640, 480}, {0, 0}, 640, 480, false},
      {"16 colours in planes", 1, 4, 0, false, Clip::Rect, {0, 0, 640, 480}, {0, 0}, 640, 480, false},
      {"monochrome", 1, 1, 0, false, Clip::Rect, {0, 0, 640, 480}, {0, 0}, 640, 480, false},
      {"true colour", 24, 1, 0, false, Clip::Hole, {0, 0, 640, 480}, {0, 0}, 640, 480, false},
  };
  std::mt19937 random(20260104);
  // Every case twice: with the copy built for this processor, then with the generic one.
  constexpr size_t kCases = std::size(cases);
  for (size_t pass = 0; pass < 2 * kCases; ++pass) {
    const Case& c = cases[pass % kCases];
    const bool generic = pass >= kCases;
    SCOPED_TRACE(std::string(c.name) + (generic ? ", generic build" : ""));
    GdiScreenUseGenericCopy(generic);
    GdiScreenOpen(DosDisplaySettings{640, 480, c.planes, c.bitsPerPixel, true, 1});
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HPALETTE first = c.paletteColours ? RandomPalette(random, c.paletteColours) : 0;
    HPALETTE second = c.paletteChanges ? RandomPalette(random, 150) : 0;
    HGDIOBJ oldPalette = 0;
    if (first) {
      oldPalette = SelectPalette(screen, first, FALSE);
      RealizePalette(screen);
    }
    // The screen as earlier drawing left it: a picture mapped to the palette then, and
    // pixels no drawing mapped.
    Canvas painting(screen, 640, 480), picture(screen, c.sourceWidth, c.sourceHeight);
    ASSERT_EQ(picture.surface().width, c.sourceWidth);
    FillRuns(painting.surface(), random);
    FillRuns(picture.surface(), random);
    BitBlt(screen, 0, 0, 640, 480, painting.dc, 0, 0, SRCCOPY);
    for (int i = 0; i < 2000; ++i) GdiScreenSurface().bits[(random() % (640 * 480)) * 4] ^= 0x5A;
    if (second) {
      SelectPalette(screen, second, FALSE);
      RealizePalette(screen);
    }
    HRGN clip = 0;
    if (c.clip != Clip::None) {
      clip = CreateRectRgn(40, 30, 500, 420);
      if (c.clip == Clip::Hole) {
        HRGN hole = CreateRectRgn(100, 100, 300, 200);
        CombineRgn(clip, clip, hole, RGN_DIFF);
        DeleteObject(hole);
      }
    }
    const std::vector<uint8_t> before = ScreenBits();

    // The same copy as a plain one onto a memory bitmap holding the screen's pixels: with
    // the palette pass over the blit's rectangle after it, what the screen must show.
    Canvas plain(screen, 640, 480);
    GdiSurface& plainSurface = plain.surface();
    plainSurface.bits = before;
    SelectClipRgn(plain.dc, clip);
    const int width = c.dest.right - c.dest.left, height = c.dest.bottom - c.dest.top;
    BitBlt(plain.dc, c.dest.left, c.dest.top, width, height, c.fromScreen ? plain.dc : picture.dc, c.from.x, c.from.y,
           SRCCOPY);
    std::vector<uint8_t> want = plainSurface.bits;
    if (!c.fromScreen) {  // screen pixels are palette colours already
      const int dx = c.dest.left - c.from.x, dy = c.dest.top - c.from.y;
      const RECT have{dx, dy, dx + c.sourceWidth, dy + c.sourceHeight};
      const RECT bounds = GdiRectIntersect(GdiRectIntersect(c.dest, RECT{0, 0, 640, 480}), have);
      std::lock_guard<std::mutex> lock(GdiScreenMutex());
      GdiScreenSurface().bits = want;
      GdiScreenMapRect(bounds);
      want = GdiScreenSurface().bits;
      GdiScreenSurface().bits = before;
    }

    SelectClipRgn(screen, clip);
    ASSERT_TRUE(BitBlt(screen, c.dest.left, c.dest.top, width, height, c.fromScreen ? screen : picture.dc, c.from.x,
                       c.from.y, SRCCOPY));
    EXPECT_EQ(Differences(ScreenBits(), want, 640), "");
    EXPECT_NE(ScreenBits(), before) << "the copy changed nothing";

    if (clip) DeleteObject(clip);
    if (first) SelectPalette(screen, static_cast<HPALETTE>(oldPalette), FALSE);
    DeleteDC(screen);
    if (first) DeleteObject(first);
    if (second) DeleteObject(second);
  }
  GdiScreenUseGenericCopy(false);
}

}  // namespace
