// Font-file encoding. Field offsets follow the published FNT and NE layouts; every value
// is little-endian.
#include "fonts_fon_write.h"

#include <algorithm>

namespace {

constexpr size_t kFntHeaderSize2 = 118;
constexpr size_t kFntHeaderSize3 = 148;
constexpr size_t kFntCopyrightSize = 60;
constexpr size_t kFontDirEntryHeaderSize = 113;  // the FNT header up to dfBitsPointer
constexpr int kDotsPerInch = 96;
constexpr uint8_t kVariablePitchBit = 0x01;
constexpr uint32_t kDffFixed = 0x0001;
constexpr uint32_t kDffProportional = 0x0002;
constexpr uint32_t kDff1Color = 0x0010;

constexpr size_t kMzHeaderSize = 64;
constexpr size_t kMzNewHeaderField = 0x3C;
constexpr size_t kNeHeaderSize = 64;
constexpr uint16_t kNeLibraryModule = 0x8000;
constexpr uint8_t kNeTargetWindows = 2;
constexpr uint16_t kNeExpectedVersion = 0x030A;
constexpr uint16_t kResourceAlignShift = 4;
constexpr uint16_t kRtFont = 0x8008;
constexpr uint16_t kRtFontDir = 0x8007;
constexpr uint16_t kIntegerIdBit = 0x8000;
constexpr uint16_t kResourceMoveable = 0x0010;
constexpr uint16_t kResourcePure = 0x0020;
constexpr uint16_t kResourcePreload = 0x0040;

// A DOS stub: print the message at cs:000E and end with code 1.
constexpr uint8_t kStubCode[] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09, 0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
constexpr char kStubMessage[] = "This is a font file for Windows.\r\n$";

struct Writer {
  std::vector<uint8_t> bytes;
  size_t Size() const { return bytes.size(); }
  void U8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
  void U16(uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(uint32_t v) {
    U16(v);
    U16(v >> 16);
  }
  void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
  void Text(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
  void CString(const std::string& s) {
    Text(s);
    U8(0);
  }
  void PascalString(const std::string& s) {
    U8(static_cast<uint8_t>(s.size()));
    Text(s.substr(0, 255));
  }
  void AlignTo(size_t unit) { Zeros((unit - Size() % unit) % unit); }
  void Put16(size_t at, uint32_t v) {
    bytes[at] = static_cast<uint8_t>(v);
    bytes[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  void Put32(size_t at, uint32_t v) {
    Put16(at, v);
    Put16(at + 2, v >> 16);
  }
};

// Frequencies of the lower-case letters and the space in English text, per thousand
// characters: the weights of the average character width.
constexpr int kLetterWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                    56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
constexpr int kSpaceWeight = 166;

int ColumnBytes(int width) { return (width + 7) / 8; }

// Column-major bitmap of one glyph: each 8-pixel-wide column top to bottom, the leftmost
// pixel in the high bit.
void WriteGlyphBits(Writer& w, const StrikeGlyph& glyph, int height) {
  for (int column = 0; column < ColumnBytes(glyph.width); ++column) {
    for (int y = 0; y < height; ++y) {
      uint8_t byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        int x = column * 8 + bit;
        if (x < glyph.width && glyph.pixels[static_cast<size_t>(y) * glyph.width + x]) {
          byte |= static_cast<uint8_t>(0x80 >> bit);
        }
      }
      w.U8(byte);
    }
  }
}

const StrikeGlyph* GlyphOf(const FontStrike& strike, uint8_t c) {
  if (c < strike.firstChar || c > strike.lastChar) return nullptr;
  size_t index = c - strike.firstChar;
  return index < strike.glyphs.size() ? &strike.glyphs[index] : nullptr;
}

// Average width of text: the letter widths weighted by how often each letter occurs.
int AverageWidth(const FontStrike& strike) {
  if (strike.fixedWidth) return strike.fixedWidth;
  const StrikeGlyph* space = GlyphOf(strike, ' ');
  int sum = space ? space->width * kSpaceWeight : 0, weights = space ? kSpaceWeight : 0;
  for (int i = 0; i < 26; ++i) {
    if (const StrikeGlyph* g = GlyphOf(strike, static_cast<uint8_t>('a' + i))) {
      sum += g->width * kLetterWeights[i];
      weights += kLetterWeights[i];
    }
  }
  return weights ? (sum + weights / 2) / weights : 0;
}

}  // namespace

std::vector<uint8_t> FntEncode(const FontStrike& strike) {
  const bool v3 = strike.version == kFntVersion3;
  const size_t headerSize = v3 ? kFntHeaderSize3 : kFntHeaderSize2;
  const size_t entrySize = v3 ? 6 : 4;

  // The table has one entry per character and a last one for the blank "absolute space".
  std::vector<StrikeGlyph> glyphs = strike.glyphs;
  const StrikeGlyph* space = GlyphOf(strike, strike.breakChar);
  StrikeGlyph blank;
  blank.width = space ? space->width : 1;
  blank.pixels.assign(static_cast<size_t>(blank.width) * strike.height, 0);
  glyphs.push_back(blank);

  int maxWidth = 0, widthBytes = 0;
  for (const StrikeGlyph& g : strike.glyphs) {
    maxWidth = std::max(maxWidth, g.width);
    widthBytes += ColumnBytes(g.width);
  }
  widthBytes += widthBytes & 1;
  const int avgWidth = AverageWidth(strike);

  const size_t bitsOffset = headerSize + entrySize * glyphs.size();
  Writer w;
  w.Zeros(bitsOffset);
  std::vector<size_t> glyphOffsets;
  for (const StrikeGlyph& g : glyphs) {
    glyphOffsets.push_back(w.Size());
    WriteGlyphBits(w, g, strike.height);
  }
  const size_t faceOffset = w.Size();
  w.CString(strike.face);
  const size_t total = w.Size();

  Writer h;
  h.U16(strike.version);
  h.U32(static_cast<uint32_t>(total));
  std::string copyright = strike.copyright.substr(0, kFntCopyrightSize - 1);
  h.Text(copyright);
  h.Zeros(kFntCopyrightSize - copyright.size());
  h.U16(0);  // dfType: raster, in memory
  h.U16(static_cast<uint32_t>(strike.points));
  h.U16(kDotsPerInch);
  h.U16(kDotsPerInch);
  h.U16(static_cast<uint32_t>(strike.ascent));
  h.U16(static_cast<uint32_t>(strike.internalLeading));
  h.U16(static_cast<uint32_t>(strike.externalLeading));
  h.U8(strike.italic ? 1 : 0);
  h.U8(0);  // underline
  h.U8(0);  // strike-out
  h.U16(static_cast<uint32_t>(strike.weight));
  h.U8(strike.charSet);
  h.U16(static_cast<uint32_t>(strike.fixedWidth));
  h.U16(static_cast<uint32_t>(strike.height));
  h.U8(static_cast<uint32_t>(strike.family | (strike.fixedWidth ? 0 : kVariablePitchBit)));
  h.U16(static_cast<uint32_t>(avgWidth));
  h.U16(static_cast<uint32_t>(maxWidth));
  h.U8(strike.firstChar);
  h.U8(strike.lastChar);
  h.U8(static_cast<uint8_t>(strike.defaultChar - strike.firstChar));
  h.U8(static_cast<uint8_t>(strike.breakChar - strike.firstChar));
  h.U16(static_cast<uint32_t>(widthBytes));
  h.U32(0);  // no device name
  h.U32(static_cast<uint32_t>(faceOffset));
  h.U32(0);  // bits pointer, set when loaded
  h.U32(static_cast<uint32_t>(bitsOffset));
  h.U8(0);
  if (v3) {
    h.U32(kDff1Color | (strike.fixedWidth ? kDffFixed : kDffProportional));
    h.U16(0);
    h.U16(0);
    h.U16(0);
    h.U32(0);
    h.Zeros(16);
  }
  for (size_t i = 0; i < glyphs.size(); ++i) {
    h.U16(static_cast<uint32_t>(glyphs[i].width));
    if (v3) {
      h.U32(static_cast<uint32_t>(glyphOffsets[i]));
    } else {
      h.U16(static_cast<uint32_t>(glyphOffsets[i]));
    }
  }
  std::copy(h.bytes.begin(), h.bytes.end(), w.bytes.begin());
  return w.bytes;
}

std::vector<uint8_t> FonEncode(const std::vector<FontStrike>& strikes, const std::string& moduleName,
                               const std::string& description) {
  std::vector<std::vector<uint8_t>> fonts;
  for (const FontStrike& strike : strikes) fonts.push_back(FntEncode(strike));

  // The font directory: per font its ordinal, its header without the pointers, and its
  // device and face names.
  Writer dir;
  dir.U16(static_cast<uint32_t>(fonts.size()));
  for (size_t i = 0; i < fonts.size(); ++i) {
    dir.U16(static_cast<uint32_t>(i + 1));
    dir.bytes.insert(dir.bytes.end(), fonts[i].begin(), fonts[i].begin() + kFontDirEntryHeaderSize);
    dir.U8(0);
    dir.CString(strikes[i].face);
  }

  Writer w;
  w.U8('M');
  w.U8('Z');
  w.U16(0);                   // bytes in the last page: filled below
  w.U16(0);                   // pages
  w.U16(0);                   // relocations
  w.U16(kMzHeaderSize / 16);  // header paragraphs
  w.U16(0);
  w.U16(0xFFFF);
  w.U16(0);
  w.U16(0xB8);  // initial sp
  w.U16(0);
  w.U16(0);  // initial ip
  w.U16(0);
  w.U16(kMzHeaderSize);  // relocation table offset
  w.Zeros(kMzNewHeaderField - w.Size());
  w.U32(0);  // NE header offset: filled below
  for (uint8_t b : kStubCode) w.U8(b);
  w.Text(kStubMessage);
  w.AlignTo(16);
  const size_t stubSize = w.Size();
  w.Put16(2, stubSize % 512);
  w.Put16(4, (stubSize + 511) / 512);
  w.Put32(kMzNewHeaderField, static_cast<uint32_t>(stubSize));

  const size_t ne = w.Size();
  w.Zeros(kNeHeaderSize);
  w.bytes[ne] = 'N';
  w.bytes[ne + 1] = 'E';
  w.bytes[ne + 2] = 5;  // linker version
  w.bytes[ne + 3] = 10;

  // Resource table: FONTDIR (named) then the fonts (numbered from 1).
  const size_t resourceTable = w.Size();
  w.U16(kResourceAlignShift);
  w.U16(kRtFontDir);
  w.U16(1);
  w.U32(0);
  const size_t fontDirInfo = w.Size();
  w.Zeros(12);
  w.U16(kRtFont);
  w.U16(static_cast<uint32_t>(fonts.size()));
  w.U32(0);
  const size_t fontInfos = w.Size();
  w.Zeros(12 * fonts.size());
  w.U16(0);  // end of types
  const size_t fontDirName = w.Size();
  w.PascalString("FONTDIR");
  w.U8(0);  // end of names

  const size_t residentNames = w.Size();
  w.PascalString(moduleName);
  w.U16(0);
  w.U8(0);
  const size_t moduleRefs = w.Size();
  const size_t importedNames = w.Size();
  w.U8(0);
  const size_t entryTable = w.Size();
  w.U16(0);
  const size_t entryTableSize = w.Size() - entryTable;
  const size_t nonResidentNames = w.Size();
  w.PascalString("FONTRES 100,96,96 : " + description);
  w.U16(0);
  w.U8(0);
  const size_t nonResidentSize = w.Size() - nonResidentNames;

  auto rel = [ne](size_t at) { return static_cast<uint32_t>(at - ne); };
  w.Put16(ne + 0x04, rel(entryTable));
  w.Put16(ne + 0x06, static_cast<uint32_t>(entryTableSize));
  w.Put16(ne + 0x0C, kNeLibraryModule);
  w.Put16(ne + 0x20, static_cast<uint32_t>(nonResidentSize));
  w.Put16(ne + 0x22, rel(resourceTable));  // no segments: the segment table is empty
  w.Put16(ne + 0x24, rel(resourceTable));
  w.Put16(ne + 0x26, rel(residentNames));
  w.Put16(ne + 0x28, rel(moduleRefs));
  w.Put16(ne + 0x2A, rel(importedNames));
  w.Put32(ne + 0x2C, static_cast<uint32_t>(nonResidentNames));
  w.Put16(ne + 0x32, kResourceAlignShift);
  w.bytes[ne + 0x36] = kNeTargetWindows;
  w.Put16(ne + 0x3E, kNeExpectedVersion);

  const size_t unit = size_t{1} << kResourceAlignShift;
  auto place = [&](size_t info, const std::vector<uint8_t>& data, uint32_t id) {
    w.AlignTo(unit);
    w.Put16(info, static_cast<uint32_t>(w.Size() >> kResourceAlignShift));
    w.Put16(info + 2, static_cast<uint32_t>((data.size() + unit - 1) >> kResourceAlignShift));
    w.Put16(info + 4, kResourceMoveable | kResourcePure | kResourcePreload);
    w.Put16(info + 6, id);
    w.bytes.insert(w.bytes.end(), data.begin(), data.end());
  };
  place(fontDirInfo, dir.bytes, static_cast<uint32_t>(fontDirName - resourceTable));
  for (size_t i = 0; i < fonts.size(); ++i) {
    place(fontInfos + 12 * i, fonts[i], static_cast<uint32_t>(kIntegerIdBit | (i + 1)));
  }
  w.AlignTo(unit);
  return w.bytes;
}
