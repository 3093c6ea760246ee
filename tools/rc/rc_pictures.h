// Bitmap, icon and cursor files turned into the resources the original platform kept:
// a packed DIB for a bitmap; one image resource per picture of an icon or cursor file plus
// the group directory that lists them (layouts in platform/kernel/resource_group.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RcPicture {
  std::vector<uint8_t> data;    // the RT_ICON / RT_CURSOR resource (a cursor's with hot spot)
  uint8_t groupEntry[14] = {};  // its group directory entry, id field still 0
};

// The packed DIB of a .bmp file. False with `error` set when it is no bitmap file.
bool RcBitmapFromFile(const std::string& file, std::vector<uint8_t>& dib, std::string& error);

// The pictures of an .ico (cursor false) or .cur (cursor true) file.
bool RcPicturesFromFile(const std::string& file, bool cursor, std::vector<RcPicture>& pictures, std::string& error);

// The group directory of `pictures` whose image resources got the ids `ids`.
std::vector<uint8_t> RcGroupDirectory(const std::vector<RcPicture>& pictures, const std::vector<uint16_t>& ids,
                                      bool cursor);
