// Reading icon pictures out of files from outside: `.ICO` files, new-executable programs
// and their icon resources, and the two image layouts an icon resource may have. Nothing
// here touches the screen; every size, count, offset and shift taken from a file is checked
// against the file before it is used, and a file that fails a check gives no picture.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "win_types.h"

// The largest icon image read: a 256 x 256 picture of 32 bits per pixel with its mask.
constexpr uint32_t kIdbImageMax = 256 * 256 * 4 + 256 * 32 + 40;
// Sizes of the pictures taken (either side), in pixels.
constexpr int kIdbPictureSideMax = 256;

// Random access to the bytes of one file (or of a buffer). `read` copies exactly `count`
// bytes from `offset` and is false when it cannot.
struct IdbSource {
  const void* context;
  uint32_t size;
  bool (*read)(const void* context, uint32_t offset, void* buffer, uint32_t count);
};

// A source over bytes in memory (they must outlive the source).
IdbSource IdbMemorySource(const std::span<const uint8_t>* bytes);

// One icon resource of a program: either a place in the program's file or bytes in memory
// (the resources of a loaded module). `id` is the resource's number as the group directory
// names it.
struct IdbResource {
  uint16_t id;
  uint32_t offset;
  uint32_t length;
  const uint8_t* data;  // null: read `length` bytes at `offset` from the source
};

// What a program file tells about its icons.
struct IdbProgramIcons {
  bool windowsProgram = false;      // a new-executable header, or a module of this machine
  bool platformModule = false;      // a host shared object: its resources come from the loader
  std::vector<IdbResource> groups;  // group-icon directories met before the images
  std::vector<IdbResource> images;  // the icon images
};

// Walks the program's headers and resource table. False when the file is no Windows
// program; true for one (whose lists may be empty: no resources, or a damaged table).
bool IdbReadProgramIcons(const IdbSource& source, IdbProgramIcons& out);

// The bytes of resource `resource` (from `source` unless they lie in memory); false when
// they cannot be had.
bool IdbFetchResource(const IdbSource* source, const IdbResource& resource, std::vector<uint8_t>& out);

// The id the group directories prefer: the entry with the most colours that the display
// shows (the first of equals, across every group). -1 when no directory names one.
int IdbPreferredIconId(const IdbSource* source, const std::vector<IdbResource>& groups, WORD displayColours);

// The image of the program's best icon: with a preferred id only that image, else any;
// the deepest whose measure the display shows. False when none.
bool IdbChooseProgramImage(const IdbSource* source, const IdbProgramIcons& icons, WORD displayColours,
                           std::vector<uint8_t>& image);

// How an image ranks: four times the bit count of a 40-byte header, else 1.
WORD IdbImageMeasure(std::span<const uint8_t> image);

// The display colour count that stands for "more than 16 bits" (every depth shown).
constexpr WORD kIdbManyColours = 65535;

// The image block of the entry of an `.ICO` file that best fits an icon of `iconSide`
// pixels on a display of `displayColours`: the nearest size (the larger of two as near),
// then the most colours the display shows (the fewest when it shows none). Each entry is
// judged by its image's own header (bitmap or PNG). False for a short file, a type other
// than icon, or no usable entry.
bool IdbReadIcoImage(const IdbSource& source, WORD displayColours, int iconSide, std::vector<uint8_t>& image);

// An icon image made ready for the screen: a DIB of the picture (header with the picture's
// own height, colour table) with its colour bits, and the 1-bit mask as DIB rows.
struct IdbPicture {
  int width = 0;
  int height = 0;
  WORD planes = 1;                  // the header's plane count (stretch mode of the mask)
  std::vector<uint8_t> info;        // BITMAPINFOHEADER + colour table
  std::vector<uint8_t> colourBits;  // rows bottom-up, each padded to 4 bytes
  std::vector<uint8_t> maskBits;    // rows bottom-up, each padded to 4 bytes; 1 = transparent
};

// Checks and unpacks one icon image: the 40-byte header form (1, 4, 8, 16, 24 or 32 bits
// per pixel, uncompressed), a PNG image, or the older two-plane form. False when the image is damaged,
// shorter than its layout needs, or of a size outside 1..256.
bool IdbDecodeImage(std::span<const uint8_t> image, IdbPicture& out);

// Bytes of one padded row of `width` pixels of `bits` bits, 4-byte aligned.
inline uint64_t IdbDibStride(uint64_t width, uint64_t bits) { return (width * bits + 31) / 32 * 4; }
