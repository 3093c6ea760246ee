// Find first / find next (4Eh/4Fh) over the 8.3 view, with DOS's attribute-mask and
// wildcard rules, and the one reading of a folder that a search through a drive makes.
//
// A search is a snapshot of the matching entries taken at find first, kept in a bounded
// table. The record's reserved bytes hold the drive, the search's slot and a check value;
// find next trusts nothing else in the record. DOS searches are never closed, so a finished
// search frees its slot at once and, when the table is full, the search used longest ago
// makes room (its record then gives 18, as a forged one does).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/dos_alias.h"
#include "dos/dos_attr.h"
#include "dos/dos_directory.h"
#include "dos/dos_error.h"
#include "dos/dos_names.h"
#include "dos/dos_path.h"
#include "kernel/clock.h"
#include "kernel/trace.h"
#include "win_dos.h"

namespace {

constexpr size_t kSearchSlots = 64;
constexpr uint32_t kMaxDosSize = 0xFFFFFFFFu;
// Where the search reference sits in the record's reserved bytes.
constexpr size_t kDriveOffset = 0;
constexpr size_t kSlotOffset = 1;
constexpr size_t kCheckOffset = 3;
constexpr size_t kMarkOffset = 7;
constexpr BYTE kMark = 0xBF;  // tells our records from zeroed memory at a glance

// Entries that an attribute mask admits only when it holds all of their bits.
constexpr uint8_t kSelectiveBits = kDosAttrHidden | kDosAttrSystem | kDosAttrDirectory;

struct FoundEntry {
  std::string name;  // 8.3
  uint8_t attribute = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint32_t size = 0;
};

struct Search {
  uint32_t check = 0;  // 0: the slot is free
  uint64_t lastUse = 0;
  std::vector<FoundEntry> entries;
  size_t next = 0;
};

struct SearchTable {
  std::array<Search, kSearchSlots> slots;
  uint32_t nextCheck = 0x5EA2C001u;
  uint64_t clock = 0;
};

SearchTable& Table() {
  static SearchTable table;
  return table;
}

// The date, time and size of an entry whose status is `info`.
void Describe(const struct stat& info, FoundEntry& entry) {
  ClockTime local = ClockFromHostTime(info.st_mtime);
  entry.date = ClockDosDate(local);
  entry.time = ClockDosTime(local);
  bool directory = S_ISDIR(info.st_mode);
  entry.size = directory ? 0
                         : (static_cast<uint64_t>(info.st_size) > kMaxDosSize ? kMaxDosSize
                                                                              : static_cast<uint32_t>(info.st_size));
}

bool Stamp(const std::string& hostPath, FoundEntry& entry) {
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0) return false;  // a dangling link is not listed
  Describe(info, entry);
  entry.attribute = DosAttributesOf(hostPath, info);
  return true;
}

bool Admitted(uint8_t attribute, WORD mask) { return (attribute & kSelectiveBits & ~mask) == 0; }

// The one DOS name an FCB pattern without wildcards stands for ("NAME    EXT" gives
// "NAME.EXT"); "" for a pattern with wildcards.
std::string ExactName(const std::string& fcbPattern) {
  if (fcbPattern.size() != 11 || fcbPattern.find('?') != std::string::npos) return "";
  auto trimmed = [](std::string part) { return part.erase(part.find_last_not_of(' ') + 1); };
  const std::string name = trimmed(fcbPattern.substr(0, 8));
  const std::string extension = trimmed(fcbPattern.substr(8));
  if (name.empty()) return "";
  return extension.empty() ? name : name + "." + extension;
}

// The entries of `hostFolder` that `fcbPattern` and `mask` select, "." and ".." first in a
// subfolder.
std::vector<FoundEntry> Collect(const std::string& hostFolder, const DosFolderStatus& status, bool isRoot,
                                const std::string& fcbPattern, WORD mask) {
  std::vector<FoundEntry> found;
  if (!isRoot) {
    for (const char* dots : {".", ".."}) {
      FoundEntry entry;
      entry.name = dots;
      std::string host = std::strcmp(dots, ".") == 0 ? hostFolder : hostFolder + "/..";
      if (!DosFcbMatch(fcbPattern, DosFcbForm(dots)) || !Stamp(host, entry)) continue;
      entry.attribute = kDosAttrDirectory;
      if (Admitted(entry.attribute, mask)) found.push_back(entry);
    }
  }
  std::vector<DosStampedEntry> entries;
  DosDirectoryListStamped(
      hostFolder, [&](const std::string& dosName) { return DosFcbMatch(fcbPattern, DosFcbForm(dosName)); }, entries,
      ExactName(fcbPattern), &status);
  for (DosStampedEntry& stamped : entries) {
    FoundEntry entry;
    Describe(stamped.info, entry);
    entry.attribute = stamped.attributes;
    if (!Admitted(entry.attribute, mask)) continue;
    entry.name = std::move(stamped.dosName);
    found.push_back(std::move(entry));
  }
  return found;
}

