// TextOut and ExtTextOut on a memory canvas: the glyph pixels, alignment, background and
// clipping.
#include "gdi/font_file.h"
#include "text_fixture.h"

namespace {

constexpr COLORREF kNavy = RGB(0, 0, 128);

class TextOutTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    std::vector<FontFace> faces;
    ASSERT_EQ(FontFileLoad(BuiltFont("QUILMERE.FON"), faces), FontFileStatus::Ok);
    normal = faces[0];
    font = ShellFont(FW_NORMAL);
    SelectObject(canvas.dc, font);
    SetTextColor(canvas.dc, kBlack);
    SetBkColor(canvas.dc, kNavy);
    SetBkMode(canvas.dc, TRANSPARENT);
  }
  void TearDown() override {
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    TextTest::TearDown();
  }
  int Width(const char* text) { return LOWORD(GetTextExtent(canvas.dc, text, static_cast<int>(strlen(text)))); }

  Canvas canvas{120, 40};
  FontFace normal;
  HFONT font = 0;
};

// The ink is exactly the font file's glyphs, side by side from the given top-left.
TEST_F(TextOutTest, DrawsTheGlyphsOfTheFile) {
  const std::string text = "Hg\x94j";
  const int left = 7, top = 5;
  ASSERT_TRUE(TextOut(canvas.dc, left, top, text.data(), static_cast<int>(text.size())));
  int x = left;
  for (unsigned char c : text) {
    const FontGlyph& g = normal.GlyphFor(c);
    for (int y = 0; y < normal.pixHeight; ++y) {
      for (int gx = 0; gx < g.width; ++gx) {
        const bool ink = (normal.bits[g.offset + y * normal.RowBytes(g) + gx / 8] >> (7 - gx % 8)) & 1;
        ASSERT_EQ(canvas.Ink(x + gx, top + y), ink) << "char " << int(c) << " at " << gx << "," << y;
      }
    }
    x += g.width;
  }
  const RECT ink = canvas.Bounds();
  EXPECT_GE(ink.left, left);
  EXPECT_LE(ink.right, x);
  EXPECT_GE(ink.top, top);
  EXPECT_LE(ink.bottom, top + 13);
}

// In OPAQUE mode the text's cell is filled: its rectangle shows where the alignment put it.
TEST_F(TextOutTest, AlignmentPlacesTheCell) {
  SetBkMode(canvas.dc, OPAQUE);
  SetTextColor(canvas.dc, kNavy);  // ink in the background colour: the cell is one colour
  const int w = Width("Align");
  const int ascent = normal.ascent;
  struct Case {
    UINT align;
    RECT cell;
  };
  const Case cases[] = {
      {TA_LEFT | TA_TOP, {60, 20, 60 + w, 33}},
      {TA_RIGHT | TA_TOP, {60 - w, 20, 60, 33}},
      {TA_CENTER | TA_TOP, {60 - w / 2, 20, 60 - w / 2 + w, 33}},
      {TA_LEFT | TA_BOTTOM, {60, 7, 60 + w, 20}},
      {TA_LEFT | TA_BASELINE, {60, 20 - ascent, 60 + w, 33 - ascent}},
  };
  for (const Case& c : cases) {
    canvas.Clear();
    SetTextAlign(canvas.dc, c.align);
    ASSERT_TRUE(TextOut(canvas.dc, 60, 20, "Align", 5));
    EXPECT_TRUE(canvas.FilledExactly(c.cell, kNavy)) << "align " << c.align;
  }
}

TEST_F(TextOutTest, UpdatingTheCurrentPositionContinuesTheLine) {
  SetBkMode(canvas.dc, OPAQUE);
  SetTextColor(canvas.dc, kNavy);
  SetTextAlign(canvas.dc, TA_UPDATECP);
  MoveTo(canvas.dc, 10, 4);
  TextOut(canvas.dc, 99, 99, "ab", 2);  // the position given is ignored
  TextOut(canvas.dc, 99, 99, "cd", 2);
  EXPECT_TRUE(canvas.FilledExactly(RECT{10, 4, 10 + Width("abcd"), 17}, kNavy));
  EXPECT_EQ(LOWORD(GetCurrentPosition(canvas.dc)), 10 + Width("abcd"));
}

