// Rewriting the run path string of an ELF image: the dynamic segment names the string table
// and the run path's offset in it; both are found through the program headers.
#include "kernel/elf_runpath.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr uint32_t kPtLoad = 1;
constexpr uint32_t kPtDynamic = 2;
constexpr int64_t kDtNull = 0;
constexpr int64_t kDtStrtab = 5;
constexpr int64_t kDtRpath = 15;
constexpr int64_t kDtRunpath = 29;
constexpr size_t kHeaderSize = 64;
constexpr size_t kProgramHeaderSize = 56;
constexpr size_t kDynamicEntrySize = 16;

template <typename T>
bool Read(const std::vector<char>& bytes, uint64_t offset, T& value) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return true;
}

struct Segment {
  uint32_t type = 0;
  uint64_t offset = 0, vaddr = 0, filesz = 0;
};

bool ReadSegment(const std::vector<char>& bytes, uint64_t at, Segment& s) {
  return Read(bytes, at, s.type) && Read(bytes, at + 8, s.offset) && Read(bytes, at + 16, s.vaddr) &&
         Read(bytes, at + 32, s.filesz);
}

}  // namespace

ElfRunPath ElfRewriteRunPath(std::vector<char>& bytes, const std::string& path) {
  if (bytes.size() < kHeaderSize ||
      std::memcmp(bytes.data(),
                  "\x7f"
                  "ELF",
                  4) != 0 ||
      bytes[4] != 2 || bytes[5] != 1)
    return ElfRunPath::NotElf;
  uint64_t phoff = 0;
  uint16_t phentsize = 0, phnum = 0;
  if (!Read(bytes, 0x20, phoff) || !Read(bytes, 0x36, phentsize) || !Read(bytes, 0x38, phnum) ||
      phentsize < kProgramHeaderSize)
    return ElfRunPath::Damaged;

  std::vector<Segment> loads;
  Segment dynamic;
  for (uint16_t i = 0; i < phnum; ++i) {
    Segment s;
    if (!ReadSegment(bytes, phoff + uint64_t{i} * phentsize, s)) return ElfRunPath::Damaged;
    if (s.type == kPtLoad) loads.push_back(s);
    if (s.type == kPtDynamic) dynamic = s;
  }
  if (dynamic.type != kPtDynamic) return ElfRunPath::NotElf;

  uint64_t strtab = 0, runpath = 0;
  bool hasRunpath = false;
  for (uint64_t at = dynamic.offset; at + kDynamicEntrySize <= dynamic.offset + dynamic.filesz;
       at += kDynamicEntrySize) {
    int64_t tag = 0;
    uint64_t value = 0;
    if (!Read(bytes, at, tag) || !Read(bytes, at + 8, value)) return ElfRunPath::Damaged;
    if (tag == kDtNull) break;
    if (tag == kDtStrtab) strtab = value;
    if (tag == kDtRunpath || tag == kDtRpath) runpath = value, hasRunpath = true;
  }
  if (!hasRunpath) return ElfRunPath::NotElf;

  // The string table's address is a virtual one: the load segment holding it maps it to the file.
  uint64_t tableOffset = 0;
  bool mapped = false;
  for (const Segment& s : loads)
    if (strtab >= s.vaddr && strtab - s.vaddr < s.filesz) tableOffset = strtab - s.vaddr + s.offset, mapped = true;
  if (!mapped || tableOffset + runpath >= bytes.size()) return ElfRunPath::Damaged;

  char* old = bytes.data() + tableOffset + runpath;
  const size_t room = strnlen(old, bytes.size() - (tableOffset + runpath));
  if (tableOffset + runpath + room >= bytes.size()) return ElfRunPath::Damaged;
  if (path.size() > room) return ElfRunPath::NoRoom;
  std::memcpy(old, path.data(), path.size());
  std::memset(old + path.size(), 0, room - path.size());
  return ElfRunPath::Rewritten;
}