void PutWord(BYTE* at, uint16_t value) { std::memcpy(at, &value, sizeof value); }
void PutLong(BYTE* at, uint32_t value) { std::memcpy(at, &value, sizeof value); }
uint16_t GetWord(const BYTE* at) {
  uint16_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}
uint32_t GetLong(const BYTE* at) {
  uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

void Fill(DosFindRecord& record, const FoundEntry& entry) {
  record.attribute = entry.attribute;
  record.time = entry.time;
  record.date = entry.date;
  record.size = entry.size;
  std::memset(record.name, 0, sizeof record.name);
  std::memcpy(record.name, entry.name.data(), std::min(entry.name.size(), sizeof record.name - 1));
}

// A free slot, or the one used longest ago.
size_t TakeSlot(SearchTable& table) {
  size_t chosen = 0;
  for (size_t i = 0; i < kSearchSlots; ++i) {
    if (table.slots[i].check == 0) return i;
    if (table.slots[i].lastUse < table.slots[chosen].lastUse) chosen = i;
  }
  return chosen;
}

// The entries of `hostFolder` as one directory read gives them: host names sorted as the
// 8.3 view reads them (".", ".." and the platform's own files left out), each with the type
// the read tells (DT_UNKNOWN where the host file system tells none).
bool ReadTyped(const std::string& hostFolder, std::vector<std::string>& names, std::vector<unsigned char>& types) {
  DIR* dir = opendir(hostFolder.c_str());
  if (dir == nullptr) return false;
  std::vector<std::string> read;
  std::vector<unsigned char> readTypes;
  while (const dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == ".." || DosDirectoryHidesName(name)) continue;
    read.emplace_back(name);
    readTypes.push_back(entry->d_type);
  }
  closedir(dir);
  // Sorted as places with the first eight bytes of their names as one number (in the order
  // of the bytes), so that most names are told apart by one comparison and moved only once.
  struct Place {
    uint64_t head;
    uint32_t index;
  };
  std::vector<Place> order(read.size());
  for (uint32_t i = 0; i < order.size(); ++i) {
    uint64_t head = 0;
    for (size_t k = 0; k < sizeof head; ++k)
      head = head << 8 | (k < read[i].size() ? static_cast<unsigned char>(read[i][k]) : 0);
    order[i] = {head, i};
  }
  std::sort(order.begin(), order.end(), [&](const Place& a, const Place& b) {
    return a.head != b.head ? a.head < b.head : read[a.index] < read[b.index];
  });
  names.reserve(read.size());
  types.reserve(read.size());
  for (const Place& place : order) {
    names.push_back(std::move(read[place.index]));
    types.push_back(readTypes[place.index]);
  }
  return true;
}

// True for a type that may be a folder: one, a link to one, or one the read did not tell.
bool MayBeFolder(unsigned char type) { return type == DT_DIR || type == DT_LNK || type == DT_UNKNOWN; }

// Gives the record its next entry; frees the search after its last one.
WORD Advance(size_t slot, DosFindRecord& record) {
  Search& search = Table().slots[slot];
  if (search.next >= search.entries.size()) {
    search = Search();
    return kDosNoMoreFiles;
  }
  search.lastUse = ++Table().clock;
  Fill(record, search.entries[search.next++]);
  if (search.next >= search.entries.size()) {
    // Nothing follows: the slot is free now; the record's next find-next answers 18.
    search = Search();
  }
  return kDosOk;
}

}  // namespace

