// Group files taken apart: every count, offset and size comes from outside and is checked
// against the bytes held before it is used.
#include "pm_grp.h"  // beside this file: the fuzz target builds it alone

#include <algorithm>
#include <cstring>

#include "pm_bytes.h"

namespace {

constexpr char kMark[] = "PMCC";
constexpr size_t kMarkLength = 4;
constexpr size_t kHeaderSize = 34;  // up to the slot offsets
constexpr size_t kItemRecordSize = 24;
constexpr size_t kTagMarkOffset = 6;
constexpr size_t kTagsOffset = 10;
constexpr size_t kTagHeaderSize = 6;
constexpr uint16_t kTagEnd = 0xFFFF;
constexpr uint16_t kTagDirectory = 0x8101;
constexpr uint16_t kTagHotKey = 0x8102;
constexpr uint16_t kTagMinimised = 0x8103;
constexpr unsigned kDepthMax = 32;

// The NUL-terminated string at `offset`, cut to `max` characters; false when it does not
// end inside the bytes.
bool StringAt(const uint8_t* data, size_t size, size_t offset, size_t max, std::string& out) {
  if (offset >= size) return false;
  const void* end = std::memchr(data + offset, 0, size - offset);
  if (end == nullptr) return false;
  const size_t length = static_cast<const uint8_t*>(end) - (data + offset);
  out.assign(reinterpret_cast<const char*>(data + offset), std::min(length, max));
  return true;
}

// The icon of the record at `record`, when its three blocks lie inside the bytes and hold
// what the shape asks for; otherwise the item keeps no icon bits.
void TakeIcon(const uint8_t* data, size_t size, const uint8_t* record, PmItem& item) {
  const size_t headerSize = PmWord(record + 6);
  const size_t andSize = PmWord(record + 8);
  const size_t xorSize = PmWord(record + 10);
  const size_t headerAt = PmWord(record + 12);
  const size_t andAt = PmWord(record + 14);
  const size_t xorAt = PmWord(record + 16);
  if (headerSize < PM_ICON_HEADER_SIZE || headerAt > size || headerSize > size - headerAt) return;
  if (andAt > size || andSize > size - andAt || xorAt > size || xorSize > size - xorAt) return;
  const uint8_t* header = data + headerAt;
  const unsigned width = PmWord(header + 4);
  const unsigned height = PmWord(header + 6);
  const unsigned planes = header[10];
  const unsigned bits = header[11];
  size_t andNeeded = 0;
  size_t xorNeeded = 0;
  if (!PmIconBitsNeeded(width, height, planes, bits, andNeeded, xorNeeded)) return;
  if (andSize < andNeeded || xorSize < xorNeeded) return;
  item.icon.width = static_cast<uint16_t>(width);
  item.icon.height = static_cast<uint16_t>(height);
  item.icon.planes = static_cast<uint8_t>(planes);
  item.icon.bitsPerPixel = static_cast<uint8_t>(bits);
  item.icon.andBits.assign(data + andAt, data + andAt + andNeeded);
  item.icon.xorBits.assign(data + xorAt, data + xorAt + xorNeeded);
}

// Reads the tag area that follows the group data, when it is there. False when a tag runs
// past the end, is shorter than its own header, or holds a directory without its NUL.
bool ReadTags(const uint8_t* data, size_t size, size_t groupSize, std::vector<PmItem*>& slots) {
  if (groupSize + kTagsOffset > size) return true;
  if (std::memcmp(data + groupSize + kTagMarkOffset, kMark, kMarkLength) != 0) return true;
  size_t at = groupSize + kTagsOffset;
  while (at < size) {
    if (size - at < kTagHeaderSize) return false;
    const uint16_t id = PmWord(data + at);
    if (id == kTagEnd) return true;
    const uint16_t slot = PmWord(data + at + 2);
    const size_t tagSize = PmWord(data + at + 4);
    if (tagSize < kTagHeaderSize || tagSize > size - at) return false;
    PmItem* item = slot < slots.size() ? slots[slot] : nullptr;
    const uint8_t* payload = data + at + kTagHeaderSize;
    const size_t length = tagSize - kTagHeaderSize;
    if (item != nullptr) {
      if (id == kTagDirectory) {
        const void* end = std::memchr(payload, 0, length);
        if (end == nullptr) return false;
        const size_t textLength = static_cast<const uint8_t*>(end) - payload;
        item->directory.assign(reinterpret_cast<const char*>(payload), std::min<size_t>(textLength, PM_PATH_MAX));
      } else if (id == kTagHotKey && length >= 2) {
        item->hotKey = PmWord(payload);
      } else if (id == kTagMinimised) {
        item->minimised = true;
      }
    }
    at += tagSize;
  }
  return true;  // the file ended the area without its end tag
}

}  // namespace

