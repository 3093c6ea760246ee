// The resource table compiled into a module: the contract between the resource compiler
// (tools/rc), which writes it as C++ source, and the module loader, which reads it.
//
// Every module with resources exports one table under a name that starts with
// kResourceImageSymbolPrefix and goes on with the module's build target
// ("BrightfellResources_quilmere"): names differ between modules, so the table a program
// exports never stands in for a library's. The loader looks for the prefix in the module's
// own export list, so a module without resources never sees the table of a library it links.
//
// Resource data stays in the layouts of the original platform:
// - RT_STRING: block n (1-based) holds strings 16 x (n - 1) .. 16 x n - 1, each a length
//   byte followed by that many characters (no terminator; length 0 = no string);
// - RT_BITMAP: a packed DIB (the .bmp file without its 14-byte file header);
// - RT_ICON / RT_CURSOR: one image each (a cursor image starts with its hot spot, two
//   16-bit words x and y); RT_GROUP_ICON / RT_GROUP_CURSOR: the directory of the images
//   (see resource_group.h);
// - RT_DIALOG: a classic dialog template (see resource_dialog.h);
// - RT_RCDATA and user types: the bytes as written.
#pragma once

#include <cstdint>

constexpr const char* kResourceImageSymbolPrefix = "BrightfellResources";
constexpr uint32_t kResourceImageMagic = 0x43524642;  // "BFRC"
constexpr uint32_t kResourceImageVersion = 1;

struct ResourceImageEntry {
  const char* typeName;  // upper case; nullptr when the type is the number typeId
  const char* name;      // upper case; nullptr when the name is the number nameId
  uint16_t typeId;
  uint16_t nameId;
  uint32_t size;
  const uint8_t* data;
};

struct ResourceImage {
  uint32_t magic;
  uint32_t version;
  uint32_t count;
  const ResourceImageEntry* entries;
};
