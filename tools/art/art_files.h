// Writing the pictures as Windows picture files: BMP (4-bit, 4-bit RLE, 8-bit), ICO (a
// 16-colour and a 256-colour image, each with its AND mask) and CUR (monochrome with hot spot).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "art_picture.h"

// The 16 colours of the VGA palette, 0x00RRGGBB, in the order of their indices.
extern const uint32_t kArtVga[16];
// The index of the VGA colour nearest to `rgb` (0x00RRGGBB).
int ArtNearestVga(uint32_t rgb);

// Writes `picture` into `path` in the form its kind asks for; false when the file cannot be
// written.
bool ArtWriteFile(const ArtPicture& picture, const std::string& path);

// What the written file shows (0x00RRGGBB, rows top-down): colours as the file holds them,
// transparent pixels of icons and cursors as `background`.
std::vector<uint32_t> ArtShownPixels(const ArtPicture& picture, uint32_t background);
