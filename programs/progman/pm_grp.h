// Program Manager group files (.GRP) as the program manager keeps them: the group with its
// window places and its items (name, command line, icon source, icon bits, working
// directory, hot key, run minimised), taken apart from the bytes of a file and laid out again
// into bytes in the Windows 3.1 layout. Pure byte work, no platform calls, so that the fuzz
// target and the tests take it alone.
//
// Layout written (little-endian, every offset from the start of the file):
//   header   "PMCC", checksum, size of the group data, show command, normal rectangle,
//            minimised position, offset of the name, logical pixels per inch x and y, bits
//            per pixel and planes of the icons (one byte each), 0, slot count, slot offsets;
//   then     the group's name, the item records (24 bytes each), and per item its name,
//            command line, icon path, icon shape header (12 bytes), AND and XOR bits;
//   tags     after the group data: 8000h with "PMCC", per item 8101h (working directory),
//            8102h (hot key), 8103h (run minimised), and FFFFh to end.
// The checksum makes the 16-bit words of the group data sum to 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win_types.h"

#define PM_GROUP_FILE_MAX 65535  // offsets are 16 bits
#define PM_GROUP_ITEMS_MAX 50    // items a group holds
#define PM_NAME_MAX 79           // group and item names, in characters
#define PM_COMMAND_MAX 159       // an item's command line
#define PM_PATH_MAX 79           // icon path, working directory, group file path
#define PM_ICON_HEADER_SIZE 12   // hot spot, width, height, bytes per row, planes, bits
#define PM_ICON_SIDE_MAX 64      // icon pixels each way that a group keeps

enum PmGroupStatus {
  PM_GROUP_OK = 0,
  PM_GROUP_NOT_A_GROUP,  // shorter than the header, or not marked "PMCC"
  PM_GROUP_DAMAGED,      // marked as a group file, but its contents do not hold together
};

// An item's icon as the group file keeps it: device bits of the layout the group names.
struct PmIconBits {
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t planes = 0;
  uint8_t bitsPerPixel = 0;
  std::vector<uint8_t> andBits;  // rows top-down, each padded to 16 bits
  std::vector<uint8_t> xorBits;  // the planes x bits layout of CreateBitmap
  bool Empty() const { return width == 0 || height == 0; }
};

struct PmItem {
  std::string name;
  std::string command;
  std::string iconPath;
  std::string directory;  // the working directory (tag 8101h), "" for none
  uint16_t iconIndex = 0;
  int16_t x = 0;  // icon position in the group window
  int16_t y = 0;
  uint16_t hotKey = 0;     // tag 8102h, 0 for none
  bool minimised = false;  // tag 8103h
  PmIconBits icon;
};

struct PmGroup {
  std::string name;
  uint16_t showCommand = 1;
  int16_t normal[4] = {0, 0, 0, 0};  // left, top, right, bottom in the frame's client area
  int16_t minimisedX = -1;
  int16_t minimisedY = -1;
  uint16_t logPixelsX = 96;
  uint16_t logPixelsY = 96;
  uint8_t bitsPerPixel = 1;  // of the stored icons
  uint8_t planes = 1;
  std::vector<PmItem> items;  // in slot order
};

// The bytes of the AND and XOR bits of an icon of that shape; false for a shape no icon has.
bool PmIconBitsNeeded(unsigned width, unsigned height, unsigned planes, unsigned bitsPerPixel, size_t& andBytes,
                      size_t& xorBytes);

// Takes the file's bytes apart into `group`. OK only when the header, every item record,
// every string, every icon and the tag area hold together; an icon that does not is dropped
// (the item stays, without icon bits), as Program Manager draws such an item with a stock
// icon. The checksum is not required to hold: hand-made files leave it 0.
PmGroupStatus PmParseGroup(const uint8_t* data, size_t size, PmGroup& group);

// The file's bytes for `group`; false (nothing in `bytes`) when it does not fit in
// PM_GROUP_FILE_MAX bytes. Texts longer than their limits are cut; icons whose bits do not
// match their shape are left out.
bool PmBuildGroup(const PmGroup& group, std::vector<uint8_t>& bytes);

// The checksum word that makes the words of `bytes[0, groupSize)` sum to 0, the checksum
// field itself (bytes 4 and 5) counted as 0.
uint16_t PmGroupChecksum(const uint8_t* bytes, size_t groupSize);