TEST_F(TextOutTest, TransparentTextLeavesTheBackground) {
  TextOut(canvas.dc, 2, 2, "Wipe", 4);
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const COLORREF c = canvas.At(x, y);
      ASSERT_TRUE(c == kWhite || c == kBlack) << x << "," << y;
    }
  }
}

TEST_F(TextOutTest, OpaqueBoxAndClipping) {
  const RECT box{20, 10, 50, 30};
  // ETO_OPAQUE fills the box even in TRANSPARENT mode; ETO_CLIPPED keeps the ink inside.
  ASSERT_TRUE(ExtTextOut(canvas.dc, 5, 12, ETO_OPAQUE | ETO_CLIPPED, &box, "Clipped text", 12, nullptr));
  EXPECT_EQ(canvas.Bounds(), box);  // nothing outside the box (navy and black inside)
  int navy = 0, ink = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) (canvas.At(x, y) == kNavy ? navy : ink) += 1;
  }
  EXPECT_GT(ink, 10);
  EXPECT_GT(navy, ink);

  // Without ETO_CLIPPED the text runs past the box.
  canvas.Clear();
  ExtTextOut(canvas.dc, 5, 12, ETO_OPAQUE, &box, "Clipped text", 12, nullptr);
  EXPECT_LT(canvas.Bounds().left, box.left);

  // Only the box: no text.
  canvas.Clear();
  ExtTextOut(canvas.dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
  EXPECT_TRUE(canvas.FilledExactly(box, kNavy));
}

TEST_F(TextOutTest, ExplicitAdvancesPlaceEachCharacter) {
  const int dx[] = {20, 20, 20};
  ExtTextOut(canvas.dc, 10, 5, 0, nullptr, "lll", 3, dx);
  // Three vertical strokes 20 pixels apart.
  int strokes[3] = {};
  for (int i = 0; i < 3; ++i) {
    for (int x = 10 + 20 * i; x < 10 + 20 * i + normal.GlyphFor('l').width; ++x) strokes[i] += canvas.Ink(x, 10);
  }
  for (int s : strokes) EXPECT_GT(s, 0);
  EXPECT_LT(canvas.Bounds().right, 10 + 40 + 8);
}

TEST_F(TextOutTest, TheDcClipRegionHoldsText) {
  HRGN region = CreateRectRgn(0, 0, 30, 40);
  SelectClipRgn(canvas.dc, region);
  DeleteObject(region);
  TextOut(canvas.dc, 5, 5, "WWWWWWWW", 8);
  SelectClipRgn(canvas.dc, 0);  // GetPixel reads inside the clip only
  const RECT ink = canvas.Bounds();
  EXPECT_LE(ink.right, 30);
  EXPECT_GT(ink.right, 20);
}

TEST_F(TextOutTest, UnderlineAndStrikeOut) {
  HFONT lined = CreateFont(13, 0, 0, 0, FW_NORMAL, 0, TRUE, TRUE, 0, 0, 0, 0, 0, "Ziziviruzo");
  SelectObject(canvas.dc, lined);
  TextOut(canvas.dc, 10, 5, "a a", 3);
  const int w = Width("a a");
  int underline = 0;
  for (int x = 10; x < 10 + w; ++x) underline += canvas.Ink(x, 5 + normal.ascent + 1);
  EXPECT_EQ(underline, w) << "one unbroken line under the text, spaces too";
  TEXTMETRIC tm{};
  GetTextMetrics(canvas.dc, &tm);
  EXPECT_TRUE(tm.tmUnderlined);
  EXPECT_TRUE(tm.tmStruckOut);
  SelectObject(canvas.dc, font);
  DeleteObject(lined);
}

TEST_F(TextOutTest, RefusesBadArguments) {
  EXPECT_FALSE(TextOut(0, 0, 0, "x", 1));
  EXPECT_FALSE(TextOut(canvas.dc, 0, 0, nullptr, 3));
  EXPECT_FALSE(TextOut(canvas.dc, 0, 0, "x", -1));
  EXPECT_TRUE(TextOut(canvas.dc, 0, 0, "", 0));
  EXPECT_EQ(canvas.Bounds(), (RECT{0, 0, 0, 0}));
}

}  // namespace
