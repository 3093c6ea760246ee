// Little-endian words in the program's own file formats (the icon database, the notes
// database): read and written a byte at a time, so that neither alignment nor the host's
// byte order matters.
#pragma once

#include <cstdint>

inline uint16_t LeGet16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t LeGet32(const uint8_t* p) {
  return static_cast<uint32_t>(LeGet16(p) | static_cast<uint32_t>(LeGet16(p + 2)) << 16);
}
inline void LePut16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void LePut32(uint8_t* p, uint32_t v) {
  LePut16(p, v);
  LePut16(p + 2, v >> 16);
}
