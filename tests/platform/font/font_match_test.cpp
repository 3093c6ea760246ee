// Adding font files and choosing faces for logical fonts.
#include <cstring>

#include "text_fixture.h"

namespace {

struct Chosen {
  std::string face;
  int height = 0, weight = 0, avgWidth = 0;
};

Chosen ChosenFor(HFONT font) {
  Canvas canvas(4, 4);
  HFONT old = static_cast<HFONT>(SelectObject(canvas.dc, font));
  char name[LF_FACESIZE] = {};
  GetTextFace(canvas.dc, sizeof name, name);
  TEXTMETRIC tm{};
  EXPECT_TRUE(GetTextMetrics(canvas.dc, &tm));
  SelectObject(canvas.dc, old);
  return {name, tm.tmHeight, tm.tmWeight, tm.tmAveCharWidth};
}

using FontMatchTest = TextTest;

TEST_F(FontMatchTest, ChoosesFaceByNameHeightAndWeight) {
  struct Case {
    const char* request;
    int height, weight;
    BYTE pitchAndFamily;
    const char* face;
    int chosenHeight, chosenWeight;
  };
  const Case cases[] = {
      {"Ziziviruzo", 13, FW_NORMAL, FF_SWISS, "Ziziviruzo", 13, 400},
      {"Ziziviruzo", 13, FW_BOLD, FF_SWISS, "Ziziviruzo", 13, 700},
      {"ZIZIVIRUZO", 0, FW_DONTCARE, 0, "Ziziviruzo", 13, 400},
      {"MS Sans Serif", -11, FW_NORMAL, 0, "MS Sans Serif", 13, 400},  // 8 points at 96 dpi
      {"MS Sans Serif", 40, FW_BOLD, 0, "MS Sans Serif", 13, 700},     // the only size there is
      {"Helv", 0, FW_BOLD, 0, "MS Sans Serif", 13, 700},
      {"System", 0, FW_DONTCARE, 0, "System", 16, 700},
      {"Courier", 0, FW_NORMAL, 0, "Fixedsys", 15, 400},
      {"No Such Face", 15, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys", 15, 400},
      {"No Such Face", 16, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "System", 16, 700},
  };
  for (const Case& c : cases) {
    HFONT font = CreateFont(c.height, 0, 0, 0, c.weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, c.pitchAndFamily, c.request);
    ASSERT_NE(font, 0);
    const Chosen chosen = ChosenFor(font);
    EXPECT_EQ(chosen.face, c.face) << c.request << " " << c.height;
    EXPECT_EQ(chosen.height, c.chosenHeight) << c.request << " " << c.height;
    EXPECT_EQ(chosen.weight, c.chosenWeight) << c.request << " " << c.height;
    EXPECT_TRUE(DeleteObject(font));
  }
}

// A bold request for a face that only comes in normal weight is drawn emboldened: one pixel
// wider per character.
TEST_F(FontMatchTest, BoldIsMadeFromANormalFace) {
  HFONT normal = CreateFont(15, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Fixedsys");
  HFONT bold = CreateFont(15, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Fixedsys");
  const Chosen n = ChosenFor(normal), b = ChosenFor(bold);
  EXPECT_EQ(b.face, "Fixedsys");
  EXPECT_EQ(b.weight, FW_BOLD);
  EXPECT_EQ(b.avgWidth, n.avgWidth + 1);
  Canvas canvas(40, 20);
  SelectObject(canvas.dc, bold);
  EXPECT_EQ(LOWORD(GetTextExtent(canvas.dc, "abc", 3)), 3 * (n.avgWidth + 1));
  SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(normal);
  DeleteObject(bold);
}

TEST_F(FontMatchTest, StockFonts) {
  struct Case {
    int index;
    const char* face;
    int height;
  };
  const Case cases[] = {
      {SYSTEM_FONT, "System", 16},       {DEVICE_DEFAULT_FONT, "System", 16}, {ANSI_VAR_FONT, "MS Sans Serif", 13},
      {ANSI_FIXED_FONT, "Fixedsys", 15}, {OEM_FIXED_FONT, "Fixedsys", 15},    {SYSTEM_FIXED_FONT, "Fixedsys", 15},
  };
  for (const Case& c : cases) {
    HFONT font = static_cast<HFONT>(GetStockObject(c.index));
    ASSERT_NE(font, 0) << c.index;
    EXPECT_EQ(GetStockObject(c.index), font);
    DeleteObject(font);  // stock fonts stay
    const Chosen chosen = ChosenFor(font);
    EXPECT_EQ(chosen.face, c.face) << c.index;
    EXPECT_EQ(chosen.height, c.height) << c.index;
  }
  // A new DC draws with the system font.
  Canvas canvas(4, 4);
  char name[LF_FACESIZE] = {};
  GetTextFace(canvas.dc, sizeof name, name);
  EXPECT_STREQ(name, "System");
}

TEST_F(FontMatchTest, GetObjectGivesTheLogicalFont) {
  HFONT font = ShellFont(FW_BOLD);
  LOGFONT lf{};
  EXPECT_EQ(GetObject(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_EQ(lf.lfHeight, 13);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfQuality, PROOF_QUALITY);
  EXPECT_STREQ(lf.lfFaceName, "Ziziviruzo");
  LOGFONT copy = lf;
  HFONT again = CreateFontIndirect(&copy);
  EXPECT_EQ(ChosenFor(again).weight, 700);
  DeleteObject(font);
  DeleteObject(again);
  EXPECT_EQ(GetObject(font, sizeof lf, &lf), 0) << "a deleted font is stale";
}

TEST_F(FontMatchTest, FontResourcesCountTheirUses) {
  EXPECT_EQ(AddFontResource(kShellFontPath), 2);  // the second use
  HFONT before = ShellFont(FW_NORMAL);
  EXPECT_EQ(ChosenFor(before).face, "Ziziviruzo");
  EXPECT_TRUE(RemoveFontResource(kShellFontPath));
  EXPECT_EQ(ChosenFor(ShellFont(FW_NORMAL)).face, "Ziziviruzo") << "one use is left";
  EXPECT_TRUE(RemoveFontResource(kShellFontPath));
  EXPECT_FALSE(RemoveFontResource(kShellFontPath));
  HFONT after = ShellFont(FW_NORMAL);
  EXPECT_NE(ChosenFor(after).face, "Ziziviruzo");
  EXPECT_EQ(ChosenFor(before).face, "Ziziviruzo") << "a font made before the removal keeps its face";
  DeleteObject(before);
  DeleteObject(after);
}

TEST_F(FontMatchTest, BadFontFilesAddNothing) {
  const std::string folder = machine.DrivePath("QUILMERE");
  std::vector<uint8_t> good = ReadBytes(BuiltFont("SSERIF.FON"));
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<ptrdiff_t>(good.size() / 2));
  machine.dir.WriteFile("drive_c/QUILMERE/HALF.FON", std::string(truncated.begin(), truncated.end()));
  machine.dir.WriteFile("drive_c/QUILMERE/TEXT.FON", "This is not a font.");
  EXPECT_EQ(AddFontResource("C:\\QUILMERE\\HALF.FON"), 0);
  EXPECT_EQ(AddFontResource("C:\\QUILMERE\\TEXT.FON"), 0);
  EXPECT_EQ(AddFontResource("C:\\QUILMERE\\MISSING.FON"), 0);
  EXPECT_EQ(AddFontResource("C:\\QUILMERE"), 0);
  EXPECT_EQ(AddFontResource(nullptr), 0);
  EXPECT_EQ(AddFontResource(MAKEINTRESOURCE(7)), 0);
  EXPECT_FALSE(RemoveFontResource("C:\\QUILMERE\\HALF.FON"));
  EXPECT_EQ(FontRegistryFaces().size(), 2u + 4u) << "the shell's two faces and the platform's four";
}

}  // namespace
