// DibLoadFile on pictures written by ImageMagick and on hand-broken headers; drawing a
// bitmap whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "services/bmp_draw.h"
#include "gdi/gdi_screen.h"
#include "services/er_report.h"
#include "support/temp_machine.h"
#include "win_gdi.h"
#include "win_user.h"

namespace {

// Exercises DibLoadFile and whole-bitmap drawing against a temporary drive C:. The fixture opens a
// 640 x 480 screen before each test, makes real pictures through an external ImageMagick command,
// and reads or writes their raw bytes through the host path. Good pictures are loaded and their
// corner pixels checked; damaged ones are copies of good files with one header field or the length
// altered, and must give a null bitmap and a null palette. Tests that depend on ImageMagick skip
// when it fails, while the null-path and drawing tests run without it.
class DibLoadTest : public ::testing::Test {
 protected:
  TempMachine machine;

  void SetUp() override { GdiScreenOpen(DosDisplaySettings{640, 480, 1, 24, true, 1}); }

  // Writes `name` on drive C: with ImageMagick: a 4 x 3 picture, left half red, right half
  // blue, in `format` ("BMP3", "BMP"), with `options`.
  std::string Convert(const std::string& name, const std::string& format, const std::string& options) {
    // The picture has two names: the host path for ImageMagick and Read, and the DOS path returned
    // for DibLoadFile.
    const std::string host = machine.DrivePath(name);
    const std::string command =
        "convert -size 2x3 xc:red -size 2x3 xc:blue +append " + options + " " + format + ":" + host + " 2>/dev/null";
    // An empty string means the conversion failed. Callers must test for it before reading the
    // file or loading it.
    if (std::system(command.c_str()) != 0) return "";
    return "C:\\" + name;
  }

  std::vector<BYTE> Read(const std::string& name) {
    std::ifstream in(machine.DrivePath(name), std::ios::binary);
    // A file that cannot be opened gives an empty vector, so callers check the size before
    // indexing.
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
  }

