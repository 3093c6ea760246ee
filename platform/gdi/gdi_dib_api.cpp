// The DIB calls: CreateDIBitmap, SetDIBits, GetDIBits, StretchDIBits, SetDIBitsToDevice,
// and packed DIBs made into bitmaps.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "gdi/gdi_dib.h"
#include "gdi/gdi_object.h"
#include "gdi/gdi_palette.h"
#include "gdi/gdi_rop.h"
#include "gdi/gdi_screen.h"

namespace {

constexpr uint8_t kSrcCopy = 0xCC;
// The API calls get no buffer sizes: like the original they read what the header describes.
constexpr size_t kTrusted = std::numeric_limits<size_t>::max() / 2;

// The checked header of an API call's BITMAPINFO, colours resolved through the DC's palette.
bool ParseInfo(GdiDc* dc, const BITMAPINFO* bmi, UINT usage, GdiDibInfo& info) {
  if (!bmi || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return false;
  if (GdiDibParseHeader(reinterpret_cast<const uint8_t*>(bmi), kTrusted, usage, info) != GdiDibError::None)
    return false;
  GdiDibResolvePalette(info, dc ? dc->state.palette : 0);
  return true;
}

// The whole DIB, or its lines [startScan, startScan + scanLines), as a colour surface.
int DecodeToSurface(const GdiDibInfo& info, const void* bits, int startScan, int scanLines, GdiSurface& out) {
  if (!bits || !GdiSurfaceInit(out, GdiFormat::Rgb32, info.width, info.height)) return -1;
  GdiDibError error;
  const size_t size =
      info.compression == BI_RGB ? info.rowBytes * static_cast<size_t>(std::max(scanLines, 0)) : info.imageBytes;
  return GdiDibDecode(info, static_cast<const uint8_t*>(bits), size, startScan, scanLines, out, error);
}

// Copies `image` into the whole of `bitmap` with the colour -> monochrome rule of DIBs:
// each colour goes to the nearer of black and white.
void StoreIntoBitmap(GdiBitmap& bitmap, const GdiSurface& image, int firstRow, int rows) {
  GdiSurface& s = bitmap.surface;
  GdiWriteScope scope(s, RECT{0, firstRow, s.width, firstRow + rows});
  const int w = std::min(s.width, image.width);
  for (int y = firstRow; y < firstRow + rows && y < s.height && y < image.height; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = GdiSurfaceGet(image, x, y);
      GdiSurfacePut(s, x, y, s.format == GdiFormat::Mono1 ? GdiColorToMono(c) : c);
    }
}

// The rows [first, first + count) of a picture with `height` rows, top-down, that hold DIB
// lines [startScan, startScan + lines) in the DIB's order.
void LinesToRows(const GdiDibInfo& info, int startScan, int lines, int& first, int& count) {
  count = lines;
  first = info.topDown ? startScan : info.height - startScan - lines;
}

HBITMAP CompatibleBitmap(HDC hdc, int width, int height) {
  if (hdc) return CreateCompatibleBitmap(hdc, width, height);
  const GdiScreenInfo& screen = GdiScreenGetInfo();
  if (screen.mode == GdiScreenMode::Mono) return GdiBitmapCreate(GdiFormat::Mono1, width, height, 1, 1);
  return GdiBitmapCreate(GdiFormat::Rgb32, width, height, screen.planes, screen.bitsPerPixel);
}

// Blits `image` (a colour surface) to the DC: the source rectangle (image pixels, top-down)
// to the destination rectangle (logical), scaled when the sizes differ.
bool BlitImage(GdiDc& dc, const GdiSurface& image, RECT src, int x, int y, int width, int height, uint8_t rop) {
  GdiSurface* dest = GdiDcSurface(dc);
  if (!dest || width == 0 || height == 0) return false;
  GdiRopPattern pattern;
  if (GdiRopUsesPattern(rop) && !GdiRopPatternFromBrush(dc, dc.state.brush, pattern)) return true;
  // A negative extent runs from x leftwards (upwards), x itself included.
  const int left = width < 0 ? x + width + 1 : x, top = height < 0 ? y + height + 1 : y;
  const RECT destRect{left + dc.origin.x, top + dc.origin.y, left + std::abs(width) + dc.origin.x,
                      top + std::abs(height) + dc.origin.y};
  const int sw = src.right - src.left, sh = src.bottom - src.top;
  // A DIB carries its own colours: on a monochrome surface each goes to the nearer of
  // black and white (the background-colour rule is for device bitmaps).
  GdiSurface converted;
  const GdiSurface* from = &image;
  if (dest->format == GdiFormat::Mono1) {
    if (!GdiSurfaceInit(converted, GdiFormat::Mono1, image.width, image.height)) return false;
    for (int yy = 0; yy < image.height; ++yy)
      for (int xx = 0; xx < image.width; ++xx)
        GdiSurfacePut(converted, xx, yy, GdiColorToMono(GdiSurfaceGet(image, xx, yy)));
    from = &converted;
  }
  GdiSurface scaled;
  GdiRopSource source{from, src.left, src.top, kGdiWhite};
  if (std::abs(width) != sw || std::abs(height) != sh || width < 0 || height < 0) {
    const RECT n = GdiRectNormalize(src);
    if (!GdiStretchSurface(*from, n, std::abs(width), std::abs(height), (width < 0) != (sw < 0),
                           (height < 0) != (sh < 0), dc.state.stretchMode, scaled))
      return false;
    source = GdiRopSource{&scaled, 0, 0, kGdiWhite};
  }
  GdiRopBlit(*dest, GdiDcClip(dc), destRect, rop, &source, &pattern, GdiRopColorsOf(dc));
  return true;
}

}  // namespace

HBITMAP GdiDibCreateBitmapFromPacked(HDC hdc, const uint8_t* data, size_t size, GdiDibError& error) {
  GdiDibInfo info;
  error = GdiDibParseHeader(data, size, DIB_RGB_COLORS, info);
  if (error != GdiDibError::None) return 0;
  const size_t bitsSize = size - info.headerBytes;
  if (bitsSize < info.imageBytes) {
    error = GdiDibError::Truncated;
    return 0;
  }
  GdiSurface image;
  if (!GdiSurfaceInit(image, GdiFormat::Rgb32, info.width, info.height)) {
    error = GdiDibError::TooLarge;
    return 0;
  }
  if (GdiDibDecode(info, data + info.headerBytes, bitsSize, 0, info.height, image, error) < 0) return 0;
  const HBITMAP handle = CompatibleBitmap(hdc, info.width, info.height);
  GdiBitmap* bitmap = GdiBitmapGet(handle);
  if (!bitmap) {
    error = GdiDibError::TooLarge;
    return 0;
  }
  StoreIntoBitmap(*bitmap, image, 0, info.height);
  return handle;
}

extern "C" {

HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* bmi, UINT usage) {
  if (!header || (hdc && !GdiDcGet(hdc))) return 0;
  GdiDc* dc = GdiDcGet(hdc);
  if (header->biSize < sizeof(BITMAPINFOHEADER) || header->biWidth <= 0 || header->biHeight == 0 ||
      header->biWidth > kGdiMaxDimension || std::abs(header->biHeight) > kGdiMaxDimension)
    return 0;
  GdiSurface image;
  GdiDibInfo info;
  const bool initialise = (init & CBM_INIT) != 0;
  if (initialise) {
    if (!ParseInfo(dc, bmi, usage, info) || DecodeToSurface(info, bits, 0, info.height, image) < 0) return 0;
  }
  const HBITMAP handle = CompatibleBitmap(hdc, header->biWidth, std::abs(header->biHeight));
  GdiBitmap* bitmap = GdiBitmapGet(handle);
  if (bitmap && initialise) StoreIntoBitmap(*bitmap, image, 0, std::min(image.height, bitmap->surface.height));
  return handle;
}

int WINAPI SetDIBits(HDC hdc, HBITMAP handle, UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* bmi,
                     UINT usage) {
  GdiBitmap* bitmap = GdiBitmapGet(handle);
  GdiDibInfo info;
  if (!bitmap || bitmap->stock || !ParseInfo(GdiDcGet(hdc), bmi, usage, info)) return 0;
  if (startScan > INT32_MAX || scanLines > INT32_MAX) return 0;
  GdiSurface image;
  const int lines = DecodeToSurface(info, bits, int(startScan), int(scanLines), image);
  if (lines <= 0) return 0;
  int first = 0, count = lines;
  if (info.compression == BI_RGB) LinesToRows(info, int(startScan), lines, first, count);
  StoreIntoBitmap(*bitmap, image, first, count);
  return lines;
}

int WINAPI GetDIBits(HDC hdc, HBITMAP handle, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* bmi, UINT usage) {
  GdiBitmap* bitmap = GdiBitmapGet(handle);
  if (!bitmap || !bmi || !GdiDcGet(hdc) || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  const GdiSurface& s = bitmap->surface;
  const int bitCount = h.biBitCount;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return 0;
  const bool topDown = h.biHeight < 0;
  const size_t rowBytes = ((size_t(s.width) * bitCount + 31) / 32) * 4;
  h.biWidth = s.width;
  h.biHeight = topDown ? -s.height : s.height;
  h.biPlanes = 1;
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(rowBytes * s.height);
  h.biClrUsed = 0;
  h.biClrImportant = 0;
  // The colour table: black and white, the VGA colours or the system palette.
  std::array<uint32_t, kGdiDibMaxColors> table{};
  int entries = 0;
  if (bitCount == 1) {
    table[0] = kGdiBlack;
    table[1] = kGdiWhite;
    entries = 2;
  } else if (bitCount == 4) {
    std::copy(kGdiVgaPalette.begin(), kGdiVgaPalette.end(), table.begin());
    entries = kGdiVgaColors;
  } else if (bitCount == 8) {
    const GdiSystemPalette& sp = GdiSystemPaletteGet();
    std::copy(sp.colors.begin(), sp.colors.end(), table.begin());
    entries = kGdiSystemPaletteSize;
  }
  for (int k = 0; k < entries; ++k)
    bmi->bmiColors[k] = RGBQUAD{BYTE((table[k] >> 16) & 0xFF), BYTE((table[k] >> 8) & 0xFF), BYTE(table[k] & 0xFF), 0};
  if (!bits) return s.height;
  if (startScan >= UINT(s.height)) return 0;
  const int lines = static_cast<int>(std::min<UINT>(scanLines, UINT(s.height) - startScan));
  auto* out = static_cast<uint8_t*>(bits);
  std::vector<uint32_t> palette(table.begin(), table.begin() + entries);
  for (int r = 0; r < lines; ++r) {
    const int line = int(startScan) + r;
    const int y = topDown ? line : s.height - 1 - line;
    uint8_t* row = out + size_t(r) * rowBytes;
    std::memset(row, 0, rowBytes);
    for (int x = 0; x < s.width; ++x) {
      const uint32_t c = GdiSurfaceGet(s, x, y);
      switch (bitCount) {
        case 1:
          if (GdiColorToMono(c)) row[x >> 3] |= uint8_t(0x80u >> (x & 7));
          break;
        case 4: {
          const int index = GdiNearestIndex(palette.data(), entries, c);
          row[x >> 1] |= uint8_t((x & 1) ? index : index << 4);
          break;
        }
        case 8:
          row[x] = uint8_t(GdiNearestIndex(palette.data(), entries, c));
          break;
        case 24:
          row[3 * x] = BYTE((c >> 16) & 0xFF);
          row[3 * x + 1] = BYTE((c >> 8) & 0xFF);
          row[3 * x + 2] = BYTE(c & 0xFF);
          break;
        default:
          row[4 * x] = BYTE((c >> 16) & 0xFF);
          row[4 * x + 1] = BYTE((c >> 8) & 0xFF);
          row[4 * x + 2] = BYTE(c & 0xFF);
          break;
      }
    }
  }
  return lines;
}

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int widthDest, int heightDest, int xSrc, int ySrc, int widthSrc,
                         int heightSrc, const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop) {
  GdiDc* dc = GdiDcGet(hdc);
  GdiDibInfo info;
  if (!dc || !ParseInfo(dc, bmi, usage, info) || widthSrc == 0 || heightSrc == 0) return 0;
  GdiSurface image;
  if (DecodeToSurface(info, bits, 0, info.height, image) < 0) return 0;
  // For a bottom-up DIB the source origin is its lower-left corner.
  const int top = info.topDown ? ySrc : info.height - ySrc - heightSrc;
  const RECT src{xSrc, top, xSrc + widthSrc, top + heightSrc};
  if (!BlitImage(*dc, image, src, xDest, yDest, widthDest, heightDest, GdiRopIndex(rop))) return 0;
  return std::abs(heightSrc);
}

int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, int width, int height, int xSrc, int ySrc, UINT startScan,
                             UINT scanLines, const void* bits, const BITMAPINFO* bmi, UINT usage) {
  GdiDc* dc = GdiDcGet(hdc);
  GdiDibInfo info;
  if (!dc || !ParseInfo(dc, bmi, usage, info) || width <= 0 || height <= 0) return 0;
  if (startScan > INT32_MAX || scanLines > INT32_MAX) return 0;
  GdiSurface image;
  const int lines = DecodeToSurface(info, bits, int(startScan), int(scanLines), image);
  if (lines <= 0) return 0;
  // Only the rows the call delivered are drawn.
  int first = 0, count = info.height;
  if (info.compression == BI_RGB) LinesToRows(info, int(startScan), lines, first, count);
  const int top = info.topDown ? ySrc : info.height - ySrc - height;
  RECT src{xSrc, top, xSrc + width, top + height};
  const RECT delivered = GdiRectIntersect(src, RECT{0, first, info.width, first + count});
  if (GdiRectEmpty(delivered)) return lines;
  const int dx = xDest + (delivered.left - src.left), dy = yDest + (delivered.top - src.top);
  BlitImage(*dc, image, delivered, dx, dy, delivered.right - delivered.left, delivered.bottom - delivered.top,
            kSrcCopy);
  return lines;
}

}  // extern "C"
