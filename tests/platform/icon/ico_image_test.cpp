// The icon image decoder, the .ICO / .CUR directory reader and the choice among images:
// files of an independent writer, and every header field made to disagree with the data.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "gdi/ico_image.h"
#include "icon_test_util.h"
#include "support/temp_dir.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
std::vector<uint8_t> Fixture(const char* name) { return ReadFile(std::string(ICON_TEST_DATA) + "/" + name); }

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, uint16_t(v));
  Put16(b, at + 2, uint16_t(v >> 16));
}
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

TEST(IcoFile, ReadsTheFilesOfAnIndependentWriter) {
  if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick is not installed";
  TempDir dir;
  const std::string path = dir.Path("written.ico");
  const std::string command =
      "convert -size 32x32 xc:red -fill blue -draw 'point 3,4' -define icon:auto-resize=32,16 '" + path +
      "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const auto bytes = ReadFile(path);
  IcoFile file;
  ASSERT_EQ(IcoFileParse(bytes, file), IcoError::None);
  ASSERT_EQ(file.entries.size(), 2u);
  EXPECT_FALSE(file.cursor);
  std::vector<IcoCandidate> candidates;
  for (const auto& e : file.entries) candidates.push_back({e.width, e.height, e.depth});
  const int best = IcoChooseBest(candidates, 32, 32, 24);
  ASSERT_GE(best, 0);
  EXPECT_EQ(file.entries[size_t(best)].width, 32);
  IcoImage image;
  ASSERT_EQ(IcoImageDecode(file.entries[size_t(best)].image, image), IcoError::None);
  EXPECT_EQ(GdiSurfaceGet(image.color, 3, 4), kBlue);
  EXPECT_EQ(GdiSurfaceGet(image.color, 4, 4), kRed);
  EXPECT_EQ(GdiSurfaceGet(image.color, 31, 31), kRed);
  EXPECT_EQ(GdiSurfaceGet(image.mask, 0, 0), kGdiBlack) << "opaque";
}

TEST(IcoFile, ReadsDirectoriesAndHotSpots) {
  IcoFile icons, cursors;
  const auto multi = Fixture("multi.ico"), pointer = Fixture("pointer.cur");
  ASSERT_EQ(IcoFileParse(multi, icons), IcoError::None);
  ASSERT_EQ(icons.entries.size(), 5u);
  const int depths[] = {4, 1, 4, 8, 24};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(icons.entries[i].depth, depths[i]) << i;
  EXPECT_EQ(icons.entries[4].width, 48);
  ASSERT_EQ(IcoFileParse(pointer, cursors), IcoError::None);
  EXPECT_TRUE(cursors.cursor);
  ASSERT_EQ(cursors.entries.size(), 2u);
  EXPECT_EQ(cursors.entries[1].hotX, 5);
  EXPECT_EQ(cursors.entries[1].hotY, 7);
}

TEST(IcoFile, RefusesDirectoriesThatDisagreeWithTheData) {
  const auto good = Fixture("multi.ico");
  constexpr size_t kEntry0 = 6;
  struct Case {
    const char* what;
    void (*damage)(std::vector<uint8_t>&);
    IcoError want;
  };
  const Case cases[] = {
      {"header cut", [](std::vector<uint8_t>& b) { b.resize(5); }, IcoError::Truncated},
      {"directory cut", [](std::vector<uint8_t>& b) { b.resize(6 + 16 * 4); }, IcoError::Truncated},
      {"reserved word", [](std::vector<uint8_t>& b) { Put16(b, 0, 1); }, IcoError::BadDirectory},
      {"type 3", [](std::vector<uint8_t>& b) { Put16(b, 2, 3); }, IcoError::BadDirectory},
      {"no images", [](std::vector<uint8_t>& b) { Put16(b, 4, 0); }, IcoError::BadDirectory},
      {"more images than entries", [](std::vector<uint8_t>& b) { Put16(b, 4, 0xFFFF); }, IcoError::Truncated},
      {"offset past the end", [](std::vector<uint8_t>& b) { Put32(b, kEntry0 + 12, uint32_t(b.size() + 1)); },
       IcoError::BadDirectory},
      {"offset inside the directory", [](std::vector<uint8_t>& b) { Put32(b, kEntry0 + 12, 8); },
       IcoError::BadDirectory},
      {"size past the end", [](std::vector<uint8_t>& b) { Put32(b, kEntry0 + 8, 0xFFFFFFF0u); },
       IcoError::BadDirectory},
      {"image of 3 bytes", [](std::vector<uint8_t>& b) { Put32(b, kEntry0 + 8, 3); }, IcoError::Truncated},
      {"width differs", [](std::vector<uint8_t>& b) { b[kEntry0] = 17; }, IcoError::Inconsistent},
      {"height differs", [](std::vector<uint8_t>& b) { b[kEntry0 + 1] = 0; }, IcoError::Inconsistent},
      {"image height not doubled", [](std::vector<uint8_t>& b) { Put32(b, Get32(b, kEntry0 + 12) + 8, 16); },
       IcoError::Inconsistent},
      {"last image cut", [](std::vector<uint8_t>& b) { b.pop_back(); }, IcoError::BadDirectory},
  };
  for (const Case& c : cases) {
    auto bytes = good;
    c.damage(bytes);
    IcoFile file;
    EXPECT_EQ(IcoFileParse(bytes, file), c.want) << c.what;
  }
  auto pointer = Fixture("pointer.cur");
  Put16(pointer, kEntry0 + 16 + 4, 32);  // hot spot x of the 32 x 32 image: outside
  IcoFile file;
  EXPECT_EQ(IcoFileParse(pointer, file), IcoError::Inconsistent);
}

