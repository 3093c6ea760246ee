// LoadIcon, LoadCursor and LoadBitmap from the test program's own resources (data/*.rc), the
// choice of image for the screen, and the stock icons and cursors.
#include <set>

#include "gdi/icon_object.h"
#include "icon_test_util.h"

namespace {

HINSTANCE Self() { return GetModuleHandle(NULL); }

// Every test picture has columns 0-7 transparent and pixel (8, 0) inverting (scaled with the
// picture); the rest is its colour.
void ExpectMaskPattern(HICON icon, int scaledColumns, COLORREF colour) {
  const COLORREF bg = RGB(0, 128, 128);
  Canvas canvas(32, 32, false, bg);
  ASSERT_TRUE(DrawIcon(canvas.dc, 0, 0, icon));
  EXPECT_EQ(canvas.At(0, 31), bg);
  EXPECT_EQ(canvas.At(scaledColumns - 1, 10), bg);
  EXPECT_EQ(canvas.At(scaledColumns, 0), bg ^ 0xFFFFFFu);
  EXPECT_EQ(canvas.At(20, 20), colour);
  EXPECT_EQ(canvas.At(31, 31), colour);
}

TEST(LoadIcon, ChoosesTheImageThatSuitsTheScreen) {
  struct Case {
    int planes, bits;
    COLORREF colour;  // of the 32 x 32 image that must be chosen
  };
  const Case cases[] = {
      {1, 1, kWhite},  // monochrome: the 1-bit image
      {4, 1, kRed},    // 16 colours: the 4-bit image
      {1, 8, kBlue},   // 256 colours: the 8-bit image
      {1, 24, kBlue},  // true colour: still a 32 x 32 one, not the deeper 48 x 48
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.planes << " x " << c.bits);
    OpenScreen(c.planes, c.bits);
    HICON icon = LoadIcon(Self(), "Multi");
    ASSERT_NE(icon, 0);
    const GdiIcon* picture = IconObjectGet(icon);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 32);
    EXPECT_EQ(picture->height, 32);
    if (c.planes * c.bits == 1) {
      Canvas canvas(32, 32, true, kBlack);
      DrawIcon(canvas.dc, 0, 0, icon);
      EXPECT_EQ(canvas.At(20, 20), kWhite);
      EXPECT_EQ(canvas.At(8, 0), kWhite) << "inverted";
      EXPECT_EQ(canvas.At(3, 3), kBlack) << "transparent";
    } else {
      ExpectMaskPattern(icon, 8, c.colour);
    }
  }
}

TEST(LoadIcon, SharesOneHandlePerResourceAndFindsNamesAndNumbers) {
  OpenScreen(4, 1);
  HICON icon = LoadIcon(Self(), "Multi");
  ASSERT_NE(icon, 0);
  EXPECT_EQ(LoadIcon(Self(), "MULTI"), icon);
  EXPECT_EQ(LoadIcon(Self(), "multi"), icon);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_EQ(LoadIcon(Self(), "Multi"), icon) << "a loaded icon is shared and stays";
  HICON numbered = LoadIcon(Self(), MAKEINTRESOURCE(7));
  ASSERT_NE(numbered, 0);
  EXPECT_EQ(LoadIcon(Self(), "#7"), numbered);
  ExpectMaskPattern(numbered, 8, kRed);
}

TEST(LoadIcon, ScalesOtherSizesAndTakesDeeperImagesWhenThereIsNoOther) {
  OpenScreen(4, 1);
  HICON large = LoadIcon(Self(), "Large");  // only 64 x 64
  ASSERT_NE(large, 0);
  EXPECT_EQ(IconObjectGet(large)->width, 32);
  ExpectMaskPattern(large, 4, kYellow);
  HICON deep = LoadIcon(Self(), "Deep");  // only 8-bit, on a 16-colour screen
  ASSERT_NE(deep, 0);
  ExpectMaskPattern(deep, 8, kBlue);
}

TEST(LoadIcon, GivesNothingForDamagedOrMissingPictures) {
  OpenScreen(4, 1);
  const int before = HandleCount(HandleKind::Icon);
  EXPECT_EQ(LoadIcon(Self(), "CutMask"), 0) << "image shorter than its mask";
  EXPECT_EQ(LoadIcon(Self(), "Nothing"), 0);
  EXPECT_EQ(LoadIcon(Self(), "Pointer"), 0) << "a cursor is no icon";
  EXPECT_EQ(LoadIcon(Self(), MAKEINTRESOURCE(8)), 0);
  EXPECT_EQ(LoadIcon(0, "Multi"), 0) << "no instance: stock icons only";
  EXPECT_EQ(LoadIcon(0xFFF0, "Multi"), 0) << "no such module";
  EXPECT_EQ(HandleCount(HandleKind::Icon), before);
}

