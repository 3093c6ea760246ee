// A small writer of group files for the tests: a header with its item slots, the item
// records, their strings and icon bits, and a tag area, laid out as Program Manager writes
// them. Tests change the bytes afterwards to make damaged files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds a group file in memory from a short description of its items. A test fills in the
// descriptions, calls Build, and may then alter the finished bytes, using the recorded offsets to
// find an item's record. Build only appends: header and slots first, then the records, then
// strings and icon bits, and last the tags. Each offset is written back into the earlier part once
// the piece it points to has been placed.
struct GrpItem {
  std::string name;
  std::string command;
  std::string applicationDirectory;  // empty: no 8101h tag
  bool minimised = false;            // an 8103h tag
  int iconSize = 0;                  // 0: no icon bits; else a square icon of this size
};

// The members down to `tags` are the input. The ones after it are results, which Build starts
// afresh on each call.
struct GrpFile {
  std::string name = "Startup";
  uint8_t planes = 4;
  uint8_t bitsPerPixel = 1;
  std::vector<GrpItem> items;
  size_t emptySlotsFirst = 0;  // slots left at 0, before the items' ones
  bool tags = true;

  std::vector<uint8_t> bytes;
  std::vector<size_t> recordAt;  // per item
  // The length up to the tag area, so the tags, when present, begin at this offset.
  size_t groupSize = 0;

  // Overwrites two bytes that must already exist, low byte first. Only the low 16 bits are kept.
  static void Put16(std::vector<uint8_t>& b, size_t at, unsigned value) {
    b[at] = static_cast<uint8_t>(value);
    b[at + 1] = static_cast<uint8_t>(value >> 8);
  }
  static void Add16(std::vector<uint8_t>& b, unsigned value) {
    b.push_back(static_cast<uint8_t>(value));
    b.push_back(static_cast<uint8_t>(value >> 8));
  }
  // Returns the offset at which the text starts. An empty text still takes one byte, its
  // terminator, and so has an offset of its own.
  static size_t AddString(std::vector<uint8_t>& b, const std::string& text) {
    const size_t at = b.size();
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    return at;
  }

  const std::vector<uint8_t>& Build() {
    const size_t slots = emptySlotsFirst + items.size();
    // A header of 34 bytes and one word per slot, all zero, so slots not filled later read as
    // empty. Two slots make 38 bytes.
    bytes.assign(34 + 2 * slots, 0);
    bytes[0] = 'P', bytes[1] = 'M', bytes[2] = 'C', bytes[3] = 'C';
    bytes[28] = bitsPerPixel;
    bytes[29] = planes;
    Put16(bytes, 32, static_cast<unsigned>(slots));
    // The name is appended, and the vector perhaps moved, before Put16 writes; that works because
    // Put16 takes the vector itself and not a pointer into it.
    Put16(bytes, 22, static_cast<unsigned>(AddString(bytes, name)));
    recordAt.clear();
    // All records are reserved before any string is added, so they lie together directly after the
    // group's name.
    for (size_t i = 0; i < items.size(); ++i) {
      const size_t at = bytes.size();
      recordAt.push_back(at);
      bytes.resize(at + 24, 0);
      Put16(bytes, 34 + 2 * (emptySlotsFirst + i), static_cast<unsigned>(at));
    }
    for (size_t i = 0; i < items.size(); ++i) {
      const GrpItem& item = items[i];
      const size_t record = recordAt[i];
      Put16(bytes, record + 18, static_cast<unsigned>(AddString(bytes, item.name)));
      Put16(bytes, record + 20, static_cast<unsigned>(AddString(bytes, item.command)));
      Put16(bytes, record + 22, static_cast<unsigned>(AddString(bytes, "")));
      if (item.iconSize > 0) {
        const unsigned side = static_cast<unsigned>(item.iconSize);
        // Rows are rounded up to whole 16-bit words. For a side of 32 at 1 bit per pixel both rows
        // take 47 / 16 * 2 = 4 bytes, giving 128 bytes of mask and, with 4 planes, 512 of colour.
        const unsigned maskRow = (side + 15) / 16 * 2;
        const unsigned colourRow = (side * bitsPerPixel + 15) / 16 * 2;
        const size_t header = bytes.size();
        bytes.resize(header + 12, 0);
        Put16(bytes, header + 4, side);
        Put16(bytes, header + 6, side);
        Put16(bytes, header + 8, colourRow);
        bytes[header + 10] = planes;
        bytes[header + 11] = bitsPerPixel;
        const size_t andAt = bytes.size();
        // A mask of 0 with colour bits of 1 makes a solid square, with no transparent pixels.
        bytes.resize(andAt + maskRow * side, 0x00);
        const size_t xorAt = bytes.size();
        bytes.resize(xorAt + colourRow * planes * side, 0xFF);
        Put16(bytes, record + 6, 12);
        Put16(bytes, record + 8, maskRow * side);
        Put16(bytes, record + 10, colourRow * planes * side);
        Put16(bytes, record + 12, static_cast<unsigned>(header));
        Put16(bytes, record + 14, static_cast<unsigned>(andAt));
        Put16(bytes, record + 16, static_cast<unsigned>(xorAt));
      }
    }
    // Taken before the tags are appended, so the size stored in the header leaves them out.
    groupSize = bytes.size();
    Put16(bytes, 6, static_cast<unsigned>(groupSize));
    if (tags) {
      // A tag is an id, an item slot and a size that counts its own 6 bytes: 6 + 4 letters = 10.
      Add16(bytes, 0x8000), Add16(bytes, 0xFFFF), Add16(bytes, 10);
      bytes.insert(bytes.end(), {'P', 'M', 'C', 'C'});
      for (size_t i = 0; i < items.size(); ++i) {
        // Tags name the slot, not the index in `items`: with two empty slots first, item 0 is slot
        // 2.
        const unsigned slot = static_cast<unsigned>(emptySlotsFirst + i);
        if (!items[i].applicationDirectory.empty()) {
          Add16(bytes, 0x8101), Add16(bytes, slot);
          // Header, text and terminator: "C:\TOOLS" gives 6 + 8 + 1 = 15.
          Add16(bytes, static_cast<unsigned>(6 + items[i].applicationDirectory.size() + 1));
          AddString(bytes, items[i].applicationDirectory);
        }
        if (items[i].minimised) Add16(bytes, 0x8103), Add16(bytes, slot), Add16(bytes, 6);
      }
      Add16(bytes, 0xFFFF), Add16(bytes, 0xFFFF), Add16(bytes, 0);
    }
    return bytes;
  }
};
