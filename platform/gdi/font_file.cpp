// The FON/FNT reader. Offsets in FNT resources count from the resource's first byte; offsets
// in the NE header count from the NE header, resource offsets and lengths are in units of
// 1 << alignment shift.
#include "gdi/font_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr size_t kFntHeaderSize2 = 118;
constexpr size_t kFntHeaderSize3 = 148;
constexpr uint16_t kFntVersion2 = 0x200;
constexpr uint16_t kFntVersion3 = 0x300;
constexpr size_t kFntCopyrightSize = 60;
constexpr uint16_t kFntTypeVector = 0x0001;
constexpr size_t kFontMaxFaceName = 255;

constexpr size_t kMzHeaderSize = 64;
constexpr size_t kMzNewHeaderField = 0x3C;
constexpr size_t kNeHeaderSize = 64;
constexpr size_t kNeResourceTableField = 0x24;
constexpr uint16_t kResourceMaxShift = 15;
constexpr uint16_t kRtFont = 0x8008;
constexpr size_t kTypeInfoSize = 8;
constexpr size_t kNameInfoSize = 12;
constexpr size_t kMaxFontsPerFile = 1024;

// Little-endian reads from a bounded buffer; callers check the bounds first.
struct Bytes {
  const uint8_t* data;
  size_t size;
  bool Has(size_t at, size_t count) const { return at <= size && count <= size - at; }
  uint8_t U8(size_t at) const { return data[at]; }
  uint16_t U16(size_t at) const { return static_cast<uint16_t>(data[at] | data[at + 1] << 8); }
  uint32_t U32(size_t at) const { return static_cast<uint32_t>(U16(at)) | static_cast<uint32_t>(U16(at + 2)) << 16; }
};

// A string of at most `limit` bytes from `at`, ending at a NUL or at the limit.
std::string FixedString(const Bytes& b, size_t at, size_t limit) {
  std::string s;
  for (size_t i = 0; i < limit && b.data[at + i] != 0; ++i) s.push_back(static_cast<char>(b.data[at + i]));
  return s;
}

// Column-major FNT glyph bits (each 8-pixel column top to bottom) into rows.
void StoreGlyphRows(const Bytes& b, size_t at, int columns, int height, std::vector<uint8_t>& out) {
  const size_t first = out.size();
  out.resize(first + static_cast<size_t>(columns) * height);
  for (int column = 0; column < columns; ++column) {
    for (int y = 0; y < height; ++y) {
      out[first + static_cast<size_t>(y) * columns + column] = b.data[at + static_cast<size_t>(column) * height + y];
    }
  }
}

}  // namespace

FontFileStatus FontFntParse(const uint8_t* data, size_t size, FontFace& face) {
  face = FontFace{};
  Bytes b{data, size};
  if (!b.Has(0, kFntHeaderSize2)) return FontFileStatus::Truncated;
  const uint16_t version = b.U16(0);
  if (version != kFntVersion2 && version != kFntVersion3) return FontFileStatus::Unsupported;
  const size_t headerSize = version == kFntVersion3 ? kFntHeaderSize3 : kFntHeaderSize2;
  const size_t entrySize = version == kFntVersion3 ? 6 : 4;
  if (!b.Has(0, headerSize)) return FontFileStatus::Truncated;

  // The font's own size bounds every offset in it.
  const uint32_t declaredSize = b.U32(2);
  if (declaredSize < headerSize) return FontFileStatus::Inconsistent;
  if (declaredSize > size) return FontFileStatus::Truncated;
  b.size = declaredSize;

  if (b.U16(66) & kFntTypeVector) return FontFileStatus::Unsupported;
  face.version = version;
  face.copyright = FixedString(b, 6, kFntCopyrightSize);
  face.points = b.U16(68);
  face.vertRes = b.U16(70);
  face.horizRes = b.U16(72);
  face.ascent = b.U16(74);
  face.internalLeading = b.U16(76);
  face.externalLeading = b.U16(78);
  face.italic = b.U8(80) != 0;
  face.underline = b.U8(81) != 0;
  face.strikeOut = b.U8(82) != 0;
  face.weight = b.U16(83);
  face.charSet = b.U8(85);
  face.pixWidth = b.U16(86);
  face.pixHeight = b.U16(88);
  face.pitchAndFamily = b.U8(90);
  face.avgWidth = b.U16(91);
  face.maxWidth = b.U16(93);
  face.firstChar = b.U8(95);
  face.lastChar = b.U8(96);
  const int defaultChar = face.firstChar + b.U8(97);
  const int breakChar = face.firstChar + b.U8(98);
  const uint32_t faceOffset = b.U32(105);

  if (face.pixHeight == 0 || face.pixHeight > kFontMaxHeight) return FontFileStatus::Inconsistent;
  if (face.firstChar > face.lastChar) return FontFileStatus::Inconsistent;
  if (face.ascent > face.pixHeight || face.internalLeading > face.pixHeight) {
    return FontFileStatus::Inconsistent;
  }
  // Characters outside the range are drawn as the default; a default or break character
  // outside it is taken as the first character.
  face.defaultChar = static_cast<uint8_t>(defaultChar <= face.lastChar ? defaultChar : face.firstChar);
  face.breakChar = static_cast<uint8_t>(breakChar <= face.lastChar ? breakChar : face.firstChar);

  if (faceOffset < headerSize || faceOffset >= b.size) return FontFileStatus::Inconsistent;
  const size_t nameLimit = std::min(kFontMaxFaceName, b.size - faceOffset);
  face.face = FixedString(b, faceOffset, nameLimit);
  if (face.face.size() == nameLimit) return FontFileStatus::Inconsistent;  // no NUL
  if (face.face.empty()) return FontFileStatus::Inconsistent;

  const size_t count = static_cast<size_t>(face.lastChar - face.firstChar) + 1;
  if (!b.Has(headerSize, count * entrySize)) return FontFileStatus::Truncated;
  face.glyphs.resize(count);
  uint16_t widest = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = headerSize + i * entrySize;
    const uint16_t width = b.U16(entry);
    const uint32_t offset = entrySize == 6 ? b.U32(entry + 2) : b.U16(entry + 2);
    if (width > kFontMaxGlyphWidth) return FontFileStatus::Inconsistent;
    const int columns = (width + 7) / 8;
    if (!b.Has(offset, static_cast<size_t>(columns) * face.pixHeight)) return FontFileStatus::Truncated;
    face.glyphs[i].width = width;
    face.glyphs[i].offset = static_cast<uint32_t>(face.bits.size());
    StoreGlyphRows(b, offset, columns, face.pixHeight, face.bits);
    widest = std::max(widest, width);
  }
  if (face.maxWidth == 0 || face.maxWidth < widest) face.maxWidth = widest;
  if (face.avgWidth == 0) face.avgWidth = face.pixWidth ? face.pixWidth : widest;
  return FontFileStatus::Ok;
}

