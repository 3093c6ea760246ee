// Icon images kept as PNG files inside `.ICO` files (the form tools have written for large
// icons since the 256-pixel size), read with libpng.
#pragma once

#include <cstdint>
#include <span>

#include "idb_parse.h"

// Whether `image` starts with the PNG signature.
bool IdbIsPng(std::span<const uint8_t> image);

// The picture's size and bits per pixel from its header chunk (`head`: at least the first
// 33 bytes of the image); false when they are not a PNG header.
bool IdbPngFacts(std::span<const uint8_t> head, int& width, int& height, int& bits);

// Decodes a PNG image of at most 256 x 256 pixels as a 32-bit picture: the colour bits
// bottom-up in blue, green, red, alpha order, and the mask set (transparent) where the
// alpha is below half, the colour there black. False when the image is damaged or larger.
bool IdbDecodePng(std::span<const uint8_t> image, IdbPicture& out);
