// Device-dependent bitmap bits (see gdi_device_bits.h).
#include "gdi/gdi_device_bits.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/gdi_palette.h"
#include "gdi/gdi_screen.h"

namespace {

constexpr int kVgaPlanes = 4;

uint32_t IndexColor(int bitsPerPixel, unsigned index) {
  if (bitsPerPixel == 4 || bitsPerPixel == 1) return kGdiVgaPalette[index & 15];
  return GdiSystemPaletteGet().colors[index & 255];
}

uint32_t Color555(unsigned w) {
  auto up = [](unsigned v) { return (v << 3) | (v >> 2); };
  return RGB(up((w >> 10) & 31), up((w >> 5) & 31), up(w & 31));
}

unsigned To555(uint32_t c) {
  return (((c & 0xFF) >> 3) << 10) | ((((c >> 8) & 0xFF) >> 3) << 5) | (((c >> 16) & 0xFF) >> 3);
}

// Pixel x of one device row (all planes of the row) as a colour.
uint32_t ReadPixel(const uint8_t* row, int rowBytes, int planes, int bpp, int x) {
  switch (bpp) {
    case 1: {
      if (planes == 1) return (row[x >> 3] & (0x80u >> (x & 7))) ? kGdiWhite : kGdiBlack;
      unsigned index = 0;
      for (int p = 0; p < kVgaPlanes; ++p)
        if (row[p * rowBytes + (x >> 3)] & (0x80u >> (x & 7))) index |= 1u << p;
      return IndexColor(4, index);
    }
    case 4:
      return IndexColor(4, (x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4);
    case 8:
      return IndexColor(8, row[x]);
    case 16:
      return Color555(row[x * 2] | (row[x * 2 + 1] << 8));
    case 24:
      return RGB(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    default:
      return RGB(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
  }
}

void WritePixel(uint8_t* row, int rowBytes, int planes, int bpp, int x, uint32_t c) {
  switch (bpp) {
    case 1: {
      const uint8_t bit = static_cast<uint8_t>(0x80u >> (x & 7));
      if (planes == 1) {
        row[x >> 3] = (c & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
        return;
      }
      const unsigned index = static_cast<unsigned>(GdiVgaNearest(c));
      for (int p = 0; p < kVgaPlanes; ++p) {
        uint8_t& b = row[p * rowBytes + (x >> 3)];
        b = (index >> p & 1) ? (b | bit) : (b & ~bit);
      }
      return;
    }
    case 4: {
      const unsigned index = static_cast<unsigned>(GdiVgaNearest(c));
      uint8_t& b = row[x >> 1];
      b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | index) : static_cast<uint8_t>((b & 0x0F) | (index << 4));
      return;
    }
    case 8:
      row[x] = static_cast<uint8_t>(GdiSystemPaletteNearest(c));
      return;
    case 16: {
      const unsigned w = To555(c);
      row[x * 2] = static_cast<uint8_t>(w & 0xFF);
      row[x * 2 + 1] = static_cast<uint8_t>(w >> 8);
      return;
    }
    case 24:
      row[x * 3] = static_cast<uint8_t>((c >> 16) & 0xFF);
      row[x * 3 + 1] = static_cast<uint8_t>((c >> 8) & 0xFF);
      row[x * 3 + 2] = static_cast<uint8_t>(c & 0xFF);
      return;
    default:
      row[x * 4] = static_cast<uint8_t>((c >> 16) & 0xFF);
      row[x * 4 + 1] = static_cast<uint8_t>((c >> 8) & 0xFF);
      row[x * 4 + 2] = static_cast<uint8_t>(c & 0xFF);
      row[x * 4 + 3] = 0;
      return;
  }
}

}  // namespace

bool GdiDeviceLayoutSupported(int planes, int bpp) {
  if (planes == kVgaPlanes) return bpp == 1;
  return planes == 1 && (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32);
}

GdiFormat GdiDeviceLayoutFormat(int planes, int bpp) {
  return planes == 1 && bpp == 1 ? GdiFormat::Mono1 : GdiFormat::Rgb32;
}

int GdiDeviceRowBytes(int width, int bpp) { return static_cast<int>(((int64_t{width} * bpp + 15) / 16) * 2); }

int64_t GdiDeviceBitsSize(int width, int height, int planes, int bpp) {
  return int64_t{GdiDeviceRowBytes(width, bpp)} * planes * height;
}

void GdiDeviceBitsRead(GdiSurface& surface, int planes, int bpp, const uint8_t* bits, size_t size) {
  const int rowBytes = GdiDeviceRowBytes(surface.width, bpp);
  const size_t fullRow = static_cast<size_t>(rowBytes) * planes;
  const size_t total = fullRow * surface.height;
  size = std::min(size, total);
  // A partial last row is completed from the surface's present pixels.
  std::vector<uint8_t> row(fullRow);
  for (int y = 0; y < surface.height && size_t(y) * fullRow < size; ++y) {
    const size_t offset = size_t(y) * fullRow;
    const size_t have = std::min(fullRow, size - offset);
    if (have < fullRow) {
      for (int x = 0; x < surface.width; ++x)
        WritePixel(row.data(), rowBytes, planes, bpp, x, GdiSurfaceGet(surface, x, y));
    }
    std::memcpy(row.data(), bits + offset, have);
    if (surface.format == GdiFormat::Mono1) {
      std::memcpy(surface.bits.data() + size_t(y) * surface.stride, row.data(), static_cast<size_t>(rowBytes));
      continue;
    }
    uint32_t* out = GdiSurfaceRow32(surface, y);
    for (int x = 0; x < surface.width; ++x) out[x] = ReadPixel(row.data(), rowBytes, planes, bpp, x);
  }
}

void GdiDeviceBitsWrite(const GdiSurface& surface, int planes, int bpp, uint8_t* bits, size_t size) {
  if (!bits || size == 0) return;
  const int rowBytes = GdiDeviceRowBytes(surface.width, bpp);
  const size_t fullRow = static_cast<size_t>(rowBytes) * planes;
  size = std::min(size, fullRow * surface.height);
  std::vector<uint8_t> row(fullRow);
  for (int y = 0; y < surface.height && size_t(y) * fullRow < size; ++y) {
    std::fill(row.begin(), row.end(), 0);
    if (surface.format == GdiFormat::Mono1) {
      std::memcpy(row.data(), surface.bits.data() + size_t(y) * surface.stride, static_cast<size_t>(rowBytes));
    } else {
      const uint32_t* in = GdiSurfaceRow32(surface, y);
      for (int x = 0; x < surface.width; ++x) WritePixel(row.data(), rowBytes, planes, bpp, x, in[x]);
    }
    const size_t offset = size_t(y) * fullRow;
    std::memcpy(bits + offset, row.data(), std::min(fullRow, size - offset));
  }
}
