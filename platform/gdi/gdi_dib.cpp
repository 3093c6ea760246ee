// DIB headers, colour tables and pixel decoding; bitmap files (see gdi_dib.h).
#include "gdi/gdi_dib.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/gdi_object.h"
#include "gdi/gdi_palette.h"

namespace {

constexpr size_t kCoreHeaderSize = 12;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kMaxInfoHeaderSize = 124;  // the largest header of the format's versions
constexpr size_t kFileHeaderSize = 14;
constexpr uint16_t kBmSignature = 0x4D42;  // "BM"

// RLE escapes: a zero count followed by one of these.
constexpr uint8_t kRleEndOfLine = 0;
constexpr uint8_t kRleEndOfBitmap = 1;
constexpr uint8_t kRleDelta = 2;

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t TableColor(const GdiDibInfo& info, unsigned index) {
  return index < unsigned(info.colorCount) ? info.colors[index] : kGdiBlack;
}

uint32_t Expand5(unsigned v) { return (v << 3) | (v >> 2); }

// One uncompressed row into `out` (width colours).
void DecodeRow(const GdiDibInfo& info, const uint8_t* row, uint32_t* out) {
  const int w = info.width;
  switch (info.bitCount) {
    case 1:
      for (int x = 0; x < w; ++x) out[x] = TableColor(info, (row[x >> 3] >> (7 - (x & 7))) & 1);
      return;
    case 4:
      for (int x = 0; x < w; ++x) out[x] = TableColor(info, (x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4);
      return;
    case 8:
      for (int x = 0; x < w; ++x) out[x] = TableColor(info, row[x]);
      return;
    case 16:
      for (int x = 0; x < w; ++x) {
        const unsigned v = Le16(row + 2 * x);
        out[x] = RGB(Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31));
      }
      return;
    case 24:
      for (int x = 0; x < w; ++x) out[x] = RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
      return;
    default:
      for (int x = 0; x < w; ++x) out[x] = RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
      return;
  }
}

// RLE8 / RLE4 into colour indices (bottom-up, row 0 = bottom row). Pixels the data skips keep
// index 0. Pixels past the end of a row are dropped: encoders write the row's padding too.
// False on data that reaches rows above the picture, moves outside it, or ends without its
// end mark.
bool DecodeRle(const GdiDibInfo& info, const uint8_t* data, size_t size, std::vector<uint8_t>& indices) {
  const bool four = info.compression == BI_RLE4;
  const int w = info.width, h = info.height;
  indices.assign(static_cast<size_t>(w) * h, 0);
  int x = 0, y = 0;
  size_t i = 0;
  auto put = [&](uint8_t value) {
    if (y >= h) return false;
    if (x < w) indices[static_cast<size_t>(y) * w + x] = value;
    ++x;
    return true;
  };
  while (i + 2 <= size) {
    const uint8_t count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {  // encoded run
      for (int k = 0; k < count; ++k) {
        const uint8_t v = four ? ((k & 1) ? value & 15 : value >> 4) : value;
        if (!put(v)) return false;
      }
      continue;
    }
    switch (value) {
      case kRleEndOfLine:
        x = 0;
        ++y;
        if (y > h) return false;
        break;
      case kRleEndOfBitmap:
        return true;
      case kRleDelta: {
        if (i + 2 > size) return false;
        x += data[i];
        y += data[i + 1];
        i += 2;
        if (x > w || y >= h) return false;
        break;
      }
      default: {  // absolute run of `value` pixels, padded to a 16-bit boundary
        const size_t bytes = four ? (value + 1u) / 2 : value;
        if (i + bytes > size) return false;
        for (int k = 0; k < value; ++k) {
          const uint8_t b = data[i + (four ? k / 2 : k)];
          if (!put(four ? ((k & 1) ? b & 15 : b >> 4) : b)) return false;
        }
        i += (bytes + 1) & ~size_t{1};
        break;
      }
    }
  }
  return false;  // the data ended before the end-of-bitmap mark
}

}  // namespace

