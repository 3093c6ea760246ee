/*
 * Turns a PNG image held in memory into an IdbPicture laid out like a 32-bit DIB with a separate
 * 1-bit mask. The work goes from cheap to costly: the signature test guards the header reader, and
 * the header reader guards the decoder, so libpng and the pixel buffers come into play only once
 * the size is known to be within bounds. The header reader picks its values straight from the
 * bytes, without libpng, and can therefore run on just the head of an image. Nothing is kept
 * between calls.
 */
#include "idb_png.h"  // beside it, so that the fuzz target can build this file alone

#include <png.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kPngHeadSize = 33;  // signature, chunk length and type, the 13 header bytes
constexpr uint8_t kPngOpaqueFrom = 128;
constexpr uint32_t kPngInfoHeaderSize = 40;

// PNG numbers are big-endian: 00 00 01 00 gives 256. The casts come before the shifts because a
// byte of 0x80 or more, promoted to int, would overflow when shifted by 24.
uint32_t Big32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

void PutLittle32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

bool IdbIsPng(std::span<const uint8_t> image) {
  return image.size() >= sizeof kPngSignature && std::memcmp(image.data(), kPngSignature, sizeof kPngSignature) == 0;
}

bool IdbPngFacts(std::span<const uint8_t> head, int& width, int& height, int& bits) {
  // The length test must stay first, since the reads below go up to byte 25 of `head`. The chunk
  // type follows the 8 signature bytes and 4 length bytes, hence offset 12.
  if (head.size() < kPngHeadSize || !IdbIsPng(head) || std::memcmp(head.data() + 12, "IHDR", 4) != 0) return false;
  const uint32_t w = Big32(head.data() + 16), h = Big32(head.data() + 20);
  // Compared while still unsigned, so 0x80000000 is refused instead of turning into a negative
  // int. The three results are left untouched on a false return.
  if (w == 0 || h == 0 || w > static_cast<uint32_t>(kIdbPictureSideMax) ||
      h > static_cast<uint32_t>(kIdbPictureSideMax))
    return false;
  const int depth = head[24];
  const int colourType = head[25];
  // Grey and palette pictures have their depth; the rest are counted as true colour, with
  // an alpha channel as the 32 bits of today's icons.
  switch (colourType) {
    case 0:
    case 3:
      bits = depth;
      break;
    case 2:
      bits = 24;
      break;
    default:
      bits = 32;
      break;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool IdbDecodePng(std::span<const uint8_t> image, IdbPicture& out) {
  out = IdbPicture{};
  int width = 0, height = 0, bits = 0;
  if (!IdbPngFacts(image, width, height, bits)) return false;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, image.data(), image.size())) return false;
  // The buffer and stride below come from the header bytes, while libpng fills rows by its own
  // idea of the size, so the two must agree.
  if (png.width != static_cast<png_uint_32>(width) || png.height != static_cast<png_uint_32>(height)) {
    png_image_free(&png);
    return false;
  }
  png.format = PNG_FORMAT_BGRA;
  const int stride = width * 4;
  std::vector<uint8_t> pixels(static_cast<size_t>(stride) * height);
  // A negative stride stores the rows bottom-up, as a DIB keeps them.
  if (!png_image_finish_read(&png, nullptr, pixels.data(), -stride, nullptr)) {
    png_image_free(&png);
    return false;
  }
  const size_t maskStride = IdbDibStride(static_cast<uint64_t>(width), 1);
  // All pixels start as opaque. The rows of `pixels` are bottom-up already, so row y of the mask
  // belongs to row y of the colours without flipping.
  std::vector<uint8_t> mask(maskStride * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = &pixels[static_cast<size_t>(y) * stride + x * 4];
      if (pixel[3] >= kPngOpaqueFrom) continue;
      std::memset(pixel, 0, 4);
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1 of the row.
      mask[y * maskStride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  out.width = width;
  out.height = height;
  out.planes = 1;
  out.info.assign(kPngInfoHeaderSize, 0);
  PutLittle32(out.info.data(), kPngInfoHeaderSize);
  PutLittle32(out.info.data() + 4, static_cast<uint32_t>(width));
  PutLittle32(out.info.data() + 8, static_cast<uint32_t>(height));
  out.info[12] = 1;   // planes
  out.info[14] = 32;  // bits per pixel
  PutLittle32(out.info.data() + 20, static_cast<uint32_t>(pixels.size()));
  out.colourBits = std::move(pixels);
  out.maskBits = std::move(mask);
  return true;
}
