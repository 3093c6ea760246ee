// Reading icon pictures out of `.ICO` files and new-executable programs, with every figure
// from the file checked against the file.
#include "idb_parse.h"  // beside it, so that the fuzz target can build this file alone

#include <cstdlib>
#include <cstring>

#include "idb_png.h"
#include "services/le_bytes.h"

namespace {

constexpr uint32_t kOldHeaderSize = 64;
constexpr uint32_t kNewHeaderOffsetField = 0x3C;
constexpr uint32_t kNewHeaderSize = 64;
constexpr uint32_t kResourceTableField = 0x24;
constexpr uint32_t kResidentNameTableField = 0x26;
constexpr uint32_t kTypeBlockSize = 8;   // type id, count, reserved
constexpr uint32_t kNameEntrySize = 12;  // offset, length, flags, id, handle, usage
constexpr uint16_t kShiftMax = 15;       // beyond it no resource fits a 32-bit file
constexpr uint16_t kTypeGroupIcon = 0x800E;
constexpr uint16_t kTypeIcon = 0x8003;
constexpr uint16_t kIntegerIdFlag = 0x8000;

constexpr uint32_t kIcoHeaderSize = 6;
constexpr uint32_t kIcoEntrySize = 16;
constexpr uint32_t kIcoEntriesRead = 64;  // more than any icon file holds
constexpr uint16_t kIcoTypeIcon = 1;

constexpr uint32_t kGroupHeaderSize = 6;
constexpr uint32_t kGroupEntrySize = 14;

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kTwoPlaneHeaderSize = 14;
constexpr uint32_t kDibUncompressed = 0;

bool ReadAt(const IdbSource& source, uint64_t offset, void* buffer, uint64_t count) {
  if (offset > source.size || count > source.size - offset) return false;
  return source.read(source.context, static_cast<uint32_t>(offset), buffer, static_cast<uint32_t>(count));
}

bool MemoryRead(const void* context, uint32_t offset, void* buffer, uint32_t count) {
  auto* bytes = static_cast<const std::span<const uint8_t>*>(context);
  if (offset > bytes->size() || count > bytes->size() - offset) return false;
  if (count != 0) std::memcpy(buffer, bytes->data() + offset, count);
  return true;
}

// The name entries of one type block starting at `at`: each resource that lies wholly in
// the file and is no larger than an image may be. False when the entries run past the file.
bool ReadNameEntries(const IdbSource& source, uint64_t at, uint16_t count, uint16_t shift,
                     std::vector<IdbResource>& out) {
  std::vector<uint8_t> entries(static_cast<size_t>(count) * kNameEntrySize);
  if (!ReadAt(source, at, entries.data(), entries.size())) return false;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t* e = entries.data() + static_cast<size_t>(i) * kNameEntrySize;
    uint64_t offset = static_cast<uint64_t>(LeGet16(e)) << shift;
    uint64_t length = static_cast<uint64_t>(LeGet16(e + 2)) << shift;
    if (length == 0 || length > kIdbImageMax || offset > source.size || length > source.size - offset) continue;
    out.push_back({static_cast<uint16_t>(LeGet16(e + 6) & ~kIntegerIdFlag), static_cast<uint32_t>(offset),
                   static_cast<uint32_t>(length), nullptr});
  }
  return true;
}

bool IsElfObject(const uint8_t* head) { return head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F'; }

// Whether an ELF file is a host program started on its own (the machine's DOS programs): a
// fixed-address executable, or a position-independent one, which its dynamic section marks
// as such. A module that the loader takes in (the machine's Windows programs, which may also
// run on their own for their DOS part) has no such mark. A header that cannot be walked
// counts as a module, as before.
bool ElfIsHostProgram(const IdbSource& source, const uint8_t* head) {
  constexpr uint8_t kClass32 = 1, kClass64 = 2;
  constexpr uint16_t kFixedExecutable = 2;
  constexpr uint32_t kDynamicSegment = 2;
  constexpr uint64_t kFlags1Tag = 0x6FFFFFFB, kPieFlag = 0x08000000;
  constexpr uint32_t kHeaderCountMax = 256, kDynamicCountMax = 4096;
  const uint8_t elfClass = head[4];
  if (elfClass != kClass32 && elfClass != kClass64) return false;
  const bool wide = elfClass == kClass64;
  if (LeGet16(head + 0x10) == kFixedExecutable) return true;
  auto word = [wide](const uint8_t* p) -> uint64_t {
    return wide ? (static_cast<uint64_t>(LeGet32(p + 4)) << 32 | LeGet32(p)) : LeGet32(p);
  };
  const uint64_t table = word(head + (wide ? 0x20 : 0x1C));
  const uint16_t entrySize = LeGet16(head + (wide ? 0x36 : 0x2A));
  const uint16_t count = LeGet16(head + (wide ? 0x38 : 0x2C));
  const uint32_t needed = wide ? 40 : 20;  // through the segment's size in the file
  if (entrySize < needed || count > kHeaderCountMax) return false;
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t entry[40];
    if (!ReadAt(source, table + static_cast<uint64_t>(i) * entrySize, entry, needed)) return false;
    if (LeGet32(entry) != kDynamicSegment) continue;
    const uint64_t at = word(entry + (wide ? 8 : 4));
    const uint64_t size = word(entry + (wide ? 32 : 16));
    const uint32_t pair = wide ? 16 : 8;
    for (uint64_t n = 0; n < size / pair && n < kDynamicCountMax; ++n) {
      uint8_t dynamic[16];
      if (!ReadAt(source, at + n * pair, dynamic, pair)) return false;
      const uint64_t tag = word(dynamic);
      if (tag == 0) break;
      if (tag == kFlags1Tag) return (word(dynamic + pair / 2) & kPieFlag) != 0;
    }
    return false;
  }
  return false;
}

}  // namespace