GdiDibError GdiDibParseHeader(const uint8_t* data, size_t size, UINT usage, GdiDibInfo& info) {
  info = GdiDibInfo{};
  if (!data || size < 4) return GdiDibError::Truncated;
  const uint32_t headerSize = Le32(data);
  if (headerSize != kCoreHeaderSize && (headerSize < kInfoHeaderSize || headerSize > kMaxInfoHeaderSize))
    return GdiDibError::BadHeader;
  if (size < headerSize) return GdiDibError::Truncated;
  int64_t width, height;
  unsigned planes, bitCount;
  uint32_t compression = BI_RGB, sizeImage = 0, clrUsed = 0;
  size_t entryBytes = 4;
  if (headerSize == kCoreHeaderSize) {
    width = Le16(data + 4);
    height = Le16(data + 6);
    planes = Le16(data + 8);
    bitCount = Le16(data + 10);
    entryBytes = 3;
  } else {
    width = static_cast<int32_t>(Le32(data + 4));
    height = static_cast<int32_t>(Le32(data + 8));
    planes = Le16(data + 12);
    bitCount = Le16(data + 14);
    compression = Le32(data + 16);
    sizeImage = Le32(data + 20);
    clrUsed = Le32(data + 32);
  }
  if (planes != 1 || width <= 0 || height == 0 || width > kGdiMaxDimension || height > kGdiMaxDimension ||
      height < -kGdiMaxDimension)
    return GdiDibError::BadHeader;
  const bool formatOk = (compression == BI_RGB && (bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
                                                   bitCount == 24 || bitCount == 32)) ||
                        (compression == BI_RLE8 && bitCount == 8) || (compression == BI_RLE4 && bitCount == 4);
  if (!formatOk) return GdiDibError::BadFormat;
  if (compression != BI_RGB && height < 0) return GdiDibError::BadFormat;  // RLE is bottom-up only

  info.width = static_cast<int>(width);
  info.height = static_cast<int>(height < 0 ? -height : height);
  info.topDown = height < 0;
  info.bitCount = static_cast<int>(bitCount);
  info.compression = compression;
  info.rowBytes = static_cast<size_t>(((width * bitCount + 31) / 32) * 4);
  if (int64_t(info.rowBytes) * info.height > kGdiMaxSurfaceBytes ||
      int64_t{info.width} * info.height * 4 > kGdiMaxSurfaceBytes)
    return GdiDibError::TooLarge;

  // The colour table: every index of the bit count, or clrUsed entries when given; above 8
  // bits a table is optional and only skipped.
  const uint32_t indexable = bitCount <= 8 ? (1u << bitCount) : 0;
  uint32_t entries = clrUsed ? clrUsed : indexable;
  if (bitCount <= 8 && entries > indexable) return GdiDibError::BadColorTable;
  if (bitCount > 8 && entries > kGdiDibMaxColors) return GdiDibError::BadColorTable;
  const bool paletteColors = usage == DIB_PAL_COLORS && bitCount <= 8;
  const size_t tableBytes = entries * (paletteColors ? 2 : entryBytes);
  if (size - headerSize < tableBytes) return GdiDibError::Truncated;
  info.headerBytes = headerSize + tableBytes;
  info.paletteColors = paletteColors;
  if (bitCount <= 8) {
    info.colorCount = static_cast<int>(entries);
    const uint8_t* table = data + headerSize;
    for (uint32_t k = 0; k < entries; ++k) {
      if (paletteColors) {
        info.paletteIndices[k] = Le16(table + 2 * k);
      } else {
        const uint8_t* e = table + k * entryBytes;
        info.colors[k] = RGB(e[2], e[1], e[0]);
      }
    }
  }
  if (compression == BI_RGB) {
    info.imageBytes = info.rowBytes * info.height;
  } else {
    if (sizeImage == 0) return GdiDibError::BadHeader;  // RLE data needs its length
    info.imageBytes = sizeImage;
  }
  return GdiDibError::None;
}

