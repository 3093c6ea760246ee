// The Windows ANSI character set (code page 1252): the Unicode character each byte of the
// fonts stands for. Bytes the code page leaves undefined map to 0 and get the default glyph.
#pragma once

#include <cstdint>

constexpr uint32_t kCp1252Undefined = 0;

// Unicode code point of ANSI byte `byte`, or kCp1252Undefined.
uint32_t Cp1252ToUnicode(uint8_t byte);