IdbSource IdbMemorySource(const std::span<const uint8_t>* bytes) {
  return {bytes, static_cast<uint32_t>(bytes->size() > UINT32_MAX ? UINT32_MAX : bytes->size()), MemoryRead};
}

bool IdbReadProgramIcons(const IdbSource& source, IdbProgramIcons& out) {
  out = IdbProgramIcons{};
  uint8_t head[kOldHeaderSize];
  if (!ReadAt(source, 0, head, sizeof head)) return false;
  if (IsElfObject(head)) {
    if (ElfIsHostProgram(source, head)) return false;
    // A program of this machine: a module whose icons the loader holds.
    out.windowsProgram = true;
    out.platformModule = true;
    return true;
  }
  uint32_t newHeader = LeGet32(head + kNewHeaderOffsetField);
  if (newHeader < kOldHeaderSize) return false;
  uint8_t ne[kNewHeaderSize];
  if (!ReadAt(source, newHeader, ne, sizeof ne) || ne[0] != 'N' || ne[1] != 'E') return false;
  out.windowsProgram = true;
  uint16_t table = LeGet16(ne + kResourceTableField);
  if (table == LeGet16(ne + kResidentNameTableField)) return true;  // no resources

  uint64_t at = static_cast<uint64_t>(newHeader) + table;
  uint8_t word[2];
  if (!ReadAt(source, at, word, sizeof word)) return true;
  uint16_t shift = LeGet16(word);
  if (shift > kShiftMax) return true;
  at += sizeof word;
  bool groupsSeen = false;
  // Each block moves on by at least its own header, so the walk ends within the file.
  for (;;) {
    uint8_t block[kTypeBlockSize];
    if (!ReadAt(source, at, block, sizeof word)) break;
    uint16_t type = LeGet16(block);
    if (type == 0 || !ReadAt(source, at, block, sizeof block)) break;
    uint16_t count = LeGet16(block + 2);
    at += kTypeBlockSize;
    if (type == kTypeIcon) {
      ReadNameEntries(source, at, count, shift, out.images);
      break;
    }
    if (type == kTypeGroupIcon && !groupsSeen) {
      groupsSeen = true;
      if (!ReadNameEntries(source, at, count, shift, out.groups)) break;
    }
    at += static_cast<uint64_t>(count) * kNameEntrySize;
  }
  return true;
}

bool IdbFetchResource(const IdbSource* source, const IdbResource& resource, std::vector<uint8_t>& out) {
  if (resource.length == 0 || resource.length > kIdbImageMax) return false;
  if (resource.data != nullptr) {
    out.assign(resource.data, resource.data + resource.length);
    return true;
  }
  if (source == nullptr) return false;
  out.resize(resource.length);
  return ReadAt(*source, resource.offset, out.data(), resource.length);
}

int IdbPreferredIconId(const IdbSource* source, const std::vector<IdbResource>& groups, WORD displayColours) {
  int preferred = -1;
  int mostColours = -1;
  std::vector<uint8_t> bytes;
  for (const IdbResource& group : groups) {
    if (!IdbFetchResource(source, group, bytes) || bytes.size() < kGroupHeaderSize) continue;
    uint64_t count = LeGet16(bytes.data() + 4);
    if (kGroupHeaderSize + count * kGroupEntrySize > bytes.size()) continue;
    for (uint64_t i = 0; i < count; ++i) {
      const uint8_t* e = bytes.data() + kGroupHeaderSize + i * kGroupEntrySize;
      int colours = e[2];
      if (colours > displayColours || colours <= mostColours) continue;
      mostColours = colours;
      preferred = LeGet16(e + 12) & ~kIntegerIdFlag;
    }
  }
  return preferred;
}

