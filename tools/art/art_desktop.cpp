// The desktop icon files, drawn from the 256-colour image of the frame icon.
#include "art_desktop.h"

#include <filesystem>

#include "art_output.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kIconModule = "quilmere";
constexpr const char* kIconName = "pcsFoundation";

// `side` x `side` pixels, each taking the icon pixel it falls on.
std::vector<uint32_t> Resampled(const ArtPicture& icon, int side) {
  const std::vector<uint32_t>& source = icon.rich.empty() ? icon.pixels : icon.rich;
  std::vector<uint32_t> pixels(static_cast<size_t>(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      pixels[static_cast<size_t>(y) * side + x] =
          source[static_cast<size_t>(y * icon.height / side) * icon.width + x * icon.width / side];
  return pixels;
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
    if (failed || !ArtWritePng(file.string(), side, side, Resampled(*icon, side), kArtClearPixel)) {
      error = "cannot write " + file.string();
      return false;
    }
  }
  return true;
}
