// Device-dependent bitmap bits: the byte layouts of GetBitmapBits, SetBitmapBits,
// CreateBitmap (and, later, CreateIcon), converted to and from surfaces.
//
// Rows run top-down; each row of each plane is padded to 16 bits. Layouts (planes x bits per
// pixel): 1 x 1 monochrome (1 = white); 4 x 1 the 16-colour index split into planes, the
// planes of one row in turn, plane 0 holding the index's lowest bit; 1 x 4 packed 16-colour
// indices, high nibble first; 1 x 8 system palette indices; 1 x 16 x-5-5-5 red-green-blue in a
// little-endian word; 1 x 24 blue, green, red; 1 x 32 blue, green, red, unused.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdi/gdi_surface.h"

bool GdiDeviceLayoutSupported(int planes, int bitsPerPixel);
// The surface format holding bitmaps of a layout: Mono1 for 1 x 1, else Rgb32.
GdiFormat GdiDeviceLayoutFormat(int planes, int bitsPerPixel);
// Bytes of one row of one plane.
int GdiDeviceRowBytes(int width, int bitsPerPixel);
// Bytes of the whole bitmap.
int64_t GdiDeviceBitsSize(int width, int height, int planes, int bitsPerPixel);

// Converts `size` bytes (whole bitmap or a prefix of it) of device bits into `surface`,
// which has the bitmap's size; pixels after the prefix stay as they are.
void GdiDeviceBitsRead(GdiSurface& surface, int planes, int bitsPerPixel, const uint8_t* bits, size_t size);
// Writes the first `size` bytes of the device bits of `surface`.
void GdiDeviceBitsWrite(const GdiSurface& surface, int planes, int bitsPerPixel, uint8_t* bits, size_t size);
