// DibLoadFile: a bitmap file read whole, every header field checked against the file, made
// into a device-dependent bitmap (with the palette of its colour table when asked).
#include <cstdint>
#include <cstring>

#include "services/bmp_draw.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "win_dosfile.h"
#include "win_gdi.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

// Turns a bitmap file into a device-dependent bitmap, and into a palette when the caller asks and
// the file has a colour table. ReadBitmapFile copies the file into a global block, CheckPicture
// tests that copy and rebuilds a plain header with its masks or colours, and DibLoadFile hands the
// result to GDI. CheckedPicture points into the block, so the block stays locked until the bitmap
// is made. Failures return 0.
constexpr WORD kUnitBitmap = 140;
constexpr WORD kFnDibLoad = 1403;

constexpr WORD kBitmapSignature = 0x4D42;  // "BM"
constexpr uint64_t kFileHeaderBytes = sizeof(BITMAPFILEHEADER);
constexpr uint64_t kInfoHeaderBytes = sizeof(BITMAPINFOHEADER);
constexpr uint64_t kBitFieldMaskBytes = 3 * sizeof(DWORD);
constexpr uint64_t kLargestFile = 16u * 1024 * 1024;  // the largest global block
constexpr int64_t kLargestSide = 16384;
// The side limit alone would let through 16384 x 16384, or 268 million pixels.
constexpr uint64_t kLargestPixelCount = 16u * 1024 * 1024;
constexpr WORD kPaletteVersion = 0x300;
constexpr UINT kLargestPalette = 256;
// DosReadFile counts bytes in a WORD, so large files are read in pieces that fit one.
constexpr WORD kReadChunk = 0x8000;

// A BITMAPINFO rebuilt from the file: the 40-byte header, the bit-field masks, the colours.
struct LoadedInfo {
  BITMAPINFOHEADER header;
  // Room for the 12 mask bytes plus 256 colours of 4 bytes, 1036 bytes in all.
  BYTE tail[kBitFieldMaskBytes + kLargestPalette * sizeof(RGBQUAD)];
};

struct CheckedPicture {
  LoadedInfo info;
  UINT colours;          // entries of the colour table (0 above 8 bits per pixel)
  const RGBQUAD* table;  // inside the file copy
  uint64_t bitsOffset;
};

bool IsValidDepth(WORD bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// Run-length data fits one depth each and needs a positive height, because a top-down bitmap
// (negative height) cannot be compressed.
bool IsValidCompression(DWORD compression, WORD bits, LONG height) {
  switch (compression) {
    case BI_RGB:
      return true;
    case BI_RLE8:
      return bits == 8 && height > 0;
    case BI_RLE4:
      return bits == 4 && height > 0;
    case BI_BITFIELDS:
      return bits == 16 || bits == 32;
    default:
      return false;
  }
}

// Checks every field the bitmap will be made from against the file's `size` bytes.
bool CheckPicture(const BYTE* file, uint64_t size, CheckedPicture& out) {
  if (size < kFileHeaderBytes + kInfoHeaderBytes) return false;
  BITMAPFILEHEADER fileHeader;
  std::memcpy(&fileHeader, file, sizeof fileHeader);
  BITMAPINFOHEADER header;
  std::memcpy(&header, file + kFileHeaderBytes, sizeof header);
  // Widened to 64 bits so that adding a huge biSize to the file header's length cannot wrap past
  // the size test.
  const uint64_t headerBytes = header.biSize;
  if (fileHeader.bfType != kBitmapSignature || headerBytes < kInfoHeaderBytes || kFileHeaderBytes + headerBytes > size)
    return false;
  const int64_t width = header.biWidth;
  // The sign is removed in 64 bits because the lowest LONG has no positive counterpart.
  const int64_t height = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
  if (width < 1 || width > kLargestSide || height < 1 || height > kLargestSide ||
      static_cast<uint64_t>(width * height) > kLargestPixelCount || header.biPlanes != 1 ||
      !IsValidDepth(header.biBitCount) || !IsValidCompression(header.biCompression, header.biBitCount, header.biHeight))
    return false;

  out = CheckedPicture{};
  uint64_t tableAt = kFileHeaderBytes + headerBytes;
  uint64_t maskBytes = 0;
  if (header.biCompression == BI_BITFIELDS) {
    // The masks follow a 40-byte header and sit inside the larger ones, at the same place.
    if (kFileHeaderBytes + kInfoHeaderBytes + kBitFieldMaskBytes > size) return false;
    std::memcpy(out.info.tail, file + kFileHeaderBytes + kInfoHeaderBytes, kBitFieldMaskBytes);
    maskBytes = kBitFieldMaskBytes;
    // After a 40-byte header the masks push the next data from offset 54 to 66; a larger header
    // already counts them in its own size.
    if (headerBytes == kInfoHeaderBytes) tableAt += kBitFieldMaskBytes;
  }
  if (header.biBitCount <= 8) {
    // A count of zero means the full table: 4 bits per pixel give 16 colours, 64 bytes.
    const uint64_t most = uint64_t{1} << header.biBitCount;
    const uint64_t colours = header.biClrUsed != 0 ? header.biClrUsed : most;
    if (colours > most || tableAt + colours * sizeof(RGBQUAD) > size) return false;
    out.colours = static_cast<UINT>(colours);
    out.table = reinterpret_cast<const RGBQUAD*>(file + tableAt);
    std::memcpy(out.info.tail + maskBytes, out.table, colours * sizeof(RGBQUAD));
    tableAt += colours * sizeof(RGBQUAD);
  }
  const uint64_t bitsAt = fileHeader.bfOffBits;
  // The pixels may not overlap the headers, masks or colour table, and at least one byte must
  // remain for them.
  if (bitsAt < tableAt || bitsAt >= size) return false;
  const uint64_t available = size - bitsAt;
  uint64_t imageBytes = 0;
  if (header.biCompression == BI_RLE8 || header.biCompression == BI_RLE4) {
    // Compressed lines end where the image says, never past the file.
    imageBytes = header.biSizeImage != 0 && header.biSizeImage < available ? header.biSizeImage : available;
  } else {
    // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, and (240 + 31) / 32 * 4 = 32
    // bytes.
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * header.biBitCount + 31) / 32 * 4;
    imageBytes = rowBytes * static_cast<uint64_t>(height);
    if (imageBytes > available) return false;
  }
  out.info.header = header;
  // The rebuilt header claims 40 bytes whatever the file had, so that GDI looks for masks and
  // colours right behind it, where tail holds them. The height keeps its sign.
  out.info.header.biSize = kInfoHeaderBytes;
  out.info.header.biClrUsed = out.colours;
  out.info.header.biSizeImage = static_cast<DWORD>(imageBytes);
  out.bitsOffset = bitsAt;
  return true;
}

