// The notes database's file steps: the notes directory, quiet lookups, whole-file reads
// with recovery of an interrupted save, and the save protocol.
//
// A save renames the old file to its previous-version name, writes the new file whole,
// commits it to the disk (its data and the folder's entries), checks every count and the
// close, and only then deletes the previous version: a power cut at any moment leaves the
// new file complete or the previous version there. Any failure deletes the new file and
// puts the previous version back. A save that never
// finished (the program stopped) leaves the previous version beside a missing or broken
// file; the next load takes the previous version back.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "filesystem/file_layer.h"
#include "notes/ndb_internal.h"
#include "win_dos.h"
#include "win_dosfile.h"

namespace {

constexpr char kQuilmereDirectory[] = "Quilmere";
constexpr char kNotesDirectory[] = "Notes";
constexpr WORD kFileAttributes = DOS_ATTR_READONLY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM;
constexpr WORD kAccessDenied = 5;
constexpr WORD kNothingThere = FILE_ERROR_NOTHING_FOUND;
constexpr WORD kDiskFull = 39;  // DOS "insufficient disk space": a write that came up short
constexpr WORD kReadChunk = 0x8000;
constexpr WORD kWriteChunk = 0x8000;
// Sizes beyond these are no notes file (the largest index, list or texts fits 64 KB).
constexpr DWORD kLargestFile = 0xFFFF;
// Every note list of the drive ("BAEJnnnn.v10"), and where the number starts in its name.
constexpr char kListPattern[] = "BAEJ????.V10";
constexpr size_t kListNumberOffset = 4;
// Extension given to a broken file when a good previous version replaces it.
constexpr char kDamagedExtension[] = ".DMG";

bool IsDirectoryFound(const char* path) {
  FileFindRecord found{};
  LPOFILESETQUIET();
  return LPOFILEFINDFIRST(path, DOS_ATTR_DIRECTORY, &found) == 0 && (found.attribute & DOS_ATTR_DIRECTORY) != 0;
}

WORD LookupDirectory(const char* path) {
  FileFindRecord found{};
  LPOFILESETQUIET();
  WORD code = LPOFILEFINDFIRST(path, DOS_ATTR_DIRECTORY, &found);
  if (code != 0) return code;
  return (found.attribute & DOS_ATTR_DIRECTORY) != 0 ? 0 : kNothingThere;
}

WORD MakeDirectory(const char* path) {
  WORD code = LPOFILECREATEDIRECTORY(path);
  if (code == kAccessDenied && IsDirectoryFound(path)) return 0;
  return code;
}

WORD ReadWhole(const char* path, DWORD size, std::vector<uint8_t>& bytes) {
  bytes.assign(size, 0);
  LPFILERECORD record = nullptr;
  WORD code = LPOFILEOPEN(path, DOS_ACCESS_READ, &record);
  if (code != 0) return code;
  size_t have = 0;
  while (code == 0 && have < size) {
    WORD want = static_cast<WORD>(size - have > kReadChunk ? kReadChunk : size - have);
    WORD done = 0;
    code = LPOFILEREAD(record, bytes.data() + have, want, &done);
    if (code == 0 && done == 0) break;  // shorter than its listing: the checks refuse it
    have += done;
  }
  LPOFILESETQUIET();
  LPOFILECLOSE(record, 0);
  bytes.resize(have);
  return code;
}

WORD WriteWhole(LPFILERECORD record, const std::vector<uint8_t>& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    size_t left = bytes.size() - written;
    WORD want = static_cast<WORD>(left > kWriteChunk ? kWriteChunk : left);
    WORD done = 0;
    WORD code = LPOFILEWRITE(record, bytes.data() + written, want, &done);
    if (code != 0) return code;
    if (done != want) return kDiskFull;
    written += done;
  }
  return 0;
}

