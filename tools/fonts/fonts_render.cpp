// FreeType rendering of the ANSI range into a strike. Glyphs are loaded hinted for a
// monochrome target and placed on a common baseline; a glyph that reaches left of its
// origin or past its advance widens its cell rather than losing ink.
#include "fonts_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

#include "fonts_cp1252.h"

namespace {

constexpr int kSmallestPixelSize = 6;
constexpr int kFirstRendered = 0x20;
constexpr int kLastRendered = 0xFF;
constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME;

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryHolder = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using FaceHolder = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// One rendered outline glyph before it is placed in the cell.
struct RawGlyph {
  bool present = false;
  int advance = 0;
  int left = 0;  // pixels from the origin to the bitmap's left edge
  int top = 0;   // pixels from the baseline up to the bitmap's top row
  int width = 0;
  int rows = 0;
  std::vector<uint8_t> ink;  // width x rows, row-major
};

bool RenderRaw(FT_Face face, uint32_t codePoint, RawGlyph& out) {
  out = RawGlyph{};
  FT_UInt index = FT_Get_Char_Index(face, codePoint);
  if (index == 0 || FT_Load_Glyph(face, index, kLoadFlags) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.rows != 0) return false;
  out.present = true;
  out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.width = static_cast<int>(bitmap.width);
  out.rows = static_cast<int>(bitmap.rows);
  out.ink.assign(static_cast<size_t>(out.width) * out.rows, 0);
  for (int y = 0; y < out.rows; ++y) {
    const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < out.width; ++x) {
      out.ink[static_cast<size_t>(y) * out.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
  }
  return true;
}

struct RawSet {
  std::vector<RawGlyph> glyphs;  // kFirstRendered .. kLastRendered
  int maxTop = 0;                // highest ink of a letter or digit above the baseline
  int maxBottom = 0;             // lowest ink of a letter or digit below the baseline
};

// Letters and digits decide the pixel size; other marks (the underscore, the bar) that
// reach further are moved into the cell instead of shrinking every letter.
bool IsLetterOrDigit(uint32_t codePoint) {
  constexpr uint32_t kTimes = 0xD7, kDivide = 0xF7;
  if ((codePoint >= '0' && codePoint <= '9') || (codePoint >= 'A' && codePoint <= 'Z') ||
      (codePoint >= 'a' && codePoint <= 'z')) {
    return true;
  }
  if (codePoint >= 0xC0 && codePoint <= 0xFF) return codePoint != kTimes && codePoint != kDivide;
  return codePoint == 0x160 || codePoint == 0x161 || codePoint == 0x152 || codePoint == 0x153 || codePoint == 0x17D ||
         codePoint == 0x17E || codePoint == 0x178;
}

RawSet RenderAll(FT_Face face) {
  RawSet set;
  set.glyphs.resize(kLastRendered - kFirstRendered + 1);
  for (int c = kFirstRendered; c <= kLastRendered; ++c) {
    uint32_t codePoint = Cp1252ToUnicode(static_cast<uint8_t>(c));
    RawGlyph& glyph = set.glyphs[c - kFirstRendered];
    if (codePoint == kCp1252Undefined || !RenderRaw(face, codePoint, glyph)) continue;
    if (glyph.rows == 0 || !IsLetterOrDigit(codePoint)) continue;
    set.maxTop = std::max(set.maxTop, glyph.top);
    set.maxBottom = std::max(set.maxBottom, glyph.rows - glyph.top);
  }
  return set;
}

// Copies `raw` into a cell `cellWidth` wide with its origin at `originX` and the baseline at
// `ascent`. A glyph reaching past the cell's top or bottom is moved into it; ink outside
// the cell after that is dropped.
StrikeGlyph PlaceGlyph(const RawGlyph& raw, int cellWidth, int originX, int ascent, int height) {
  StrikeGlyph glyph;
  glyph.width = cellWidth;
  glyph.pixels.assign(static_cast<size_t>(cellWidth) * height, 0);
  int firstRow = ascent - raw.top;
  if (firstRow + raw.rows > height) firstRow = std::max(0, height - raw.rows);
  if (firstRow < 0) firstRow = 0;
  for (int y = 0; y < raw.rows; ++y) {
    int cellY = firstRow + y;
    if (cellY < 0 || cellY >= height) continue;
    for (int x = 0; x < raw.width; ++x) {
      int cellX = originX + raw.left + x;
      if (cellX < 0 || cellX >= cellWidth) continue;
      if (raw.ink[static_cast<size_t>(y) * raw.width + x]) {
        glyph.pixels[static_cast<size_t>(cellY) * cellWidth + cellX] = 1;
      }
    }
  }
  return glyph;
}

// The glyph of characters the code page leaves undefined: a hollow box from the baseline
// up to the height of capitals.
StrikeGlyph BoxGlyph(int width, int capTop, int ascent, int height) {
  StrikeGlyph glyph;
  glyph.width = width;
  glyph.pixels.assign(static_cast<size_t>(width) * height, 0);
  int left = 1, right = std::max(left, width - 2);
  int top = std::clamp(capTop, 0, height - 1), bottom = std::clamp(ascent - 1, 0, height - 1);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (y == top || y == bottom || x == left || x == right) {
        glyph.pixels[static_cast<size_t>(y) * width + x] = 1;
      }
    }
  }
  return glyph;
}

}  // namespace