// The first image of deep.ico: 32 x 32, 8 bits, offset 22.
std::vector<uint8_t> DeepImage() {
  const auto file = Fixture("deep.ico");
  return std::vector<uint8_t>(file.begin() + 22, file.end());
}

TEST(IcoImage, DecodesImageAndMask) {
  IcoImage image;
  ASSERT_EQ(IcoImageDecode(DeepImage(), image), IcoError::None);
  EXPECT_EQ(image.width, 32);
  EXPECT_EQ(image.height, 32);
  EXPECT_EQ(image.bitCount, 8);
  EXPECT_EQ(GdiSurfaceGet(image.mask, 7, 31), kGdiWhite) << "transparent columns";
  EXPECT_EQ(GdiSurfaceGet(image.mask, 8, 0), kGdiWhite) << "the inverting pixel";
  EXPECT_EQ(GdiSurfaceGet(image.color, 8, 0), kWhite);
  EXPECT_EQ(GdiSurfaceGet(image.mask, 8, 1), kGdiBlack);
  EXPECT_EQ(GdiSurfaceGet(image.color, 8, 1), kBlue) << "top row first";
}

TEST(IcoImage, RefusesHeadersThatDisagreeWithTheData) {
  struct Case {
    const char* what;
    void (*damage)(std::vector<uint8_t>&);
    IcoError want;
  };
  const Case cases[] = {
      {"mask cut", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }, IcoError::Truncated},
      {"colour table cut", [](std::vector<uint8_t>& b) { b.resize(40 + 100); }, IcoError::Truncated},
      {"header cut", [](std::vector<uint8_t>& b) { b.resize(20); }, IcoError::Truncated},
      {"odd height", [](std::vector<uint8_t>& b) { Put32(b, 8, 63); }, IcoError::BadImage},
      {"top-down", [](std::vector<uint8_t>& b) { Put32(b, 8, uint32_t(-64)); }, IcoError::BadImage},
      {"run-length",
       [](std::vector<uint8_t>& b) {
         Put32(b, 16, 1);
         Put32(b, 20, 100);
       },
       IcoError::BadImage},
      {"header size 7", [](std::vector<uint8_t>& b) { Put32(b, 0, 7); }, IcoError::BadImage},
      {"bit count 3", [](std::vector<uint8_t>& b) { Put16(b, 14, 3); }, IcoError::BadImage},
      {"more colours than 8 bits", [](std::vector<uint8_t>& b) { Put32(b, 32, 257); }, IcoError::BadImage},
      {"wider than it is long", [](std::vector<uint8_t>& b) { Put32(b, 4, 64); }, IcoError::Truncated},
      {"above the size limit",
       [](std::vector<uint8_t>& b) {
         Put32(b, 4, 300);
         Put32(b, 8, 600);
       },
       IcoError::TooLarge},
      {"zero width", [](std::vector<uint8_t>& b) { Put32(b, 4, 0); }, IcoError::BadImage},
  };
  for (const Case& c : cases) {
    auto bytes = DeepImage();
    c.damage(bytes);
    IcoImage image;
    EXPECT_EQ(IcoImageDecode(bytes, image), c.want) << c.what;
    EXPECT_EQ(image.width, 0) << c.what << ": nothing half made";
  }
}

TEST(IcoChooseBest, PrefersTheSizeThenTheDeepestThatFits) {
  struct Case {
    std::vector<IcoCandidate> candidates;
    int screenDepth;
    int want;
  };
  const Case cases[] = {
      {{}, 4, -1},
      {{{32, 32, 4}, {32, 32, 8}, {32, 32, 1}}, 4, 0},
      {{{32, 32, 4}, {32, 32, 8}, {32, 32, 1}}, 8, 1},
      {{{32, 32, 4}, {32, 32, 8}, {32, 32, 1}}, 1, 2},
      {{{32, 32, 8}, {32, 32, 24}}, 4, 0},              // none fits: the shallowest
      {{{16, 16, 4}, {32, 32, 1}, {48, 48, 4}}, 4, 1},  // the exact size beats the depth
      {{{16, 16, 4}, {64, 64, 4}, {40, 40, 1}}, 4, 2},  // else the nearest size
      {{{16, 16, 1}, {48, 48, 4}}, 4, 1},               // equally near: the depth decides
      {{{32, 32, 4}, {32, 32, 4}}, 4, 0},               // the first of equals
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(IcoChooseBest(cases[i].candidates, 32, 32, cases[i].screenDepth), cases[i].want) << i;
}

}  // namespace
