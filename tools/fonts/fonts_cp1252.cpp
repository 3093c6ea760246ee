// The code page 1252 table of the platform, with the bytes that draw no glyph.
#include "fonts_cp1252.h"

#include "kernel/cp1252.h"

namespace {

constexpr uint8_t kDelete = 0x7F;

}  // namespace

uint32_t Cp1252ToUnicode(uint8_t byte) {
  if (byte < 0x20 || byte == kDelete) return kCp1252Undefined;
  return Cp1252CodePoint(byte);
}