WORD IdbImageMeasure(std::span<const uint8_t> image) {
  int width = 0, height = 0, bits = 0;
  if (IdbPngFacts(image, width, height, bits)) return static_cast<WORD>(4 * bits);
  if (image.size() >= kInfoHeaderSize && LeGet32(image.data()) == kInfoHeaderSize)
    return static_cast<WORD>(4 * LeGet16(image.data() + 14));
  return 1;
}

bool IdbChooseProgramImage(const IdbSource* source, const IdbProgramIcons& icons, WORD displayColours,
                           std::vector<uint8_t>& image) {
  int preferred = IdbPreferredIconId(source, icons.groups, displayColours);
  bool kept = false;
  WORD keptMeasure = 0;
  std::vector<uint8_t> candidate;
  IdbPicture unused;
  for (const IdbResource& resource : icons.images) {
    if (preferred >= 0 && resource.id != preferred) continue;
    if (!IdbFetchResource(source, resource, candidate) || !IdbDecodeImage(candidate, unused)) continue;
    WORD measure = IdbImageMeasure(candidate);
    if (measure > displayColours || (kept && measure <= keptMeasure)) continue;
    image.swap(candidate);
    keptMeasure = measure;
    kept = true;
  }
  return kept;
}

namespace {

// One image of an `.ICO` file as the choice sees it.
struct IcoCandidate {
  uint32_t offset;
  uint32_t size;
  int width;
  int height;
  int bits;
};

// The bits per pixel the display shows at most.
int DisplayDepth(WORD displayColours) {
  int depth = 0;
  while (depth < 16 && (1u << (depth + 1)) <= displayColours) ++depth;
  return displayColours >= kIdbManyColours ? 32 : depth;
}

// What the image itself says of its size and depth (its first bytes in `head`); false for
// an image that cannot be an icon picture or is shorter than its own layout.
bool DescribeImage(const uint8_t* head, uint32_t headBytes, uint32_t size, IcoCandidate& c) {
  if (IdbPngFacts(std::span<const uint8_t>(head, headBytes), c.width, c.height, c.bits)) return true;
  if (headBytes >= kInfoHeaderSize && LeGet32(head) == kInfoHeaderSize) {
    const uint64_t bits = static_cast<uint64_t>(LeGet16(head + 12)) * LeGet16(head + 14);
    if (bits == 0 || bits > 32) return false;
    const uint64_t table = bits <= 8 ? 4ull << bits : 0;
    const uint64_t area = static_cast<uint64_t>(c.width) * c.height;
    const uint64_t plausible = kInfoHeaderSize + table + (area + 31) / 32 * 4 + (area * bits + 31) / 32 * 4;
    if (size < plausible) return false;
    c.bits = static_cast<int>(bits);
    return true;
  }
  if (headBytes >= kTwoPlaneHeaderSize && head[0] == 1 && head[1] == 1) {
    c.bits = 1;
    return true;
  }
  return false;
}

// Whether `a` fits an icon of `side` pixels on a display of `depth` bits better than `b`:
// the nearer size first (the larger of two as near), then the most colours the display
// shows, or, when neither is shown, the fewest.
bool FitsBetter(const IcoCandidate& a, const IcoCandidate& b, int side, int depth) {
  const int nearA = std::abs(a.width - side) + std::abs(a.height - side);
  const int nearB = std::abs(b.width - side) + std::abs(b.height - side);
  if (nearA != nearB) return nearA < nearB;
  if (a.width * a.height != b.width * b.height) return a.width * a.height > b.width * b.height;
  const bool shownA = a.bits <= depth, shownB = b.bits <= depth;
  if (shownA != shownB) return shownA;
  return shownA ? a.bits > b.bits : a.bits < b.bits;
}

}  // namespace

