// CreateIcon / CreateCursor from device bits, DrawIcon's AND and XOR masks on colour and
// monochrome targets, copies and destruction.
#include "gdi/icon_object.h"
#include "icon_test_util.h"
#include "kernel/handle_table.h"

namespace {

// Four pixels in a row, one of each mask/image combination:
//   0 opaque red, 1 transparent (mask 1, black), 2 inverting (mask 1, white), 3 opaque black.
constexpr int kRowWidth = 4;
const std::vector<uint8_t> kRowMask = MonoBits(kRowWidth, 1, [](int x, int) { return x == 1 || x == 2; });

// The row's image as 24-bit device bits (blue, green, red per pixel, row padded to 16 bits).
std::vector<uint8_t> RowImage24() {
  std::vector<uint8_t> bits(12, 0);
  bits[2] = 0xFF;                      // pixel 0 red
  bits[6] = bits[7] = bits[8] = 0xFF;  // pixel 2 white
  return bits;
}

TEST(DrawIcon, CombinesMaskAndImageOnColourTargets) {
  OpenScreen(1, 24);
  const auto image = RowImage24();
  HICON icon = CreateIcon(0, kRowWidth, 1, 1, 24, kRowMask.data(), image.data());
  ASSERT_NE(icon, 0);
  const COLORREF backgrounds[] = {RGB(0x12, 0x34, 0x56), kBlack, kWhite};
  for (COLORREF bg : backgrounds) {
    Canvas canvas(kRowWidth, 1, false, bg);
    // The DC's colours play no part for the icon's pictures.
    SetTextColor(canvas.dc, RGB(0, 255, 0));
    SetBkColor(canvas.dc, RGB(255, 0, 255));
    ASSERT_TRUE(DrawIcon(canvas.dc, 0, 0, icon));
    EXPECT_EQ(canvas.At(0, 0), kRed) << std::hex << bg;
    EXPECT_EQ(canvas.At(1, 0), bg) << "transparent";
    EXPECT_EQ(canvas.At(2, 0), bg ^ 0xFFFFFFu) << "inverted";
    EXPECT_EQ(canvas.At(3, 0), kBlack);
  }
  EXPECT_TRUE(DestroyIcon(icon));
}

// The icon database derives a mask by drawing an icon on white and on black monochrome
// bitmaps: pixels that differ are the transparent ones.
TEST(DrawIcon, CombinesMaskAndImageOnMonochromeTargets) {
  OpenScreen(1, 24);
  auto image = RowImage24();
  HICON icon = CreateIcon(0, kRowWidth, 1, 1, 24, kRowMask.data(), image.data());
  ASSERT_NE(icon, 0);
  Canvas white(kRowWidth, 1, true, kWhite), black(kRowWidth, 1, true, kBlack);
  ASSERT_TRUE(DrawIcon(white.dc, 0, 0, icon));
  ASSERT_TRUE(DrawIcon(black.dc, 0, 0, icon));
  const COLORREF onWhite[] = {kBlack, kWhite, kBlack, kBlack};  // red is not the white background
  const COLORREF onBlack[] = {kBlack, kBlack, kWhite, kBlack};
  for (int x = 0; x < kRowWidth; ++x) {
    EXPECT_EQ(white.At(x, 0), onWhite[x]) << x;
    EXPECT_EQ(black.At(x, 0), onBlack[x]) << x;
  }
  DestroyIcon(icon);

  // A white opaque pixel stays white on both.
  const std::vector<uint8_t> opaque = MonoBits(1, 1, [](int, int) { return false; });
  HICON whiteIcon = CreateIcon(0, 1, 1, 1, 24, opaque.data(), std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0}.data());
  ASSERT_NE(whiteIcon, 0);
  Canvas target(1, 1, true, kBlack);
  DrawIcon(target.dc, 0, 0, whiteIcon);
  EXPECT_EQ(target.At(0, 0), kWhite);
  DestroyIcon(whiteIcon);
}

