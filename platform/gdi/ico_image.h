// Icon and cursor pictures as they are stored: an icon image (a DIB header whose height
// counts both halves, the colour table, the XOR image and the AND mask, all rows bottom-up)
// and the .ICO / .CUR file directory around such images. Every size and offset is checked
// against the bytes that are there; damaged input gives an error, never a partial picture.
//
// Also the one rule for choosing the image that suits the screen among several.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "gdi/gdi_surface.h"

enum class IcoError : uint8_t {
  None = 0,
  Truncated,     // fewer bytes than the directory or the image header describes
  BadDirectory,  // reserved or type field wrong, no images, an entry pointing outside
  BadImage,      // the image header is no usable DIB, or its height is not two halves
  Inconsistent,  // directory and image disagree (size, hot spot outside the picture)
  TooLarge,      // a side above kIcoMaxSide
};

constexpr int kIcoMaxSide = 256;
constexpr size_t kIcoFileHeaderSize = 6;
constexpr size_t kIcoFileEntrySize = 16;
constexpr uint16_t kIcoFileTypeIcon = 1;
constexpr uint16_t kIcoFileTypeCursor = 2;

// A decoded image: `color` (Rgb32, top row first) and `mask` (Mono1, white = 1 = the
// destination shows through), both width x height.
struct IcoImage {
  int width = 0;
  int height = 0;
  int bitCount = 0;  // of the XOR image
  GdiSurface color;
  GdiSurface mask;
};

// Decodes an icon image (an RT_ICON resource, an image of an .ICO file, or an RT_CURSOR
// resource without its 4-byte hot spot). Uncompressed DIBs of 1, 4, 8, 16, 24 and 32 bits.
IcoError IcoImageDecode(std::span<const uint8_t> bytes, IcoImage& out);

struct IcoFileEntry {
  int width = 0;  // as the image header states them (checked against the directory)
  int height = 0;
  int depth = 0;  // bits per pixel x planes of the image
  int hotX = 0;   // cursors only
  int hotY = 0;
  std::span<const uint8_t> image;  // inside the file's bytes
};

struct IcoFile {
  bool cursor = false;
  std::vector<IcoFileEntry> entries;
};

// Reads the directory of an .ICO (type 1) or .CUR (type 2) file held in `bytes`. Each
// entry's image must lie inside the file and start with a DIB header whose size agrees with
// the entry (a width or height byte of 0 means 256); a cursor's hot spot must lie inside its
// picture. The images themselves are decoded by IcoImageDecode.
IcoError IcoFileParse(std::span<const uint8_t> bytes, IcoFile& out);

// One image a choice is made among.
struct IcoCandidate {
  int width = 0;
  int height = 0;
  int depth = 0;  // planes x bits per pixel
};

// The index of the image that suits a screen of `screenDepth` bits and the size
// width x height, -1 when there are none. An image of exactly that size wins over any other
// size; otherwise the nearest size (sum of the differences of both sides). Among images of
// the winning size: the deepest one not deeper than the screen, else the shallowest. The
// first of equals wins.
int IcoChooseBest(std::span<const IcoCandidate> candidates, int width, int height, int screenDepth);

// The colour depth of the screen for that choice: planes x bits per pixel.
int IcoScreenDepth();

const char* IcoErrorText(IcoError error);
