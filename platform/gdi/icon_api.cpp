// CreateIcon, CreateCursor, CopyIcon, CopyCursor, DestroyIcon, DestroyCursor and DrawIcon.
#include <algorithm>

#include "gdi/gdi_dc.h"
#include "gdi/gdi_device_bits.h"
#include "gdi/gdi_rop.h"
#include "gdi/gdi_screen.h"
#include "gdi/icon_object.h"
#include "win_icon.h"

namespace {

constexpr uint8_t kSrcCopy = 0xCC;

bool SizeUsable(int width, int height) {
  return width > 0 && height > 0 && width <= kIcoMaxSide && height <= kIcoMaxSide;
}

// A picture of width x height from device bits of the layout planes x bitsPerPixel.
bool ReadDeviceBits(GdiSurface& out, int width, int height, int planes, int bitsPerPixel, const void* bits) {
  if (!bits || !GdiDeviceLayoutSupported(planes, bitsPerPixel)) return false;
  if (!GdiSurfaceInit(out, GdiDeviceLayoutFormat(planes, bitsPerPixel), width, height)) return false;
  GdiDeviceBitsRead(out, planes, bitsPerPixel, static_cast<const uint8_t*>(bits),
                    static_cast<size_t>(GdiDeviceBitsSize(width, height, planes, bitsPerPixel)));
  return true;
}

HANDLE Create(HINSTANCE instance, bool cursor, POINT hotSpot, int width, int height, int planes, int bitsPerPixel,
              const void* andBits, const void* xorBits) {
  if (!SizeUsable(width, height)) return 0;
  GdiIcon icon;
  GdiSurface image;
  if (!ReadDeviceBits(icon.mask, width, height, 1, 1, andBits) ||
      !ReadDeviceBits(image, width, height, planes, bitsPerPixel, xorBits))
    return 0;
  icon.width = width;
  icon.height = height;
  icon.hotSpot = POINT{std::clamp(hotSpot.x, 0, width - 1), std::clamp(hotSpot.y, 0, height - 1)};
  icon.cursor = cursor;
  icon.owner = instance;
  if (image.format == GdiFormat::Mono1) {
    icon.image = std::move(image);
  } else {
    // Colour bits of another depth than the screen's are held in the screen's colours.
    const bool monoScreen = GdiScreenGetInfo().mode == GdiScreenMode::Mono;
    if (!GdiSurfaceInit(icon.image, monoScreen ? GdiFormat::Mono1 : GdiFormat::Rgb32, width, height)) return 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint32_t c = GdiSurfaceGet(image, x, y);
        GdiSurfacePut(icon.image, x, y, monoScreen ? GdiColorToMono(c) & 1 : IconScreenColor(c));
      }
  }
  return IconObjectAdd(std::move(icon));
}

HANDLE Copy(HINSTANCE instance, HANDLE source, bool cursor) {
  const GdiIcon* from = IconObjectGet(source);
  if (!from || from->cursor != cursor) return 0;
  GdiIcon copy = *from;
  copy.shared = false;
  copy.owner = instance;
  return IconObjectAdd(std::move(copy));
}

}  // namespace

extern "C" {

HICON WINAPI CreateIcon(HINSTANCE instance, int width, int height, BYTE planes, BYTE bitsPerPixel, const void* andBits,
                        const void* xorBits) {
  return Create(instance, false, POINT{0, 0}, width, height, planes, bitsPerPixel, andBits, xorBits);
}

HCURSOR WINAPI CreateCursor(HINSTANCE instance, int hotX, int hotY, int width, int height, const void* andBits,
                            const void* xorBits) {
  return Create(instance, true, POINT{hotX, hotY}, width, height, 1, 1, andBits, xorBits);
}

HICON WINAPI CopyIcon(HINSTANCE instance, HICON icon) { return Copy(instance, icon, false); }
HCURSOR WINAPI CopyCursor(HINSTANCE instance, HCURSOR cursor) { return Copy(instance, cursor, true); }

BOOL WINAPI DestroyIcon(HICON icon) { return IconObjectDestroy(icon, false) ? TRUE : FALSE; }
BOOL WINAPI DestroyCursor(HCURSOR cursor) { return IconObjectDestroy(cursor, true) ? TRUE : FALSE; }

BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON handle) {
  GdiDc* dc = GdiDcGet(hdc);
  const GdiIcon* icon = IconObjectGet(handle);
  if (!dc || !icon) return FALSE;
  GdiSurface* dest = GdiDcSurface(*dc);
  if (!dest) return FALSE;
  const int left = x + dc->origin.x, top = y + dc->origin.y;
  const RECT area =
      GdiRectIntersect(RECT{left, top, left + icon->width, top + icon->height}, RECT{0, 0, dest->width, dest->height});
  if (GdiRectEmpty(area)) return TRUE;
  // Composed aside and written in one copy, so that the screen never shows the masked hole.
  GdiSurface work;
  if (!GdiSurfaceInit(work, dest->format, area.right - area.left, area.bottom - area.top)) return FALSE;
  for (int yy = 0; yy < work.height; ++yy)
    for (int xx = 0; xx < work.width; ++xx) {
      const uint32_t v = GdiSurfaceGet(*dest, area.left + xx, area.top + yy);
      GdiSurfacePut(work, xx, yy, dest->format == GdiFormat::Mono1 ? (v ? 1u : 0u) : v);
    }
  IconCompose(*icon, work, left - area.left, top - area.top);
  const GdiRopSource source{&work, 0, 0, kGdiWhite};
  GdiRopBlit(*dest, GdiDcClip(*dc), area, kSrcCopy, &source, nullptr, GdiRopColors{});
  return TRUE;
}

}  // extern "C"
