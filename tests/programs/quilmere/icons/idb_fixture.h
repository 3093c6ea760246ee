// Fixture files for the icon database tests: icon images, `.ICO` files and program files
// (new-executable files with and without icon resources, DOS programs, damaged headers) made
// in memory, and a machine with the program's directory and settings file.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(Bytes& b, size_t at, uint32_t v) {
  Put16(b, at, v);
  Put16(b, at + 2, v >> 16);
}

// A DIB icon image of width x height at `bits` per pixel: colour index 1 (or a red pixel)
// everywhere and an opaque mask, except a transparent top-left pixel.
inline Bytes DibImage(int width, int height, int bits) {
  size_t table = bits <= 8 ? 4u << bits : 0;
  size_t colourStride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  size_t maskStride = (static_cast<size_t>(width) + 31) / 32 * 4;
  Bytes b(40 + table + colourStride * height + maskStride * height, 0);
  Put32(b, 0, 40);
  Put32(b, 4, width);
  Put32(b, 8, 2 * height);
  Put16(b, 12, 1);
  Put16(b, 14, bits);
  if (table != 0) {
    b[40 + 4 + 2] = 0xFF;  // colour 1: red
  }
  uint8_t* colour = b.data() + 40 + table;
  for (size_t i = 0; i < colourStride * height; ++i)
    colour[i] = bits == 1 ? 0xFF : bits == 4 ? 0x11 : bits == 8 ? 1 : 0;
  if (bits > 8)
    for (int p = 0; p < width * height; ++p) colour[(p / width) * colourStride + (p % width) * (bits / 8) + 2] = 0xFF;
  uint8_t* mask = colour + colourStride * height;
  mask[(height - 1) * maskStride] = 0x80;  // the top row comes last; its first pixel shows through
  return b;
}

// A PNG picture of `side` pixels: opaque red with a transparent left column.
inline Bytes PngImage(int side) {
  std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4, 0);
  for (int y = 0; y < side; ++y)
    for (int x = 1; x < side; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
      p[0] = 0xFF, p[3] = 0xFF;
    }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(side);
  png.height = static_cast<png_uint_32>(side);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr));
  Bytes out(size);
  EXPECT_TRUE(png_image_write_to_memory(&png, out.data(), &size, 0, rgba.data(), 0, nullptr));
  out.resize(size);
  return out;
}

struct IcoEntry {
  uint8_t width, height, colours, reserved;
  Bytes image;
  uint32_t sizeField = 0;    // 0: the image's own size
  uint32_t offsetField = 0;  // 0: where the image lies
};

inline Bytes IcoFile(const std::vector<IcoEntry>& entries, uint16_t type = 1) {
  Bytes b(6 + 16 * entries.size(), 0);
  Put16(b, 2, type);
  Put16(b, 4, static_cast<uint32_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    const IcoEntry& e = entries[i];
    size_t at = 6 + 16 * i;
    b[at] = e.width;
    b[at + 1] = e.height;
    b[at + 2] = e.colours;
    b[at + 3] = e.reserved;
    Put32(b, at + 8, e.sizeField ? e.sizeField : static_cast<uint32_t>(e.image.size()));
    Put32(b, at + 12, e.offsetField ? e.offsetField : static_cast<uint32_t>(b.size()));
    b.insert(b.end(), e.image.begin(), e.image.end());
  }
  return b;
}

// A new-executable program: the old header, the new header, a resource table with one
// group directory naming `groupIds` (with their colour counts) and the icon images.
struct NeIcon {
  uint16_t id;
  uint8_t groupColours;  // colour count the group directory gives it
  Bytes image;
};
struct NeOptions {
  bool withResources = true;
  bool groupFirst = true;
  uint16_t shift = 4;
  char signature[3] = "NE";
};
inline Bytes NeProgram(const std::vector<NeIcon>& icons, const NeOptions& options = {}) {
  const size_t neAt = 64, tableAt = 128;
  Bytes b(tableAt, 0);
  b[0] = 'M';
  b[1] = 'Z';
  Put32(b, 0x3C, neAt);
  b[neAt] = static_cast<uint8_t>(options.signature[0]);
  b[neAt + 1] = static_cast<uint8_t>(options.signature[1]);
  Put16(b, neAt + 0x24, tableAt - neAt);
  Put16(b, neAt + 0x26, options.withResources ? 0x200 : tableAt - neAt);
  if (!options.withResources) return b;
  // Table: shift, group block (1 entry), icon block (n entries), end.
  size_t at = tableAt;
  Put16(b, at, options.shift);
  at += 2;
  size_t groupBlock = options.groupFirst ? at : at + 8 + 12 * icons.size();
  size_t iconBlock = options.groupFirst ? at + 8 + 12 : at;
  size_t end = at + 8 + 12 + 8 + 12 * icons.size();
  Put16(b, end, 0);
  b.resize(end + 2);
  // Resource data after the table, aligned to the shift.
  const size_t unit = size_t{1} << options.shift;
  auto place = [&](const Bytes& data) {
    size_t offset = (b.size() + unit - 1) / unit * unit;
    b.resize(offset + (data.size() + unit - 1) / unit * unit, 0);
    std::memcpy(b.data() + offset, data.data(), data.size());
    return offset;
  };
  Bytes group(6 + 14 * icons.size(), 0);
  Put16(group, 2, 1);
  Put16(group, 4, static_cast<uint32_t>(icons.size()));
  for (size_t i = 0; i < icons.size(); ++i) {
    group[6 + 14 * i] = 32;
    group[6 + 14 * i + 1] = 32;
    group[6 + 14 * i + 2] = icons[i].groupColours;
    Put16(group, 6 + 14 * i + 12, icons[i].id);
  }
  size_t groupOffset = place(group);
  Put16(b, groupBlock, 0x800E);
  Put16(b, groupBlock + 2, 1);
  Put16(b, groupBlock + 8, static_cast<uint32_t>(groupOffset / unit));
  Put16(b, groupBlock + 10, static_cast<uint32_t>((group.size() + unit - 1) / unit));
  Put16(b, groupBlock + 14, 0x8001);
  Put16(b, iconBlock, 0x8003);
  Put16(b, iconBlock + 2, static_cast<uint32_t>(icons.size()));
  for (size_t i = 0; i < icons.size(); ++i) {
    size_t offset = place(icons[i].image);
    size_t entry = iconBlock + 8 + 12 * i;
    Put16(b, entry, static_cast<uint32_t>(offset / unit));
    Put16(b, entry + 2, static_cast<uint32_t>((icons[i].image.size() + unit - 1) / unit));
    Put16(b, entry + 6, 0x8000u | icons[i].id);
  }
  return b;
}

// A DOS program: an old header only.
inline Bytes DosProgram() {
  Bytes b(200, 0);
  b[0] = 'M';
  b[1] = 'Z';
  return b;
}
