// Icon and cursor objects: handles, composition and making them from decoded pictures.
#include "gdi/icon_object.h"

#include <algorithm>

#include "gdi/gdi_rop.h"
#include "gdi/gdi_screen.h"

namespace {

HandleKind KindOf(bool cursor) { return cursor ? HandleKind::Cursor : HandleKind::Icon; }

// Pixel value of a picture as a surface of `format` takes it.
uint32_t InFormat(uint32_t value, GdiFormat from, GdiFormat to) {
  if (from == to) return value;
  if (to == GdiFormat::Mono1) return (value & kGdiRgbMask) == kGdiWhite ? kGdiWhite : kGdiBlack;
  return value;  // monochrome pixels already read as kGdiBlack / kGdiWhite
}

}  // namespace

HANDLE IconObjectAdd(GdiIcon&& icon) {
  auto* object = new GdiIcon(std::move(icon));
  const HANDLE handle = HandleAllocate(KindOf(object->cursor), object);
  if (!handle) delete object;
  return handle;
}

GdiIcon* IconObjectGet(HANDLE handle) {
  if (auto* icon = HandleGet<GdiIcon>(handle, HandleKind::Icon)) return icon;
  return HandleGet<GdiIcon>(handle, HandleKind::Cursor);
}

bool IconObjectDestroy(HANDLE handle, bool cursor) {
  auto* icon = HandleGet<GdiIcon>(handle, KindOf(cursor));
  if (!icon) return false;
  if (icon->shared) return true;
  HandleRelease(handle, KindOf(cursor));
  delete icon;
  return true;
}

void IconObjectDestroyShared(HANDLE handle) {
  GdiIcon* icon = IconObjectGet(handle);
  if (!icon) return;
  HandleRelease(handle, KindOf(icon->cursor));
  delete icon;
}

void IconCompose(const GdiIcon& icon, GdiSurface& dest, int left, int top) {
  const RECT area =
      GdiRectIntersect(RECT{left, top, left + icon.width, top + icon.height}, RECT{0, 0, dest.width, dest.height});
  if (GdiRectEmpty(area)) return;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const int ix = x - left, iy = y - top;
      const uint32_t keep = GdiSurfaceGet(icon.mask, ix, iy) ? GdiSurfaceGet(dest, x, y) : kGdiBlack;
      const uint32_t ink = InFormat(GdiSurfaceGet(icon.image, ix, iy), icon.image.format, dest.format);
      const uint32_t result = (keep ^ ink) & kGdiRgbMask;
      GdiSurfacePut(dest, x, y, dest.format == GdiFormat::Mono1 ? (result ? 1u : 0u) : result);
    }
  }
}

uint32_t IconScreenColor(uint32_t rgb) {
  return GdiScreenGetInfo().mode == GdiScreenMode::Mono ? GdiColorToMono(rgb) : GdiScreenNearestColor(rgb);
}

HANDLE IconFromImage(const IcoImage& picture, bool cursor, POINT hotSpot, int width, int height, bool shared,
                     HINSTANCE owner) {
  if (picture.width <= 0 || picture.height <= 0 || width <= 0 || height <= 0 || width > kIcoMaxSide ||
      height > kIcoMaxSide)
    return 0;
  const GdiSurface* color = &picture.color;
  const GdiSurface* mask = &picture.mask;
  GdiSurface scaledColor, scaledMask;
  if (width != picture.width || height != picture.height) {
    // One rule for both halves, so that mask and image stay in step.
    const RECT all{0, 0, picture.width, picture.height};
    if (!GdiStretchSurface(picture.color, all, width, height, false, false, COLORONCOLOR, scaledColor) ||
        !GdiStretchSurface(picture.mask, all, width, height, false, false, COLORONCOLOR, scaledMask))
      return 0;
    color = &scaledColor;
    mask = &scaledMask;
    hotSpot.x = static_cast<int>(int64_t{hotSpot.x} * width / picture.width);
    hotSpot.y = static_cast<int>(int64_t{hotSpot.y} * height / picture.height);
  }
  GdiIcon icon;
  icon.width = width;
  icon.height = height;
  icon.hotSpot = POINT{std::clamp(hotSpot.x, 0, width - 1), std::clamp(hotSpot.y, 0, height - 1)};
  icon.cursor = cursor;
  icon.shared = shared;
  icon.owner = owner;
  icon.mask = *mask;
  const bool mono = cursor || GdiScreenGetInfo().mode == GdiScreenMode::Mono;
  if (!GdiSurfaceInit(icon.image, mono ? GdiFormat::Mono1 : GdiFormat::Rgb32, width, height)) return 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t c = GdiSurfaceGet(*color, x, y);
      GdiSurfacePut(icon.image, x, y, mono ? GdiColorToMono(c) & 1 : IconScreenColor(c));
    }
  return IconObjectAdd(std::move(icon));
}
