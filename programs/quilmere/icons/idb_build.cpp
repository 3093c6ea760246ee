// Making an icon and its drag cursor from an unpacked icon image: the picture at the system
// icon size in the screen's own layout (stretched when the image has another size), the
// mask beside it, and for the cursor a monochrome copy of the picture with its hot spot at
// the top centre.
#include <vector>

#include "icons/idb_internal.h"
#include "shared/hold_gdi.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_user.h"

namespace {

constexpr size_t kMonoInfoSize = sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD);

// The device bits of `bitmap` with its planes and depth.
bool DeviceBits(HBITMAP bitmap, BITMAP& shape, std::vector<uint8_t>& bits) {
  if (GetObject(bitmap, sizeof shape, &shape) == 0) return false;
  bits.assign(static_cast<size_t>(shape.bmWidthBytes) * shape.bmHeight * shape.bmPlanes, 0);
  return GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data()) > 0;
}

// A 1-bit DIB description {black, white} of width x height.
std::vector<uint8_t> MonoInfo(int width, int height) {
  std::vector<uint8_t> info(kMonoInfoSize, 0);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = width;
  header->biHeight = height;
  header->biPlanes = 1;
  header->biBitCount = 1;
  header->biClrUsed = 2;
  RGBQUAD* colours = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
  colours[1] = {0xFF, 0xFF, 0xFF, 0};
  return info;
}

// Deletes what it holds when the scope ends.
struct GdiScope {
  HWND owner = 0;
  HDC screen = 0;
  HDC source = 0;
  HDC target = 0;
  std::vector<HBITMAP> bitmaps;
  ~GdiScope() {
    if (source != 0) DeleteDC(source);
    if (target != 0) DeleteDC(target);
    for (HBITMAP bitmap : bitmaps)
      if (bitmap != 0) DeleteObject(bitmap);
    if (screen != 0) ReleaseDC(owner, screen);
  }
  HBITMAP Keep(HBITMAP bitmap) {
    bitmaps.push_back(bitmap);
    return bitmap;
  }
};

}  // namespace

HICON IdbMakeIcon(const IdbPicture& picture, HWND owner, HINSTANCE instance, HCURSOR* cursor) {
  if (cursor != nullptr) *cursor = 0;
  const int width = Idb().iconWidth, height = Idb().iconHeight;
  GdiScope gdi;
  gdi.owner = owner;
  gdi.screen = GetDC(owner);
  if (gdi.screen == 0) return 0;
  gdi.source = CreateCompatibleDC(gdi.screen);
  gdi.target = CreateCompatibleDC(gdi.screen);
  if (gdi.source == 0 || gdi.target == 0) return 0;
  auto* info = reinterpret_cast<const BITMAPINFO*>(picture.info.data());
  bool sameSize = picture.width == width && picture.height == height;

  // The picture.
  HBITMAP colour = 0;
  if (sameSize) {
    colour = gdi.Keep(
        CreateDIBitmap(gdi.screen, &info->bmiHeader, CBM_INIT, picture.colourBits.data(), info, DIB_RGB_COLORS));
    if (colour == 0) return 0;
  } else {
    colour = gdi.Keep(CreateCompatibleBitmap(gdi.screen, width, height));
    if (colour == 0) return 0;
    HoldSelection held(gdi.target, colour);
    SetStretchBltMode(gdi.target, COLORONCOLOR);
    StretchDIBits(gdi.target, 0, 0, width, height, 0, 0, picture.width, picture.height, picture.colourBits.data(), info,
                  DIB_RGB_COLORS, SRCCOPY);
  }

  // The mask, at the picture's size and then at the icon's.
  std::vector<uint8_t> maskInfo = MonoInfo(picture.width, picture.height);
  HBITMAP mask = gdi.Keep(CreateBitmap(picture.width, picture.height, 1, 1, nullptr));
  if (mask == 0) return 0;
  SetDIBits(gdi.screen, mask, 0, static_cast<UINT>(picture.height), picture.maskBits.data(),
            reinterpret_cast<const BITMAPINFO*>(maskInfo.data()), DIB_RGB_COLORS);
  if (!sameSize) {
    HBITMAP stretched = gdi.Keep(CreateBitmap(width, height, 1, 1, nullptr));
    if (stretched == 0) return 0;
    {
      HoldSelection heldSource(gdi.source, mask);
      HoldSelection heldTarget(gdi.target, stretched);
      SetStretchBltMode(gdi.target, picture.planes == 1 ? BLACKONWHITE : COLORONCOLOR);
      StretchBlt(gdi.target, 0, 0, width, height, gdi.source, 0, 0, picture.width, picture.height, SRCCOPY);
    }
    mask = stretched;
  }

  BITMAP colourShape{}, maskShape{};
  std::vector<uint8_t> colourBits, maskBits;
  if (!DeviceBits(colour, colourShape, colourBits) || !DeviceBits(mask, maskShape, maskBits)) return 0;
  HICON icon = CreateIcon(instance, colourShape.bmWidth, colourShape.bmHeight, colourShape.bmPlanes,
                          colourShape.bmBitsPixel, maskBits.data(), colourBits.data());
  if (icon == 0 || cursor == nullptr) return icon;

  // The drag cursor: the picture in black and white (white where it is white).
  HBITMAP mono = gdi.Keep(CreateBitmap(width, height, 1, 1, nullptr));
  if (mono == 0) return icon;
  {
    HoldSelection heldSource(gdi.source, colour);
    HoldSelection heldTarget(gdi.target, mono);
    BitBlt(gdi.target, 0, 0, width, height, gdi.source, 0, 0, SRCCOPY);
  }
  BITMAP monoShape{};
  std::vector<uint8_t> monoBits;
  if (DeviceBits(mono, monoShape, monoBits))
    *cursor = CreateCursor(instance, width / 2, 0, width, height, maskBits.data(), monoBits.data());
  return icon;
}