bool PmIconBitsNeeded(unsigned width, unsigned height, unsigned planes, unsigned bitsPerPixel, size_t& andBytes,
                      size_t& xorBytes) {
  if (width == 0 || height == 0 || width > PM_ICON_SIDE_MAX || height > PM_ICON_SIDE_MAX) return false;
  if (planes == 0 || bitsPerPixel == 0 || planes * bitsPerPixel > kDepthMax) return false;
  const size_t maskRow = (width + 15) / 16 * 2;
  const size_t colourRow = (static_cast<size_t>(width) * bitsPerPixel + 15) / 16 * 2;
  andBytes = maskRow * height;
  xorBytes = colourRow * planes * height;
  return true;
}

PmGroupStatus PmParseGroup(const uint8_t* data, size_t size, PmGroup& group) {
  group = PmGroup();
  size = std::min<size_t>(size, PM_GROUP_FILE_MAX);
  if (size < kHeaderSize + 2 || std::memcmp(data, kMark, kMarkLength) != 0) return PM_GROUP_NOT_A_GROUP;
  const size_t groupSize = PmWord(data + 6);
  const size_t slotCount = PmWord(data + 32);
  if (groupSize > size || kHeaderSize + 2 * slotCount > size) return PM_GROUP_DAMAGED;
  if (!StringAt(data, size, PmWord(data + 22), PM_NAME_MAX, group.name)) return PM_GROUP_DAMAGED;
  group.showCommand = PmWord(data + 8);
  for (int i = 0; i < 4; ++i) group.normal[i] = PmSignedWord(data + 10 + 2 * i);
  group.minimisedX = PmSignedWord(data + 18);
  group.minimisedY = PmSignedWord(data + 20);
  group.logPixelsX = PmWord(data + 24);
  group.logPixelsY = PmWord(data + 26);
  if (PmWord(data + 30) == 0) {
    group.bitsPerPixel = data[28];
    group.planes = data[29];
  } else {
    // The older layout: 16-bit bits per pixel at 28 and planes at 30.
    group.bitsPerPixel = static_cast<uint8_t>(std::min<unsigned>(PmWord(data + 28), kDepthMax));
    group.planes = static_cast<uint8_t>(std::min<unsigned>(PmWord(data + 30), kDepthMax));
  }

  std::vector<PmItem*> slots(slotCount, nullptr);
  group.items.reserve(slotCount);
  for (size_t slot = 0; slot < slotCount; ++slot) {
    const size_t recordAt = PmWord(data + kHeaderSize + 2 * slot);
    if (recordAt == 0) continue;
    if (recordAt > size || kItemRecordSize > size - recordAt) return PM_GROUP_DAMAGED;
    const uint8_t* record = data + recordAt;
    PmItem item;
    if (!StringAt(data, size, PmWord(record + 18), PM_NAME_MAX, item.name) ||
        !StringAt(data, size, PmWord(record + 20), PM_COMMAND_MAX, item.command) ||
        !StringAt(data, size, PmWord(record + 22), PM_PATH_MAX, item.iconPath))
      return PM_GROUP_DAMAGED;
    item.x = PmSignedWord(record);
    item.y = PmSignedWord(record + 2);
    item.iconIndex = PmWord(record + 4);
    TakeIcon(data, size, record, item);
    group.items.push_back(std::move(item));
  }
  // Pointers are taken once the vector no longer moves.
  for (size_t slot = 0, next = 0; slot < slotCount; ++slot)
    if (PmWord(data + kHeaderSize + 2 * slot) != 0) slots[slot] = &group.items[next++];
  if (!ReadTags(data, size, groupSize, slots)) return PM_GROUP_DAMAGED;
  return PM_GROUP_OK;
}
