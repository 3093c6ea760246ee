// The integrity check of a drive's notes: records of directories that are gone and entries
// of files that are gone are removed, together with their files and texts.
#include <cstdio>
#include <cstring>

#include "filesystem/file_layer.h"
#include "notes/ndb_internal.h"
#include "win_dos.h"

namespace {

constexpr WORD kNothingThere = FILE_ERROR_NOTHING_FOUND;
constexpr WORD kDirectoryAttributes = DOS_ATTR_READONLY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;
constexpr WORD kEntryAttributes = kDirectoryAttributes | DOS_ATTR_ARCHIVE;
constexpr size_t kDriveRootLength = 2;  // "C:"

bool DirectoryGone(const NdbRecordData& record) {
  if (strnlen(record.path, NDB_PATH_SIZE) == kDriveRootLength) return false;
  return NdbLookup(record.path, kDirectoryAttributes, nullptr) == kNothingThere;
}

// 0 and whether the entry's file or directory is gone; another lookup failure as its code.
WORD EntryGone(const NdbRecordData& record, const NdbEntry& entry, bool* gone) {
  char path[NDB_PATH_SIZE + NDB_NAME_SIZE + 1];
  std::snprintf(path, sizeof path, "%s\\%s", record.path, entry.name);
  WORD code = NdbLookup(path, kEntryAttributes, nullptr);
  *gone = code == kNothingThere;
  return *gone ? 0 : code;
}

// Removes the stale entries of one directory; `emptied` when none is left (the caller
// removes the record).
WORD CheckEntries(NdbDrive& drive, NdbDirectory& directory, bool* emptied) {
  *emptied = false;
  WORD code = NdbLoadTexts(drive, directory);
  if (code == NDB_ERROR_NO_NOTES || (code == 0 && directory.list.entries.empty())) {
    *emptied = true;
    return 0;
  }
  if (code != 0) return code;
  for (size_t i = directory.list.entries.size(); i-- > 0;) {
    bool gone = false;
    code = EntryGone(directory.record, directory.list.entries[i], &gone);
    if (code != 0) return code;
    if (!gone) continue;
    if (directory.list.entries.size() == 1) {
      *emptied = true;
      return 0;
    }
    code = NdbRemoveEntry(drive, directory, static_cast<int>(i));
    if (code != 0) return code;
  }
  return 0;
}

}  // namespace

EXPORT WORD LPONDBCHECKINDEXINTEGRITY(char driveLetter) {
  NdbDrive* drive = NdbDriveOf(driveLetter);
  if (drive == nullptr) return NDB_ERROR_BAD_PATH;
  WORD code = NdbRequireNotesDirectory(drive->letter);
  if (code == 0) code = NdbLoadIndex(*drive);
  if (code != 0) return code;
  Ndb().lastUsedDrive = drive->letter;

  // Records come off the index first; their files are deleted once the index is saved.
  std::vector<NdbRecordData> removed;
  WORD failure = 0;
  for (size_t i = 0; i < drive->directories.size() && failure == 0;) {
    NdbDirectory& directory = drive->directories[i];
    bool remove = DirectoryGone(directory.record);
    if (!remove) failure = CheckEntries(*drive, directory, &remove);
    if (remove) {
      removed.push_back(directory.record);
      drive->directories.erase(drive->directories.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      NdbForgetDirectory(directory);
      ++i;
    }
  }
  if (removed.empty()) return failure;
  if (drive->directories.empty()) {
    for (const NdbRecordData& record : removed) {
      NdbDirectory directory;
      directory.record = record;
      drive->directories.push_back(std::move(directory));
    }
    code = NdbDeleteDatabase(*drive);
  } else {
    code = NdbSaveIndex(*drive);
    if (code != 0) {
      NdbForgetDrive(*drive);
      return code;
    }
    for (const NdbRecordData& record : removed) NdbDeleteDirectoryFiles(drive->letter, record);
  }
  return failure != 0 ? failure : code;
}
