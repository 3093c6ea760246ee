// Group files laid out: the header and its slots, the item records, their strings and icon
// bits, the checksum over the group data, and the tag area behind it.
#include <algorithm>
#include <cstring>

#include "pm_grp.h"

namespace {

// Turns a PmGroup into file bytes by growing one vector. Header, slot table and item records are
// reserved as zeros, strings and icon bits are appended behind them, and each offset is the
// vector's size at the moment of appending, patched back into its field. Size and checksum are
// filled in once the group data is complete; the tags come after and count in neither. The
// caller's vector stays empty unless the whole build succeeds.
constexpr size_t kHeaderSize = 34;
constexpr size_t kItemRecordSize = 24;
constexpr size_t kChecksumAt = 4;
constexpr uint16_t kTagFirst = 0x8000;
constexpr uint16_t kTagNoItem = 0xFFFF;
constexpr uint16_t kTagEnd = 0xFFFF;
constexpr uint16_t kTagDirectory = 0x8101;
constexpr uint16_t kTagHotKey = 0x8102;
constexpr uint16_t kTagMinimised = 0x8103;
constexpr size_t kTagHeaderSize = 6;

// Overwrites two bytes that must already exist, low byte first. Bits above 16 are dropped, so the
// size checks in PmBuildGroup must refuse a file whose offsets outgrow a word.
void Put16(std::vector<uint8_t>& b, size_t at, unsigned value) {
  b[at] = static_cast<uint8_t>(value);
  b[at + 1] = static_cast<uint8_t>(value >> 8);
}
void Add16(std::vector<uint8_t>& b, unsigned value) {
  b.push_back(static_cast<uint8_t>(value));
  b.push_back(static_cast<uint8_t>(value >> 8));
}
// Copies up to the limit or the first NUL, whichever comes first, and returns where the text
// starts. Empty text still adds its NUL, so its offset points at a valid string.
size_t AddString(std::vector<uint8_t>& b, const std::string& text, size_t max) {
  const size_t at = b.size();
  const size_t length = std::min({text.size(), max, std::strlen(text.c_str())});
  b.insert(b.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
  b.push_back(0);
  return at;
}
// The stored size counts the tag's own 6 bytes: a hot key tag says 8.
void AddTag(std::vector<uint8_t>& b, uint16_t id, uint16_t slot, const uint8_t* data, size_t length) {
  Add16(b, id);
  Add16(b, slot);
  Add16(b, static_cast<unsigned>(kTagHeaderSize + length));
  b.insert(b.end(), data, data + length);
}

// Both sizes must match exactly: 32 x 32 with 1 plane of 4 bits needs 128 AND bytes and 512 XOR
// bytes.
bool IconFits(const PmIconBits& icon) {
  size_t andBytes = 0;
  size_t xorBytes = 0;
  return !icon.Empty() &&
         PmIconBitsNeeded(icon.width, icon.height, icon.planes, icon.bitsPerPixel, andBytes, xorBytes) &&
         icon.andBits.size() == andBytes && icon.xorBits.size() == xorBytes;
}

}  // namespace

uint16_t PmGroupChecksum(const uint8_t* bytes, size_t groupSize) {
  uint16_t sum = 0;
  for (size_t at = 0; at < groupSize; at += 2) {
    if (at == kChecksumAt) continue;
    // Strings are not padded, so the group data may have an odd length; the last byte then counts
    // as a low byte.
    const unsigned high = at + 1 < groupSize ? bytes[at + 1] : 0;
    sum = static_cast<uint16_t>(sum + (bytes[at] | (high << 8)));
  }
  // A sum of 1234h gives EDCCh; a sum of 0 wraps to 0.
  return static_cast<uint16_t>(0x10000 - sum);
}

bool PmBuildGroup(const PmGroup& group, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const size_t slots = group.items.size();
  std::vector<uint8_t> b(kHeaderSize + 2 * slots, 0);
  std::memcpy(b.data(), "PMCC", 4);
  Put16(b, 8, group.showCommand);
  for (int i = 0; i < 4; ++i) Put16(b, 10 + 2 * i, static_cast<uint16_t>(group.normal[i]));
  Put16(b, 18, static_cast<uint16_t>(group.minimisedX));
  Put16(b, 20, static_cast<uint16_t>(group.minimisedY));
  Put16(b, 24, group.logPixelsX);
  Put16(b, 26, group.logPixelsY);
  b[28] = group.bitsPerPixel;
  b[29] = group.planes;
  Put16(b, 32, static_cast<unsigned>(slots));
  Put16(b, 22, static_cast<unsigned>(AddString(b, group.name, PM_NAME_MAX)));
  std::vector<size_t> records(slots);
  for (size_t i = 0; i < slots; ++i) {
    // Kept as an index, since later appends may move the vector's storage.
    records[i] = b.size();
    b.resize(b.size() + kItemRecordSize, 0);
    Put16(b, kHeaderSize + 2 * i, static_cast<unsigned>(records[i]));
  }
  for (size_t i = 0; i < slots; ++i) {
    if (b.size() > PM_GROUP_FILE_MAX) return false;
    const PmItem& item = group.items[i];
    const size_t record = records[i];
    Put16(b, record, static_cast<uint16_t>(item.x));
    Put16(b, record + 2, static_cast<uint16_t>(item.y));
    Put16(b, record + 4, item.iconIndex);
    Put16(b, record + 18, static_cast<unsigned>(AddString(b, item.name, PM_NAME_MAX)));
    Put16(b, record + 20, static_cast<unsigned>(AddString(b, item.command, PM_COMMAND_MAX)));
    Put16(b, record + 22, static_cast<unsigned>(AddString(b, item.iconPath, PM_PATH_MAX)));
    // The record's icon fields stay 0, and the parser takes a header size of 0 as no icon.
    if (!IconFits(item.icon)) continue;
    const PmIconBits& icon = item.icon;
    const size_t header = b.size();
    b.resize(header + PM_ICON_HEADER_SIZE, 0);
    Put16(b, header + 4, icon.width);
    Put16(b, header + 6, icon.height);
    // Bytes in a row of one plane, rounded up to 16 bits: 33 pixels at 1 bit give 6.
    Put16(b, header + 8, (icon.width * icon.bitsPerPixel + 15u) / 16u * 2u);
    b[header + 10] = icon.planes;
    b[header + 11] = icon.bitsPerPixel;
    const size_t andAt = b.size();
    b.insert(b.end(), icon.andBits.begin(), icon.andBits.end());
    const size_t xorAt = b.size();
    b.insert(b.end(), icon.xorBits.begin(), icon.xorBits.end());
    // The largest of the three icon offsets, so this covers the other two.
    if (xorAt > PM_GROUP_FILE_MAX) return false;
    Put16(b, record + 6, PM_ICON_HEADER_SIZE);
    Put16(b, record + 8, static_cast<unsigned>(icon.andBits.size()));
    Put16(b, record + 10, static_cast<unsigned>(icon.xorBits.size()));
    Put16(b, record + 12, static_cast<unsigned>(header));
    Put16(b, record + 14, static_cast<unsigned>(andAt));
    Put16(b, record + 16, static_cast<unsigned>(xorAt));
  }
  const size_t groupSize = b.size();
  if (groupSize > PM_GROUP_FILE_MAX) return false;
  // Must precede the checksum, which sums this word too.
  Put16(b, 6, static_cast<unsigned>(groupSize));
  Put16(b, kChecksumAt, PmGroupChecksum(b.data(), groupSize));

  const uint8_t mark[] = {'P', 'M', 'C', 'C'};
  AddTag(b, kTagFirst, kTagNoItem, mark, sizeof mark);
  for (size_t i = 0; i < slots; ++i) {
    const PmItem& item = group.items[i];
    const uint16_t slot = static_cast<uint16_t>(i);
    if (!item.directory.empty()) {
      std::vector<uint8_t> text;
      // The payload includes the NUL, without which ReadTags rejects the file.
      AddString(text, item.directory, PM_PATH_MAX);
      AddTag(b, kTagDirectory, slot, text.data(), text.size());
    }
    if (item.hotKey != 0) {
      const uint8_t key[] = {static_cast<uint8_t>(item.hotKey), static_cast<uint8_t>(item.hotKey >> 8)};
      AddTag(b, kTagHotKey, slot, key, sizeof key);
    }
    if (item.minimised) AddTag(b, kTagMinimised, slot, nullptr, 0);
  }
  AddTag(b, kTagEnd, kTagNoItem, nullptr, 0);
  // The end tag carries a size of 0, as group files have it.
  Put16(b, b.size() - 2, 0);
  // The tags can pass the limit even when the group data fitted.
  if (b.size() > PM_GROUP_FILE_MAX) return false;
  bytes = std::move(b);
  return true;
}