// The XOR bits are taken exactly as GetBitmapBits gives them for each layout.
TEST(CreateIcon, TakesTheDeviceBitsOfEveryBitmapLayout) {
  struct Layout {
    int screenPlanes, screenBits;  // a screen whose colours hold the picture's
    int planes, bits;
  };
  const Layout layouts[] = {{1, 24, 1, 1},  {4, 1, 4, 1},   {4, 1, 1, 4},  {1, 8, 1, 8},
                            {1, 24, 1, 16}, {1, 24, 1, 24}, {1, 24, 1, 32}};
  constexpr int kWidth = 13, kHeight = 3;  // odd: every row ends in padding
  const COLORREF colours[] = {kRed, kBlue, kWhite, kBlack, RGB(0, 255, 0)};
  for (const Layout& l : layouts) {
    SCOPED_TRACE(testing::Message() << l.planes << " x " << l.bits);
    OpenScreen(l.screenPlanes, l.screenBits);
    HBITMAP source = CreateBitmap(kWidth, kHeight, l.planes, l.bits, nullptr);
    ASSERT_NE(source, 0);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, source);
    auto want = [&](int x, int y) {
      const COLORREF c = colours[(x + 2 * y) % 5];
      return l.planes * l.bits == 1 ? (c == kWhite ? kWhite : kBlack) : c;
    };
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) SetPixel(dc, x, y, colours[(x + 2 * y) % 5]);
    SelectObject(dc, old);
    DeleteDC(dc);
    std::vector<uint8_t> bits(4096);
    ASSERT_GT(GetBitmapBits(source, LONG(bits.size()), bits.data()), 0);
    DeleteObject(source);
    const auto mask = MonoBits(kWidth, kHeight, [](int, int) { return false; });
    HICON icon = CreateIcon(0, kWidth, kHeight, BYTE(l.planes), BYTE(l.bits), mask.data(), bits.data());
    ASSERT_NE(icon, 0);
    Canvas canvas(kWidth, kHeight, false, RGB(128, 128, 128));
    ASSERT_TRUE(DrawIcon(canvas.dc, 0, 0, icon));
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) ASSERT_EQ(canvas.At(x, y), want(x, y)) << x << "," << y;
    DestroyIcon(icon);
  }
}

TEST(CreateIcon, RefusesWhatItCannotTake) {
  OpenScreen(4, 1);
  const std::vector<uint8_t> bits(4096, 0);
  struct Case {
    int width, height, planes, bitsPerPixel;
    bool withMask, withImage;
  };
  const Case cases[] = {
      {32, 32, 2, 1, true, true}, {32, 32, 1, 2, true, true},  {32, 32, 3, 8, true, true},
      {32, 32, 0, 0, true, true}, {0, 32, 4, 1, true, true},   {32, -1, 4, 1, true, true},
      {257, 8, 1, 1, true, true}, {32, 32, 4, 1, false, true}, {32, 32, 4, 1, true, false},
  };
  const int before = HandleCount(HandleKind::Icon);
  for (const Case& c : cases)
    EXPECT_EQ(CreateIcon(0, c.width, c.height, BYTE(c.planes), BYTE(c.bitsPerPixel), c.withMask ? bits.data() : nullptr,
                         c.withImage ? bits.data() : nullptr),
              0)
        << c.width << "x" << c.height << " " << c.planes << "x" << c.bitsPerPixel;
  EXPECT_EQ(CreateCursor(0, 0, 0, 32, 32, nullptr, bits.data()), 0);
  EXPECT_EQ(HandleCount(HandleKind::Icon), before);
}