void GdiDibResolvePalette(GdiDibInfo& info, HPALETTE handle) {
  if (!info.paletteColors) return;
  const GdiPalette* palette = GdiPaletteGet(handle);
  if (!palette) palette = GdiPaletteGet(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
  for (int k = 0; k < info.colorCount; ++k) {
    const unsigned index = info.paletteIndices[k];
    uint32_t c = kGdiBlack;
    if (palette && index < palette->entries.size()) {
      const PALETTEENTRY& e = palette->entries[index];
      c = RGB(e.peRed, e.peGreen, e.peBlue);
    }
    info.colors[k] = c;
  }
  info.paletteColors = false;
}

int GdiDibDecode(const GdiDibInfo& info, const uint8_t* bits, size_t size, int startScan, int scanLines,
                 GdiSurface& out, GdiDibError& error) {
  error = GdiDibError::None;
  if (out.format != GdiFormat::Rgb32 || out.width != info.width || out.height != info.height || !bits) {
    error = GdiDibError::BadHeader;
    return -1;
  }
  if (info.compression != BI_RGB) {
    std::vector<uint8_t> indices;
    if (size < info.imageBytes) {
      error = GdiDibError::Truncated;
      return -1;
    }
    if (!DecodeRle(info, bits, info.imageBytes, indices)) {
      error = GdiDibError::BadRle;
      return -1;
    }
    for (int y = 0; y < info.height; ++y) {
      uint32_t* row = GdiSurfaceRow32(out, info.height - 1 - y);
      const uint8_t* in = indices.data() + static_cast<size_t>(y) * info.width;
      for (int x = 0; x < info.width; ++x) row[x] = TableColor(info, in[x]);
    }
    return info.height;
  }
  if (startScan < 0 || scanLines < 0 || startScan >= info.height) return 0;
  const int lines = std::min(scanLines, info.height - startScan);
  if (size / info.rowBytes < static_cast<size_t>(lines)) {
    error = GdiDibError::Truncated;
    return -1;
  }
  for (int r = 0; r < lines; ++r) {
    const int line = startScan + r;
    const int y = info.topDown ? line : info.height - 1 - line;
    DecodeRow(info, bits + static_cast<size_t>(r) * info.rowBytes, GdiSurfaceRow32(out, y));
  }
  return lines;
}

GdiDibError GdiBmpFileParse(const uint8_t* data, size_t size, GdiBmpFile& out) {
  out = GdiBmpFile{};
  if (!data || size < kFileHeaderSize) return GdiDibError::Truncated;
  if (Le16(data) != kBmSignature) return GdiDibError::BadFileHeader;
  const uint32_t offBits = Le32(data + 10);
  const GdiDibError e = GdiDibParseHeader(data + kFileHeaderSize, size - kFileHeaderSize, DIB_RGB_COLORS, out.info);
  if (e != GdiDibError::None) return e;
  if (offBits < kFileHeaderSize + out.info.headerBytes || offBits > size) return GdiDibError::BadFileHeader;
  if (size - offBits < out.info.imageBytes) return GdiDibError::Truncated;
  out.header = data + kFileHeaderSize;
  out.bits = data + offBits;
  out.bitsSize = size - offBits;
  return GdiDibError::None;
}

const char* GdiDibErrorText(GdiDibError error) {
  switch (error) {
    case GdiDibError::None:
      return "no error";
    case GdiDibError::Truncated:
      return "the picture data is truncated";
    case GdiDibError::BadFileHeader:
      return "not a bitmap file";
    case GdiDibError::BadHeader:
      return "the bitmap header is invalid";
    case GdiDibError::BadFormat:
      return "the bitmap format is not supported";
    case GdiDibError::BadColorTable:
      return "the colour table is invalid";
    case GdiDibError::BadRle:
      return "the compressed bitmap data is invalid";
    case GdiDibError::TooLarge:
      return "the bitmap is too large";
  }
  return "unknown error";
}
