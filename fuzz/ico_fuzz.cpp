// Fuzz target of the icon and cursor reader: the bytes as an .ICO / .CUR file (every image of
// an accepted directory decoded, made into an icon or cursor and drawn on a colour and a
// monochrome bitmap), and as a single icon or cursor image resource. Nothing may crash or
// read outside the input.
#include <cstddef>
#include <cstdint>
#include <span>

#include "gdi/gdi_screen.h"
#include "gdi/ico_image.h"
#include "gdi/icon_object.h"
#include "kernel/resource_group.h"
#include "win_gdi.h"
#include "win_icon.h"

namespace {

constexpr int kSystemSide = 32;

// Makes an icon or cursor from `image` and draws it on both kinds of bitmap.
void Exercise(std::span<const uint8_t> image, bool cursor, POINT hotSpot) {
  IcoImage picture;
  if (IcoImageDecode(image, picture) != IcoError::None) return;
  const HANDLE handle = IconFromImage(picture, cursor, hotSpot, kSystemSide, kSystemSide, false, 0);
  if (!handle) return;
  for (bool mono : {false, true}) {
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = mono ? CreateBitmap(kSystemSide, kSystemSide, 1, 1, nullptr)
                          : CreateBitmap(kSystemSide, kSystemSide, 1, 24, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DrawIcon(dc, -3, 5, handle);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  if (cursor)
    DestroyCursor(handle);
  else
    DestroyIcon(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool opened = [] {
    DosDisplaySettings display;
    display.width = 64;
    display.height = 64;
    display.planes = 4;
    display.bitsPerPixel = 1;
    GdiScreenOpen(display);
    return true;
  }();
  (void)opened;
  const std::span<const uint8_t> bytes(data, size);

  IcoFile file;
  if (IcoFileParse(bytes, file) == IcoError::None) {
    std::vector<IcoCandidate> candidates;
    for (const IcoFileEntry& e : file.entries) candidates.push_back(IcoCandidate{e.width, e.height, e.depth});
    IcoChooseBest(candidates, kSystemSide, kSystemSide, IcoScreenDepth());
    for (const IcoFileEntry& e : file.entries) Exercise(e.image, file.cursor, POINT{e.hotX, e.hotY});
  }
  Exercise(bytes, false, POINT{0, 0});
  if (size >= kCursorHotSpotSize)
    Exercise(bytes.subspan(kCursorHotSpotSize), true, POINT{data[0] | data[1] << 8, data[2] | data[3] << 8});
  return 0;
}