static WORD DosFindFirstUntraced(LPCSTR pattern, WORD attributes, DosFindRecord* record) {
  if (!record) return DosFail(kDosInvalidData);
  DosParsedPath parsed;
  if (int code = DosParsePath(pattern, true, parsed)) return DosFail(static_cast<uint16_t>(code));
  if (parsed.components.empty()) return DosFail(kDosPathNotFound);
  DosDirectoryCall call;
  std::string folder;
  DosFolderStatus status;
  size_t depth = parsed.components.size() - 1;
  if (int code = DosWalkFolders(parsed, depth, folder, &status)) return DosFail(static_cast<uint16_t>(code));

  std::vector<FoundEntry> found;
  // No drive carries a volume label, so a label search finds nothing.
  if (attributes != kDosAttrVolume)
    found = Collect(folder, status, depth == 0, DosFcbPattern(parsed.components.back()), attributes);
  if (found.empty()) return DosFail(kDosFileNotFound);

  SearchTable& table = Table();
  size_t slot = TakeSlot(table);
  Search& search = table.slots[slot];
  search = Search();
  search.check = table.nextCheck++;
  if (table.nextCheck == 0) table.nextCheck = 1;
  search.entries = std::move(found);
  std::memset(record->reserved, 0, sizeof record->reserved);
  record->reserved[kDriveOffset] = static_cast<BYTE>(parsed.drive + 1);
  PutWord(record->reserved + kSlotOffset, static_cast<uint16_t>(slot));
  PutLong(record->reserved + kCheckOffset, search.check);
  record->reserved[kMarkOffset] = kMark;
  return Advance(slot, *record);
}

EXPORT WORD DosFindFirst(LPCSTR pattern, WORD attributes, DosFindRecord* record) {
  return TraceDosResult("FindFirst", pattern, DosFindFirstUntraced(pattern, attributes, record));
}

EXPORT WORD DosFindNext(DosFindRecord* record) {
  if (!record) return DosFail(kDosNoMoreFiles);
  size_t slot = GetWord(record->reserved + kSlotOffset);
  uint32_t check = GetLong(record->reserved + kCheckOffset);
  if (record->reserved[kMarkOffset] != kMark || slot >= kSearchSlots || check == 0 ||
      Table().slots[slot].check != check)
    return DosFail(kDosNoMoreFiles);
  return DosFail(Advance(slot, *record));
}

static WORD DosSearchFolderUntraced(LPCSTR pattern, DosSearchProc proc, LPARAM data) {
  if (!pattern || !proc) return DosFail(kDosInvalidData);
  DosParsedPath parsed;
  if (int code = DosParsePath(pattern, true, parsed)) return DosFail(static_cast<uint16_t>(code));
  if (parsed.components.empty()) return DosFail(kDosPathNotFound);
  std::string folder;
  if (int code = DosWalkFolders(parsed, parsed.components.size() - 1, folder))
    return DosFail(static_cast<uint16_t>(code));
  const std::string fcbPattern = DosFcbPattern(parsed.components.back());

  // The names come from one read of the folder, given their DOS names by the rule the 8.3
  // view follows. A search passes each folder once: it keeps no view of it (nor a watch),
  // which would push out the views of the folders the user has open.
  std::vector<std::string> names;
  std::vector<unsigned char> types;
  if (!ReadTyped(folder, names, types)) return DosFail(kDosPathNotFound);
  if (names.empty()) return DosFail(kDosOk);  // nothing to name: no records to read
  std::vector<DosNamedEntry> named = DosAliasAssign(folder, names);
  std::vector<size_t> order;
  order.reserve(named.size());
  for (size_t i = 0; i < named.size(); ++i)
    if (!named[i].dosName.empty()) order.push_back(i);
  // DOS names mostly keep the order of their host names; they are sorted when they do not.
  auto byDosName = [&](size_t a, size_t b) { return named[a].dosName < named[b].dosName; };
  if (!std::is_sorted(order.begin(), order.end(), byDosName)) std::sort(order.begin(), order.end(), byDosName);

  const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return DosFail(kDosPathNotFound);
  for (size_t i : order) {
    const DosNamedEntry& entry = named[i];
    const bool matches = DosFcbMatchName(fcbPattern, entry.dosName);
    // A file whose name does not match costs nothing more than its name.
    if (!matches && !MayBeFolder(types[i])) continue;
    struct stat info {};
    if (fstatat(folderFd, entry.hostName.c_str(), &info, 0) != 0) continue;  // gone, or a dangling link
    if (!matches && !S_ISDIR(info.st_mode)) continue;
    FoundEntry found;
    Describe(info, found);
    found.attribute = DosAttributesOf(folder + "/" + entry.hostName, info);
    found.name = entry.dosName;
    DosFindRecord record{};
    Fill(record, found);
    if (!proc(&record, data)) break;
  }
  close(folderFd);
  return DosFail(kDosOk);
}

EXPORT WORD DosSearchFolder(LPCSTR pattern, DosSearchProc proc, LPARAM data) {
  return TraceDosResult("SearchFolder", pattern, DosSearchFolderUntraced(pattern, proc, data));
}
