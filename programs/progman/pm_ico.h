// Icon files (.ICO) as item icons: the image of a file chosen for the screen, taken apart
// with every count, offset and size checked against the bytes. Pure byte work, so that the
// fuzz target takes it alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One image of an icon file, ready for the screen: its colours as a DIB (the header with
// the height of the picture alone, the colour table and the rows as stored, bottom-up) and
// its mask as device bits (rows top-down, padded to 16 bits, 1 = transparent).
struct PmIcoImage {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<uint8_t> dib;  // BITMAPINFOHEADER, colour table, colour rows
  std::vector<uint8_t> mask;
};

// The image of the icon file `data` that suits a screen of `screenDepth` bits a pixel:
// of the system size `side` when there is one (otherwise the nearest size up to
// PM_ICON_SIDE_MAX), the deepest not beyond the screen among those. False for a file that
// is no icon file or whose chosen image does not hold together.
bool PmIcoChooseImage(const uint8_t* data, size_t size, unsigned side, unsigned screenDepth, PmIcoImage& out);
