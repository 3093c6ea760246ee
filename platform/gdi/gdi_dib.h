// Device-independent bitmaps: the header and colour-table check, decoding (1, 4, 8, 16, 24
// and 32 bits, BI_RGB, BI_RLE8, BI_RLE4, top-down and bottom-up) into colour surfaces, and
// bitmap files. Every size a header states is checked against the bytes that are there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "gdi/gdi_surface.h"
#include "win_gdi.h"

enum class GdiDibError : uint8_t {
  None = 0,
  Truncated,      // fewer bytes than the headers describe
  BadFileHeader,  // not "BM", or the bits' offset outside the file
  BadHeader,      // header size, planes, width or height out of range
  BadFormat,      // bit count / compression combination not supported
  BadColorTable,  // more colours than the bit count can index
  BadRle,         // a run or delta outside the picture, or no end-of-bitmap mark
  TooLarge,       // more pixels than a surface may hold
};

constexpr int kGdiDibMaxColors = 256;

struct GdiDibInfo {
  int width = 0;
  int height = 0;  // rows, always positive
  bool topDown = false;
  int bitCount = 0;
  uint32_t compression = BI_RGB;
  int colorCount = 0;                                       // entries of the colour table
  std::array<uint32_t, kGdiDibMaxColors> colors{};          // COLORREF order
  std::array<uint16_t, kGdiDibMaxColors> paletteIndices{};  // DIB_PAL_COLORS tables
  bool paletteColors = false;                               // the table holds palette indices (DIB_PAL_COLORS)
  size_t headerBytes = 0;                                   // header and colour table
  size_t rowBytes = 0;                                      // one uncompressed row, padded to 32 bits
  size_t imageBytes = 0;                                    // uncompressed: rowBytes x height; RLE: biSizeImage
};

// Checks the BITMAPINFO (or BITMAPCOREINFO) at `data`, `size` bytes available, and fills
// `info`. `usage` is DIB_RGB_COLORS or DIB_PAL_COLORS.
GdiDibError GdiDibParseHeader(const uint8_t* data, size_t size, UINT usage, GdiDibInfo& info);

// Resolves a DIB_PAL_COLORS table through the entries of `palette` (0: the default palette).
void GdiDibResolvePalette(GdiDibInfo& info, HPALETTE palette);

// Decodes `bits` (`size` bytes) into `out`, a colour surface of the DIB's width and height,
// top row first. Scan lines are counted as the DIB stores them (from the bottom for
// bottom-up DIBs); `bits` holds lines startScan .. startScan + scanLines - 1 (RLE DIBs: the
// whole picture). Lines decoded, or -1 with `error` set.
int GdiDibDecode(const GdiDibInfo& info, const uint8_t* bits, size_t size, int startScan, int scanLines,
                 GdiSurface& out, GdiDibError& error);

// A bitmap file in memory, checked: the info header and the bits inside it.
struct GdiBmpFile {
  GdiDibInfo info;
  const uint8_t* header = nullptr;  // the BITMAPINFO
  const uint8_t* bits = nullptr;
  size_t bitsSize = 0;
};
GdiDibError GdiBmpFileParse(const uint8_t* data, size_t size, GdiBmpFile& out);

// A packed DIB (BITMAPINFO followed by the bits, as a BITMAP resource holds it) made into a
// device-dependent bitmap compatible with `hdc` (0: the screen); 0 with `error` set on failure.
HBITMAP GdiDibCreateBitmapFromPacked(HDC hdc, const uint8_t* data, size_t size, GdiDibError& error);

// A short English description of `error` for messages and logs.
const char* GdiDibErrorText(GdiDibError error);
