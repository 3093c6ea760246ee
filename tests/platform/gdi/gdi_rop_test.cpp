// Raster operations against their truth tables, the monochrome / colour conversions, the
// popup shadow operation, stretching and overlapping copies.
#include <array>

#include "gdi_test_util.h"

namespace {

// Eight pixels in a row: pixel i carries pattern, source and destination bits
// (i >> 2 & 1, i >> 1 & 1, i & 1) as black or white; the result must be white exactly where
// bit i of the operation's index is set.
void CheckTruthTables(bool mono) {
  OpenTestScreen();
  MemoryCanvas dest(8, 1, mono), src(8, 1, mono), pat(8, 8, mono);
  for (int x = 0; x < 8; ++x) {
    SetPixel(src.dc, x, 0, (x >> 1 & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0));
    for (int y = 0; y < 8; ++y) SetPixel(pat.dc, x, y, (x >> 2 & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0));
  }
  HBRUSH brush = CreatePatternBrush(pat.bitmap);
  ASSERT_NE(brush, 0);
  HGDIOBJ oldBrush = SelectObject(dest.dc, brush);
  // Monochrome sources on a colour destination take the text and background colours.
  SetTextColor(dest.dc, RGB(0, 0, 0));
  SetBkColor(dest.dc, RGB(255, 255, 255));
  for (int rop = 0; rop < 256; ++rop) {
    for (int x = 0; x < 8; ++x) SetPixel(dest.dc, x, 0, (x & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0));
    ASSERT_TRUE(BitBlt(dest.dc, 0, 0, 8, 1, src.dc, 0, 0, DWORD(rop) << 16));
    for (int x = 0; x < 8; ++x) {
      const COLORREF want = (rop >> x & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0);
      ASSERT_EQ(GetPixel(dest.dc, x, 0), want) << "rop " << rop << " pixel " << x << (mono ? " mono" : " colour");
    }
  }
  SelectObject(dest.dc, oldBrush);
  DeleteObject(brush);
}

TEST(GdiRop, AllOperationsFollowTheirTruthTableOnColourBitmaps) { CheckTruthTables(false); }
TEST(GdiRop, AllOperationsFollowTheirTruthTableOnMonochromeBitmaps) { CheckTruthTables(true); }

TEST(GdiRop, ColourOperationsWorkBitwiseOnRgbValues) {
  OpenTestScreen();
  MemoryCanvas dest(1, 1, false), src(1, 1, false);
  struct Case {
    DWORD rop;
    COLORREF s, d, want;
  };
  const Case cases[] = {
      {SRCAND, RGB(0xF0, 0x0F, 0xAA), RGB(0xFF, 0xFF, 0x0F), RGB(0xF0, 0x0F, 0x0A)},
      {SRCPAINT, RGB(0xF0, 0x00, 0x01), RGB(0x0F, 0x10, 0x02), RGB(0xFF, 0x10, 0x03)},
      {SRCINVERT, RGB(0xFF, 0x00, 0x55), RGB(0x0F, 0x0F, 0x55), RGB(0xF0, 0x0F, 0x00)},
      {NOTSRCCOPY, RGB(0x00, 0x80, 0xFF), RGB(1, 2, 3), RGB(0xFF, 0x7F, 0x00)},
      {DSTINVERT, RGB(9, 9, 9), RGB(0x00, 0x80, 0xFF), RGB(0xFF, 0x7F, 0x00)},
      {SRCERASE, RGB(0xFF, 0xFF, 0x00), RGB(0x0F, 0xF0, 0xFF), RGB(0xF0, 0x0F, 0x00)},
  };
  for (const Case& c : cases) {
    SetPixel(src.dc, 0, 0, c.s);
    SetPixel(dest.dc, 0, 0, c.d);
    BitBlt(dest.dc, 0, 0, 1, 1, src.dc, 0, 0, c.rop);
    EXPECT_EQ(GetPixel(dest.dc, 0, 0), c.want) << std::hex << c.rop;
  }
}

TEST(GdiRop, MonochromeSourceTakesTextColourForZeroAndBackgroundForOne) {
  OpenTestScreen();
  MemoryCanvas mono(2, 1, true), colour(2, 1, false);
  SetPixel(mono.dc, 0, 0, RGB(0, 0, 0));
  SetPixel(mono.dc, 1, 0, RGB(255, 255, 255));
  SetTextColor(colour.dc, RGB(10, 20, 30));
  SetBkColor(colour.dc, RGB(200, 100, 50));
  // The source DC's colours do not matter.
  SetTextColor(mono.dc, RGB(1, 1, 1));
  SetBkColor(mono.dc, RGB(2, 2, 2));
  BitBlt(colour.dc, 0, 0, 2, 1, mono.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(colour.dc, 0, 0), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(colour.dc, 1, 0), RGB(200, 100, 50));
}

TEST(GdiRop, ColourSourceBecomesWhiteWhereItEqualsTheSourceBackground) {
  OpenTestScreen();
  MemoryCanvas mono(3, 1, true), colour(3, 1, false);
  SetPixel(colour.dc, 0, 0, RGB(0, 0, 128));
  SetPixel(colour.dc, 1, 0, RGB(255, 255, 255));  // white, but not the background colour
  SetPixel(colour.dc, 2, 0, RGB(0, 0, 129));
  SetBkColor(colour.dc, RGB(0, 0, 128));
  BitBlt(mono.dc, 0, 0, 3, 1, colour.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mono.dc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(mono.dc, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(mono.dc, 2, 0), RGB(0, 0, 0));
}

TEST(GdiRop, ShadowOperationAndsA50PercentPatternAlignedToTheBrushOrigin) {
  OpenTestScreen();
  // The 8 x 8 shadow texture: black on even checker squares, white elsewhere.
  MemoryCanvas texture(8, 8, false), canvas(10, 4, false);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetPixel(texture.dc, x, y, ((x + y) & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0));
  HBRUSH shadow = CreatePatternBrush(texture.bitmap);
  RECT all{0, 0, 10, 4};
  HBRUSH fill = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(canvas.dc, &all, fill);
  SelectObject(canvas.dc, shadow);
  SetBrushOrg(canvas.dc, 1, 0);
  PatBlt(canvas.dc, 0, 0, 10, 4, 0xA000C9);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool dark = ((x - 1 + y) & 1) == 0;
      ASSERT_EQ(GetPixel(canvas.dc, x, y), dark ? RGB(0, 0, 0) : RGB(0, 0, 255)) << x << "," << y;
    }
  SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(shadow);
  DeleteObject(fill);
}

TEST(GdiRop, MonochromePatternBrushTakesTheDestinationColours) {
  OpenTestScreen();
  MemoryCanvas texture(8, 8, true), canvas(2, 1, false);
  SetPixel(texture.dc, 1, 0, RGB(255, 255, 255));
  HBRUSH brush = CreatePatternBrush(texture.bitmap);
  SelectObject(canvas.dc, brush);
  SetTextColor(canvas.dc, RGB(255, 0, 0));
  SetBkColor(canvas.dc, RGB(0, 255, 0));
  PatBlt(canvas.dc, 0, 0, 2, 1, PATCOPY);
  EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc, 1, 0), RGB(0, 255, 0));
  SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
}

