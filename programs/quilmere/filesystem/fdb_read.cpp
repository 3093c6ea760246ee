// Reading a directory into a new instance.
#include <cstring>
#include <set>
#include <string>

#include "filesystem/fdb_internal.h"
#include "filesystem/file_layer.h"
#include "filesystem/file_strings.h"
#include "services/ee_message.h"
#include "win_kernel.h"

// The notes database's answer for a directory: "\Name\Other\" for the entries with notes.
// Weak: the listing works without the notes database (every note state stays 0).
extern "C" __attribute__((weak)) WORD LPONDBGETDIRNOTESSTRING(LPCSTR directory, LPSTR* notes);

namespace {

constexpr WORD kFunctionCreate = 902;
// Everything DOS lists: read-only, hidden, system and directory entries.
constexpr WORD kListMask = DOS_ATTR_READONLY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;
constexpr char kAllEntries[] = "\\*.*";
constexpr size_t kDriveOnlyLength = 2;  // "C:"

// `notes` is in upper case: DOS names know no case, and the listing spells them in mixed case.
bool HasNote(const std::string& notes, const char* name) {
  if (notes.empty()) return false;
  char key[FDB_NAME_SIZE + 3];
  key[0] = '\\';
  size_t length = std::strlen(name);
  std::memcpy(key + 1, name, length);
  key[length + 1] = '\\';
  key[length + 2] = 0;
  AnsiUpper(key);
  return notes.find(key) != std::string::npos;
}

FdbEntry EntryFrom(LPCSTR directory, const FileFindRecord& record) {
  FdbEntry entry{};
  entry.attribute = record.attribute;
  entry.date = record.date;
  entry.time = record.time;
  entry.size = FileFoundSize(directory, record);
  std::memcpy(entry.name, record.name, sizeof record.name);
  entry.name[FDB_NAME_SIZE - 1] = 0;
  FdbNormaliseEntryName(entry.name);
  entry.dotPosition = FdbDotPosition(entry.name);
  return entry;
}

// Tells the user, once per directory in a run, that its listing is incomplete.
void TellTruncated(const char* path) {
  static std::set<std::string> told;
  if (!told.insert(path).second) return;
  EEShowMessage(IDS_FILE_TITLE, IDS_FDB_TRUNCATED, path, static_cast<unsigned>(FDB_MAX_ENTRIES));
}

}  // namespace

namespace {

// LPOFDBCREATEINSTANCE's reading; with `after`, only the entries whose DOS names come after
// it in the order DOS lists them, and no notice of a truncated listing.
LPFDBINSTANCE CreateInstance(LPCSTR path, LPCSTR wildcard, LPCSTR after, WORD* code) {
  FdbState& state = FdbGetState();
  if (state.scratch.altered) FsAbnormality(FDB_UNIT_INSTANCE, kFunctionCreate, 1);
  if (!path) FsAbnormality(FDB_UNIT_INSTANCE, kFunctionCreate, 2);
  if (!wildcard) FsAbnormality(FDB_UNIT_INSTANCE, kFunctionCreate, 3);
  if (!code) FsAbnormality(FDB_UNIT_INSTANCE, kFunctionCreate, 4);
  LPOFDBREGISTERWILDCARD(wildcard);
  std::vector<FdbEntry>& directories = state.scratch.directories;
  std::vector<FdbEntry>& files = state.scratch.files;
  directories.clear();
  files.clear();

  size_t pathLength = strnlen(path, FDB_PATH_SIZE);
  char pattern[FDB_PATH_SIZE];
  if (pathLength + sizeof kAllEntries > FDB_PATH_SIZE) {
    *code = FILE_ERROR_PATH_TOO_LONG;
    return nullptr;
  }
  FileFindRecord record{};
  if (pathLength > kDriveOnlyLength && FileFindFirst(path, kListMask, &record) != 0) {
    *code = FILE_ERROR_NOTHING_FOUND;
    return nullptr;
  }
  std::memcpy(pattern, path, pathLength);
  std::memcpy(pattern + pathLength, kAllEntries, sizeof kAllEntries);

  WORD result = FileFindFirst(pattern, kListMask, &record);
  LPSTR notes = nullptr;
  if (result == 0 && LPONDBGETDIRNOTESSTRING && LPONDBGETDIRNOTESSTRING(path, &notes) != 0) notes = nullptr;
  std::string notedNames = notes != nullptr ? notes : "";
  AnsiUpperBuff(notedNames.data(), static_cast<UINT>(notedNames.size()));
  WORD notedCount = 0;
  bool truncated = false;
  for (; result == 0; result = FileFindNext(&record)) {
    bool directory = (record.attribute & DOS_ATTR_DIRECTORY) != 0;
    if (directory ? record.name[0] == '.' : !LPOFDBMATCHWILDCARD(record.name)) continue;
    if (after != nullptr && std::strcmp(record.name, after) <= 0) continue;
    if (directories.size() + files.size() == FDB_MAX_ENTRIES) {
      truncated = true;
      break;
    }
    FdbEntry entry = EntryFrom(path, record);
    if (HasNote(notedNames, entry.name)) {
      entry.noteState = 1;
      ++notedCount;
    }
    (directory ? directories : files).push_back(entry);
  }
  if (!truncated && result != FILE_ERROR_NOTHING_FOUND) {
    *code = result;
    return nullptr;
  }

  FdbInstance header{};
  lstrcpyn(header.path, path, sizeof header.path);
  lstrcpyn(header.wildcard, wildcard, sizeof header.wildcard);
  header.notedCount = notedCount;
  header.truncated = truncated ? 1 : 0;
  LPFDBINSTANCE instance = FdbBuildInstance(header, directories, files);
  directories.clear();
  files.clear();
  if (!instance) {
    *code = FILE_ERROR_NO_MEMORY;
    return nullptr;
  }
  if (truncated && state.sortOnCreate && after == nullptr) TellTruncated(instance->path);
  if (state.sortOnCreate && instance->lastPosition != FDB_NO_POSITION) LPOFDBSORTINSTANCE(instance, FDB_SORT_OWN);
  *code = 0;
  return instance;
}

}  // namespace

LPFDBINSTANCE LPOFDBCREATEINSTANCE(LPCSTR path, LPCSTR wildcard, WORD* code) {
  return CreateInstance(path, wildcard, nullptr, code);
}

LPFDBINSTANCE FdbCreateInstanceAfter(LPCSTR path, LPCSTR wildcard, LPCSTR after, WORD* code) {
  if (!after) FsAbnormality(FDB_UNIT_INSTANCE, kFunctionCreate, 5);
  return CreateInstance(path, wildcard, after, code);
}

BOOL FdbContinuation(LPFDBINSTANCE instance, LPSTR after) {
  if (!instance || !instance->truncated) return FALSE;
  // DOS lists a folder in the order of its names: the part ends with the greatest one. The
  // entries hold them in mixed case; DOS names are ASCII, so upper case gives them back.
  after[0] = '\0';
  for (WORD i = 0; i < FdbEntryCount(instance); ++i) {
    char name[FDB_NAME_SIZE];
    lstrcpyn(name, instance->entries[i].name, FDB_NAME_SIZE);
    AnsiUpper(name);
    if (std::strcmp(name, after) > 0) lstrcpyn(after, name, FDB_NAME_SIZE);
  }
  return TRUE;
}

int FdbIsTruncated(LPFDBINSTANCE instance) { return instance && instance->truncated ? 1 : 0; }
