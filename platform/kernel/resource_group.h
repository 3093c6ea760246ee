// Icon and cursor group directories (RT_GROUP_ICON, RT_GROUP_CURSOR) as the original
// platform stores them, so that the best image for a screen can be chosen from a group.
//
// Layout (little-endian, packed):
//   u16 reserved (0), u16 type (1 icon, 2 cursor), u16 count
//   count entries of 14 bytes:
//     icon:   u8 width, u8 height, u8 colour count (0: 256 or more), u8 reserved,
//             u16 planes, u16 bits per pixel, u32 image size, u16 RT_ICON id
//     cursor: u16 width, u16 height (twice the cursor's height: image and mask),
//             u16 planes, u16 bits per pixel, u32 image size (with the 4-byte hot spot),
//             u16 RT_CURSOR id
// Each RT_ICON image is a DIB header, colour table, image bits and mask bits (the header's
// height counts both); an RT_CURSOR image is u16 hot spot x, u16 hot spot y, then the same.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

constexpr uint16_t kGroupTypeIcon = 1;
constexpr uint16_t kGroupTypeCursor = 2;
constexpr size_t kGroupHeaderSize = 6;
constexpr size_t kGroupEntrySize = 14;
constexpr size_t kCursorHotSpotSize = 4;

struct ResourceGroupEntry {
  uint16_t width = 0;   // pixels (an icon's 0 means 256)
  uint16_t height = 0;  // pixels of the picture (a cursor's directory value halved)
  uint16_t colourCount = 0;
  uint16_t planes = 0;
  uint16_t bitsPerPixel = 0;
  uint32_t imageSize = 0;
  uint16_t imageId = 0;  // the id of the RT_ICON / RT_CURSOR resource
};

// Parses a group directory of `type`; false when it is truncated or of another type.
inline bool ResourceGroupParse(std::span<const uint8_t> bytes, uint16_t type, std::vector<ResourceGroupEntry>& out) {
  auto u16 = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
  out.clear();
  if (bytes.size() < kGroupHeaderSize || u16(0) != 0 || u16(2) != type) return false;
  size_t count = u16(4);
  if (bytes.size() < kGroupHeaderSize + count * kGroupEntrySize) return false;
  for (size_t i = 0; i < count; ++i) {
    size_t at = kGroupHeaderSize + i * kGroupEntrySize;
    ResourceGroupEntry e;
    if (type == kGroupTypeIcon) {
      e.width = bytes[at] ? bytes[at] : 256;
      e.height = bytes[at + 1] ? bytes[at + 1] : 256;
      e.colourCount = bytes[at + 2];
    } else {
      e.width = u16(at);
      e.height = static_cast<uint16_t>(u16(at + 2) / 2);
    }
    e.planes = u16(at + 4);
    e.bitsPerPixel = u16(at + 6);
    e.imageSize = u32(at + 8);
    e.imageId = u16(at + 12);
    out.push_back(e);
  }
  return true;
}