TEST(CreateCursor, KeepsItsHotSpotInsideAndDrawsLikeAnIcon) {
  OpenScreen(1, 8);
  const auto mask = MonoBits(16, 16, [](int x, int) { return x >= 8; });
  const auto image = MonoBits(16, 16, [](int x, int y) { return x < 8 && y % 2 == 0; });
  struct Case {
    int hotX, hotY, wantX, wantY;
  };
  const Case cases[] = {{3, 4, 3, 4}, {-5, 2, 0, 2}, {40, 99, 15, 15}};
  for (const Case& c : cases) {
    HCURSOR cursor = CreateCursor(0, c.hotX, c.hotY, 16, 16, mask.data(), image.data());
    ASSERT_NE(cursor, 0);
    const GdiIcon* picture = IconObjectGet(cursor);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->cursor);
    EXPECT_EQ(picture->hotSpot.x, c.wantX);
    EXPECT_EQ(picture->hotSpot.y, c.wantY);
    EXPECT_FALSE(DestroyIcon(cursor)) << "a cursor is not an icon";
    EXPECT_TRUE(DestroyCursor(cursor));
  }
  HCURSOR cursor = CreateCursor(0, 0, 0, 16, 16, mask.data(), image.data());
  Canvas canvas(16, 16, false, kBlue);
  ASSERT_TRUE(DrawIcon(canvas.dc, 0, 0, cursor));
  EXPECT_EQ(canvas.At(0, 0), kWhite);
  EXPECT_EQ(canvas.At(0, 1), kBlack);
  EXPECT_EQ(canvas.At(12, 5), kBlue);
  DestroyCursor(cursor);
}

TEST(DrawIcon, StaysInsideTheTargetAndItsClipRegion) {
  OpenScreen(1, 24);
  const auto mask = MonoBits(8, 8, [](int, int) { return false; });
  std::vector<uint8_t> image(8 * 8 * 3, 0);
  for (size_t i = 2; i < image.size(); i += 3) image[i] = 0xFF;  // all red (rows of 24 bytes: no padding)
  HICON icon = CreateIcon(0, 8, 8, 1, 24, mask.data(), image.data());
  ASSERT_NE(icon, 0);
  Canvas canvas(10, 10, false, kBlack);
  IntersectClipRect(canvas.dc, 0, 0, 10, 5);
  EXPECT_TRUE(DrawIcon(canvas.dc, -4, 2, icon));   // half outside on the left
  EXPECT_TRUE(DrawIcon(canvas.dc, 7, 7, icon));    // clipped away below row 5
  EXPECT_TRUE(DrawIcon(canvas.dc, 50, 50, icon));  // wholly outside
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(canvas.At(x, y) == kRed, x < 4 && y >= 2 && y < 5) << x << "," << y;
  EXPECT_FALSE(DrawIcon(0, 0, 0, icon));
  EXPECT_FALSE(DrawIcon(canvas.dc, 0, 0, 0));
  DestroyIcon(icon);
}

TEST(DestroyIcon, FreesOnlyLiveIconsAndCopiesStandAlone) {
  OpenScreen(1, 24);
  const auto mask = MonoBits(2, 2, [](int, int) { return false; });
  const std::vector<uint8_t> image(12, 0xFF);  // two rows of 2 white pixels, 6 bytes each
  const int before = HandleCount(HandleKind::Icon);
  HICON icon = CreateIcon(0, 2, 2, 1, 24, mask.data(), image.data());
  HICON copy = CopyIcon(0, icon);
  ASSERT_NE(copy, 0);
  EXPECT_NE(copy, icon);
  EXPECT_EQ(CopyCursor(0, icon), 0) << "an icon is not a cursor";
  EXPECT_FALSE(DestroyCursor(icon));
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon)) << "already gone";
  Canvas canvas(2, 2, false, kBlack);
  EXPECT_FALSE(DrawIcon(canvas.dc, 0, 0, icon));
  EXPECT_TRUE(DrawIcon(canvas.dc, 0, 0, copy));
  EXPECT_EQ(canvas.At(1, 1), kWhite);
  EXPECT_TRUE(DestroyIcon(copy));
  EXPECT_EQ(HandleCount(HandleKind::Icon), before);

  // Stock icons are shared: destroying them is harmless and they stay usable.
  HICON stock = LoadIcon(0, IDI_APPLICATION);
  ASSERT_NE(stock, 0);
  EXPECT_TRUE(DestroyIcon(stock));
  EXPECT_TRUE(DrawIcon(canvas.dc, 0, 0, stock));
  EXPECT_EQ(LoadIcon(0, IDI_APPLICATION), stock);
}

}  // namespace
