// One bitmap font strike as the font builder holds it: the FNT header values and one
// 1-bit glyph per character of the ANSI range, before it is encoded into a font file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t kFntVersion2 = 0x200;
constexpr uint16_t kFntVersion3 = 0x300;

struct StrikeGlyph {
  int width = 0;                // advance in pixels; the glyph cell is width x cell height
  std::vector<uint8_t> pixels;  // width x height, row-major, 1 = ink
};

struct FontStrike {
  std::string face;       // face name stored in the font
  std::string copyright;  // at most 59 characters
  uint16_t version = kFntVersion3;
  int points = 0;           // nominal size at 96 dpi
  int height = 0;           // cell height in pixels
  int ascent = 0;           // baseline, in pixels from the cell top
  int internalLeading = 0;  // room for accents inside the cell
  int externalLeading = 0;  // suggested extra space between lines
  int weight = 400;
  bool italic = false;
  uint8_t charSet = 0;  // ANSI
  uint8_t family = 0;   // FF_* in the high nibble
  int fixedWidth = 0;   // 0: proportional
  uint8_t firstChar = 0x20;
  uint8_t lastChar = 0xFF;
  uint8_t defaultChar = 0x7F;  // absolute character codes (stored relative to firstChar)
  uint8_t breakChar = 0x20;
  std::vector<StrikeGlyph> glyphs;  // firstChar .. lastChar
};
