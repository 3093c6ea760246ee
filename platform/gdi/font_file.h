// Reading Windows bitmap font files: FNT resources (versions 2.0 and 3.0) on their own or
// in the 16-bit executable container of a .FON file. Everything read from the file is
// checked against the file's size before use; a file with any inconsistent font yields no
// fonts at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One glyph of a face: its advance and its bitmap in the face's glyph store, rows top-down,
// 1 bit per pixel, the leftmost pixel in the high bit (the GDI's glyph layout).
struct FontGlyph {
  uint16_t width = 0;   // pixels; also the advance
  uint32_t offset = 0;  // first byte in FontFace::bits
};

// A bitmap face as the FNT header describes it.
struct FontFace {
  std::string face;
  std::string copyright;
  uint16_t version = 0;  // 0x200 or 0x300
  uint16_t points = 0;
  uint16_t vertRes = 0;
  uint16_t horizRes = 0;
  uint16_t ascent = 0;
  uint16_t internalLeading = 0;
  uint16_t externalLeading = 0;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  uint16_t weight = 0;
  uint8_t charSet = 0;
  uint16_t pixWidth = 0;       // 0: variable pitch
  uint16_t pixHeight = 0;      // cell height
  uint8_t pitchAndFamily = 0;  // as stored: bit 0 set = variable pitch, FF_* above
  uint16_t avgWidth = 0;
  uint16_t maxWidth = 0;
  uint8_t firstChar = 0;
  uint8_t lastChar = 0;
  uint8_t defaultChar = 0;  // absolute character codes
  uint8_t breakChar = 0;
  std::vector<FontGlyph> glyphs;  // firstChar .. lastChar
  std::vector<uint8_t> bits;

  int RowBytes(const FontGlyph& glyph) const { return (glyph.width + 7) / 8; }
  // The glyph drawn for character `c`: its own, or the default character's.
  const FontGlyph& GlyphFor(uint8_t c) const {
    if (c < firstChar || c > lastChar) c = defaultChar;
    return glyphs[c - firstChar];
  }
  bool VariablePitch() const { return (pitchAndFamily & 1) != 0; }
};

enum class FontFileStatus : uint8_t {
  Ok,
  NotAFontFile,  // neither a FON container nor an FNT resource
  Truncated,     // a table, resource or glyph reaches past the end of the data
  Inconsistent,  // values that contradict each other or the format
  Unsupported,   // a vector font, or a version other than 2.0 and 3.0
  NoFonts,       // a valid container without font resources
  Unreadable,    // the file cannot be opened or read, or is too big for a font file
};

// Limits on what a font may claim, far beyond any real bitmap font.
constexpr int kFontMaxHeight = 255;
constexpr int kFontMaxGlyphWidth = 255;
constexpr size_t kFontMaxFileSize = size_t{16} << 20;

// The faces of the font file held in `data` (a .FON file or a bare .FNT resource).
// On any status but Ok, `faces` is left empty.
FontFileStatus FontFileParse(const uint8_t* data, size_t size, std::vector<FontFace>& faces);

// One FNT resource.
FontFileStatus FontFntParse(const uint8_t* data, size_t size, FontFace& face);

// The faces of the font file at `hostPath`.
FontFileStatus FontFileLoad(const std::string& hostPath, std::vector<FontFace>& faces);

// A short English description of `status` for diagnostics.
const char* FontFileStatusText(FontFileStatus status);
