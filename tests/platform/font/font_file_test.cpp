// The font files: the built ones as FreeType reads them, the platform's reader against
// FreeType and against broken files.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_WINFONTS_H

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "font_fixtures.h"
#include "gdi/font_file.h"

namespace {

struct FreeType {
  FT_Library library = nullptr;
  FreeType() { EXPECT_EQ(FT_Init_FreeType(&library), 0); }
  ~FreeType() { FT_Done_FreeType(library); }
};

struct FtFace {
  FT_Face face = nullptr;
  FtFace(FT_Library library, const std::string& path, int index) {
    EXPECT_EQ(FT_New_Face(library, path.c_str(), index, &face), 0) << path << " #" << index;
    if (face && face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);  // byte codes
  }
  ~FtFace() {
    if (face) FT_Done_Face(face);
  }
};

TEST(FontFile, FreeTypeReadsTheBuiltShellFont) {
  FreeType ft;
  const std::string path = BuiltFont("QUILMERE.FON");
  std::set<int> weights;
  for (int index = 0; index < 2; ++index) {
    FtFace f(ft.library, path, index);
    ASSERT_NE(f.face, nullptr);
    EXPECT_EQ(f.face->num_faces, 2);
    EXPECT_STREQ(f.face->family_name, "Ziziviruzo");
    ASSERT_EQ(f.face->num_fixed_sizes, 1);
    EXPECT_EQ(f.face->available_sizes[0].height, 13);
    FT_WinFNT_HeaderRec header{};
    ASSERT_EQ(FT_Get_WinFNT_Header(f.face, &header), 0);
    EXPECT_EQ(header.pixel_height, 13);
    EXPECT_EQ(header.charset, FT_WinFNT_ID_CP1252);
    EXPECT_EQ(header.first_char, 0x20);
    EXPECT_EQ(header.last_char, 0xFF);
    weights.insert(header.weight);
    // The closing double quote (0x94) has ink of its own, not the default box.
    ASSERT_EQ(FT_Load_Char(f.face, 0x94, FT_LOAD_RENDER), 0);
    const FT_Bitmap& b = f.face->glyph->bitmap;
    int ink = 0;
    for (unsigned y = 0; y < b.rows; ++y) {
      for (unsigned x = 0; x < b.width; ++x) ink += (b.buffer[y * b.pitch + x / 8] >> (7 - x % 8)) & 1;
    }
    EXPECT_GT(ink, 2);
    EXPECT_NE(FT_Get_Char_Index(f.face, 0x94), FT_Get_Char_Index(f.face, 0x81));
  }
  EXPECT_EQ(weights, (std::set<int>{400, 700}));
}

TEST(FontFile, FreeTypeReadsThePlatformFonts) {
  struct Expected {
    const char* file;
    const char* face;
    int faces, height, weight;
  };
  const Expected table[] = {
      {"SYSTEM.FON", "System", 1, 16, 700},
      {"SSERIF.FON", "MS Sans Serif", 2, 13, 400},
      {"FIXEDSYS.FON", "Fixedsys", 1, 15, 400},
  };
  FreeType ft;
  for (const Expected& e : table) {
    FtFace f(ft.library, BuiltFont(e.file), 0);
    ASSERT_NE(f.face, nullptr) << e.file;
    EXPECT_EQ(f.face->num_faces, e.faces) << e.file;
    EXPECT_STREQ(f.face->family_name, e.face);
    EXPECT_EQ(f.face->available_sizes[0].height, e.height) << e.file;
    FT_WinFNT_HeaderRec header{};
    ASSERT_EQ(FT_Get_WinFNT_Header(f.face, &header), 0);
    EXPECT_EQ(header.weight, e.weight) << e.file;
  }
}

// Every glyph of every built face decodes to the same pixels and advance in the platform's
// reader as in FreeType: versions 2.0 (the platform's files) and 3.0 (QUILMERE.FON).
TEST(FontFile, PlatformReaderAgreesWithFreeTypeOnEveryGlyph) {
  FreeType ft;
  for (const char* name : {"QUILMERE.FON", "SYSTEM.FON", "SSERIF.FON", "FIXEDSYS.FON"}) {
    std::vector<FontFace> faces;
    ASSERT_EQ(FontFileLoad(BuiltFont(name), faces), FontFileStatus::Ok) << name;
    for (size_t index = 0; index < faces.size(); ++index) {
      const FontFace& face = faces[index];
      FtFace f(ft.library, BuiltFont(name), static_cast<int>(index));
      ASSERT_NE(f.face, nullptr);
      EXPECT_EQ(face.face, f.face->family_name);
      for (int c = face.firstChar; c <= face.lastChar; ++c) {
        ASSERT_EQ(FT_Load_Char(f.face, static_cast<FT_ULong>(c), FT_LOAD_RENDER), 0);
        const FT_Bitmap& b = f.face->glyph->bitmap;
        const FontGlyph& g = face.GlyphFor(static_cast<uint8_t>(c));
        ASSERT_EQ(g.width, b.width) << name << " char " << c;
        ASSERT_EQ(face.pixHeight, b.rows);
        for (unsigned y = 0; y < b.rows; ++y) {
          for (unsigned x = 0; x < b.width; ++x) {
            const int theirs = (b.buffer[y * b.pitch + x / 8] >> (7 - x % 8)) & 1;
            const int ours = (face.bits[g.offset + y * face.RowBytes(g) + x / 8] >> (7 - x % 8)) & 1;
            ASSERT_EQ(ours, theirs) << name << " char " << c << " at " << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(FontFile, ReadsADistributionFontFile) {
  if (!std::filesystem::exists(kDistributionFont)) GTEST_SKIP() << "fonts-wine is not installed";
  std::vector<FontFace> faces;
  ASSERT_EQ(FontFileLoad(kDistributionFont, faces), FontFileStatus::Ok);
  ASSERT_EQ(faces.size(), 3u);
  EXPECT_EQ(faces[0].face, "MS Sans Serif");
  EXPECT_EQ(faces[0].version, 0x300);
  EXPECT_EQ(faces[0].pixHeight, 13);
  EXPECT_EQ(faces[1].pixHeight, 16);
  EXPECT_EQ(faces[2].pixHeight, 20);
  EXPECT_EQ(faces[0].ascent, 11);
  EXPECT_EQ(faces[0].internalLeading, 2);
  EXPECT_EQ(faces[0].weight, 400);
  EXPECT_TRUE(faces[0].VariablePitch());
  // The default character is taken relative to the first character.
  EXPECT_EQ(faces[0].defaultChar, 0x20 + 97);
}

TEST(FontFile, EveryDistributionBitmapFontLoads) {
  const std::filesystem::path folder = std::filesystem::path(kDistributionFont).parent_path();
  if (!std::filesystem::exists(folder)) GTEST_SKIP() << "fonts-wine is not installed";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".fon") continue;
    std::vector<FontFace> faces;
    EXPECT_EQ(FontFileLoad(entry.path().string(), faces), FontFileStatus::Ok) << entry.path();
    EXPECT_FALSE(faces.empty()) << entry.path();
    ++files;
  }
  EXPECT_GT(files, 0);
}

TEST(FontFile, ReadsABareFntResource) {
  std::vector<uint8_t> fon = ReadBytes(BuiltFont("QUILMERE.FON"));
  const FonLayout layout = FindLayout(fon);
  std::vector<uint8_t> fnt(fon.begin() + static_cast<ptrdiff_t>(layout.firstFont), fon.end());
  std::vector<FontFace> faces;
  ASSERT_EQ(FontFileParse(fnt.data(), fnt.size(), faces), FontFileStatus::Ok);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0].face, "Ziziviruzo");
}

// A file with anything wrong loads no face at all.
TEST(FontFile, BrokenFilesLoadNothing) {
  const std::vector<uint8_t> good = ReadBytes(BuiltFont("QUILMERE.FON"));
  const FonLayout l = FindLayout(good);
  const size_t fnt = l.firstFont;
  const size_t table = fnt + 148;  // the version 3.0 glyph table
  const uint32_t firstGlyphBits = Get32(good, table + 2);
  using Edit = void (*)(std::vector<uint8_t>&, const FonLayout&);
  struct Case {
    const char* what;
    FontFileStatus expected;
    size_t truncateAt;  // 0: keep the size
    Edit edit;
  };
  const Case cases[] = {
      {"empty", FontFileStatus::NotAFontFile, 1, nullptr},
      {"inside the MZ header", FontFileStatus::Truncated, 40, nullptr},
      {"inside the NE header", FontFileStatus::Truncated, l.ne + 30, nullptr},
      {"inside the resource table", FontFileStatus::Truncated, l.resourceTable + 10, nullptr},
      {"inside the FNT header", FontFileStatus::Truncated, fnt + 100, nullptr},
      {"inside the glyph table", FontFileStatus::Truncated, table + 60, nullptr},
      {"inside the glyph bits", FontFileStatus::Truncated, fnt + firstGlyphBits + 5, nullptr},
      {"before the last byte", FontFileStatus::Truncated, good.size() - 40, nullptr},
      {"no NE signature", FontFileStatus::NotAFontFile, 0,
       [](std::vector<uint8_t>& b, const FonLayout& l) { b[l.ne] = 'X'; }},
      {"a PE file", FontFileStatus::Unsupported, 0, [](std::vector<uint8_t>& b, const FonLayout& l) { b[l.ne] = 'P'; }},
      {"NE header past the end", FontFileStatus::Truncated, 0,
       [](std::vector<uint8_t>& b, const FonLayout&) { Set32(b, 0x3C, 0xFFFFFF00u); }},
      {"resource table past the end", FontFileStatus::Truncated, 0,
       [](std::vector<uint8_t>& b, const FonLayout& l) { Set16(b, l.ne + 0x24, 0xFFF0); }},
      {"alignment shift of 40", FontFileStatus::Inconsistent, 0,
       [](std::vector<uint8_t>& b, const FonLayout& l) { Set16(b, l.resourceTable, 40); }},
      {"font resource past the end", FontFileStatus::Truncated, 0,
       [](std::vector<uint8_t>& b, const FonLayout& l) { Set16(b, l.firstFontInfo, 0xFFFF); }},
      {"resource count past the end", FontFileStatus::Truncated, 0,
       [](std::vector<uint8_t>& b, const FonLayout& l) { Set16(b, l.firstFontInfo - 6, 0xFFFF); }},
      {"no font resources", FontFileStatus::NoFonts, 0,
       [](std::vector<uint8_t>& b, const FonLayout& l) { Set16(b, l.firstFontInfo - 8, 0x8002); }},
      {"FNT version 1", FontFileStatus::Unsupported, 0,
       [](std::vector<uint8_t>& b, const FonLayout& l) { Set16(b, l.firstFont, 0x100); }},
      {"font size beyond the resource", FontFileStatus::Truncated, 0,
       [](std::vector<uint8_t>& b, const FonLayout& l) { Set32(b, l.firstFont + 2, 0x100000); }},
      {"font size below its header", FontFileStatus::Inconsistent, 0,
       [](std::vector<uint8_t>& b, const FonLayout& l) { Set32(b, l.firstFont + 2, 100); }},
      {"a vector font", FontFileStatus::Unsupported, 0,
       [](std::vector<uint8_t>& b, const FonLayout& l) { Set16(b, l.firstFont + 66, 1); }},
      {"height 0", FontFileStatus::Inconsistent, 0,
       [](std::vector<uint8_t>& b, const FonLayout& l) { Set16(b, l.firstFont + 88, 0); }},
      {"ascent below the cell", FontFileStatus::Inconsistent, 0,
       [](std::vector<uint8_t>& b, const FonLayout& l) { Set16(b, l.firstFont + 74, 40); }},
      {"first character after the last", FontFileStatus::Inconsistent, 0,
       [](std::vector<uint8_t>& b, const FonLayout& l) {
         b[l.firstFont + 95] = 0xFF;
         b[l.firstFont + 96] = 0x20;
       }},
      {"face name past the end", FontFileStatus::Inconsistent, 0,
       [](std::vector<uint8_t>& b, const FonLayout& l) { Set32(b, l.firstFont + 105, 0x7FFFFFFF); }},
      {"face name inside the header", FontFileStatus::Inconsistent, 0,
       [](std::vector<uint8_t>& b, const FonLayout& l) { Set32(b, l.firstFont + 105, 10); }},
      {"glyph 300 pixels wide", FontFileStatus::Inconsistent, 0,
       [](std::vector<uint8_t>& b, const FonLayout& l) { Set16(b, l.firstFont + 148, 300); }},
      {"glyph bits past the end", FontFileStatus::Truncated, 0,
       [](std::vector<uint8_t>& b, const FonLayout& l) { Set32(b, l.firstFont + 148 + 6 * 10 + 2, 0x7FFFFFF0); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    if (c.truncateAt) bytes.resize(c.truncateAt - 1);
    if (c.edit) c.edit(bytes, l);
    std::vector<FontFace> faces;
    const FontFileStatus status = FontFileParse(bytes.data(), bytes.size(), faces);
    EXPECT_EQ(status, c.expected) << c.what << ": " << FontFileStatusText(status);
    EXPECT_TRUE(faces.empty()) << c.what;
  }
}

// A face name that fills the rest of the font without its NUL.
TEST(FontFile, FaceNameWithoutEndLoadsNothing) {
  std::vector<uint8_t> fon = ReadBytes(BuiltFont("FIXEDSYS.FON"));
  const FonLayout l = FindLayout(fon);
  const uint32_t size = Get32(fon, l.firstFont + 2);
  const uint32_t faceAt = Get32(fon, l.firstFont + 105);
  for (uint32_t i = faceAt; i < size; ++i) fon[l.firstFont + i] = 'A';
  std::vector<FontFace> faces;
  EXPECT_EQ(FontFileParse(fon.data(), fon.size(), faces), FontFileStatus::Inconsistent);
  EXPECT_TRUE(faces.empty());
}

// Every input the fuzzer keeps (seeds and past crashes) still parses without harm.
TEST(FontFile, FuzzCorpusReplays) {
  const std::filesystem::path corpus = std::filesystem::path(BRIGHTFELL_SOURCE_DIR) / "fuzz/corpus/fon";
  if (!std::filesystem::exists(corpus)) GTEST_SKIP();
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::vector<uint8_t> bytes = ReadBytes(entry.path().string());
    std::vector<FontFace> faces;
    const FontFileStatus status = FontFileParse(bytes.data(), bytes.size(), faces);
    EXPECT_EQ(status == FontFileStatus::Ok, !faces.empty()) << entry.path();
  }
}

}  // namespace
