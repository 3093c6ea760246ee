// Icon files taken apart: the directory, the image chosen for the screen, its header,
// colour table, colour rows and mask, each checked against the bytes held.
#include "pm_ico.h"  // beside this file: the fuzz target builds it alone

#include <cstdlib>
#include <cstring>

#include "pm_bytes.h"
#include "pm_grp.h"

namespace {

constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr size_t kInfoHeaderSize = 40;
constexpr uint16_t kIconType = 1;
constexpr uint32_t kUncompressed = 0;

size_t RowBytes(size_t width, size_t bits) { return (width * bits + 31) / 32 * 4; }

}  // namespace

bool PmIcoChooseImage(const uint8_t* data, size_t size, unsigned side, unsigned screenDepth, PmIcoImage& out) {
  out = PmIcoImage();
  if (size < kDirectorySize || PmWord(data) != 0 || PmWord(data + 2) != kIconType) return false;
  const size_t count = PmWord(data + 4);
  if (count == 0 || kDirectorySize + count * kEntrySize > size) return false;
  // The image whose shape and depth suit best, by what its own header says.
  long best = -1;
  size_t bestAt = 0, bestLength = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = data + kDirectorySize + i * kEntrySize;
    const size_t length = PmDword(entry + 8);
    const size_t at = PmDword(entry + 12);
    if (at > size || length > size - at || length < kInfoHeaderSize) continue;
    const uint8_t* header = data + at;
    if (PmDword(header) < kInfoHeaderSize) continue;
    const long width = static_cast<int32_t>(PmDword(header + 4));
    const long height = static_cast<int32_t>(PmDword(header + 8)) / 2;
    const unsigned bits = unsigned{PmWord(header + 14)} * PmWord(header + 12);  // no int overflow
    if (width <= 0 || width != height || width > PM_ICON_SIDE_MAX) continue;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) continue;
    // The system size first, then the nearest; among equals the deepest the screen shows.
    const long sizeScore = 1000 - std::labs(width - static_cast<long>(side)) * 10;
    const long depthScore = bits <= screenDepth ? static_cast<long>(bits) : -static_cast<long>(bits);
    const long score = sizeScore * 100 + depthScore;
    if (score > best) {
      best = score;
      bestAt = at;
      bestLength = length;
    }
  }
  if (best < 0) return false;
  const uint8_t* image = data + bestAt;
  const size_t headerSize = PmDword(image);
  const size_t width = PmDword(image + 4);
  const size_t height = width;
  const size_t planes = PmWord(image + 12);
  const size_t bits = PmWord(image + 14) * planes;
  if (planes != 1 || PmDword(image + 16) != kUncompressed || headerSize > bestLength) return false;
  size_t colours = bits <= 8 ? (size_t{1} << bits) : 0;
  const size_t used = PmDword(image + 32);
  if (bits <= 8 && used != 0 && used < colours) colours = used;
  const size_t tableAt = headerSize;
  const size_t colourAt = tableAt + colours * 4;
  const size_t colourBytes = RowBytes(width, bits) * height;
  const size_t maskAt = colourAt + colourBytes;
  const size_t maskRow = RowBytes(width, 1);
  if (maskAt > bestLength || maskRow * height > bestLength - maskAt) return false;

  // The DIB: a header of the standard size with the picture's own height, then the table
  // and the colour rows.
  out.dib.assign(kInfoHeaderSize, 0);
  std::memcpy(out.dib.data(), image, kInfoHeaderSize);
  const uint32_t standard = kInfoHeaderSize;
  const int32_t pictureHeight = static_cast<int32_t>(height);
  std::memcpy(out.dib.data(), &standard, sizeof standard);
  std::memcpy(out.dib.data() + 8, &pictureHeight, sizeof pictureHeight);
  const uint32_t tableColours = static_cast<uint32_t>(colours);
  std::memcpy(out.dib.data() + 32, &tableColours, sizeof tableColours);
  out.dib.insert(out.dib.end(), image + tableAt, image + maskAt);
  // The mask, bottom-up in 32-bit rows in the file, top-down in 16-bit rows for the device.
  const size_t deviceRow = (width + 15) / 16 * 2;
  out.mask.assign(deviceRow * height, 0);
  for (size_t y = 0; y < height; ++y)
    std::memcpy(out.mask.data() + y * deviceRow, image + maskAt + (height - 1 - y) * maskRow, deviceRow);
  out.width = static_cast<unsigned>(width);
  out.height = static_cast<unsigned>(height);
  return true;
}
