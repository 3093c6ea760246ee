// Objects and DCs: selection and deletion rules, stale handles, SaveDC / RestoreDC, device
// bits of bitmaps, GetObject.
#include <vector>

#include "gdi/gdi_dc.h"
#include "gdi_test_util.h"
#include "kernel/handle_table.h"

namespace {

TEST(GdiObject, SelectedObjectsAreNotDeletedAndStockObjectsNever) {
  OpenTestScreen();
  HDC dc = CreateCompatibleDC(0);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  EXPECT_EQ(oldBrush, GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(HandleKindOf(brush), HandleKind::Brush);

  // A bitmap lives in one memory DC at a time.
  HDC other = CreateCompatibleDC(0);
  EXPECT_EQ(SelectObject(other, bitmap), 0);

  // A state saved by SaveDC still holds its objects.
  SaveDC(dc);
  SelectObject(dc, oldBrush);
  EXPECT_FALSE(DeleteObject(brush));
  RestoreDC(dc, -1);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldBitmap);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_NE(SelectObject(other, bitmap), 0) << "free again once deselected";
  EXPECT_TRUE(DeleteDC(other)) << "DeleteDC deselects";
  EXPECT_TRUE(DeleteObject(bitmap));

  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_EQ(HandleKindOf(GetStockObject(BLACK_PEN)), HandleKind::Pen);
  DeleteDC(dc);
}

TEST(GdiObject, StaleAndForeignHandlesFailWithTheDocumentedResults) {
  OpenTestScreen();
  HBRUSH brush = CreateSolidBrush(0);
  ASSERT_TRUE(DeleteObject(brush));
  HDC dc = CreateCompatibleDC(0);
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_EQ(SelectObject(dc, brush), 0);
  EXPECT_EQ(GetObject(brush, sizeof(LOGBRUSH), nullptr), 0);
  EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, brush, 0, 0, SRCCOPY)) << "a brush is no DC";
  EXPECT_FALSE(PatBlt(0, 0, 0, 1, 1, PATCOPY));
  EXPECT_EQ(GetPixel(dc + 1, 0, 0), CLR_INVALID);
  EXPECT_EQ(SetTextColor(0, 0), CLR_INVALID);
  EXPECT_EQ(CombineRgn(0, 0, 0, RGN_OR), ERROR);
  EXPECT_EQ(SelectObject(dc, static_cast<HGDIOBJ>(dc)), 0);
  DeleteDC(dc);
  EXPECT_FALSE(DeleteDC(dc));
}

TEST(GdiObject, RestoreDcBringsBackColoursModesAndObjects) {
  OpenTestScreen();
  HDC dc = CreateCompatibleDC(0);
  SetTextColor(dc, RGB(1, 1, 1));
  const int first = SaveDC(dc);
  SetTextColor(dc, RGB(2, 2, 2));
  SetBkMode(dc, TRANSPARENT);
  SelectObject(dc, GetStockObject(NULL_PEN));
  SaveDC(dc);
  SetTextColor(dc, RGB(3, 3, 3));
  EXPECT_TRUE(RestoreDC(dc, first));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 1, 1));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
  EXPECT_FALSE(RestoreDC(dc, -1)) << "both levels were used up";
  DeleteDC(dc);
}

TEST(GdiObject, DeviceBitsRoundTripInEveryLayout) {
  OpenTestScreen();
  struct Layout {
    int planes, bpp;
  };
  const Layout layouts[] = {{1, 1}, {4, 1}, {1, 4}, {1, 8}, {1, 24}, {1, 32}};
  for (const Layout& l : layouts) {
    const int width = 13, height = 3;
    const int rowBytes = ((width * l.bpp + 15) / 16) * 2;
    std::vector<uint8_t> bits(size_t(rowBytes) * l.planes * height);
    // Values every layout can hold: indices of VGA colours (0-15) below 8 bits per pixel,
    // palette indices 0-9 (static colours) at 8, and any bytes above.
    for (size_t i = 0; i < bits.size(); ++i) {
      const int limit = l.bpp == 8 ? 10 : 256;
      bits[i] = uint8_t((i * 7 + 3) % limit);
    }
    // Clear the row padding, which is not kept.
    for (int row = 0; row < l.planes * height; ++row) {
      const int used = (width * l.bpp + 7) / 8;
      for (int b = used; b < rowBytes; ++b) bits[size_t(row) * rowBytes + b] = 0;
      if (l.bpp < 8 && (width * l.bpp) % 8)
        bits[size_t(row) * rowBytes + used - 1] &= uint8_t(0xFF << (8 - (width * l.bpp) % 8));
      if (l.bpp == 32)
        for (int x = 0; x < width; ++x) bits[size_t(row) * rowBytes + x * 4 + 3] = 0;
    }
    HBITMAP bitmap = CreateBitmap(width, height, l.planes, l.bpp, bits.data());
    ASSERT_NE(bitmap, 0) << l.planes << "x" << l.bpp;
    BITMAP bm{};
    ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidthBytes, rowBytes);
    EXPECT_EQ(bm.bmPlanes, l.planes);
    EXPECT_EQ(bm.bmBitsPixel, l.bpp);
    std::vector<uint8_t> back(bits.size(), 0xEE);
    ASSERT_EQ(GetBitmapBits(bitmap, LONG(back.size()), back.data()), LONG(bits.size()));
    EXPECT_EQ(back, bits) << l.planes << "x" << l.bpp;
    DeleteObject(bitmap);
  }
  EXPECT_EQ(CreateBitmap(4, 4, 2, 2, nullptr), 0) << "no such layout";
  EXPECT_EQ(CreateBitmap(0, 4, 1, 1, nullptr), 0);
  EXPECT_EQ(CreateBitmap(40000, 4, 1, 1, nullptr), 0);
}

TEST(GdiObject, CompatibleBitmapOfANewMemoryDcIsMonochrome) {
  OpenTestScreen(8);
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAP bm{};
  HBITMAP colour = CreateCompatibleBitmap(screen, 4, 4);
  HBITMAP mono = CreateCompatibleBitmap(memory, 4, 4);
  GetObject(colour, sizeof bm, &bm);
  EXPECT_EQ(bm.bmPlanes * bm.bmBitsPixel, 8);
  GetObject(mono, sizeof bm, &bm);
  EXPECT_EQ(bm.bmPlanes * bm.bmBitsPixel, 1);
  DeleteObject(colour);
  DeleteObject(mono);
  DeleteDC(memory);
  DeleteDC(screen);
}

}  // namespace
