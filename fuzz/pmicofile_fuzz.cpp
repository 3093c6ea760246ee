// Fuzz target of the program manager's icon file reader: the bytes as an .ICO file named as
// an item's icon. What it takes must hold together: a square image within the group file's
// limits, a DIB with its colour rows whole, a mask of the device size.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pm_grp.h"
#include "pm_ico.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (unsigned depth : {4u, 8u, 24u}) {
    PmIcoImage image;
    if (!PmIcoChooseImage(data, size, 32, depth, image)) continue;
    if (image.width == 0 || image.width > PM_ICON_SIDE_MAX || image.height != image.width) __builtin_trap();
    if (image.mask.size() != (image.width + 15) / 16 * 2 * image.height) __builtin_trap();
    if (image.dib.size() < 40) __builtin_trap();
    uint16_t bits = 0;
    uint32_t colours = 0;
    std::memcpy(&bits, image.dib.data() + 14, sizeof bits);
    std::memcpy(&colours, image.dib.data() + 32, sizeof colours);
    const size_t rows = (static_cast<size_t>(image.width) * bits + 31) / 32 * 4 * image.height;
    if (image.dib.size() != 40 + colours * 4 + rows) __builtin_trap();
  }
  return 0;
}