// The name of `name` with its extension replaced by the damaged mark.
void DamagedName(const char* name, char out[NDB_NAME_SIZE]) {
  const char* dot = std::strchr(name, '.');
  size_t stem = dot ? static_cast<size_t>(dot - name) : std::strlen(name);
  if (stem > 8) stem = 8;
  std::snprintf(out, NDB_NAME_SIZE, "%.*s%s", static_cast<int>(stem), name, kDamagedExtension);
}

// Reads one candidate: 0 and accepted, 2 missing, NDB_ERROR_DAMAGED refused, or a failure.
WORD ReadCandidate(const char* path, NdbAcceptProc accept, const void* context, std::vector<uint8_t>& bytes) {
  DWORD size = 0;
  WORD code = NdbLookup(path, kFileAttributes, &size);
  if (code != 0) return code;
  if (size > kLargestFile) return NDB_ERROR_DAMAGED;
  code = ReadWhole(path, size, bytes);
  if (code != 0) return code;
  return accept(bytes, context) ? 0 : NDB_ERROR_DAMAGED;
}

}  // namespace

void NdbNotesDirectoryPath(char letter, char path[NDB_PATH_SIZE]) {
  std::snprintf(path, NDB_PATH_SIZE, "%c:\\%s\\%s", letter, kQuilmereDirectory, kNotesDirectory);
}

void NdbNotesFilePath(char letter, const char* name, char path[NDB_PATH_SIZE]) {
  std::snprintf(path, NDB_PATH_SIZE, "%c:\\%s\\%s\\%s", letter, kQuilmereDirectory, kNotesDirectory, name);
}

WORD NdbLookup(const char* path, WORD attributes, DWORD* size) {
  FileFindRecord found{};
  LPOFILESETQUIET();
  WORD code = LPOFILEFINDFIRST(path, attributes, &found);
  if (code == 0 && size != nullptr) *size = found.size;
  return code;
}

WORD NdbRequireNotesDirectory(char letter) {
  char path[NDB_PATH_SIZE];
  NdbNotesDirectoryPath(letter, path);
  return LookupDirectory(path);
}

WORD NdbEnsureNotesDirectory(char letter) {
  char path[NDB_PATH_SIZE];
  NdbNotesDirectoryPath(letter, path);
  WORD code = LookupDirectory(path);
  if (code != kNothingThere) return code;
  char parent[NDB_PATH_SIZE];
  std::snprintf(parent, sizeof parent, "%c:\\%s", letter, kQuilmereDirectory);
  code = LookupDirectory(parent);
  if (code == kNothingThere) code = MakeDirectory(parent);
  if (code != 0) return code;
  return MakeDirectory(path);
}

void NdbIdentify(char letter, const char* name, NdbIdentity& identity) {
  char path[NDB_PATH_SIZE];
  NdbNotesFilePath(letter, name, path);
  identity = NdbIdentity{};
  identity.present = DosGetFileIdentity(path, &identity.file) == 0;
}

bool NdbSameIdentity(const NdbIdentity& a, const NdbIdentity& b) {
  if (a.present != b.present) return false;
  return !a.present ||
         (FileSameIdentity(a.file, b.file) && a.file.size == b.file.size && a.file.changed == b.file.changed);
}

void NdbVolumeLabel(char letter, char label[NDB_NAME_SIZE]) {
  std::memset(label, 0, NDB_NAME_SIZE);
  const char upper = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
  if (GetDriveType(upper - 'A') != DRIVE_REMOVABLE) return;
  char pattern[] = "X:\\*.*";
  pattern[0] = upper;
  FileFindRecord found{};
  LPOFILESETQUIET();
  if (LPOFILEFINDFIRST(pattern, DOS_ATTR_VOLUME, &found) == 0 && (found.attribute & DOS_ATTR_VOLUME) != 0)
    std::memcpy(label, found.name, std::min(sizeof found.name, static_cast<size_t>(NDB_NAME_SIZE - 1)));
}

