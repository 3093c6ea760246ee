// The desktop icon files, drawn from the 256-colour image of the frame icon.
#include "art_desktop.h"

#include <png.h>

#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr const char* kIconModule = "quilmere";
constexpr const char* kIconName = "pcsFoundation";

// RGBA rows of `side` x `side`, each target pixel taking the source pixel it falls on.
std::vector<png_byte> Resampled(const ArtPicture& icon, int side) {
  const std::vector<uint32_t>& source = icon.rich.empty() ? icon.pixels : icon.rich;
  std::vector<png_byte> rgba(static_cast<size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y) {
    const int sy = y * icon.height / side;
    for (int x = 0; x < side; ++x) {
      const int sx = x * icon.width / side;
      const uint32_t p = source[static_cast<size_t>(sy) * icon.width + sx];
      png_byte* out = &rgba[(static_cast<size_t>(y) * side + x) * 4];
      const bool clear = p == kArtClearPixel;
      out[0] = clear ? 0 : (p >> 16) & 0xFF;
      out[1] = clear ? 0 : (p >> 8) & 0xFF;
      out[2] = clear ? 0 : p & 0xFF;
      out[3] = clear ? 0 : 0xFF;
    }
  }
  return rgba;
}

bool WriteRgbaPng(const std::string& path, int side, const std::vector<png_byte>& rgba) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < side; ++y) png_write_row(png, &rgba[static_cast<size_t>(y) * side * 4]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

}  // namespace

bool ArtWriteDesktopIcons(const ArtCatalogue& catalogue, const std::string& dir, std::string& error) {
  const ArtPicture* icon = nullptr;
  for (const ArtPicture& p : catalogue.pictures)
    if (p.module == kIconModule && p.name == kIconName) icon = &p;
  if (!icon) {
    error = "the frame icon was not drawn";
    return false;
  }
  for (int side : kArtDesktopIconSizes) {
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    const fs::path folder = fs::path(dir) / "hicolor" / size / "apps";
    std::error_code failed;
    fs::create_directories(folder, failed);
    const fs::path file = folder / "brightfell.png";
    if (failed || !WriteRgbaPng(file.string(), side, Resampled(*icon, side))) {
      error = "cannot write " + file.string();
      return false;
    }
  }
  return true;
}
