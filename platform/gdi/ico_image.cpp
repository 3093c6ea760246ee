// Icon images, .ICO / .CUR directories and the choice of image (see ico_image.h).
#include "gdi/ico_image.h"

#include <cstdlib>

#include "gdi/gdi_dib.h"
#include "gdi/gdi_screen.h"

namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr int kMaskBitsPerPixel = 1;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return uint32_t{Le16(p)} | uint32_t{Le16(p + 2)} << 16; }

// Planes x bits per pixel of a header, as the choice of image compares them. Both are 16-bit
// fields of the file; their product is taken in 32 bits and held below any int's limit (no
// screen is deeper than 32 bits, so every larger product ranks the same).
constexpr uint32_t kDeepestRanked = 0xFFFF;
int ImageDepth(uint16_t planes, uint16_t bitsPerPixel) {
  const uint32_t product = uint32_t{planes} * bitsPerPixel;
  return static_cast<int>(product < kDeepestRanked ? product : kDeepestRanked);
}

// Bytes of one mask row: 1 bit per pixel, padded to 32 bits.
size_t MaskRowBytes(int width) { return static_cast<size_t>((int64_t{width} * kMaskBitsPerPixel + 31) / 32 * 4); }

// Width and height (both halves) of the DIB header at `p`, `size` bytes available.
bool PeekDibSize(const uint8_t* p, size_t size, int64_t& width, int64_t& height, int& depth) {
  if (size < 4) return false;
  const uint32_t headerSize = Le32(p);
  if (headerSize == kCoreHeaderSize) {
    if (size < kCoreHeaderSize) return false;
    width = Le16(p + 4);
    height = Le16(p + 6);
    depth = ImageDepth(Le16(p + 8), Le16(p + 10));
    return true;
  }
  if (size < sizeof(uint32_t) * 4) return false;  // up to the planes and bit count
  width = static_cast<int32_t>(Le32(p + 4));
  height = static_cast<int32_t>(Le32(p + 8));
  depth = ImageDepth(Le16(p + 12), Le16(p + 14));
  return true;
}

}  // namespace

IcoError IcoImageDecode(std::span<const uint8_t> bytes, IcoImage& out) {
  out = IcoImage{};
  GdiDibInfo info;
  switch (GdiDibParseHeader(bytes.data(), bytes.size(), DIB_RGB_COLORS, info)) {
    case GdiDibError::None:
      break;
    case GdiDibError::Truncated:
      return IcoError::Truncated;
    case GdiDibError::TooLarge:
      return IcoError::TooLarge;
    default:
      return IcoError::BadImage;
  }
  // Image and mask are stored bottom-up, one above the other: the height counts both.
  if (info.compression != BI_RGB || info.topDown || info.height % 2 != 0) return IcoError::BadImage;
  const int width = info.width, height = info.height / 2;
  if (width > kIcoMaxSide || height > kIcoMaxSide) return IcoError::TooLarge;
  const size_t xorBytes = info.rowBytes * static_cast<size_t>(height);
  const size_t maskRow = MaskRowBytes(width);
  const size_t maskBytes = maskRow * static_cast<size_t>(height);
  const size_t available = bytes.size() - info.headerBytes;
  if (available < xorBytes || available - xorBytes < maskBytes) return IcoError::Truncated;

  GdiDibInfo half = info;
  half.height = height;
  half.imageBytes = xorBytes;
  if (!GdiSurfaceInit(out.color, GdiFormat::Rgb32, width, height) ||
      !GdiSurfaceInit(out.mask, GdiFormat::Mono1, width, height))
    return IcoError::TooLarge;
  GdiDibError error;
  const uint8_t* bits = bytes.data() + info.headerBytes;
  if (GdiDibDecode(half, bits, xorBytes, 0, height, out.color, error) != height) {
    out = IcoImage{};
    return IcoError::BadImage;
  }
  const uint8_t* mask = bits + xorBytes;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = mask + static_cast<size_t>(height - 1 - y) * maskRow;
    for (int x = 0; x < width; ++x) GdiSurfacePut(out.mask, x, y, (row[x >> 3] >> (7 - (x & 7))) & 1);
  }
  out.width = width;
  out.height = height;
  out.bitCount = info.bitCount;
  return IcoError::None;
}

IcoError IcoFileParse(std::span<const uint8_t> bytes, IcoFile& out) {
  out = IcoFile{};
  if (bytes.size() < kIcoFileHeaderSize) return IcoError::Truncated;
  const uint8_t* p = bytes.data();
  const uint16_t type = Le16(p + 2), count = Le16(p + 4);
  if (Le16(p) != 0 || (type != kIcoFileTypeIcon && type != kIcoFileTypeCursor) || count == 0)
    return IcoError::BadDirectory;
  if (bytes.size() < kIcoFileHeaderSize + size_t{count} * kIcoFileEntrySize) return IcoError::Truncated;
  out.cursor = type == kIcoFileTypeCursor;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = p + kIcoFileHeaderSize + i * kIcoFileEntrySize;
    const int dirWidth = e[0] ? e[0] : kIcoMaxSide, dirHeight = e[1] ? e[1] : kIcoMaxSide;
    const uint64_t size = Le32(e + 8), offset = Le32(e + 12);
    if (offset < kIcoFileHeaderSize + uint64_t{count} * kIcoFileEntrySize || offset > bytes.size() ||
        size > bytes.size() - offset)
      return IcoError::BadDirectory;
    IcoFileEntry entry;
    entry.image = bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(size));
    int64_t width = 0, height = 0;
    if (!PeekDibSize(entry.image.data(), entry.image.size(), width, height, entry.depth)) return IcoError::Truncated;
    if (width != dirWidth || height != int64_t{dirHeight} * 2) return IcoError::Inconsistent;
    entry.width = dirWidth;
    entry.height = dirHeight;
    if (out.cursor) {
      entry.hotX = Le16(e + 4);
      entry.hotY = Le16(e + 6);
      if (entry.hotX >= entry.width || entry.hotY >= entry.height) return IcoError::Inconsistent;
    }
    out.entries.push_back(entry);
  }
  return IcoError::None;
}

int IcoChooseBest(std::span<const IcoCandidate> candidates, int width, int height, int screenDepth) {
  int best = -1;
  int64_t bestDistance = 0;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const IcoCandidate& c = candidates[i];
    const int64_t distance = std::llabs(int64_t{c.width} - width) + std::llabs(int64_t{c.height} - height);
    if (best < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
      continue;
    }
    if (distance > bestDistance) continue;
    const int kept = candidates[best].depth;
    const bool keptFits = kept <= screenDepth, fits = c.depth <= screenDepth;
    const bool better = fits ? (!keptFits || c.depth > kept) : (!keptFits && c.depth < kept);
    if (better) best = static_cast<int>(i);
  }
  return best;
}

int IcoScreenDepth() {
  const GdiScreenInfo& info = GdiScreenGetInfo();
  return info.mode == GdiScreenMode::Mono ? 1 : info.planes * info.bitsPerPixel;
}

const char* IcoErrorText(IcoError error) {
  switch (error) {
    case IcoError::None:
      return "no error";
    case IcoError::Truncated:
      return "the picture data is truncated";
    case IcoError::BadDirectory:
      return "the picture directory is damaged";
    case IcoError::BadImage:
      return "the image is not an icon picture";
    case IcoError::Inconsistent:
      return "the directory and the image disagree";
    case IcoError::TooLarge:
      return "the picture is too large";
  }
  return "unknown error";
}