bool IdbReadIcoImage(const IdbSource& source, WORD displayColours, int iconSide, std::vector<uint8_t>& image) {
  uint8_t header[kIcoHeaderSize];
  if (!ReadAt(source, 0, header, sizeof header) || LeGet16(header + 2) != kIcoTypeIcon) return false;
  const uint32_t entries = LeGet16(header + 4) < kIcoEntriesRead ? LeGet16(header + 4) : kIcoEntriesRead;
  const int depth = DisplayDepth(displayColours);
  bool found = false;
  IcoCandidate best{};
  for (uint32_t i = 0; i < entries; ++i) {
    uint8_t e[kIcoEntrySize];
    if (!ReadAt(source, kIcoHeaderSize + i * kIcoEntrySize, e, sizeof e)) break;
    IcoCandidate c{LeGet32(e + 12), LeGet32(e + 8), e[0] != 0 ? e[0] : 256, e[1] != 0 ? e[1] : 256, 0};
    if (c.size == 0 || c.size > kIdbImageMax) continue;
    uint8_t head[kInfoHeaderSize];
    const uint32_t headBytes = c.size < sizeof head ? c.size : static_cast<uint32_t>(sizeof head);
    if (!ReadAt(source, c.offset, head, headBytes) || !DescribeImage(head, headBytes, c.size, c)) continue;
    if (!found || FitsBetter(c, best, iconSide, depth)) best = c;
    found = true;
  }
  if (!found) return false;
  image.resize(best.size);
  return ReadAt(source, best.offset, image.data(), best.size);
}

bool IdbDecodeImage(std::span<const uint8_t> image, IdbPicture& out) {
  out = IdbPicture{};
  if (IdbIsPng(image)) return IdbDecodePng(image, out);
  const uint8_t* p = image.data();
  if (image.size() >= kTwoPlaneHeaderSize && p[0] == 1 && p[1] == 1) {
    // The older form: two 1-bit planes, top-down and inverted, the image plane first.
    uint64_t width = LeGet16(p + 6), height = LeGet16(p + 8), rowBytes = LeGet16(p + 10);
    if (width < 1 || width > kIdbPictureSideMax || height < 1 || height > kIdbPictureSideMax) return false;
    uint64_t plane = (width * height + 31) / 32 * 4;
    if (rowBytes < (width + 7) / 8 || rowBytes * height > plane) return false;
    if (kTwoPlaneHeaderSize + 2 * plane > image.size()) return false;
    uint64_t stride = IdbDibStride(width, 1);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.info.assign(kInfoHeaderSize + 8, 0);
    uint8_t* h = out.info.data();
    LePut32(h, kInfoHeaderSize);
    LePut32(h + 4, static_cast<uint32_t>(width));
    LePut32(h + 8, static_cast<uint32_t>(height));
    LePut16(h + 12, 1);
    LePut16(h + 14, 1);
    LePut32(h + 20, static_cast<uint32_t>(stride * height));
    LePut32(h + 32, 2);
    std::memset(h + kInfoHeaderSize + 4, 0xFF, 3);  // colour 1: white
    auto unpack = [&](const uint8_t* planeBits, std::vector<uint8_t>& rows) {
      rows.assign(stride * height, 0);
      uint64_t copy = rowBytes < stride ? rowBytes : stride;
      for (uint64_t y = 0; y < height; ++y)
        for (uint64_t x = 0; x < copy; ++x)
          rows[(height - 1 - y) * stride + x] = static_cast<uint8_t>(~planeBits[y * rowBytes + x]);
    };
    unpack(p + kTwoPlaneHeaderSize, out.colourBits);
    unpack(p + kTwoPlaneHeaderSize + plane, out.maskBits);
    return true;
  }

  if (image.size() < kInfoHeaderSize || LeGet32(p) != kInfoHeaderSize) return false;
  int64_t width = static_cast<int32_t>(LeGet32(p + 4));
  int64_t doubled = static_cast<int32_t>(LeGet32(p + 8));
  uint64_t planes = LeGet16(p + 12), bits = LeGet16(p + 14);
  if (LeGet32(p + 16) != kDibUncompressed || planes != 1) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  int64_t height = doubled / 2;
  if (width < 1 || width > kIdbPictureSideMax || height < 1 || height > kIdbPictureSideMax) return false;
  uint64_t tableEntries = LeGet32(p + 32);
  if (bits <= 8 && (tableEntries == 0 || tableEntries > (1ull << bits))) tableEntries = 1ull << bits;
  if (bits > 8 && tableEntries > 256) return false;
  uint64_t table = 4 * tableEntries;
  uint64_t colourSize = IdbDibStride(width, bits) * height;
  uint64_t maskSize = IdbDibStride(width, 1) * height;  // each mask row is padded too
  if (kInfoHeaderSize + table + colourSize + maskSize > image.size()) return false;

  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.planes = static_cast<WORD>(planes);
  out.info.assign(p, p + kInfoHeaderSize + table);
  LePut32(out.info.data() + 8, static_cast<uint32_t>(height));
  LePut32(out.info.data() + 20, static_cast<uint32_t>(colourSize));
  LePut32(out.info.data() + 32, static_cast<uint32_t>(tableEntries));
  const uint8_t* colour = p + kInfoHeaderSize + table;
  out.colourBits.assign(colour, colour + colourSize);
  out.maskBits.assign(colour + colourSize, colour + colourSize + maskSize);
  return true;
}