TEST(LoadCursor, ChoosesTheSystemSizeWithItsHotSpot) {
  OpenScreen(1, 24);
  HCURSOR cursor = LoadCursor(Self(), "pointer");
  ASSERT_NE(cursor, 0);
  const GdiIcon* picture = IconObjectGet(cursor);
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->cursor);
  EXPECT_EQ(picture->width, 32);
  EXPECT_EQ(picture->hotSpot.x, 5);
  EXPECT_EQ(picture->hotSpot.y, 7);
  EXPECT_EQ(picture->image.format, GdiFormat::Mono1);
  EXPECT_EQ(LoadCursor(Self(), "Pointer"), cursor);
  EXPECT_EQ(LoadCursor(Self(), "Multi"), 0) << "an icon is no cursor";
  EXPECT_TRUE(DestroyCursor(cursor));
  EXPECT_NE(IconObjectGet(cursor), nullptr) << "shared cursors stay";
}

TEST(StockPictures, EveryIdGivesItsOwnSharedPicture) {
  OpenScreen(4, 1);
  const LPCSTR cursors[] = {IDC_ARROW, IDC_IBEAM,    IDC_WAIT,     IDC_CROSS,  IDC_UPARROW, IDC_SIZE,
                            IDC_ICON,  IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS};
  const LPCSTR icons[] = {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK};
  std::set<HANDLE> seen;
  auto check = [&](HANDLE h, bool cursor) {
    ASSERT_NE(h, 0);
    EXPECT_TRUE(seen.insert(h).second) << "one picture per id";
    const GdiIcon* picture = IconObjectGet(h);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->cursor, cursor);
    EXPECT_EQ(picture->width, GetSystemMetrics(cursor ? SM_CXCURSOR : SM_CXICON));
    // Something is drawn, and something is left transparent.
    Canvas canvas(picture->width, picture->height, false, RGB(0, 128, 0));
    DrawIcon(canvas.dc, 0, 0, h);
    int changed = 0;
    for (int y = 0; y < canvas.height; ++y)
      for (int x = 0; x < canvas.width; ++x) changed += canvas.At(x, y) != RGB(0, 128, 0);
    EXPECT_GT(changed, 10);
    EXPECT_LT(changed, canvas.width * canvas.height);
  };
  for (LPCSTR id : cursors) {
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(id));
    check(LoadCursor(0, id), true);
    EXPECT_EQ(LoadCursor(0, id), LoadCursor(0, id));
  }
  for (LPCSTR id : icons) {
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(id));
    check(LoadIcon(0, id), false);
  }
  EXPECT_EQ(IconObjectGet(LoadCursor(0, IDC_ARROW))->hotSpot.x, 0);
  EXPECT_EQ(IconObjectGet(LoadCursor(0, IDC_ARROW))->hotSpot.y, 0);
  const POINT wait = IconObjectGet(LoadCursor(0, IDC_WAIT))->hotSpot;
  EXPECT_TRUE(wait.x > 8 && wait.x < 24 && wait.y > 8 && wait.y < 24) << "the hourglass's centre";
  EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(32600)), 0);
  EXPECT_EQ(LoadCursor(0, "ARROW"), 0);
  EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(1)), 0);
}

TEST(LoadBitmap, MakesScreenBitmapsOfPlainAndRunLengthPictures) {
  OpenScreen(4, 1);
  for (const char* name : {"Halves", "HalvesRle8", "halvesrle4"}) {
    SCOPED_TRACE(name);
    HBITMAP bitmap = LoadBitmap(Self(), name);
    ASSERT_NE(bitmap, 0);
    BITMAP info{};
    ASSERT_EQ(GetObject(bitmap, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmPlanes * info.bmBitsPixel, 4) << "compatible with the screen";
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < 2; ++y) {
      EXPECT_EQ(GetPixel(dc, 0, y), kRed);
      EXPECT_EQ(GetPixel(dc, 3, y), kRed);
      EXPECT_EQ(GetPixel(dc, 4, y), kBlue);
      EXPECT_EQ(GetPixel(dc, 7, y), kBlue);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    HBITMAP again = LoadBitmap(Self(), name);
    EXPECT_NE(again, bitmap) << "each load is the caller's own bitmap";
    EXPECT_TRUE(DeleteObject(again));
    EXPECT_TRUE(DeleteObject(bitmap));
  }
  EXPECT_EQ(LoadBitmap(Self(), "ShortBits"), 0);
  EXPECT_EQ(LoadBitmap(Self(), "Multi"), 0);
  EXPECT_EQ(LoadBitmap(0, "Halves"), 0);
}

}  // namespace