bool RenderStrike(const StrikeRequest& request, FontStrike& out, std::string& error) {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) {
    error = "cannot start FreeType";
    return false;
  }
  LibraryHolder library(rawLibrary);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library.get(), request.outlineFile.c_str(), 0, &rawFace) != 0) {
    error = "cannot open outline font " + request.outlineFile;
    return false;
  }
  FaceHolder face(rawFace);
  if (request.cellHeight < kSmallestPixelSize) {
    error = "cell height too small";
    return false;
  }

  // The largest pixel size whose ink fits the cell from the highest accent to the lowest
  // descender.
  RawSet set;
  int pixelSize = request.cellHeight;
  for (; pixelSize >= kSmallestPixelSize; --pixelSize) {
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0) continue;
    set = RenderAll(face.get());
    if (set.maxTop + set.maxBottom <= request.cellHeight) break;
  }
  if (pixelSize < kSmallestPixelSize) {
    error = "no pixel size fits the cell";
    return false;
  }

  out = FontStrike{};
  out.face = request.face;
  out.copyright = "Rendered from DejaVu fonts (free license)";
  out.version = request.version;
  out.points = request.points;
  out.height = request.cellHeight;
  out.ascent = request.cellHeight - set.maxBottom;
  out.internalLeading = std::max(0, request.cellHeight - pixelSize);
  out.weight = request.weight;
  out.family = request.family;
  out.fixedWidth = request.fixedWidth;

  const RawGlyph& capital = set.glyphs['H' - kFirstRendered];
  int capTop = out.ascent - capital.top;
  int boxWidth = request.fixedWidth ? request.fixedWidth : std::max(3, capital.advance - 2);
  for (int c = kFirstRendered; c <= kLastRendered; ++c) {
    const RawGlyph& raw = set.glyphs[c - kFirstRendered];
    if (!raw.present) {
      out.glyphs.push_back(BoxGlyph(boxWidth, capTop, out.ascent, out.height));
      continue;
    }
    if (request.fixedWidth) {
      int origin = (request.fixedWidth - raw.advance) / 2;
      out.glyphs.push_back(PlaceGlyph(raw, request.fixedWidth, origin, out.ascent, out.height));
      continue;
    }
    int originX = raw.rows ? std::max(0, -raw.left) : 0;
    int cellWidth = std::max(raw.advance, raw.rows ? raw.left + raw.width : 0) + originX;
    if (raw.rows && request.letterGap && IsLetterOrDigit(Cp1252ToUnicode(static_cast<uint8_t>(c))) &&
        originX + raw.left + raw.width >= cellWidth)
      cellWidth = originX + raw.left + raw.width + 1;
    out.glyphs.push_back(PlaceGlyph(raw, std::max(cellWidth, 1), originX, out.ascent, out.height));
  }
  return true;
}
