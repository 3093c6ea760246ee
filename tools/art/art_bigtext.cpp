// Large lettering from the system font.
#include "art_bigtext.h"

#include <vector>

void ArtBigText(ArtCanvas& c, int x, int y, const std::string& text, int scale, COLORREF ink, COLORREF shadow,
                int shadowOffset) {
  const int w = ArtTextWidth(c, text, true), h = ArtTextHeight(c, true);
  ArtCanvas small;
  if (w <= 0 || !ArtCanvasOpen(small, w, h)) return;
  ArtText(small, 0, 0, text, RGB(255, 255, 255), true);
  const std::vector<uint32_t> pixels = ArtCanvasPixels(small);
  ArtCanvasClose(small);
  for (int pass = shadowOffset ? 0 : 1; pass < 2; ++pass) {
    const int off = pass == 0 ? shadowOffset : 0;
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col)
        if (pixels[static_cast<size_t>(row) * w + col])
          ArtFill(c, x + col * scale + off, y + row * scale + off, scale, scale, pass == 0 ? shadow : ink);
  }
}

int ArtBigTextWidth(ArtCanvas& c, const std::string& text, int scale) { return ArtTextWidth(c, text, true) * scale; }