  void Write(const std::string& name, const std::vector<BYTE>& bytes) {
    std::ofstream out(machine.DrivePath(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  static COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF colour = GetPixel(dc, x, y);
    // The old bitmap goes back before the DC is deleted, which leaves the caller's bitmap
    // unselected and free to be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    return colour;
  }
};

// Stores the value low byte first, as BMP headers do: 300 becomes 2C 01 00 00. There is no bounds
// check, so at + 4 must not exceed the vector's size.
void Put32(std::vector<BYTE>& bytes, size_t at, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}

TEST_F(DibLoadTest, GoodPicturesLoadWithTheirColoursAndPalette) {
  const struct {
    const char* name;
    const char* format;
    const char* options;
    bool palette;
  } cases[] = {
      {"PAL8.BMP", "BMP3", "-type Palette -depth 8", true},
      {"PAL4.BMP", "BMP3", "-type Palette -colors 2 -define bmp:bits-per-pixel=4 -compress none", true},
      {"TRUE24.BMP", "BMP3", "-type TrueColor", false},
      {"V5.BMP", "BMP", "-type TrueColor", false},
  };
  for (const auto& c : cases) {
    const std::string path = Convert(c.name, c.format, c.options);
    if (path.empty()) GTEST_SKIP() << "ImageMagick convert is not available";
    // A non-null start value shows that the loader itself clears the palette for true-colour
    // pictures.
    HPALETTE palette = 0xFFFF;
    const HBITMAP bitmap = DibLoadFile(path.c_str(), &palette);
    ASSERT_NE(bitmap, 0) << c.name;
    BITMAP info{};
    ASSERT_NE(GetObject(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 4) << c.name;
    EXPECT_EQ(info.bmHeight, 3) << c.name;
    EXPECT_EQ(PixelOf(bitmap, 0, 0), RGB(255, 0, 0)) << c.name;
    // Pixel (3, 2) is the far corner of the 4 x 3 picture, so a wrong row length or width would
    // show up here.
    EXPECT_EQ(PixelOf(bitmap, 3, 2), RGB(0, 0, 255)) << c.name;
    EXPECT_EQ(palette != 0, c.palette) << c.name;
    if (palette != 0) DeleteObject(palette);
    DeleteObject(bitmap);
    // Without a palette pointer the picture loads the same.
    const HBITMAP again = DibLoadFile(path.c_str(), nullptr);
    EXPECT_NE(again, 0) << c.name;
    DeleteObject(again);
  }
}

TEST_F(DibLoadTest, BrokenFilesLoadNothingAndNeverReadPastTheirEnd) {
  const std::string pal8 = Convert("GOOD8.BMP", "BMP3", "-type Palette -depth 8");
  const std::string true24 = Convert("GOOD24.BMP", "BMP3", "-type TrueColor");
  if (pal8.empty() || true24.empty()) GTEST_SKIP() << "ImageMagick convert is not available";
  const std::vector<BYTE> good8 = Read("GOOD8.BMP");
  const std::vector<BYTE> good24 = Read("GOOD24.BMP");
  // The two headers take 14 + 40 = 54 bytes; a larger file makes the offset bytes read next
  // present.
  ASSERT_GT(good8.size(), 54u);
  // Only the low 16 bits of the pixel offset are read, which is enough for a picture this small.
  const DWORD offBits8 = good8[10] | good8[11] << 8;
  // Offsets patched below: 10 pixel offset, 14 header size, 18 width, 22 height, 26 planes, 28
  // depth, 30 compression, 46 colours used. The extreme values aim at size arithmetic: a width of
  // 0x40000000 times 24 bits is 6 x 2^32, which wraps to 0 in 32 bits, and 0x80000000 has no
  // positive counterpart as a signed height.
  const struct {
    const char* name;
    std::vector<BYTE> base;
    std::function<void(std::vector<BYTE>&)> breakIt;
  } cases[] = {
      {"SHORT.BMP", good24, [](std::vector<BYTE>& b) { b.resize(b.size() - 1); }},
      {"HEADONLY.BMP", good24, [](std::vector<BYTE>& b) { b.resize(14); }},
      {"TINY.BMP", good24, [](std::vector<BYTE>& b) { b.resize(2); }},
      {"NOTBM.BMP", good24,
       [](std::vector<BYTE>& b) {
         b[0] = 'M';
         b[1] = 'B';
       }},
      {"OFFBITS.BMP", good24, [](std::vector<BYTE>& b) { Put32(b, 10, static_cast<DWORD>(b.size())); }},
      {"OFFLOW.BMP", good8, [](std::vector<BYTE>& b) { Put32(b, 10, 20); }},
      {"HDRSIZE.BMP", good24, [](std::vector<BYTE>& b) { Put32(b, 14, 0x7FFFFFF0); }},
      {"HDRSMALL.BMP", good24, [](std::vector<BYTE>& b) { Put32(b, 14, 12); }},
      {"PLANES.BMP", good24, [](std::vector<BYTE>& b) { b[26] = 0; }},
      {"DEPTH.BMP", good24, [](std::vector<BYTE>& b) { b[28] = 7; }},
      {"WIDE.BMP", good24, [](std::vector<BYTE>& b) { Put32(b, 18, 0x40000000); }},
      {"HIGH.BMP", good24, [](std::vector<BYTE>& b) { Put32(b, 22, 0x80000000); }},
      {"ZEROW.BMP", good24, [](std::vector<BYTE>& b) { Put32(b, 18, 0); }},
      {"COMPRESS.BMP", good24, [](std::vector<BYTE>& b) { Put32(b, 30, 9); }},
      {"RLE24.BMP", good24, [](std::vector<BYTE>& b) { Put32(b, 30, 1); }},
      {"COLOURS.BMP", good8, [](std::vector<BYTE>& b) { Put32(b, 46, 300); }},
      {"TABLEOUT.BMP", good8,
       [=](std::vector<BYTE>& b) {
         Put32(b, 46, 256);
         // 256 colours need 1024 bytes of table, but the file now ends four bytes before the
         // pixels should start.
         b.resize(offBits8 - 4);
       }},
  };
  for (const auto& c : cases) {
    // Each case breaks a fresh copy, so damage does not add up from one case to the next.
    std::vector<BYTE> bytes = c.base;
    c.breakIt(bytes);
    Write(c.name, bytes);
    HPALETTE palette = 0xFFFF;
    EXPECT_EQ(DibLoadFile(("C:\\" + std::string(c.name)).c_str(), &palette), 0) << c.name;
    EXPECT_EQ(palette, 0) << c.name;
  }
  HPALETTE palette = 0xFFFF;
  EXPECT_EQ(DibLoadFile("C:\\MISSING.BMP", &palette), 0);
  EXPECT_EQ(palette, 0);
}

TEST_F(DibLoadTest, ANullPathIsReported) {
  // The test expects the report as a thrown ErAbnormality, with startup marked complete for the
  // call and the flag put back afterwards.
  ErSetStartupComplete(TRUE);
  try {
    DibLoadFile(nullptr, nullptr);
    ADD_FAILURE() << "no report";
  } catch (const ErAbnormality& report) {
    EXPECT_EQ(report.unit, 140);
    EXPECT_EQ(report.function, 1403);
    EXPECT_EQ(report.checkpoint, 1);
  }
  ErSetStartupComplete(FALSE);
}

TEST_F(DibLoadTest, DrawBitmapCopiesTheWholePictureAtItsPlace) {
  HDC screen = GetDC(0);
  const HBITMAP picture = CreateCompatibleBitmap(screen, 3, 2);
  const HBITMAP target = CreateCompatibleBitmap(screen, 8, 8);
  ReleaseDC(0, screen);
  HDC dc = CreateCompatibleDC(0);
  HGDIOBJ old = SelectObject(dc, picture);
  PatBlt(dc, 0, 0, 3, 2, WHITENESS);
  // Selecting the target also releases the picture from this DC; a bitmap can be selected into
  // only one DC at a time, and the draw call needs it as a source.
  SelectObject(dc, target);
  PatBlt(dc, 0, 0, 8, 8, BLACKNESS);
  EXPECT_TRUE(LPOBMPDRAWBITMAP(dc, picture, 2, 5, SRCCOPY));
  int white = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // The 3 x 2 picture placed at (2, 5) covers x 2 to 4 and y 5 to 6, six pixels; the rest must
      // stay black.
      const bool inside = x >= 2 && x < 5 && y >= 5 && y < 7;
      EXPECT_EQ(GetPixel(dc, x, y), inside ? RGB(255, 255, 255) : RGB(0, 0, 0)) << x << "," << y;
      white += inside ? 1 : 0;
    }
  EXPECT_EQ(white, 6);
  // A null bitmap is refused with FALSE.
  EXPECT_FALSE(LPOBMPDRAWBITMAP(dc, 0, 0, 0, SRCCOPY));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(picture);
  DeleteObject(target);
}

}  // namespace
