// The code page 1252 table; only 0x80-0x9F differ from ISO 8859-1.
#include "fonts_cp1252.h"

#include <array>

namespace {

constexpr uint8_t kFirstSpecial = 0x80;
constexpr uint8_t kLastSpecial = 0x9F;
constexpr uint8_t kDelete = 0x7F;

constexpr std::array<uint16_t, 32> kSpecials = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

}  // namespace

uint32_t Cp1252ToUnicode(uint8_t byte) {
  if (byte < 0x20 || byte == kDelete) return kCp1252Undefined;
  if (byte >= kFirstSpecial && byte <= kLastSpecial) return kSpecials[byte - kFirstSpecial];
  return byte;
}