// The whole file in a moveable global block (0 when it cannot be read whole or is no
// bitmap file); `size` receives its length.
HGLOBAL ReadBitmapFile(LPCSTR path, uint64_t& size) {
  HFILE file = 0;
  if (DosOpenFile(path, DOS_ACCESS_READ | DOS_SHARE_DENYWRITE, &file) != 0) return 0;
  HGLOBAL block = 0;
  BYTE fileHeader[kFileHeaderBytes];
  WORD done = 0;
  DWORD end = 0;
  // The signature is tested before anything is allocated. The seek to the end yields the length,
  // and the seek back lets the loop read from the first byte.
  if (DosReadFile(file, fileHeader, sizeof fileHeader, &done) == 0 && done == sizeof fileHeader &&
      (fileHeader[0] | fileHeader[1] << 8) == kBitmapSignature && DosSeekFile(file, 0, DOS_SEEK_END, &end) == 0 &&
      end <= kLargestFile && DosSeekFile(file, 0, DOS_SEEK_SET, nullptr) == 0) {
    block = GlobalAlloc(GMEM_MOVEABLE, end);
    BYTE* bytes = block != 0 ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    DWORD read = 0;
    while (bytes != nullptr && read < end) {
      const WORD chunk = end - read < kReadChunk ? static_cast<WORD>(end - read) : kReadChunk;
      // A read of zero bytes also ends the loop, which would otherwise spin forever on a file
      // shorter than expected.
      if (DosReadFile(file, bytes + read, chunk, &done) != 0 || done == 0) break;
      read += done;
    }
    if (bytes != nullptr) GlobalUnlock(block);
    // An incomplete copy is discarded; GlobalFree returns 0 on success, which becomes the failure
    // result.
    if (read != end && block != 0) block = GlobalFree(block);
  }
  DosCloseFile(file);
  size = end;
  return block;
}

}  // namespace

HBITMAP DibLoadFile(LPCSTR path, HPALETTE* palette) {
  if (path == nullptr) {
    ErReport(kUnitBitmap, kFnDibLoad, 1, 0);
    return 0;
  }
  // Cleared before any work on the file, so a failed load leaves no stale handle with the caller.
  if (palette != nullptr) *palette = 0;
  uint64_t size = 0;
  const HGLOBAL block = ReadBitmapFile(path, size);
  if (block == 0) return 0;
  const BYTE* file = static_cast<const BYTE*>(GlobalLock(block));
  CheckedPicture picture;
  if (file == nullptr || !CheckPicture(file, size, picture)) {
    GlobalUnlock(block);
    GlobalFree(block);
    return 0;
  }
  const HWND frame = ErGetEnvironment()->frame;
  HoldWindowDC dc(frame);
  HPALETTE made = 0;
  HPALETTE previous = 0;
  if (palette != nullptr && picture.colours != 0) {
    // Laid out like LOGPALETTE, which declares a single entry, but with room for 256.
    struct {
      WORD version;
      WORD count;
      PALETTEENTRY entries[kLargestPalette];
    } logical{kPaletteVersion, static_cast<WORD>(picture.colours), {}};
    for (UINT i = 0; i < picture.colours; ++i) {
      RGBQUAD colour;
      std::memcpy(&colour, picture.table + i, sizeof colour);
      logical.entries[i] = PALETTEENTRY{colour.rgbRed, colour.rgbGreen, colour.rgbBlue, 0};
    }
    made = CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical));
    if (made != 0) {
      if (frame != 0) SetFocus(frame);
      // CreateDIBitmap matches colours against the palette selected in the DC, so this one must be
      // selected and realized first.
      previous = SelectPalette(dc, made, FALSE);
      RealizePalette(dc);
    }
  }
  const HBITMAP bitmap = CreateDIBitmap(dc, &picture.info.header, CBM_INIT, file + picture.bitsOffset,
                                        reinterpret_cast<const BITMAPINFO*>(&picture.info), DIB_RGB_COLORS);
  if (made != 0) {
    // A palette cannot be deleted while selected, so the previous one returns first. Without a
    // bitmap the new palette is deleted and the caller gets 0 for both.
    SelectPalette(dc, previous, FALSE);
    RealizePalette(dc);
    if (bitmap == 0) {
      DeleteObject(made);
      made = 0;
    }
  }
  GlobalUnlock(block);
  GlobalFree(block);
  // On success the caller owns the bitmap and any palette returned here.
  if (palette != nullptr) *palette = made;
  return bitmap;
}
