// Glyph runs: glyph images come straight from the face's row-major store.
#include "gdi/text_layout.h"

#include <algorithm>
#include <vector>

#include "gdi/gdi_dc.h"

namespace {

// Lines are drawn as glyphs cut from one row of ink long enough for any run.
constexpr int kLineChunk = 256;
const uint8_t kInkRow[kLineChunk / 8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

}  // namespace

int TextCharAdvance(const FontRealized& font, unsigned char c) {
  return font.face->GlyphFor(c).width + (font.emboldened ? 1 : 0);
}

int TextWidth(const FontRealized& font, std::string_view text, int extra) {
  long width = 0;
  for (unsigned char c : text) width += TextCharAdvance(font, c) + extra;
  return static_cast<int>(std::clamp<long>(width, 0, 0x7FFFFFFF));
}

int TextLineHeight(const FontRealized& font, bool externalLeading) {
  return font.face->pixHeight + (externalLeading ? font.face->externalLeading : 0);
}

void TextDrawLine(GdiDc& dc, int x, int y, int width, const RECT* clip) {
  for (int done = 0; done < width; done += kLineChunk) {
    GdiGlyph line;
    line.bits = kInkRow;
    line.width = std::min(kLineChunk, width - done);
    line.height = 1;
    line.stride = kLineChunk / 8;
    GdiDcDrawGlyph(dc, x + done, y, line, clip);
  }
}

int TextDrawRun(GdiDc& dc, const FontRealized& font, int x, int y, std::string_view text, const int* dx, int extra,
                const RECT* clip) {
  const FontFace& face = *font.face;
  const int start = x;
  for (size_t i = 0; i < text.size(); ++i) {
    const FontGlyph& g = face.GlyphFor(static_cast<unsigned char>(text[i]));
    if (g.width > 0) {
      GdiGlyph image;
      image.bits = face.bits.data() + g.offset;
      image.width = g.width;
      image.height = face.pixHeight;
      image.stride = face.RowBytes(g);
      GdiDcDrawGlyph(dc, x, y, image, clip);
      if (font.emboldened) GdiDcDrawGlyph(dc, x + 1, y, image, clip);
    }
    x += dx ? dx[i] : g.width + (font.emboldened ? 1 : 0) + extra;
  }
  const int width = x - start;
  if (width > 0 && font.underline) TextDrawLine(dc, start, y + face.ascent + 1, width, clip);
  if (width > 0 && font.strikeOut) {
    // Through the middle of the lower-case letters: about a third of the ascent up.
    TextDrawLine(dc, start, y + face.ascent - (face.ascent - face.internalLeading) / 3, width, clip);
  }
  return x;
}
