// DIB reading and writing: pictures written by ImageMagick (1, 4, 8 and 24 bits, RLE8),
// a hand-made RLE4 picture, top-down rows, round trips through device bitmaps, and bad files.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gdi/gdi_dib.h"
#include "gdi/gdi_object.h"
#include "gdi_test_util.h"
#include "support/temp_dir.h"

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;  // top row first
  COLORREF at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// A picture with `colours` distinct colours in a pattern that changes along both axes; odd
// width so that rows need padding.
Picture MakePicture(int width, int height, const std::vector<COLORREF>& colours) {
  Picture p{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.pixels.push_back(colours[(x / 3 + y * 5 + x * y) % colours.size()]);
  return p;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes `p` as a PPM and converts it with ImageMagick; the BMP file's bytes.
std::string Convert(const TempDir& dir, const Picture& p, const std::string& options) {
  std::string ppm = "P3\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n";
  for (COLORREF c : p.pixels)
    ppm +=
        std::to_string(GetRValue(c)) + " " + std::to_string(GetGValue(c)) + " " + std::to_string(GetBValue(c)) + "\n";
  const std::string in = dir.WriteFile("in.ppm", ppm), out = dir.Path("out.bmp");
  const std::string command = "convert " + in + " " + options + " BMP3:" + out + " 2>/dev/null";
  if (std::system(command.c_str()) != 0) return "";
  return ReadAll(out);
}

std::vector<COLORREF> Colours(int count) {
  std::vector<COLORREF> c;
  for (int i = 0; i < count; ++i) c.push_back(RGB((i * 37) & 0xFF, (i * 91 + 17) & 0xFF, (i * 53 + 200) & 0xFF));
  return c;
}

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

void ExpectPicture(const GdiSurface& s, const Picture& p) {
  ASSERT_EQ(s.width, p.width);
  ASSERT_EQ(s.height, p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) ASSERT_EQ(GdiSurfaceGet(s, x, y), p.at(x, y)) << x << "," << y;
}

struct Case {
  const char* name;
  int colours;
  const char* options;
  int bitCount;
  uint32_t compression;
};

TEST(GdiDib, ReadsImageMagickPicturesOfEveryDepth) {
  OpenTestScreen();
  const Case cases[] = {
      {"1 bit", 2, "-type Palette", 1, BI_RGB},
      {"4 bits", 11, "-type Palette", 4, BI_RGB},
      {"8 bits", 100, "-type Palette -compress None", 8, BI_RGB},
      {"8 bits RLE", 40, "-type Palette -compress RLE", 8, BI_RLE8},
      {"24 bits", 300, "-type TrueColor", 24, BI_RGB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::vector<COLORREF> colours =
        c.colours == 2 ? std::vector<COLORREF>{RGB(0, 0, 0), RGB(255, 255, 255)} : Colours(c.colours);
    const Picture picture = MakePicture(37, 13, colours);
    const std::string file = Convert(dir, picture, c.options);
    ASSERT_FALSE(file.empty()) << "ImageMagick failed";
    GdiBmpFile bmp;
    ASSERT_EQ(GdiBmpFileParse(Bytes(file), file.size(), bmp), GdiDibError::None);
    EXPECT_EQ(bmp.info.bitCount, c.bitCount);
    EXPECT_EQ(bmp.info.compression, c.compression);
    GdiSurface image;
    ASSERT_TRUE(GdiSurfaceInit(image, GdiFormat::Rgb32, bmp.info.width, bmp.info.height));
    GdiDibError error;
    ASSERT_EQ(GdiDibDecode(bmp.info, bmp.bits, bmp.bitsSize, 0, bmp.info.height, image, error), 13);
    ExpectPicture(image, picture);

    // Through a device bitmap and back out as a 24-bit DIB.
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // The header as a program holds it: aligned in its own memory.
    std::vector<uint32_t> header((bmp.info.headerBytes + 3) / 4);
    std::memcpy(header.data(), bmp.header, bmp.info.headerBytes);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(header.data());
    HBITMAP bitmap = CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, bmp.bits, info, DIB_RGB_COLORS);
    ASSERT_NE(bitmap, 0);
    BITMAPINFO out{};
    out.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    out.bmiHeader.biBitCount = 24;
    out.bmiHeader.biPlanes = 1;
    std::vector<uint8_t> bits(40 * 3 * 13);
    ASSERT_EQ(GetDIBits(screen, bitmap, 0, 13, bits.data(), &out, DIB_RGB_COLORS), 13);
    EXPECT_EQ(out.bmiHeader.biSizeImage, 112u * 13);
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 37; ++x) {
        const uint8_t* px = bits.data() + size_t(12 - y) * 112 + x * 3;  // bottom-up rows
        ASSERT_EQ(RGB(px[2], px[1], px[0]), picture.at(x, y)) << x << "," << y;
      }
    DeleteObject(bitmap);
    DeleteDC(screen);
  }
}

// A 4-bit RLE picture of 6 x 3: encoded runs, an absolute run, a delta and the end marks.
std::vector<uint8_t> Rle4Dib(std::vector<uint8_t> data) {
  std::vector<uint8_t> dib(40 + 16 * 4);
  BITMAPINFOHEADER h{40, 6, 3, 1, 4, BI_RLE4, DWORD(data.size()), 0, 0, 16, 0};
  std::memcpy(dib.data(), &h, sizeof h);
  for (int i = 0; i < 16; ++i) {
    const COLORREF c = RGB(i * 16, 0, 255 - i * 16);
    dib[40 + i * 4] = GetBValue(c);
    dib[40 + i * 4 + 1] = GetGValue(c);
    dib[40 + i * 4 + 2] = GetRValue(c);
  }
  dib.insert(dib.end(), data.begin(), data.end());
  return dib;
}

TEST(GdiDib, DecodesRle4AndRefusesDataOutsideThePicture) {
  OpenTestScreen();
  const std::vector<uint8_t> good = {8, 0x12,              // bottom row: 1 2 1 2 1 2, two pixels of padding dropped
                                     0, 0,                 // end of line
                                     0, 4,    0x34, 0x56,  // absolute: 3 4 5 6
                                     0, 0,                 // end of line (the rest of the row stays index 0)
                                     0, 2,    2,    0,     // delta: 2 right, 0 up, on the top row
                                     2, 0x77,              // 7 7
                                     0, 1};                // end of bitmap
  const std::vector<uint8_t> dib = Rle4Dib(good);
  GdiDibError error = GdiDibError::None;
  HBITMAP bitmap = GdiDibCreateBitmapFromPacked(0, dib.data(), dib.size(), error);
  ASSERT_NE(bitmap, 0);
  HDC dc = CreateCompatibleDC(0);
  SelectObject(dc, bitmap);
  const int want[3][6] = {{0, 0, 7, 7, 0, 0}, {3, 4, 5, 6, 0, 0}, {1, 2, 1, 2, 1, 2}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(GetPixel(dc, x, y), RGB(want[y][x] * 16, 0, 255 - want[y][x] * 16)) << x << "," << y;
  DeleteDC(dc);
  DeleteObject(bitmap);

  const std::vector<std::vector<uint8_t>> bad = {
      {0, 0, 0, 0, 0, 0, 1, 0x12, 0, 1},  // a run above the top row
      {0, 2, 7, 0, 0, 1},                 // delta past the right edge
      {0, 2, 0, 3, 0, 1},                 // delta past the top row
      {6, 0x12, 0, 0},                    // no end-of-bitmap mark
      {0, 5, 0x12},                       // absolute run cut short
  };
  for (const auto& data : bad) {
    const std::vector<uint8_t> d = Rle4Dib(data);
    GdiDibError error = GdiDibError::None;
    EXPECT_EQ(GdiDibCreateBitmapFromPacked(0, d.data(), d.size(), error), 0);
    EXPECT_EQ(error, GdiDibError::BadRle);
  }
}

TEST(GdiDib, TopDownRowsAndScanLineBandsLandOnTheRightRows) {
  OpenTestScreen();
  // 2 x 3, 24 bits: rows are 8 bytes.
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, 2, -3, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint8_t> bits(24, 0);
  for (int row = 0; row < 3; ++row) bits[row * 8 + 2] = uint8_t(10 * (row + 1));  // red of pixel 0
  MemoryCanvas canvas(2, 3, false);
  ASSERT_EQ(SetDIBitsToDevice(canvas.dc, 0, 0, 2, 3, 0, 0, 0, 3, bits.data(), &info, DIB_RGB_COLORS), 3);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(GetPixel(canvas.dc, 0, y), RGB(10 * (y + 1), 0, 0));

  // Bottom-up: SetDIBits of the single line 1 (counted from the bottom) sets the middle row.
  info.bmiHeader.biHeight = 3;
  bits.assign(8, 0);
  bits[2] = 99;
  ASSERT_EQ(SetDIBits(canvas.dc, canvas.bitmap, 1, 1, bits.data(), &info, DIB_RGB_COLORS), 1);
  EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(10, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc, 0, 1), RGB(99, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc, 0, 2), RGB(30, 0, 0));
}

TEST(GdiDib, ColourDibIntoMonochromeBitmapGoesToTheNearerOfBlackAndWhite) {
  OpenTestScreen();
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colours[2];
  } info{{40, 2, 1, 1, 1, BI_RGB, 0, 0, 0, 2, 0}, {{200, 200, 200, 0}, {30, 30, 30, 0}}};
  const uint8_t bits[4] = {0x40, 0, 0, 0};  // pixel 0 index 0 (light), pixel 1 index 1 (dark)
  HBITMAP mono = CreateBitmap(2, 1, 1, 1, nullptr);
  ASSERT_EQ(SetDIBits(0, mono, 0, 1, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 1);
  HDC dc = CreateCompatibleDC(0);
  SelectObject(dc, mono);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
  DeleteDC(dc);
  DeleteObject(mono);
}

TEST(GdiDib, InconsistentFilesAreRefusedWithTheirReason) {
  OpenTestScreen();
  TempDir dir;
  const std::string good = Convert(dir, MakePicture(5, 4, Colours(10)), "-type Palette");
  ASSERT_FALSE(good.empty());
  auto patched = [&](size_t offset, uint32_t value, int bytes) {
    std::string f = good;
    for (int i = 0; i < bytes; ++i) f[offset + i] = char((value >> (8 * i)) & 0xFF);
    return f;
  };
  struct Bad {
    const char* name;
    std::string file;
    GdiDibError error;
  };
  const Bad cases[] = {
      {"short file header", good.substr(0, 10), GdiDibError::Truncated},
      {"no signature", patched(0, 0x4142, 2), GdiDibError::BadFileHeader},
      {"bits offset past the end", patched(10, 100000, 4), GdiDibError::BadFileHeader},
      {"bits offset inside the colour table", patched(10, 60, 4), GdiDibError::BadFileHeader},
      {"pixels cut short", good.substr(0, good.size() - 1), GdiDibError::Truncated},
      {"header size 41", patched(14, 41 - 1, 4), GdiDibError::None},  // 40 ... 124 accepted
      {"header size 200", patched(14, 200, 4), GdiDibError::BadHeader},
      {"zero width", patched(18, 0, 4), GdiDibError::BadHeader},
      {"two planes", patched(26, 2, 2), GdiDibError::BadHeader},
      {"bit count 3", patched(28, 3, 2), GdiDibError::BadFormat},
      {"RLE8 on 4 bits", patched(30, BI_RLE8, 4), GdiDibError::BadFormat},
      {"bit fields", patched(30, BI_BITFIELDS, 4), GdiDibError::BadFormat},
      {"17 colours on 4 bits", patched(46, 17, 4), GdiDibError::BadColorTable},
      {"huge picture", patched(18, 30000, 4), GdiDibError::Truncated},
      {"too high", patched(22, 0x8000, 4), GdiDibError::BadHeader},
  };
  for (const Bad& c : cases) {
    GdiBmpFile bmp;
    EXPECT_EQ(GdiBmpFileParse(Bytes(c.file), c.file.size(), bmp), c.error) << c.name;
  }
  // 24 bits with a table of 300 entries is refused; clrUsed 0 means no table above 8 bits.
  const std::string truecolour = Convert(dir, MakePicture(3, 2, Colours(6)), "-type TrueColor");
  std::string f = truecolour;
  f[46] = char(300 & 0xFF);
  f[47] = char(300 >> 8);
  GdiBmpFile bmp;
  EXPECT_EQ(GdiBmpFileParse(Bytes(f), f.size(), bmp), GdiDibError::BadColorTable);
  EXPECT_EQ(GdiBmpFileParse(Bytes(truecolour), truecolour.size(), bmp), GdiDibError::None);
}

TEST(GdiDib, StretchDIBitsTakesTheSourceOriginAtTheLowerLeftOfBottomUpDibs) {
  OpenTestScreen();
  // 1 x 2, 24 bits, bottom-up: the first stored row is the bottom one.
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, 1, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  uint8_t bits[8] = {0, 0, 1, 0, 0, 0, 2, 0};  // bottom red 1, top red 2
  MemoryCanvas canvas(1, 4, false);
  // Source (0, 0) 1 x 1 is the bottom pixel; stretched to 1 x 2.
  ASSERT_EQ(StretchDIBits(canvas.dc, 0, 0, 1, 2, 0, 0, 1, 1, bits, &info, DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(1, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc, 0, 1), RGB(1, 0, 0));
  EXPECT_EQ(GetPixel(canvas.dc, 0, 2), RGB(0, 0, 0));
}

}  // namespace
