// Reading icons out of `.ICO` files and program files: which image is chosen, and that
// damaged files give no image instead of a read outside them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "icons/idb_fixture.h"
#include "icons/idb_parse.h"

namespace {

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IcoImage(const Bytes& file, WORD displayColours, Bytes& image) {
  std::span<const uint8_t> bytes(file);
  IdbSource source = IdbMemorySource(&bytes);
  return IdbReadIcoImage(source, displayColours, 32, image);
}

// Which image of an icon file is taken for a 32-pixel icon: the nearest size, then the most
// colours the display shows; each image judged by its own header, every entry looked at.
TEST(IdbIcoFile, TheImageThatBestFitsTheSizeAndTheDisplayIsChosen) {
  Bytes four = DibImage(32, 32, 4), eight = DibImage(32, 32, 8), one = DibImage(32, 32, 1);
  Bytes small8 = DibImage(16, 16, 8), large32 = DibImage(48, 48, 32), true32 = DibImage(32, 32, 32);
  struct Case {
    const char* what;
    std::vector<IcoEntry> entries;
    WORD display;
    int expectedWidth;  // 0: no image
    int expectedBits;
  };
  const Case cases[] = {
      {"one entry", {{32, 32, 16, 0, four}}, 16, 32, 4},
      {"more colours within the display win", {{32, 32, 16, 0, four}, {32, 32, 0, 1, eight}}, 256, 32, 8},
      {"colours beyond the display do not", {{32, 32, 16, 0, four}, {32, 32, 0, 1, eight}}, 16, 32, 4},
      {"the icon's own size before colours", {{16, 16, 0, 1, small8}, {32, 32, 16, 0, four}}, 256, 32, 4},
      {"of two as near, the larger", {{16, 16, 0, 1, small8}, {48, 48, 0, 0, large32}}, 65535, 48, 32},
      {"today's icons: colour count 0, depth in the image",
       {{16, 16, 0, 0, small8}, {32, 32, 0, 0, true32}, {48, 48, 0, 0, large32}},
       65535,
       32,
       32},
      {"none shown: the fewest colours", {{32, 32, 0, 0, true32}, {32, 32, 0, 1, eight}}, 16, 32, 8},
      {"a fifth entry counts too",
       {{16, 16, 2, 0, small8},
        {16, 16, 2, 0, small8},
        {16, 16, 2, 0, small8},
        {16, 16, 2, 0, small8},
        {32, 32, 16, 0, four}},
       256,
       32,
       4},
      {"an implausibly small entry is passed over", {{32, 32, 16, 0, four, 100}, {32, 32, 2, 0, one}}, 256, 32, 1},
      {"an image past the end of the file", {{32, 32, 16, 0, four, 0, 0x7FFFFFF0}}, 256, 0, 0},
      {"a size beyond any image", {{32, 32, 16, 0, four, 0xFFFFFFFF}}, 256, 0, 0},
      {"no entries", {}, 256, 0, 0},
  };
  for (const Case& c : cases) {
    Bytes image;
    bool found = IcoImage(IcoFile(c.entries), c.display, image);
    EXPECT_EQ(found, c.expectedWidth != 0) << c.what;
    if (found && c.expectedWidth != 0) {
      EXPECT_EQ(image[4], c.expectedWidth) << c.what;
      EXPECT_EQ(image[14], c.expectedBits) << c.what;
    }
  }
  Bytes image;
  EXPECT_FALSE(IcoImage(IcoFile({{32, 32, 16, 0, four}}, 2), 256, image)) << "a cursor file";
  EXPECT_FALSE(IcoImage(Bytes{0, 0, 1}, 256, image)) << "a cut header";
}

// PNG images, as in the icon files of today's tools: chosen by the size in their header and
// unpacked into a 32-bit picture whose mask follows the alpha.
TEST(IdbIcoFile, PngImagesAreChosenByTheirSizeAndUnpacked) {
  const Bytes png32 = PngImage(32), png256 = PngImage(256);
  Bytes image;
  ASSERT_TRUE(IcoImage(IcoFile({{16, 16, 0, 0, DibImage(16, 16, 8)}, {32, 32, 0, 0, png32}, {0, 0, 0, 0, png256}}),
                       65535, image));
  EXPECT_EQ(image.size(), png32.size()) << "the 32-pixel PNG";
  IdbPicture picture;
  ASSERT_TRUE(IdbDecodeImage(image, picture));
  EXPECT_EQ(picture.width, 32);
  EXPECT_EQ(picture.height, 32);
  EXPECT_EQ(picture.info[14], 32);
  ASSERT_EQ(picture.colourBits.size(), 32u * 32 * 4);
  // Bottom-up rows of blue, green, red, alpha: red where opaque, black where transparent.
  EXPECT_EQ(picture.colourBits[2 * 4 + 2], 0xFF);
  EXPECT_EQ(picture.colourBits[0 * 4 + 2], 0);
  ASSERT_EQ(picture.maskBits.size(), 32u * 4);
  for (int row = 0; row < 32; ++row) EXPECT_EQ(picture.maskBits[row * 4], 0x80) << "row " << row;
  // The 256-pixel one alone is taken and unpacked too.
  ASSERT_TRUE(IcoImage(IcoFile({{0, 0, 0, 0, png256}}), 256, image));
  EXPECT_TRUE(IdbDecodeImage(image, picture));
  EXPECT_EQ(picture.width, 256);
  // A damaged PNG gives no picture.
  Bytes cut(png32.begin(), png32.begin() + static_cast<long>(png32.size() / 2));
  EXPECT_FALSE(IdbDecodeImage(cut, picture));
}

TEST(IdbImage, DamagedImagesAreRefusedAndTheMaskCountsItsPaddedRows) {
  struct Case {
    const char* what;
    Bytes image;
    bool valid;
  };
  Bytes shortMask = DibImage(16, 16, 1);
  shortMask.resize(shortMask.size() - 32);  // enough for unpadded mask rows, not for padded ones
  Bytes otherHeader = DibImage(32, 32, 4);
  Put32(otherHeader, 0, 12);
  Bytes oddBits = DibImage(32, 32, 4);
  Put16(oddBits, 14, 3);
  Bytes compressed = DibImage(32, 32, 4);
  Put32(compressed, 16, 2);
  Bytes wide = DibImage(32, 32, 4);
  Put32(wide, 4, 300);
  Bytes noHeight = DibImage(32, 32, 4);
  Put32(noHeight, 8, 1);
  Bytes huge = DibImage(32, 32, 8);
  Put32(huge, 32, 0x7FFFFFFF);  // colour count from the file, clipped to the bit count
  const Case cases[] = {
      {"16 x 16, 1 bit", DibImage(16, 16, 1), true},
      {"48 x 48, 4 bits", DibImage(48, 48, 4), true},
      {"32 x 32, 32 bits", DibImage(32, 32, 32), true},
      {"mask cut short", shortMask, false},
      {"12-byte header", otherHeader, false},
      {"3 bits per pixel", oddBits, false},
      {"compressed", compressed, false},
      {"300 pixels wide", wide, false},
      {"height 0", noHeight, false},
      {"a colour count beyond the bit count", huge, true},
      {"a header cut short", Bytes(39, 0), false},
  };
  for (const Case& c : cases) {
    IdbPicture picture;
    EXPECT_EQ(IdbDecodeImage(c.image, picture), c.valid) << c.what;
  }
}

TEST(IdbImage, TheTwoPlaneFormIsTurnedUprightAndInverted) {
  const int side = 32, plane = side * side / 8;
  Bytes image(14 + 2 * plane, 0xFF);
  image[0] = image[1] = 1;
  Put16(image, 6, side);
  Put16(image, 8, side);
  Put16(image, 10, side / 8);
  image[14] = 0x7F;                   // top-left image pixel set (inverted: 0 -> 1)
  image[14 + plane + plane - 1] = 0;  // bottom-right mask pixels clear -> transparent
  IdbPicture picture;
  ASSERT_TRUE(IdbDecodeImage(image, picture));
  EXPECT_EQ(picture.width, side);
  EXPECT_EQ(picture.height, side);
  const size_t stride = 4;
  EXPECT_EQ(picture.colourBits[(side - 1) * stride], 0x80) << "the top row becomes the last DIB row";
  EXPECT_EQ(picture.maskBits[stride - 1], 0xFF) << "the bottom row becomes the first";
  image.resize(image.size() - 1);
  EXPECT_FALSE(IdbDecodeImage(image, picture)) << "planes cut short";
}

struct ProgramCase {
  const char* what;
  Bytes file;
  WORD display;
  bool windows;
  int expectedBits;  // bits of the chosen image, 0: none
};

TEST(IdbProgramFile, TheBestIconOfAProgramIsChosenAndDamageGivesNone) {
  Bytes four = DibImage(32, 32, 4), eight = DibImage(32, 32, 8);
  Bytes farNewHeader = NeProgram({{1, 16, four}});
  Put32(farNewHeader, 0x3C, 0x7FFFFFF0);
  Bytes bigShift = NeProgram({{1, 16, four}});
  Put16(bigShift, 128, 16);
  Bytes hugeLength = NeProgram({{1, 16, four}});
  Put16(hugeLength, 130 + 20 + 8 + 2, 0xFFFF);  // the image's length field
  Bytes hugeCount = NeProgram({{1, 16, four}});
  Put16(hugeCount, 130 + 20 + 2, 0xFFFF);  // the icon block's count
  Bytes tableOutside = NeProgram({{1, 16, four}});
  Put16(tableOutside, 64 + 0x24, 0xFFF0);
  Bytes shortGroup = NeProgram({{1, 16, four}, {2, 0, eight}});
  Put16(shortGroup, 130 + 10, 0);  // the group's length: nothing of it can be read
  NeOptions noResources;
  noResources.withResources = false;
  NeOptions imagesFirst;
  imagesFirst.groupFirst = false;
  NeOptions portable;
  std::strcpy(portable.signature, "PE");
  const ProgramCase cases[] = {
      {"the group's choice within the display", NeProgram({{1, 16, four}, {2, 0, eight}}), 16, true, 4},
      {"the deepest the display shows", NeProgram({{1, 16, four}, {2, 255, eight}}), 256, true, 8},
      {"images before the group: the deepest", NeProgram({{1, 16, four}, {2, 255, eight}}, imagesFirst), 65535, true,
       8},
      {"no resources", NeProgram({}, noResources), 256, true, 0},
      {"another signature", NeProgram({{1, 16, four}}, portable), 256, false, 0},
      {"a DOS program", DosProgram(), 256, false, 0},
      {"a file shorter than the old header", Bytes(10, 'M'), 256, false, 0},
      {"a new header beyond the file", farNewHeader, 256, false, 0},
      {"a shift of 16", bigShift, 256, true, 0},
      {"an image length beyond the file", hugeLength, 256, true, 0},
      {"an entry count beyond the file", hugeCount, 256, true, 0},
      {"a resource table beyond the file", tableOutside, 256, true, 0},
      {"an unreadable group: any image", shortGroup, 256, true, 8},
  };
  for (const ProgramCase& c : cases) {
    std::span<const uint8_t> bytes(c.file);
    IdbSource source = IdbMemorySource(&bytes);
    IdbProgramIcons icons;
    EXPECT_EQ(IdbReadProgramIcons(source, icons), c.windows) << c.what;
    Bytes image;
    bool chosen = IdbChooseProgramImage(&source, icons, c.display, image);
    EXPECT_EQ(chosen, c.expectedBits != 0) << c.what;
    if (chosen && c.expectedBits != 0) {
      EXPECT_EQ(image[14], c.expectedBits) << c.what;
    }
  }
}

TEST(IdbProgramFile, AHostSharedObjectIsAWindowsProgramOfThisMachine) {
  Bytes elf(64, 0);
  elf[0] = 0x7F, elf[1] = 'E', elf[2] = 'L', elf[3] = 'F';
  std::span<const uint8_t> bytes(elf);
  IdbSource source = IdbMemorySource(&bytes);
  IdbProgramIcons icons;
  EXPECT_TRUE(IdbReadProgramIcons(source, icons));
  EXPECT_TRUE(icons.platformModule);
}

// A host program (the machine's DOS programs, DOSPROBE.EXE among them: an executable, or a
// position-independent one marked so in its dynamic section) is no Windows program; a
// module is, even one that can also run on its own (ONDRASET.EXE), and so is a header that
// cannot be walked.
TEST(IdbProgramFile, AHostProgramIsADosProgramAndAModuleAWindowsOne) {
  struct Case {
    const char* what;
    bool wide;
    uint16_t type;
    uint64_t flags1;  // 0: no such entry in the dynamic section
    bool cutDynamic;
    bool windows;
  };
  constexpr uint64_t kPie = 0x08000000, kNow = 0x1;
  const Case cases[] = {
      {"64-bit module", true, 3, kNow, false, true},
      {"64-bit module without flags", true, 3, 0, false, true},
      {"64-bit position-independent program", true, 3, kPie | kNow, false, false},
      {"32-bit position-independent program", false, 3, kPie, false, false},
      {"fixed-address program", true, 2, 0, false, false},
      {"dynamic section past the end", true, 3, kPie, true, true},
  };
  for (const Case& c : cases) {
    // Header, one program header (the dynamic segment), the dynamic entries.
    const uint32_t entry = c.wide ? 56 : 32, pair = c.wide ? 16 : 8;
    const uint32_t table = 64, dynamic = table + entry;
    Bytes elf(dynamic + 3 * pair, 0);
    auto put = [&](uint32_t at, uint64_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) elf[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    elf[0] = 0x7F, elf[1] = 'E', elf[2] = 'L', elf[3] = 'F', elf[4] = c.wide ? 2 : 1, elf[5] = 1;
    const int word = c.wide ? 8 : 4;
    put(0x10, c.type, 2);
    put(c.wide ? 0x20 : 0x1C, table, word);
    put(c.wide ? 0x36 : 0x2A, entry, 2);
    put(c.wide ? 0x38 : 0x2C, 1, 2);
    put(table, 2, 4);                                 // the dynamic segment
    put(table + (c.wide ? 8 : 4), dynamic, word);     // its place in the file
    put(table + (c.wide ? 32 : 16), 3 * pair, word);  // its size
    put(dynamic, 1, word);                            // a needed library first
    if (c.flags1 != 0) {
      put(dynamic + pair, 0x6FFFFFFB, word);
      put(dynamic + pair + word, c.flags1, word);
    }
    if (c.cutDynamic) elf.resize(dynamic + pair + 2);
    std::span<const uint8_t> bytes(elf);
    IdbSource source = IdbMemorySource(&bytes);
    IdbProgramIcons icons;
    EXPECT_EQ(IdbReadProgramIcons(source, icons), c.windows) << c.what;
  }
  // The built programs themselves.
  for (const auto& [file, windows] :
       {std::pair{"DOSPROBE.EXE", false}, std::pair{"QUILMERE.EXE", true}, std::pair{"ONDRASET.EXE", true}}) {
    const Bytes program = ReadFileBytes(std::string(BRIGHTFELL_BINARY_DIR) + "/bin/" + file);
    ASSERT_GT(program.size(), 64u) << file;
    std::span<const uint8_t> bytes(program);
    IdbSource source = IdbMemorySource(&bytes);
    IdbProgramIcons icons;
    EXPECT_EQ(IdbReadProgramIcons(source, icons), windows) << file;
  }
}

}  // namespace
