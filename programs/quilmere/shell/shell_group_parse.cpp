// Group files taken apart in memory, every offset and size checked against the bytes held,
// and the application directory rule.
#include "shell_group_parse.h"  // beside this file: the fuzz target builds it alone

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace {

constexpr char kGroupMark[] = "PMCC";
constexpr size_t kMarkLength = 4;
constexpr size_t kGroupSizeAt = 6;
constexpr size_t kNameAt = 22;
constexpr size_t kBitsPerPixelAt = 28;
constexpr size_t kPlanesAt = 29;
constexpr size_t kOldPlanesAt = 30;
constexpr size_t kSlotCountAt = 32;
constexpr size_t kSlotsAt = 34;
constexpr unsigned kManyColoursDepth = 16;
constexpr WORD kManyColours = 0xFFFF;

// Item record fields.
constexpr size_t kItemRecordSize = 24;
constexpr size_t kItemHeaderSizeAt = 6;
constexpr size_t kItemAndSizeAt = 8;
constexpr size_t kItemXorSizeAt = 10;
constexpr size_t kItemHeaderAt = 12;
constexpr size_t kItemAndAt = 14;
constexpr size_t kItemXorAt = 16;
constexpr size_t kItemNameAt = 18;
constexpr size_t kItemCommandAt = 20;

// The tag area: a first tag whose data is the mark, 6 bytes past the group data, and the
// tags proper 10 bytes past it. Each tag: identifier, slot, size of the whole tag.
constexpr size_t kTagMarkOffset = 6;
constexpr size_t kTagsOffset = 10;
constexpr size_t kTagHeaderSize = 6;
constexpr WORD kTagEnd = 0xFFFF;
constexpr WORD kTagApplicationDirectory = 0x8101;
constexpr WORD kTagRunMinimised = 0x8103;

constexpr unsigned kRowAlignBits = 16;

WORD Word(const uint8_t* at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }

// The NUL-terminated string at `offset`, or null when it does not end inside the bytes.
const char* StringAt(const uint8_t* data, size_t size, size_t offset) {
  if (offset >= size) return nullptr;
  if (std::memchr(data + offset, 0, size - offset) == nullptr) return nullptr;
  return reinterpret_cast<const char*>(data + offset);
}

struct ItemTags {
  const char* applicationDirectory = nullptr;
  bool runMinimised = false;
};

// Reads the tag area into `tags` (one per slot). FALSE when a tag runs past the end, is
// shorter than its own header, or holds a directory without its NUL.
bool ReadTags(const uint8_t* data, size_t size, size_t groupSize, std::vector<ItemTags>& tags) {
  if (groupSize >= size || groupSize + kTagsOffset > size) return true;
  if (std::memcmp(data + groupSize + kTagMarkOffset, kGroupMark, kMarkLength) != 0) return true;
  size_t at = groupSize + kTagsOffset;
  while (at < size) {
    if (size - at < kTagHeaderSize) return false;
    const WORD id = Word(data + at);
    if (id == kTagEnd) return true;
    const WORD slot = Word(data + at + 2);
    const WORD tagSize = Word(data + at + 4);
    if (tagSize < kTagHeaderSize || tagSize > size - at) return false;
    if (slot < tags.size()) {
      ItemTags& item = tags[slot];
      if (id == kTagApplicationDirectory) {
        const uint8_t* text = data + at + kTagHeaderSize;
        const size_t length = tagSize - kTagHeaderSize;
        if (std::memchr(text, 0, length) == nullptr) return false;
        if (item.applicationDirectory == nullptr) item.applicationDirectory = reinterpret_cast<const char*>(text);
      } else if (id == kTagRunMinimised) {
        item.runMinimised = true;
      }
    }
    at += tagSize;
  }
  return true;  // the file ended the area without an end tag
}

// The icon pointers of an item when its three blocks lie inside the bytes and hold what
// the shape needs; otherwise the entry keeps null pointers.
void TakeIcon(const uint8_t* data, size_t size, const uint8_t* record, ShellGroupEntry& entry) {
  const size_t headerSize = Word(record + kItemHeaderSizeAt);
  const size_t andSize = Word(record + kItemAndSizeAt);
  const size_t xorSize = Word(record + kItemXorSizeAt);
  const size_t headerAt = Word(record + kItemHeaderAt);
  const size_t andAt = Word(record + kItemAndAt);
  const size_t xorAt = Word(record + kItemXorAt);
  if (headerSize < SHELL_ICON_HEADER_SIZE) return;
  for (auto [at, length] : {std::pair{headerAt, headerSize}, {andAt, andSize}, {xorAt, xorSize}})
    if (at > size || length > size - at) return;
  size_t andNeeded = 0;
  size_t xorNeeded = 0;
  if (!ShellIconBitsNeeded(data + headerAt, andNeeded, xorNeeded)) return;
  if (andSize < andNeeded || xorSize < xorNeeded) return;
  entry.iconHeader = data + headerAt;
  entry.andPlane = data + andAt;
  entry.xorPlane = data + xorAt;
}

std::string Cut(const char* text) { return std::string(text, strnlen(text, SHELL_GROUP_TEXT_MAX)); }

}  // namespace

WORD ShellColoursOfDepth(unsigned planes, unsigned bitsPerPixel) {
  const unsigned depth = planes * bitsPerPixel;
  return depth >= kManyColoursDepth ? kManyColours : static_cast<WORD>(1u << depth);
}