bool NdbListsBeyond(char letter, const std::vector<bool>& numbers) {
  char pattern[NDB_PATH_SIZE];
  NdbNotesFilePath(letter, kListPattern, pattern);
  FileFindRecord found{};
  LPOFILESETQUIET();
  WORD code = LPOFILEFINDFIRST(pattern, kFileAttributes, &found);
  // A folder that cannot be searched may hold anything.
  if (code != 0) return code != kNothingThere;
  do {
    unsigned number = 0;
    char tail = 0;
    const bool numbered = std::sscanf(found.name + kListNumberOffset, "%4u%c", &number, &tail) == 2 && tail == '.';
    if (!numbered || number >= numbers.size() || !numbers[number]) return true;
    LPOFILESETQUIET();
  } while (LPOFILEFINDNEXT(&found) == 0);
  return false;
}

WORD NdbDeleteQuiet(const char* path) {
  LPOFILESETQUIET();
  return LPOFILEDELETE(path);
}

WORD NdbRenameQuiet(const char* from, const char* to) {
  LPOFILESETQUIET();
  return LPOFILERENAME(from, to, 0);
}

WORD NdbLoadFile(char letter, const char* name, const char* previousName, NdbAcceptProc accept, const void* context,
                 std::vector<uint8_t>& bytes) {
  char path[NDB_PATH_SIZE];
  char previous[NDB_PATH_SIZE];
  NdbNotesFilePath(letter, name, path);
  NdbNotesFilePath(letter, previousName, previous);
  WORD code = ReadCandidate(path, accept, context, bytes);
  if (code != kNothingThere && code != NDB_ERROR_DAMAGED) return code;
  const bool broken = code == NDB_ERROR_DAMAGED;

  std::vector<uint8_t> saved;
  WORD previousCode = ReadCandidate(previous, accept, context, saved);
  if (previousCode != 0) return broken ? NDB_ERROR_DAMAGED : kNothingThere;
  if (broken) {
    // The broken file is kept aside, never deleted; if it cannot be moved, nothing is
    // written over it either.
    char damaged[NDB_NAME_SIZE];
    char damagedPath[NDB_PATH_SIZE];
    DamagedName(name, damaged);
    NdbNotesFilePath(letter, damaged, damagedPath);
    NdbDeleteQuiet(damagedPath);
    if (NdbRenameQuiet(path, damagedPath) != 0) return NDB_ERROR_DAMAGED;
  }
  if (NdbRenameQuiet(previous, path) != 0) return broken ? NDB_ERROR_DAMAGED : kNothingThere;
  bytes.swap(saved);
  return 0;
}

WORD NdbSaveFile(char letter, const char* name, const char* previousName, const std::vector<uint8_t>& bytes) {
  char path[NDB_PATH_SIZE];
  char previous[NDB_PATH_SIZE];
  NdbNotesFilePath(letter, name, path);
  NdbNotesFilePath(letter, previousName, previous);

  WORD code = NdbLookup(path, kFileAttributes, nullptr);
  bool kept = false;
  if (code == 0) {
    code = NdbDeleteQuiet(previous);
    if (code != 0 && code != kNothingThere) return code;
    code = NdbRenameQuiet(path, previous);
    if (code != 0) return code;
    kept = true;
  } else if (code != kNothingThere) {
    return code;
  }

  LPFILERECORD record = nullptr;
  code = LPOFILECREATE(path, DOS_ATTR_SYSTEM, &record);
  if (code == 0) {
    WORD writeCode = WriteWhole(record, bytes);
    if (writeCode == 0) {
      LPOFILESETQUIET();
      writeCode = FileCommit(record);
    }
    LPOFILESETQUIET();
    WORD closeCode = LPOFILECLOSE(record, 0);
    code = writeCode != 0 ? writeCode : closeCode;
    if (code != 0) NdbDeleteQuiet(path);
  }
  if (code != 0) {
    if (kept) NdbRenameQuiet(previous, path);
    return code;
  }
  // A single failing delete is tried again, so that no previous version is left beside
  // the new file (a save of the same file later removes one that still stays).
  if (kept && NdbDeleteQuiet(previous) != 0) NdbDeleteQuiet(previous);
  return 0;
}
