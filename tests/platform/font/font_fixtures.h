// Font files for the font tests: the built fonts, a distribution font file, and the
// offsets inside a .FON file that corrupted copies need.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string BuiltFont(const std::string& name) {
  return std::string(BRIGHTFELL_BINARY_DIR) + "/bin/fonts/" + name;
}

// A bitmap font file of the distribution (fonts-wine), with three MS Sans Serif strikes.
inline const char* kDistributionFont = "/usr/share/wine/fonts/sserife.fon";

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline uint16_t Get16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8);
}
inline uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return Get16(b, at) | static_cast<uint32_t>(Get16(b, at + 2)) << 16;
}
inline void Set16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b.at(at) = static_cast<uint8_t>(v);
  b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}
inline void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Set16(b, at, v);
  Set16(b, at + 2, v >> 16);
}

// Where things are in a .FON file: NE header, resource table, the first FNT resource's
// name-info record and the FNT itself.
struct FonLayout {
  size_t ne = 0;
  size_t resourceTable = 0;
  size_t firstFontInfo = 0;
  size_t firstFont = 0;
};

inline FonLayout FindLayout(const std::vector<uint8_t>& fon) {
  FonLayout l;
  l.ne = Get32(fon, 0x3C);
  l.resourceTable = l.ne + Get16(fon, l.ne + 0x24);
  const uint16_t shift = Get16(fon, l.resourceTable);
  size_t at = l.resourceTable + 2;
  while (uint16_t type = Get16(fon, at)) {
    const uint16_t count = Get16(fon, at + 2);
    if (type == 0x8008) {
      l.firstFontInfo = at + 8;
      l.firstFont = size_t{Get16(fon, at + 8)} << shift;
      break;
    }
    at += 8 + 12 * size_t{count};
  }
  return l;
}
