// Resource scripts and contact sheets.
#include "art_output.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

#include "art_files.h"

namespace {

constexpr int kSheetWidth = 1320;
constexpr int kGap = 8;
constexpr int kLabelHeight = 15;
constexpr COLORREF kSheetPaper = RGB(0xE0, 0xE0, 0xD8);
constexpr COLORREF kSheetInk = RGB(0, 0, 0);
constexpr uint32_t kIconBackdrop = 0xA0A0A0;

const char* KindWord(ArtKind kind) {
  switch (kind) {
    case ArtKind::Icon:
      return "ICON";
    case ArtKind::Cursor:
      return "CURSOR";
    default:
      return "BITMAP";
  }
}

struct Placed {
  const ArtPicture* picture;
  int x, y, cellWidth;
};

}  // namespace

std::string ArtResourceScript(const std::vector<ArtPicture>& pictures, const std::string& module) {
  std::string text = "// The pictures of " + module + ", written by brightfell-art; do not edit.\n";
  for (const ArtPicture& p : pictures) {
    if (p.module != module || !p.resource()) continue;
    text += p.name + " " + KindWord(p.kind) + " \"" + p.fileName() + "\"\n";
  }
  return text;
}

bool ArtWriteContactSheet(const std::vector<ArtPicture>& pictures, const std::string& module, const std::string& path,
                          std::string& error) {
  // Lay the pictures out in shelves, each cell wide enough for the picture and its name.
  ArtCanvas measure;
  if (!ArtCanvasOpen(measure, 1, 1)) return error = "cannot make a canvas", false;
  std::vector<Placed> placed;
  int x = kGap, y = kGap, shelf = 0;
  for (const ArtPicture& p : pictures) {
    if (p.module != module) continue;
    const std::string label = p.folder.empty() ? p.name : p.folder + "/" + p.name;
    const int cell = std::max(p.width, ArtTextWidth(measure, label, false));
    if (x + cell > kSheetWidth - kGap && x > kGap) {
      x = kGap;
      y += shelf + kGap;
      shelf = 0;
    }
    placed.push_back({&p, x, y, cell});
    x += cell + kGap;
    shelf = std::max(shelf, p.height + kLabelHeight);
  }
  ArtCanvasClose(measure);
  const int height = y + shelf + kGap;

  ArtCanvas sheet;
  if (!ArtCanvasOpen(sheet, kSheetWidth, height)) return error = "cannot make the sheet canvas", false;
  ArtFill(sheet, 0, 0, kSheetWidth, height, kSheetPaper);
  for (const Placed& at : placed) {
    const ArtPicture& p = *at.picture;
    const std::vector<uint32_t> shown = ArtShownPixels(p, kIconBackdrop);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = p.width;
    info.bmiHeader.biHeight = -p.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(sheet.dc, at.x, at.y, p.width, p.height, 0, 0, 0, p.height, shown.data(), &info, DIB_RGB_COLORS);
    const std::string label = p.folder.empty() ? p.name : p.folder + "/" + p.name;
    ArtText(sheet, at.x, at.y + p.height + 1, label, kSheetInk, false);
  }
  const std::vector<uint32_t> pixels = ArtCanvasPixels(sheet);
  ArtCanvasClose(sheet);
  if (!ArtWritePng(path, kSheetWidth, height, pixels, std::nullopt)) return error = "cannot write " + path, false;
  return true;
}

bool ArtWritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
                 std::optional<uint32_t> clear) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  const int channels = clear ? 4 : 3;
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, clear ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(width) * channels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      png_byte* out = &row[static_cast<size_t>(x) * channels];
      const bool transparent = clear && p == *clear;
      out[0] = transparent ? 0 : (p >> 16) & 0xFF;
      out[1] = transparent ? 0 : (p >> 8) & 0xFF;
      out[2] = transparent ? 0 : p & 0xFF;
      if (clear) out[3] = transparent ? 0 : 0xFF;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}
