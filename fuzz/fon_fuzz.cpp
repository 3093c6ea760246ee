// Fuzz target for the bitmap font reader (.FON containers and bare .FNT resources). Beyond
// not crashing: a file that loads has every glyph inside its face's glyph store.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gdi/font_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<FontFace> faces;
  const FontFileStatus status = FontFileParse(data, size, faces);
  if ((status == FontFileStatus::Ok) == faces.empty()) std::abort();
  for (const FontFace& face : faces) {
    if (face.glyphs.size() != static_cast<size_t>(face.lastChar - face.firstChar) + 1) std::abort();
    for (const FontGlyph& glyph : face.glyphs) {
      const size_t bytes = static_cast<size_t>(face.RowBytes(glyph)) * face.pixHeight;
      if (glyph.offset > face.bits.size() || bytes > face.bits.size() - glyph.offset) std::abort();
    }
    (void)face.GlyphFor(face.defaultChar);
  }
  return 0;
}
