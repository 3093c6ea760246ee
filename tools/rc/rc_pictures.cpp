// Reading .bmp, .ico and .cur files for the resource compiler.
#include "rc_pictures.h"

#include <cstring>

namespace {

constexpr size_t kBitmapFileHeaderSize = 14;
constexpr size_t kCoreHeaderSize = 12;  // BITMAPCOREHEADER
constexpr size_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr size_t kFileDirectoryHeaderSize = 6;
constexpr size_t kFileDirectoryEntrySize = 16;
constexpr uint16_t kIconFileType = 1;
constexpr uint16_t kCursorFileType = 2;

uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t U32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(U16(b, at)) | static_cast<uint32_t>(U16(b, at + 2)) << 16;
}
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, static_cast<uint16_t>(v));
  Put16(p + 2, static_cast<uint16_t>(v >> 16));
}

// Whether `image` starts with a DIB header this platform reads.
bool IsDib(const std::string& file, size_t at, size_t size) {
  if (size < 4) return false;
  uint32_t headerSize = U32(file, at);
  return (headerSize == kCoreHeaderSize || headerSize >= kInfoHeaderSize) && headerSize <= size;
}

}  // namespace

bool RcBitmapFromFile(const std::string& file, std::vector<uint8_t>& dib, std::string& error) {
  if (file.size() < kBitmapFileHeaderSize + kCoreHeaderSize || file[0] != 'B' || file[1] != 'M' ||
      !IsDib(file, kBitmapFileHeaderSize, file.size() - kBitmapFileHeaderSize)) {
    error = "is not a bitmap file";
    return false;
  }
  dib.assign(file.begin() + kBitmapFileHeaderSize, file.end());
  return true;
}

bool RcPicturesFromFile(const std::string& file, bool cursor, std::vector<RcPicture>& pictures, std::string& error) {
  const char* kind = cursor ? "cursor" : "icon";
  pictures.clear();
  if (file.size() < kFileDirectoryHeaderSize || U16(file, 0) != 0 ||
      U16(file, 2) != (cursor ? kCursorFileType : kIconFileType)) {
    error = cursor ? "is not a cursor file" : "is not an icon file";
    return false;
  }
  size_t count = U16(file, 4);
  if (count == 0) {
    error = std::string("holds no ") + kind;
    return false;
  }
  if (file.size() < kFileDirectoryHeaderSize + count * kFileDirectoryEntrySize) {
    error = std::string("ends inside its ") + kind + " directory";
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    size_t e = kFileDirectoryHeaderSize + i * kFileDirectoryEntrySize;
    uint32_t size = U32(file, e + 8);
    uint32_t offset = U32(file, e + 12);
    if (offset > file.size() || size > file.size() - offset) {
      error = "image " + std::to_string(i + 1) + " lies outside the file";
      return false;
    }
    if (!IsDib(file, offset, size) || size < kInfoHeaderSize) {
      error = "image " + std::to_string(i + 1) + " is not a DIB picture";
      return false;
    }
    uint16_t dibWidth = static_cast<uint16_t>(U32(file, offset + 4));
    uint16_t dibHeight = static_cast<uint16_t>(U32(file, offset + 8));  // picture and mask
    uint16_t dibPlanes = U16(file, offset + 12);
    uint16_t dibBits = U16(file, offset + 14);
    RcPicture p;
    uint8_t* g = p.groupEntry;
    if (cursor) {
      p.data.resize(4);
      Put16(p.data.data(), U16(file, e + 4));      // hot spot x
      Put16(p.data.data() + 2, U16(file, e + 6));  // hot spot y
      p.data.insert(p.data.end(), file.begin() + offset, file.begin() + offset + size);
      Put16(g, dibWidth);
      Put16(g + 2, dibHeight);
      Put16(g + 4, dibPlanes);
      Put16(g + 6, dibBits);
      Put32(g + 8, size + 4);
    } else {
      p.data.assign(file.begin() + offset, file.begin() + offset + size);
      std::memcpy(g, file.data() + e, 4);  // width, height, colour count, reserved
      uint16_t planes = U16(file, e + 4), bits = U16(file, e + 6);
      Put16(g + 4, planes ? planes : dibPlanes);
      Put16(g + 6, bits ? bits : dibBits);
      Put32(g + 8, size);
    }
    pictures.push_back(std::move(p));
  }
  return true;
}

std::vector<uint8_t> RcGroupDirectory(const std::vector<RcPicture>& pictures, const std::vector<uint16_t>& ids,
                                      bool cursor) {
  std::vector<uint8_t> out(kFileDirectoryHeaderSize + pictures.size() * 14, 0);
  Put16(out.data() + 2, cursor ? kCursorFileType : kIconFileType);
  Put16(out.data() + 4, static_cast<uint16_t>(pictures.size()));
  for (size_t i = 0; i < pictures.size(); ++i) {
    uint8_t* entry = out.data() + kFileDirectoryHeaderSize + i * 14;
    std::memcpy(entry, pictures[i].groupEntry, 14);
    Put16(entry + 12, ids[i]);
  }
  return out;
}
