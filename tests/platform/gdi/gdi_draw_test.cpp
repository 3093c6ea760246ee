// Lines, rectangles and pixels; the screen's palette mapping, device capabilities, metrics
// and screenshots.
#include <png.h>

#include <cstdio>

#include "gdi/gdi_dc.h"
#include "gdi_test_util.h"
#include "support/temp_dir.h"

namespace {

TEST(GdiDraw, LinesLeaveOutTheirEndPointAndRectanglesFillInsideTheirOutline) {
  OpenTestScreen();
  MemoryCanvas c(8, 8, false);
  HPEN white = static_cast<HPEN>(GetStockObject(WHITE_PEN));
  SelectObject(c.dc, white);
  MoveTo(c.dc, 1, 1);
  LineTo(c.dc, 5, 1);
  EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(c.dc, 4, 1), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(c.dc, 5, 1), RGB(0, 0, 0));
  EXPECT_EQ(GetCurrentPosition(c.dc), DWORD(MAKELONG(5, 1)));
  LineTo(c.dc, 1, 5);  // diagonal
  EXPECT_EQ(GetPixel(c.dc, 3, 3), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(c.dc, 1, 5), RGB(0, 0, 0));

  MemoryCanvas r(6, 6, false);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(r.dc, blue);
  SelectObject(r.dc, white);
  Rectangle(r.dc, 1, 1, 5, 5);
  EXPECT_EQ(GetPixel(r.dc, 1, 1), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(r.dc, 4, 4), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(r.dc, 2, 2), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(r.dc, 5, 5), RGB(0, 0, 0));
  SetROP2(r.dc, R2_NOT);
  MoveTo(r.dc, 0, 0);
  LineTo(r.dc, 0, 3);
  EXPECT_EQ(GetPixel(r.dc, 0, 2), RGB(255, 255, 255)) << "R2_NOT inverts";
  SelectObject(r.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(blue);
}

TEST(GdiDraw, FrameAndInvertRect) {
  OpenTestScreen();
  MemoryCanvas c(5, 5, false);
  RECT rect{0, 0, 5, 5};
  FrameRect(c.dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(GetPixel(c.dc, 4, 2), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(c.dc, 2, 2), RGB(0, 0, 0));
  InvertRect(c.dc, &rect);
  EXPECT_EQ(GetPixel(c.dc, 4, 2), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(c.dc, 2, 2), RGB(255, 255, 255));
}

TEST(GdiDraw, ColoursReachingThePaletteScreenBecomeItsNearestColours) {
  struct Mode {
    int planes, bpp;
    COLORREF in, want;
  };
  const Mode modes[] = {
      {4, 1, RGB(0, 0, 140), RGB(0, 0, 128)},          // 16 colours: navy stays navy-ish VGA
      {1, 8, RGB(250, 250, 235), RGB(255, 251, 240)},  // 256: the static cream
      {1, 1, RGB(200, 200, 200), RGB(255, 255, 255)},  // monochrome
      {1, 24, RGB(1, 2, 3), RGB(1, 2, 3)},             // true colour keeps it
  };
  for (const Mode& m : modes) {
    OpenTestScreen(m.bpp, m.planes);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HBRUSH brush = CreateSolidBrush(m.in);
    RECT r{0, 0, 4, 4};
    FillRect(screen, &r, brush);
    EXPECT_EQ(GetPixel(screen, 1, 1), m.want) << m.planes << "x" << m.bpp;
    EXPECT_EQ(GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL), m.planes * m.bpp);
    DeleteObject(brush);
    DeleteDC(screen);
  }
}

TEST(GdiDraw, RealizedPaletteColoursReachThe256ColourScreenExactly) {
  OpenTestScreen(8);
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  struct {
    WORD version, count;
    PALETTEENTRY entries[2];
  } log{0x300, 2, {{10, 200, 30, 0}, {250, 5, 90, 0}}};
  HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&log));
  ASSERT_NE(palette, 0);
  SetPixel(screen, 0, 0, RGB(10, 200, 30));
  EXPECT_NE(GetPixel(screen, 0, 0), RGB(10, 200, 30)) << "not yet in the system palette";
  HPALETTE old = SelectPalette(screen, palette, FALSE);
  EXPECT_EQ(RealizePalette(screen), 2u);
  EXPECT_EQ(RealizePalette(screen), 0u) << "already realised";
  SetPixel(screen, 0, 0, PALETTEINDEX(1));
  EXPECT_EQ(GetPixel(screen, 0, 0), RGB(250, 5, 90));
  EXPECT_FALSE(DeleteObject(palette)) << "selected";
  SelectPalette(screen, old, FALSE);
  EXPECT_TRUE(DeleteObject(palette));
  EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), 20);
  EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 256);
  DeleteDC(screen);
}

TEST(GdiDraw, SystemMetricsAreThoseOfAVgaScreen) {
  OpenTestScreen(4, 1, 800, 600);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 20);
  EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
  EXPECT_EQ(GetSystemMetrics(SM_CYCURSOR), 32);
  EXPECT_EQ(GetSystemMetrics(SM_MOUSEPRESENT), 1);
}

TEST(GdiDraw, ScreenshotWritesThePixelsOfARectangleAsPng) {
  OpenTestScreen(24, 1, 64, 48);
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  SetPixel(screen, 10, 20, RGB(12, 34, 56));
  TempDir dir;
  const std::string path = dir.Path("shot.png");
  RECT r{10, 20, 13, 22};
  ASSERT_TRUE(GdiScreenshot(path, &r));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGB;
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(pixels[0], 12);
  EXPECT_EQ(pixels[1], 34);
  EXPECT_EQ(pixels[2], 56);
  EXPECT_EQ(pixels[3], 0);
  RECT outside{100, 100, 200, 200};
  EXPECT_FALSE(GdiScreenshot(dir.Path("none.png"), &outside));
  EXPECT_FALSE(GdiScreenshot(dir.Path("no/such/dir.png"), nullptr));
  DeleteDC(screen);
}

TEST(GdiDraw, GlyphsDrawInTheTextColourInsideTheClipAndTheOpaqueBox) {
  OpenTestScreen();
  MemoryCanvas c(8, 2, false);
  GdiDc* dc = GdiDcGet(c.dc);
  SetTextColor(c.dc, RGB(255, 0, 0));
  SetBkColor(c.dc, RGB(0, 0, 255));
  const uint8_t bits[2] = {0xA0, 0x40};  // row 0: ink at 0 and 2; row 1: ink at 1
  const RECT clip{0, 0, 2, 2};
  GdiDcFillBackground(*dc, RECT{0, 0, 4, 2}, &clip);
  GdiDcDrawGlyph(*dc, 0, 0, GdiGlyph{bits, 3, 2, 1, true}, &clip);
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(c.dc, 1, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(c.dc, 2, 0), RGB(0, 0, 0)) << "outside the clip rectangle";
  EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(255, 0, 0));
}

}  // namespace