FontFileStatus FontFileParse(const uint8_t* data, size_t size, std::vector<FontFace>& faces) {
  faces.clear();
  Bytes b{data, size};
  if (!b.Has(0, 2)) return FontFileStatus::NotAFontFile;
  if (b.U8(0) == 0 && (b.U8(1) == 2 || b.U8(1) == 3)) {
    FontFace face;
    FontFileStatus status = FontFntParse(data, size, face);
    if (status == FontFileStatus::Ok) faces.push_back(std::move(face));
    return status;
  }
  if (b.U8(0) != 'M' || b.U8(1) != 'Z') return FontFileStatus::NotAFontFile;
  if (!b.Has(0, kMzHeaderSize)) return FontFileStatus::Truncated;
  const size_t ne = b.U32(kMzNewHeaderField);
  if (!b.Has(ne, kNeHeaderSize)) return FontFileStatus::Truncated;
  if (b.U8(ne) != 'N' || b.U8(ne + 1) != 'E') {
    return b.U8(ne) == 'P' && b.U8(ne + 1) == 'E' ? FontFileStatus::Unsupported : FontFileStatus::NotAFontFile;
  }
  size_t at = ne + b.U16(ne + kNeResourceTableField);
  if (!b.Has(at, 2)) return FontFileStatus::Truncated;
  const uint16_t shift = b.U16(at);
  if (shift > kResourceMaxShift) return FontFileStatus::Inconsistent;
  at += 2;

  // The type blocks run to a zero type; each one moves `at` forward, so the walk ends.
  struct Extent {
    size_t offset, length;
  };
  std::vector<Extent> fonts;
  for (;;) {
    if (!b.Has(at, 2)) return FontFileStatus::Truncated;
    const uint16_t type = b.U16(at);
    if (type == 0) break;
    if (!b.Has(at, kTypeInfoSize)) return FontFileStatus::Truncated;
    const size_t count = b.U16(at + 2);
    at += kTypeInfoSize;
    if (!b.Has(at, count * kNameInfoSize)) return FontFileStatus::Truncated;
    for (size_t i = 0; i < count && type == kRtFont; ++i) {
      const size_t info = at + i * kNameInfoSize;
      fonts.push_back({size_t{b.U16(info)} << shift, size_t{b.U16(info + 2)} << shift});
    }
    if (fonts.size() > kMaxFontsPerFile) return FontFileStatus::Inconsistent;
    at += count * kNameInfoSize;
  }
  if (fonts.empty()) return FontFileStatus::NoFonts;

  std::vector<FontFace> parsed;
  for (const Extent& font : fonts) {
    // The last resource's length is rounded up to the alignment; the file may end sooner.
    if (font.offset >= size || font.length == 0) return FontFileStatus::Truncated;
    FontFace face;
    const size_t available = std::min(font.length, size - font.offset);
    FontFileStatus status = FontFntParse(data + font.offset, available, face);
    if (status != FontFileStatus::Ok) return status;
    parsed.push_back(std::move(face));
  }
  faces = std::move(parsed);
  return FontFileStatus::Ok;
}

FontFileStatus FontFileLoad(const std::string& hostPath, std::vector<FontFace>& faces) {
  faces.clear();
  std::error_code error;
  if (!std::filesystem::is_regular_file(hostPath, error)) return FontFileStatus::Unreadable;
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return FontFileStatus::Unreadable;
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  if (length < 0 || static_cast<uint64_t>(length) > kFontMaxFileSize) return FontFileStatus::Unreadable;
  in.seekg(0, std::ios::beg);
  std::vector<uint8_t> data(static_cast<size_t>(length));
  if (length > 0 && !in.read(reinterpret_cast<char*>(data.data()), length)) {
    return FontFileStatus::Unreadable;
  }
  return FontFileParse(data.data(), data.size(), faces);
}

const char* FontFileStatusText(FontFileStatus status) {
  switch (status) {
    case FontFileStatus::Ok:
      return "ok";
    case FontFileStatus::NotAFontFile:
      return "not a font file";
    case FontFileStatus::Truncated:
      return "truncated font file";
    case FontFileStatus::Inconsistent:
      return "inconsistent font file";
    case FontFileStatus::Unsupported:
      return "unsupported kind of font";
    case FontFileStatus::NoFonts:
      return "no fonts in the file";
    case FontFileStatus::Unreadable:
      return "cannot read the file";
  }
  return "?";
}
