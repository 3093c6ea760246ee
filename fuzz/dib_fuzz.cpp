// Fuzz target of the bitmap-file and DIB reader: a bitmap file is checked and, when accepted,
// decoded, made into a device bitmap and read back; the same bytes are also tried as a packed
// DIB (a BITMAP resource). Nothing may crash or read outside the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdi/gdi_dib.h"
#include "gdi/gdi_screen.h"
#include "win_gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool opened = [] {
    DosDisplaySettings display;
    display.width = 64;
    display.height = 64;
    GdiScreenOpen(display);
    return true;
  }();
  (void)opened;
  // Keep pictures small so that every run stays fast.
  constexpr int64_t kMaxPixels = 1 << 20;

  GdiBmpFile bmp;
  if (GdiBmpFileParse(data, size, bmp) == GdiDibError::None &&
      int64_t{bmp.info.width} * bmp.info.height <= kMaxPixels) {
    GdiSurface image;
    GdiDibError error;
    if (GdiSurfaceInit(image, GdiFormat::Rgb32, bmp.info.width, bmp.info.height))
      GdiDibDecode(bmp.info, bmp.bits, bmp.bitsSize, 0, bmp.info.height, image, error);
  }
  GdiDibInfo info;
  if (GdiDibParseHeader(data, size, DIB_RGB_COLORS, info) == GdiDibError::None &&
      int64_t{info.width} * info.height <= kMaxPixels) {
    GdiDibError error;
    if (HBITMAP bitmap = GdiDibCreateBitmapFromPacked(0, data, size, error)) {
      HDC dc = CreateCompatibleDC(0);
      struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[16];
      } out{};
      out.header.biSize = sizeof(BITMAPINFOHEADER);
      out.header.biBitCount = 4;
      std::vector<uint8_t> bits(static_cast<size_t>((info.width * 4 + 31) / 32) * 4 * info.height);
      GetDIBits(dc, bitmap, 0, UINT(info.height), bits.data(), reinterpret_cast<BITMAPINFO*>(&out), DIB_RGB_COLORS);
      DeleteDC(dc);
      DeleteObject(bitmap);
    }
  }
  return 0;
}
