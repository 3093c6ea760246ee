// Fuzz target of the icon database's file readers: the bytes as an `.ICO` file, as a program
// file (old and new executable headers, resource table, group directories and icon images)
// and as one icon image, for displays of 16, 256 and 65535 colours. Every image chosen is
// unpacked as the icon maker would. Nothing may crash, read outside the input or allocate
// beyond the largest image.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "icons/idb_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  IdbSource source = IdbMemorySource(&bytes);
  IdbPicture picture;
  for (WORD display : {WORD{16}, WORD{256}, WORD{65535}}) {
    std::vector<uint8_t> image;
    if (IdbReadIcoImage(source, display, 32, image)) IdbDecodeImage(image, picture);
    IdbProgramIcons icons;
    if (IdbReadProgramIcons(source, icons)) {
      image.clear();
      if (IdbChooseProgramImage(&source, icons, display, image)) IdbDecodeImage(image, picture);
      for (const IdbResource& resource : icons.images)
        if (IdbFetchResource(&source, resource, image)) IdbDecodeImage(image, picture);
    }
  }
  IdbDecodeImage(bytes, picture);
  return 0;
}
