// Code page 1252, the machine's ANSI character set: the Unicode character of each byte. Only
// 0x80-0x9F differ from ISO 8859-1. Shared with the font builder (tools/fonts), which draws
// the glyph of each byte.
#pragma once

#include <array>
#include <cstdint>

inline constexpr uint32_t kCp1252FirstSpecial = 0x80;
inline constexpr uint32_t kCp1252LastSpecial = 0x9F;

// The Unicode characters of 0x80-0x9F; 0 where the code page has none.
inline constexpr std::array<uint16_t, 32> kCp1252Specials = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

// The Unicode character of `byte`; 0 for the bytes of 0x80-0x9F the code page leaves out.
constexpr uint32_t Cp1252CodePoint(uint8_t byte) {
  return byte >= kCp1252FirstSpecial && byte <= kCp1252LastSpecial ? kCp1252Specials[byte - kCp1252FirstSpecial] : byte;
}
