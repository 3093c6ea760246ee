// Metrics and extents of the DC's font, checked against the font file as FreeType reads it.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_WINFONTS_H

#include <string>

#include "text_fixture.h"

namespace {

// The advance of each character of face `index` of QUILMERE.FON, as FreeType reads it.
std::vector<int> FreeTypeAdvances(int index) {
  std::vector<int> advances(256, 0);
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  EXPECT_EQ(FT_New_Face(library, BuiltFont("QUILMERE.FON").c_str(), index, &face), 0);
  FT_Set_Charmap(face, face->charmaps[0]);
  for (int c = 0x20; c <= 0xFF; ++c) {
    EXPECT_EQ(FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT), 0);
    advances[c] = static_cast<int>(face->glyph->advance.x >> 6);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return advances;
}

FT_WinFNT_HeaderRec FreeTypeHeader(int index) {
  FT_WinFNT_HeaderRec header{};
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  EXPECT_EQ(FT_New_Face(library, BuiltFont("QUILMERE.FON").c_str(), index, &face), 0);
  EXPECT_EQ(FT_Get_WinFNT_Header(face, &header), 0);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return header;
}

using TextMetricsTest = TextTest;

TEST_F(TextMetricsTest, MetricsOfBothWeightsMatchTheFile) {
  const int weights[] = {FW_NORMAL, FW_BOLD};
  for (int index = 0; index < 2; ++index) {
    const FT_WinFNT_HeaderRec h = FreeTypeHeader(index);
    Canvas canvas(4, 4);
    HFONT font = ShellFont(weights[index]);
    SelectObject(canvas.dc, font);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(canvas.dc, &tm));
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmWeight, weights[index]);
    EXPECT_EQ(tm.tmAscent, h.ascent);
    EXPECT_EQ(tm.tmDescent, 13 - h.ascent);
    EXPECT_EQ(tm.tmInternalLeading, h.internal_leading);
    EXPECT_EQ(tm.tmExternalLeading, h.external_leading);
    EXPECT_EQ(tm.tmAveCharWidth, h.avg_width);
    EXPECT_EQ(tm.tmMaxCharWidth, h.max_width);
    EXPECT_EQ(tm.tmFirstChar, 0x20);
    EXPECT_EQ(tm.tmLastChar, 0xFF);
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
    EXPECT_EQ(tm.tmPitchAndFamily, TMPF_FIXED_PITCH | FF_SWISS) << "variable pitch, Swiss";
    EXPECT_EQ(tm.tmDigitizedAspectX, 96);
    EXPECT_GT(tm.tmAveCharWidth, 3);
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
}

TEST_F(TextMetricsTest, ExtentsAreTheSumOfTheAdvances) {
  const std::string texts[] = {"", "Quilmere", "C:\\QUILMERE\\ICONS", "\x94 1,234 KB \x94",
                               std::string("\x01\x1F", 2)};  // control codes: the default glyph
  const int weights[] = {FW_NORMAL, FW_BOLD};
  for (int index = 0; index < 2; ++index) {
    const std::vector<int> advances = FreeTypeAdvances(index);
    const FT_WinFNT_HeaderRec h = FreeTypeHeader(index);
    Canvas canvas(4, 4);
    HFONT font = ShellFont(weights[index]);
    SelectObject(canvas.dc, font);
    for (const std::string& text : texts) {
      int expected = 0;
      for (unsigned char c : text) expected += advances[c >= 0x20 ? c : h.first_char + h.default_char];
      const DWORD extent = GetTextExtent(canvas.dc, text.data(), static_cast<int>(text.size()));
      EXPECT_EQ(LOWORD(extent), expected) << text;
      EXPECT_EQ(HIWORD(extent), 13);
      SIZE size{};
      EXPECT_TRUE(GetTextExtentPoint(canvas.dc, text.data(), static_cast<int>(text.size()), &size));
      EXPECT_EQ(size.cx, expected);
      EXPECT_EQ(size.cy, 13);
    }
    int widths[26] = {};
    ASSERT_TRUE(GetCharWidth(canvas.dc, 'A', 'Z', widths));
    for (int i = 0; i < 26; ++i) EXPECT_EQ(widths[i], advances['A' + i]);
    // Character extra: so many pixels more after every character.
    SetTextCharacterExtra(canvas.dc, 2);
    EXPECT_EQ(LOWORD(GetTextExtent(canvas.dc, "abc", 3)), advances['a'] + advances['b'] + advances['c'] + 6);
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
}

TEST_F(TextMetricsTest, LongTextSaturatesTheExtentWord) {
  Canvas canvas(4, 4);
  HFONT font = ShellFont(FW_BOLD);
  SelectObject(canvas.dc, font);
  const std::string text(20000, 'W');
  SIZE size{};
  ASSERT_TRUE(GetTextExtentPoint(canvas.dc, text.data(), static_cast<int>(text.size()), &size));
  EXPECT_GT(size.cx, 0xFFFF);
  EXPECT_EQ(LOWORD(GetTextExtent(canvas.dc, text.data(), static_cast<int>(text.size()))), 0xFFFF);
  SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST_F(TextMetricsTest, TextFaceFitsItsBuffer) {
  Canvas canvas(4, 4);
  HFONT font = ShellFont(FW_NORMAL);
  SelectObject(canvas.dc, font);
  char name[LF_FACESIZE];
  EXPECT_EQ(GetTextFace(canvas.dc, sizeof name, name), 10);
  EXPECT_STREQ(name, "Ziziviruzo");
  char small[5];
  EXPECT_EQ(GetTextFace(canvas.dc, sizeof small, small), 4);
  EXPECT_STREQ(small, "Zizi");
  EXPECT_EQ(GetTextFace(canvas.dc, 0, nullptr), 11);
  SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST_F(TextMetricsTest, InvalidArgumentsAreRefused) {
  TEXTMETRIC tm{};
  SIZE size{};
  int widths[2];
  char name[8];
  EXPECT_FALSE(GetTextMetrics(0, &tm));
  EXPECT_EQ(GetTextExtent(0, "abc", 3), 0u);
  EXPECT_FALSE(GetTextExtentPoint(0, "abc", 3, &size));
  EXPECT_EQ(GetTextFace(0, sizeof name, name), 0);
  Canvas canvas(4, 4);
  EXPECT_FALSE(GetTextMetrics(canvas.dc, nullptr));
  EXPECT_FALSE(GetCharWidth(canvas.dc, 'b', 'a', widths));
  EXPECT_FALSE(GetCharWidth(canvas.dc, 0xFF, 0x100, widths));
  EXPECT_FALSE(GetTextExtentPoint(canvas.dc, nullptr, 3, &size));
}

}  // namespace
