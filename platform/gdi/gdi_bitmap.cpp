// Device-dependent bitmaps: creation (from device bits, compatible with a DC) and their bits.
#include <algorithm>

#include "gdi/gdi_dc.h"
#include "gdi/gdi_device_bits.h"
#include "gdi/gdi_object.h"
#include "gdi/gdi_screen.h"

extern "C" {

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  const int p = static_cast<int>(planes), bpp = static_cast<int>(bitsPerPixel);
  if (!GdiDeviceLayoutSupported(p, bpp)) return 0;
  const HBITMAP handle = GdiBitmapCreate(GdiDeviceLayoutFormat(p, bpp), width, height, p, bpp);
  GdiBitmap* bitmap = GdiBitmapGet(handle);
  if (bitmap && bits)
    GdiDeviceBitsRead(bitmap->surface, p, bpp, static_cast<const uint8_t*>(bits),
                      static_cast<size_t>(GdiDeviceBitsSize(width, height, p, bpp)));
  return handle;
}

HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) return 0;
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return 0;
  const GdiSurface* surface = GdiDcSurface(*dc);
  if (surface && surface->format == GdiFormat::Mono1) return GdiBitmapCreate(GdiFormat::Mono1, width, height, 1, 1);
  const GdiScreenInfo& info = GdiScreenGetInfo();
  if (info.mode == GdiScreenMode::Mono) return GdiBitmapCreate(GdiFormat::Mono1, width, height, 1, 1);
  return GdiBitmapCreate(GdiFormat::Rgb32, width, height, info.planes, info.bitsPerPixel);
}

LONG WINAPI GetBitmapBits(HBITMAP handle, LONG size, void* bits) {
  GdiBitmap* bitmap = GdiBitmapGet(handle);
  if (!bitmap || !bits || size <= 0) return 0;
  const int64_t total =
      GdiDeviceBitsSize(bitmap->surface.width, bitmap->surface.height, bitmap->planes, bitmap->bitsPerPixel);
  const int64_t n = std::min<int64_t>(size, total);
  GdiDeviceBitsWrite(bitmap->surface, bitmap->planes, bitmap->bitsPerPixel, static_cast<uint8_t*>(bits),
                     static_cast<size_t>(n));
  return static_cast<LONG>(n);
}

LONG WINAPI SetBitmapBits(HBITMAP handle, DWORD size, const void* bits) {
  GdiBitmap* bitmap = GdiBitmapGet(handle);
  if (!bitmap || !bits || bitmap->stock) return 0;
  const int64_t total =
      GdiDeviceBitsSize(bitmap->surface.width, bitmap->surface.height, bitmap->planes, bitmap->bitsPerPixel);
  const int64_t n = std::min<int64_t>(size, total);
  GdiWriteScope scope(bitmap->surface, RECT{0, 0, bitmap->surface.width, bitmap->surface.height});
  GdiDeviceBitsRead(bitmap->surface, bitmap->planes, bitmap->bitsPerPixel, static_cast<const uint8_t*>(bits),
                    static_cast<size_t>(n));
  return static_cast<LONG>(n);
}

}  // extern "C"
