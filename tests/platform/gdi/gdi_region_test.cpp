// Regions and clipping: combination results, hit tests, and drawing confined to the clip of
// memory and window DCs.
#include "gdi/gdi_dc.h"
#include "gdi/gdi_region.h"
#include "gdi_test_util.h"

namespace {

TEST(GdiRegion, CombineGivesTheRightAreaAndKind) {
  OpenTestScreen();
  HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), out = CreateRectRgn(0, 0, 0, 0);
  struct Case {
    int mode, kind;
    POINT in, out;
  };
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},    {RGN_OR, COMPLEXREGION, {12, 12}, {12, 2}},
      {RGN_XOR, COMPLEXREGION, {2, 2}, {7, 7}},   {RGN_DIFF, COMPLEXREGION, {2, 7}, {7, 7}},
      {RGN_COPY, SIMPLEREGION, {9, 9}, {10, 10}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind) << c.mode;
    EXPECT_TRUE(PtInRegion(out, c.in.x, c.in.y)) << c.mode;
    EXPECT_FALSE(PtInRegion(out, c.out.x, c.out.y)) << c.mode;
  }
  // An OR of two touching rectangles merges back into one.
  HRGN left = CreateRectRgn(0, 0, 5, 5), right = CreateRectRgn(5, 0, 9, 5);
  EXPECT_EQ(CombineRgn(out, left, right, RGN_OR), SIMPLEREGION);
  HRGN whole = CreateRectRgn(0, 0, 9, 5);
  EXPECT_TRUE(EqualRgn(out, whole));
  EXPECT_EQ(CombineRgn(out, a, a, RGN_DIFF), NULLREGION);
  RECT box{1, 1, 1, 1};
  EXPECT_EQ(GetRgnBox(out, &box), NULLREGION);
  RECT probe{9, 9, 20, 20}, miss{10, 10, 20, 20};
  EXPECT_TRUE(RectInRegion(a, &probe));
  EXPECT_FALSE(RectInRegion(a, &miss)) << "right and bottom edges are outside";
  for (HRGN r : {a, b, out, left, right, whole}) EXPECT_TRUE(DeleteObject(r));
}

TEST(GdiRegion, DrawingStaysInsideTheClipRegion) {
  OpenTestScreen();
  MemoryCanvas c(10, 10, false);
  HRGN clip = CreateRectRgn(2, 2, 8, 8);
  EXPECT_EQ(SelectClipRgn(c.dc, clip), SIMPLEREGION);
  DeleteObject(clip);  // the DC keeps its own copy
  EXPECT_EQ(ExcludeClipRect(c.dc, 4, 4, 6, 6), COMPLEXREGION);
  EXPECT_EQ(PatBlt(c.dc, 0, 0, 10, 10, WHITENESS), TRUE);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 2 && x < 8 && y >= 2 && y < 8 && !(x >= 4 && x < 6 && y >= 4 && y < 6);
      SelectClipRgn(c.dc, 0);
      ASSERT_EQ(GetPixel(c.dc, x, y), inside ? RGB(255, 255, 255) : RGB(0, 0, 0)) << x << "," << y;
      HRGN again = CreateRectRgn(2, 2, 8, 8);
      SelectClipRgn(c.dc, again);
      ExcludeClipRect(c.dc, 4, 4, 6, 6);
      DeleteObject(again);
    }
  RECT box{};
  EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.bottom, 8);
  EXPECT_EQ(IntersectClipRect(c.dc, 0, 0, 3, 3), SIMPLEREGION);
  EXPECT_FALSE(PtVisible(c.dc, 3, 3));
  EXPECT_TRUE(PtVisible(c.dc, 2, 2));
}

TEST(GdiRegion, WindowDcDrawsAtItsOriginWithinItsVisibleRegion) {
  OpenTestScreen(24, 1, 64, 64);
  GdiRegion visible;
  GdiRegionSetRect(visible, RECT{10, 10, 20, 20});
  HDC dc = GdiDcCreateWindow(77, POINT{10, 10}, visible);
  ASSERT_NE(dc, 0);
  EXPECT_FALSE(DeleteDC(dc)) << "window DCs belong to the window system";
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HRGN clip = CreateRectRgn(0, 0, 5, 100);  // logical: the left half of the window
  SelectClipRgn(dc, clip);
  PatBlt(dc, -10, -10, 100, 100, WHITENESS);
  EXPECT_EQ(GetPixel(screen, 10, 10), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(screen, 14, 19), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(screen, 15, 10), RGB(0, 0, 0)) << "outside the clip region";
  EXPECT_EQ(GetPixel(screen, 9, 10), RGB(0, 0, 0)) << "outside the visible region";
  EXPECT_EQ(GetPixel(screen, 12, 20), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << "logical (0, 0) is the origin";
  DeleteObject(clip);
  DeleteDC(screen);
  EXPECT_TRUE(GdiDcFree(dc));
}

}  // namespace