WORD ShellGroupIconColours(const uint8_t* header) {
  // The older layout keeps 16-bit bits per pixel at 28 and planes at 30.
  const WORD oldPlanes = Word(header + kOldPlanesAt);
  if (oldPlanes == 0) return ShellColoursOfDepth(header[kPlanesAt], header[kBitsPerPixelAt]);
  const unsigned bits = Word(header + kBitsPerPixelAt);
  // A product beyond 16 bits is many colours all the same.
  return ShellColoursOfDepth(std::min<unsigned>(oldPlanes, kManyColoursDepth), std::min(bits, kManyColoursDepth));
}

BOOL ShellIsGroupHeader(const uint8_t* header, size_t size) {
  return size >= SHELL_GROUP_HEADER_SIZE && std::memcmp(header, kGroupMark, kMarkLength) == 0;
}

BOOL ShellIconBitsNeeded(const uint8_t* iconHeader, size_t& andBytes, size_t& xorBytes) {
  const size_t width = Word(iconHeader + SHELL_ICON_WIDTH_AT);
  const size_t height = Word(iconHeader + SHELL_ICON_HEIGHT_AT);
  const size_t planes = iconHeader[SHELL_ICON_PLANES_AT];
  const size_t bits = iconHeader[SHELL_ICON_BITS_AT];
  if (width == 0 || height == 0 || width > SHELL_ICON_SIZE_MAX || height > SHELL_ICON_SIZE_MAX) return FALSE;
  if (planes == 0 || bits == 0 || planes * bits > 32) return FALSE;
  const size_t maskRowBytes = (width + kRowAlignBits - 1) / kRowAlignBits * 2;
  const size_t colourRowBytes = (width * bits + kRowAlignBits - 1) / kRowAlignBits * 2;
  andBytes = maskRowBytes * height;
  xorBytes = colourRowBytes * planes * height;
  return TRUE;
}

BOOL ShellApplyApplicationDirectory(const char* applicationDirectory, std::string& command, std::string& directory) {
  std::string result = applicationDirectory;
  if (result.empty() || result.back() != '\\') result += '\\';
  const size_t blank = command.find(' ');
  const std::string program = command.substr(0, blank);
  const std::string arguments = blank == std::string::npos ? std::string() : command.substr(blank);
  std::string workingDirectory;
  const size_t slash = program.rfind('\\');
  if (slash != std::string::npos) {
    result += program.substr(slash + 1);
    workingDirectory = program.substr(0, slash);
    // A root keeps its backslash: C:\ and \ name directories, C: and "" do not.
    if (workingDirectory.empty() || workingDirectory.back() == ':') workingDirectory += '\\';
  } else {
    result += program;
  }
  result += arguments;
  if (result.size() > SHELL_COMMAND_MAX || workingDirectory.size() > SHELL_DIRECTORY_MAX) return FALSE;
  command = result;
  directory = workingDirectory;
  return TRUE;
}

ShellGroupContents ShellParseGroup(const uint8_t* data, size_t size) {
  ShellGroupContents contents;
  size = std::min<size_t>(size, SHELL_GROUP_FILE_MAX);
  if (!ShellIsGroupHeader(data, size)) return contents;
  contents.iconColours = ShellGroupIconColours(data);
  contents.status = SHELL_GROUP_DAMAGED;

  const size_t groupSize = Word(data + kGroupSizeAt);
  const size_t slots = Word(data + kSlotCountAt);
  if (groupSize > size || kSlotsAt + 2 * slots > size) return contents;
  const char* groupName = StringAt(data, size, Word(data + kNameAt));
  if (groupName == nullptr) return contents;

  std::vector<ItemTags> tags(slots);
  if (!ReadTags(data, size, groupSize, tags)) return contents;

  std::vector<ShellGroupEntry> entries;
  std::vector<std::string> skipped;
  for (size_t slot = 0; slot < slots; ++slot) {
    const size_t recordAt = Word(data + kSlotsAt + 2 * slot);
    if (recordAt == 0) continue;
    if (recordAt > size || kItemRecordSize > size - recordAt) return contents;
    const uint8_t* record = data + recordAt;
    const char* name = StringAt(data, size, Word(record + kItemNameAt));
    const char* command = StringAt(data, size, Word(record + kItemCommandAt));
    if (name == nullptr || command == nullptr) return contents;

    ShellGroupEntry entry;
    entry.slot = static_cast<WORD>(slot);
    entry.name = name;
    entry.command = command;
    bool fits = entry.command.size() <= SHELL_COMMAND_MAX;
    const ItemTags& tag = tags[slot];
    if (fits && tag.applicationDirectory != nullptr && tag.applicationDirectory[0] != 0)
      fits = ShellApplyApplicationDirectory(tag.applicationDirectory, entry.command, entry.directory);
    if (!fits) {
      skipped.push_back(Cut(name));
      continue;
    }
    if (tag.runMinimised) entry.show = SHELL_SHOW_MINIMISED;
    TakeIcon(data, size, record, entry);
    entries.push_back(std::move(entry));
  }
  contents.status = SHELL_GROUP_OK;
  contents.name = Cut(groupName);
  contents.entries = std::move(entries);
  contents.skipped = std::move(skipped);
  return contents;
}
