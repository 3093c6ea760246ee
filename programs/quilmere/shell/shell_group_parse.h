// Program Manager group files (.GRP) taken apart in memory: the header, the item records,
// their strings and icon bits, and the tag area with each item's application directory and
// run-minimised mark. Every count, offset and size comes from outside and is checked against
// the bytes held before it is used. Also the rule that rewrites an item's command line for
// its application directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win_types.h"

#define SHELL_GROUP_HEADER_SIZE 36  // the fixed header read first, with room for one slot
#define SHELL_GROUP_FILE_MAX 65536  // offsets are 16 bits: nothing beyond is reachable
#define SHELL_SHOW_NORMAL 1
#define SHELL_SHOW_MINIMISED 7     // minimised without activation
#define SHELL_GROUP_TEXT_MAX 80    // group and item names are cut to this length
#define SHELL_COMMAND_MAX 159      // the reader's command buffer, NUL excluded
#define SHELL_DIRECTORY_MAX 79     // the reader's working-directory buffer, NUL excluded
#define SHELL_ICON_SIZE_MAX 256    // pixels each way
#define SHELL_ICON_HEADER_SIZE 12  // the icon shape header (below)

// The icon shape header an item's icon bits come with: hot spot x and y, width and height
// in pixels, bytes per row (16-bit values), then planes and bits per pixel (one byte each).
#define SHELL_ICON_WIDTH_AT 4
#define SHELL_ICON_HEIGHT_AT 6
#define SHELL_ICON_PLANES_AT 10
#define SHELL_ICON_BITS_AT 11

enum ShellGroupStatus {
  SHELL_GROUP_OK = 0,
  SHELL_GROUP_NOT_READ,     // could not be opened or read
  SHELL_GROUP_NOT_A_GROUP,  // shorter than the header, or not marked "PMCC"
  SHELL_GROUP_DAMAGED,      // marked as a group file, but its contents do not hold together
};

// One item as it is to be reported: pointers into the bytes parsed (valid as long as they).
struct ShellGroupEntry {
  WORD slot = 0;
  const char* name = nullptr;  // NUL-terminated inside the bytes
  std::string command;         // rewritten for the application directory
  std::string directory;       // the working directory, empty for none
  WORD show = SHELL_SHOW_NORMAL;
  // The icon's shape header, AND and XOR bits; all null unless the three lie inside the
  // bytes and are large enough for the shape the header gives.
  const uint8_t* iconHeader = nullptr;
  const uint8_t* andPlane = nullptr;
  const uint8_t* xorPlane = nullptr;
};

struct ShellGroupContents {
  ShellGroupStatus status = SHELL_GROUP_NOT_A_GROUP;
  std::string name;                      // cut to SHELL_GROUP_TEXT_MAX
  WORD iconColours = 0;                  // colour count of the stored icons
  std::vector<ShellGroupEntry> entries;  // in slot order
  std::vector<std::string> skipped;      // names of items whose command does not fit
};

// The colour count of a depth of `planes` x `bitsPerPixel`: 2^depth, 65535 from 16 on.
WORD ShellColoursOfDepth(unsigned planes, unsigned bitsPerPixel);
// The colour count of the icons stored in a group file, from its first 36 bytes.
WORD ShellGroupIconColours(const uint8_t* header);
// TRUE when `header` (at least SHELL_GROUP_HEADER_SIZE bytes) starts with "PMCC".
BOOL ShellIsGroupHeader(const uint8_t* header, size_t size);

// Takes apart the whole file of `size` bytes (at most SHELL_GROUP_FILE_MAX are looked at).
// The status is OK only when the header, every item record, every string and the tag area
// hold together; then `entries` lists the items that can be started and `skipped` those
// whose command line would not fit the reader's buffers.
ShellGroupContents ShellParseGroup(const uint8_t* data, size_t size);

// The application directory rule: `command` becomes `applicationDirectory` + the program's
// file name + the arguments, and `directory` the directory the program part named (empty
// when it named none; a drive root keeps its backslash). FALSE, both left as they were,
// when the result would be longer than SHELL_COMMAND_MAX or the directory than
// SHELL_DIRECTORY_MAX.
BOOL ShellApplyApplicationDirectory(const char* applicationDirectory, std::string& command, std::string& directory);

// The bytes of AND and XOR bits an icon of the shape in `iconHeader` needs (device bits,
// each row of each plane padded to 16 bits). FALSE for a shape no icon can have.
BOOL ShellIconBitsNeeded(const uint8_t* iconHeader, size_t& andBytes, size_t& xorBytes);
