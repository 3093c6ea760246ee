// DrawText: layout (DT_CALCRECT), placement, clipping and mnemonics; and a sample sheet
// of every font written as a PNG for a person to look at.
#include <cstdlib>
#include <string>

#include "gdi/gdi_screen.h"
#include "text_fixture.h"

namespace {

constexpr COLORREF kNavy = RGB(0, 0, 128);

class DrawTextTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    font = ShellFont(FW_NORMAL);
    SelectObject(canvas.dc, font);
    SetTextColor(canvas.dc, kBlack);
    SetBkColor(canvas.dc, kNavy);
    SetBkMode(canvas.dc, TRANSPARENT);
    TEXTMETRIC tm{};
    GetTextMetrics(canvas.dc, &tm);
    avgWidth = tm.tmAveCharWidth;
    ascent = tm.tmAscent;
  }
  void TearDown() override {
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    TextTest::TearDown();
  }
  int W(const std::string& text) {
    return LOWORD(GetTextExtent(canvas.dc, text.data(), static_cast<int>(text.size())));
  }

  Canvas canvas{160, 60};
  HFONT font = 0;
  int avgWidth = 0, ascent = 0;
};

TEST_F(DrawTextTest, CalcRectMeasuresTheLines) {
  struct Case {
    std::string text;
    UINT format;
    int width;  // of the rectangle given
    int expectedWidth, expectedHeight;
  };
  const int full = W("one two three four");
  const Case cases[] = {
      {"Hello", DT_SINGLELINE, 200, W("Hello"), 13},
      {"x\ny", DT_SINGLELINE, 200, W("x\ny"), 13},
      {"one\ntwo\r\nthree\rfour", 0, 200, W("three"), 52},
      {"one two three four", DT_WORDBREAK, full - 1, W("one two three"), 26},
      {"one two three four", DT_WORDBREAK, full, full, 13},
      {"one two three four", 0, 10, full, 13},
      {"Abnormality", DT_WORDBREAK, 20, W("Abnormality"), 13},  // a word is never split
      {"word   ", DT_WORDBREAK, 200, W("word"), 13},
      {"&File", DT_SINGLELINE, 200, W("File"), 13},
      {"&File", DT_SINGLELINE | DT_NOPREFIX, 200, W("&File"), 13},
      {"A&&B", DT_SINGLELINE, 200, W("A&B"), 13},
      {"a\tb", DT_SINGLELINE | DT_EXPANDTABS, 200, 8 * avgWidth + W("b"), 13},
      {"", 0, 200, 0, 0},
  };
  for (const Case& c : cases) {
    RECT r{10, 5, 10 + c.width, 6};
    const int height = DrawText(canvas.dc, c.text.data(), -1, &r, c.format | DT_CALCRECT);
    EXPECT_EQ(height, c.expectedHeight) << c.text;
    EXPECT_EQ(r, (RECT{10, 5, 10 + c.expectedWidth, 5 + c.expectedHeight})) << c.text;
  }
  EXPECT_EQ(canvas.Bounds(), (RECT{0, 0, 0, 0})) << "DT_CALCRECT draws nothing";
}