TEST(GdiRop, OverlappingCopyOnOneSurfaceScrollsBothWays) {
  OpenTestScreen();
  MemoryCanvas c(6, 1, false);
  for (int dir = 0; dir < 2; ++dir) {
    for (int x = 0; x < 6; ++x) SetPixel(c.dc, x, 0, RGB(x, 0, 0));
    if (dir == 0) {
      BitBlt(c.dc, 2, 0, 4, 1, c.dc, 0, 0, SRCCOPY);  // right
      const int want[] = {0, 1, 0, 1, 2, 3};
      for (int x = 0; x < 6; ++x) EXPECT_EQ(GetPixel(c.dc, x, 0), RGB(want[x], 0, 0));
    } else {
      BitBlt(c.dc, 0, 0, 4, 1, c.dc, 2, 0, SRCCOPY);  // left
      const int want[] = {2, 3, 4, 5, 4, 5};
      for (int x = 0; x < 6; ++x) EXPECT_EQ(GetPixel(c.dc, x, 0), RGB(want[x], 0, 0));
    }
  }
}

TEST(GdiRop, StretchModesCombineOrDropShrunkPixels) {
  OpenTestScreen();
  // A 2 x 1 source shrunk to 1 x 1: black-on-white keeps black (AND), white-on-black keeps
  // white (OR), colour-on-colour takes one pixel.
  MemoryCanvas src(2, 1, true), dest(1, 1, true);
  SetPixel(src.dc, 0, 0, RGB(255, 255, 255));
  SetPixel(src.dc, 1, 0, RGB(0, 0, 0));
  const std::array<std::pair<int, COLORREF>, 3> cases = {
      {{BLACKONWHITE, RGB(0, 0, 0)}, {WHITEONBLACK, RGB(255, 255, 255)}, {COLORONCOLOR, RGB(255, 255, 255)}}};
  for (const auto& [mode, want] : cases) {
    SetStretchBltMode(dest.dc, mode);
    StretchBlt(dest.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(GetPixel(dest.dc, 0, 0), want) << mode;
  }
}

TEST(GdiRop, StretchEnlargesAndMirrors) {
  OpenTestScreen();
  MemoryCanvas src(2, 1, false), dest(4, 2, false);
  SetPixel(src.dc, 0, 0, RGB(1, 0, 0));
  SetPixel(src.dc, 1, 0, RGB(2, 0, 0));
  StretchBlt(dest.dc, 0, 0, 4, 2, src.dc, 0, 0, 2, 1, SRCCOPY);
  const int plain[] = {1, 1, 2, 2};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(dest.dc, x, y), RGB(plain[x], 0, 0));
  StretchBlt(dest.dc, 3, 0, -4, 2, src.dc, 0, 0, 2, 1, SRCCOPY);
  const int mirrored[] = {2, 2, 1, 1};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(dest.dc, x, 0), RGB(mirrored[x], 0, 0));
}

}  // namespace
