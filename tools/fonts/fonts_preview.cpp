// Preview sheet: one block per strike with its name and the ANSI range.
#include "fonts_preview.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kMargin = 4;
constexpr int kSheetWidth = 520;
constexpr uint8_t kInk = 0;
constexpr uint8_t kPaper = 255;

struct Sheet {
  int width = kSheetWidth;
  int height = 0;
  std::vector<uint8_t> grey;  // width x height
  void Grow(int rows) {
    height += rows;
    grey.resize(static_cast<size_t>(width) * height, kPaper);
  }
};

// Draws `text` at (x, top) and returns the x after it.
int DrawLine(Sheet& sheet, const FontStrike& strike, int x, int top, const std::string& text) {
  for (unsigned char c : text) {
    if (c < strike.firstChar || c > strike.lastChar) c = strike.defaultChar;
    const StrikeGlyph& g = strike.glyphs[c - strike.firstChar];
    for (int y = 0; y < strike.height; ++y) {
      for (int gx = 0; gx < g.width; ++gx) {
        if (x + gx >= sheet.width || !g.pixels[static_cast<size_t>(y) * g.width + gx]) continue;
        sheet.grey[static_cast<size_t>(top + y) * sheet.width + x + gx] = kInk;
      }
    }
    x += g.width;
  }
  return x;
}

}  // namespace

bool WritePreview(const std::vector<FontStrike>& strikes, int zoom, const std::string& pngFile) {
  const std::vector<std::string> samples = {
      "The quick brown fox jumps over the lazy dog. 0123456789",
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz",
      "File  Disk  Tree  View  Options  C:\\QUILMERE\\ICONS  12,345 KB free",
      "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ \x80\x84\x85\x91\x92\x93\x94\x95\x96\x97\x99",
      "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB \xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9"
      "\xEA\xEB \xD1\xF1\xD6\xF6\xDC\xFC\xDF \xA9\xAE\xB0\xB1\xB5\xBF\xA1",
  };
  Sheet sheet;
  for (const FontStrike& strike : strikes) {
    std::string title =
        strike.face + " " + std::to_string(strike.height) + " px, weight " + std::to_string(strike.weight) + ":";
    int top = sheet.height + kMargin;
    sheet.Grow(kMargin + strike.height);
    DrawLine(sheet, strike, kMargin, top, title);
    for (const std::string& line : samples) {
      top = sheet.height;
      sheet.Grow(strike.height);
      DrawLine(sheet, strike, kMargin, top, line);
    }
  }
  sheet.Grow(kMargin);

  FILE* file = std::fopen(pngFile.c_str(), "wb");
  if (!file) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> closer(file, std::fclose);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  const int outWidth = sheet.width * zoom, outHeight = sheet.height * zoom;
  png_set_IHDR(png, info, static_cast<png_uint_32>(outWidth), static_cast<png_uint_32>(outHeight), 8,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(outWidth));
  for (int y = 0; y < outHeight; ++y) {
    for (int x = 0; x < outWidth; ++x) {
      row[x] = sheet.grey[static_cast<size_t>(y / zoom) * sheet.width + x / zoom];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}