// DT_TABSTOP's high byte is the tab size in characters (and not the flags that share it).
TEST_F(DrawTextTest, TabStopsFromTheFormat) {
  SetBkMode(canvas.dc, OPAQUE);
  SetTextColor(canvas.dc, kNavy);
  RECT r{10, 5, 150, 30};
  DrawText(canvas.dc, "a\tb", -1, &r, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
  EXPECT_TRUE(canvas.FilledExactly(RECT{10, 5, 10 + 4 * avgWidth + W("b"), 18}, kNavy));
}

TEST_F(DrawTextTest, FormatsPlaceTheText) {
  SetBkMode(canvas.dc, OPAQUE);
  SetTextColor(canvas.dc, kNavy);
  const RECT box{10, 5, 110, 35};
  const int w = W("Place");
  struct Case {
    UINT format;
    RECT cell;
    int result;
  };
  const Case cases[] = {
      {DT_LEFT | DT_SINGLELINE, {10, 5, 10 + w, 18}, 13},
      {DT_CENTER | DT_SINGLELINE, {10 + (100 - w) / 2, 5, 10 + (100 - w) / 2 + w, 18}, 13},
      {DT_RIGHT | DT_SINGLELINE, {110 - w, 5, 110, 18}, 13},
      {DT_VCENTER | DT_SINGLELINE, {10, 13, 10 + w, 26}, 21},
      {DT_BOTTOM | DT_SINGLELINE, {10, 22, 10 + w, 35}, 30},
      {DT_CENTER | DT_VCENTER | DT_SINGLELINE, {10 + (100 - w) / 2, 13, 10 + (100 - w) / 2 + w, 26}, 21},
      {DT_VCENTER, {10, 5, 10 + w, 18}, 13},  // vertical formats need a single line
  };
  for (const Case& c : cases) {
    canvas.Clear();
    RECT r = box;
    EXPECT_EQ(DrawText(canvas.dc, "Place", 5, &r, c.format), c.result) << c.format;
    EXPECT_TRUE(canvas.FilledExactly(c.cell, kNavy)) << c.format << " " << canvas.Bounds(kWhite);
    EXPECT_EQ(r, box);
  }
}

TEST_F(DrawTextTest, WrappedLinesAreAlignedEachOnItsOwn) {
  SetBkMode(canvas.dc, OPAQUE);
  SetTextColor(canvas.dc, kNavy);
  const int width = W("one two three four") - 1;
  RECT r{0, 0, width, 60};
  EXPECT_EQ(DrawText(canvas.dc, "one two three four", -1, &r, DT_WORDBREAK | DT_RIGHT), 26);
  // Second line "four" flush right.
  for (int x = 0; x < width; ++x) {
    EXPECT_EQ(canvas.At(x, 13 + 6) == kNavy, x >= width - W("four")) << x;
  }
}

TEST_F(DrawTextTest, TextIsClippedToTheRectangleUnlessNoClip) {
  const RECT box{20, 10, 50, 30};
  RECT r = box;
  DrawText(canvas.dc, "A rather long line of text", -1, &r, DT_SINGLELINE | DT_CENTER);
  const RECT ink = canvas.Bounds();
  EXPECT_GE(ink.left, box.left);
  EXPECT_LE(ink.right, box.right);
  canvas.Clear();
  DrawText(canvas.dc, "A rather long line of text", -1, &r, DT_SINGLELINE | DT_CENTER | DT_NOCLIP);
  EXPECT_LT(canvas.Bounds().left, box.left);
  EXPECT_GT(canvas.Bounds().right, box.right);
}

TEST_F(DrawTextTest, APrefixUnderlinesItsCharacter) {
  RECT r{10, 5, 150, 30};
  DrawText(canvas.dc, "&File", -1, &r, DT_SINGLELINE);
  const int row = 5 + ascent + 1;
  for (int x = 0; x < canvas.width; ++x) {
    EXPECT_EQ(canvas.Ink(x, row), x >= 10 && x < 10 + W("F")) << x;
  }
  canvas.Clear();
  DrawText(canvas.dc, "&File", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
  int ampersandInk = 0;  // the prefix character is shown as it is
  for (int x = 10; x < 10 + W("&"); ++x) {
    for (int y = 5; y < 5 + ascent; ++y) ampersandInk += canvas.Ink(x, y);
  }
  EXPECT_GT(ampersandInk, 5);
  for (int x = 0; x < canvas.width; ++x) EXPECT_FALSE(canvas.Ink(x, row)) << x;
}

TEST_F(DrawTextTest, RefusesBadArguments) {
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(DrawText(0, "x", 1, &r, 0), 0);
  EXPECT_EQ(DrawText(canvas.dc, nullptr, 1, &r, 0), 0);
  EXPECT_EQ(DrawText(canvas.dc, "x", 1, nullptr, 0), 0);
}

// The sample sheet: both weights of the shell's face, the system font, the dialog font and
// the fixed font, as the screen shows them. Written to $BRIGHTFELL_FONT_SAMPLE when set.
TEST_F(DrawTextTest, SampleSheet) {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, 0);
  const RECT sheet{0, 0, 480, 230};
  FillRect(screen, &sheet, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const RECT band{0, 150, 480, 230};
  HBRUSH navy = CreateSolidBrush(kNavy);
  FillRect(screen, &band, navy);
  DeleteObject(navy);
  SetBkMode(screen, TRANSPARENT);
  struct Line {
    HFONT font;
    const char* text;
  };
  HFONT fonts[] = {
      ShellFont(FW_NORMAL),
      ShellFont(FW_BOLD),
      static_cast<HFONT>(GetStockObject(SYSTEM_FONT)),
      CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif"),
      CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif"),
      static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT)),
  };
  const Line lines[] = {
      {fonts[0],
       "Ziziviruzo 400: The quick brown fox jumps over the lazy dog. \x93"
       "12,345 KB\x94"},
      {fonts[1], "Ziziviruzo 700: FILE.TXT  C:\\QUILMERE\\ICONS  \xC4\xD6\xDC \xE4\xF6\xFC\xDF"},
      {fonts[2], "System: Quilmere - C:\\ (caption)"},
      {fonts[3], "MS Sans Serif 8: Setup has finished copying files."},
      {fonts[4], "MS Sans Serif 8 bold: OK   Cancel   Help"},
      {fonts[5], "Fixedsys: 0123456789 ABCDEF abcdef"},
  };
  int y = 4;
  for (const Line& line : lines) {
    SelectObject(screen, line.font);
    TextOut(screen, 6, y, line.text, static_cast<int>(strlen(line.text)));
    TEXTMETRIC tm{};
    GetTextMetrics(screen, &tm);
    y += tm.tmHeight + 4;
  }
  SelectObject(screen, fonts[1]);
  SetTextColor(screen, kWhite);
  RECT wrapped{6, 156, 230, 226};
  DrawText(screen, "White bold text on navy, wrapped between words at the right edge.", -1, &wrapped, DT_WORDBREAK);
  SelectObject(screen, fonts[0]);
  RECT centred{240, 156, 474, 226};
  DrawText(screen, "&Centred in the box", -1, &centred, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(screen, GetStockObject(SYSTEM_FONT));
  for (HFONT f : fonts) DeleteObject(f);  // stock fonts stay
  DeleteDC(screen);

  const char* wanted = std::getenv("BRIGHTFELL_FONT_SAMPLE");
  const std::string path = wanted && *wanted ? wanted : machine.dir.Path("sample.png");
  ASSERT_TRUE(GdiScreenshot(path, &sheet));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
