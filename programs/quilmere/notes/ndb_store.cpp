// The per-drive cache of the notes database: loading the index, a directory's list and its
// texts on first need, saving each of them, and the directory numbers.
#include <cstdio>
#include <cstring>

#include "filesystem/file_layer.h"
#include "notes/ndb_internal.h"
#include "win_dos.h"
#include "win_kernel.h"

namespace {

constexpr char kIndexName[] = "Vantis.v10";
constexpr char kPreviousIndexName[] = "Quorvane.v10";
// The lists of all directories on a drive share this one previous name, and their texts share the
// next. A previous list may therefore be another directory's, which is why AcceptList is given the
// number to check.
constexpr char kPreviousListName[] = "Redirir.v10";
constexpr char kPreviousTextsName[] = "Tallowen.v10";
constexpr WORD kFileAttributes = DOS_ATTR_READONLY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM;
constexpr WORD kNothingThere = FILE_ERROR_NOTHING_FOUND;

// Parses into a vector that is thrown away: only the verdict counts here, and NdbLoadIndex parses
// the bytes again for itself.
bool AcceptIndex(const std::vector<uint8_t>& bytes, const void*) {
  std::vector<NdbRecordData> records;
  return NdbParseIndex(bytes, records);
}

// `context` must point to the directory's number as a WORD, as NdbLoadList passes it.
bool AcceptList(const std::vector<uint8_t>& bytes, const void* context) {
  NdbList list;
  return NdbParseList(bytes, *static_cast<const WORD*>(context), list);
}

bool AcceptTexts(const std::vector<uint8_t>& bytes, const void* context) {
  std::vector<NdbText> texts;
  // A copy, so that judging bytes which may be turned down cannot alter the directory's own list.
  // NdbLoadTexts repeats the check on the real one.
  NdbList list = *static_cast<const NdbList*>(context);
  return NdbParseTexts(bytes, texts) && NdbCheckSlots(list, texts.size());
}

// Whether a file of the drive's notes directory is there (codes other than "not there"
// are failures).
WORD FileThere(char letter, const char* name, bool* there) {
  char path[NDB_PATH_SIZE];
  NdbNotesFilePath(letter, name, path);
  WORD code = NdbLookup(path, kFileAttributes, nullptr);
  *there = code == 0;
  return code == kNothingThere ? 0 : code;
}

// While a drive search's results are handed out they point into what is loaded: it stays
// until LPONDBFREEMARKEDMEMORY.
bool ResultsHeld() { return Ndb().markedLake != 0; }

// Whether what is loaded of the drive is still what its disk holds.
bool CacheCurrent(const NdbDrive& drive) {
  if (ResultsHeld()) return true;
  NdbIdentity now;
  NdbIdentify(drive.letter, kIndexName, now);
  // The index file is compared first, then the volume label, which can still tell two disks apart
  // when their index files look the same.
  if (!NdbSameIdentity(now, drive.indexIdentity)) return false;
  char label[NDB_NAME_SIZE];
  NdbVolumeLabel(drive.letter, label);
  return std::memcmp(label, drive.volumeLabel, sizeof label) == 0;
}

// A broken index with no good previous version: the records it still holds whole are
// taken. When the lists on the disk all belong to them, nothing is lost and the index is
// written again at the next change; otherwise the drive is marked damaged, and the index
// is never written over.
void Salvage(const std::vector<uint8_t>& bytes, char letter, std::vector<NdbRecordData>& records, bool* damaged) {
  NdbSalvageIndex(bytes, records);
  // One place more than the highest number, so that a record's number is its own index.
  std::vector<bool> numbers(NDB_MAX_NUMBER + 1, false);
  for (const NdbRecordData& record : records) numbers[record.number] = true;
  *damaged = NdbListsBeyond(letter, numbers);
}

}  // namespace

WORD NdbLoadIndex(NdbDrive& drive) {
  if (drive.loaded && CacheCurrent(drive)) return 0;
  // Forgotten before reading: if the load fails, the drive is left empty and not loaded, and the
  // next call starts afresh. Pointers to its directories are invalid from here on.
  NdbForgetDrive(drive);
  std::vector<uint8_t> bytes;
  WORD code = NdbLoadFile(drive.letter, kIndexName, kPreviousIndexName, AcceptIndex, nullptr, bytes);
  std::vector<NdbRecordData> records;
  bool damaged = false;
  // Three outcomes go on to a loaded drive: a good index, a damaged one that is salvaged, and none
  // at all, which counts as an empty database. Other codes are returned.
  if (code == 0)
    NdbParseIndex(bytes, records);
  else if (code == NDB_ERROR_DAMAGED)
    Salvage(bytes, drive.letter, records, &damaged);
  else if (code != kNothingThere)
    return code;
  for (const NdbRecordData& record : records) {
    NdbDirectory directory;
    directory.record = record;
    drive.directories.push_back(std::move(directory));
  }
  drive.damaged = damaged;
  // Taken after the load, as the state CacheCurrent compares with at the next call.
  NdbIdentify(drive.letter, kIndexName, drive.indexIdentity);
  NdbVolumeLabel(drive.letter, drive.volumeLabel);
  drive.loaded = true;
  return 0;
}

WORD NdbLoadList(NdbDrive& drive, NdbDirectory& directory) {
  if (directory.listLoaded) {
    NdbIdentity now;
    NdbIdentify(drive.letter, directory.record.listName, now);
    if (ResultsHeld() || NdbSameIdentity(now, directory.listIdentity)) return 0;
    NdbForgetDirectory(directory);
  }
  std::vector<uint8_t> bytes;
  WORD number = directory.record.number;
  WORD code = NdbLoadFile(drive.letter, directory.record.listName, kPreviousListName, AcceptList, &number, bytes);
  NdbList list{};
  if (code == 0) {
    NdbParseList(bytes, number, list);
  } else if (code == kNothingThere) {
    // No list file yet means an empty list. It still needs the name of its texts file, under which
    // NdbSaveTexts will write.
    NdbTextsFileName(number, list.textsName);
  } else {
    return code;
  }
  directory.list = std::move(list);
  directory.listLoaded = true;
  NdbIdentify(drive.letter, directory.record.listName, directory.listIdentity);
  // Entries refer to their texts by slot, so texts read for an earlier list must not be used with
  // this one.
  directory.textsLoaded = false;
  directory.texts.clear();
  return 0;
}

WORD NdbLoadTexts(NdbDrive& drive, NdbDirectory& directory) {
  // The list comes first: reloading it drops the texts, and its textsName says which file to read.
  WORD code = NdbLoadList(drive, directory);
  if (code != 0) return code;
  if (directory.textsLoaded) {
    NdbIdentity now;
    NdbIdentify(drive.letter, directory.list.textsName, now);
    if (ResultsHeld() || NdbSameIdentity(now, directory.textsIdentity)) return 0;
    directory.textsLoaded = false;
    directory.texts.clear();
  }
  // Without entries no file is opened, so a missing texts file is no error here. With entries it
  // gives NDB_ERROR_NO_NOTES below.
  if (directory.list.entries.empty()) {
    directory.texts.clear();
    directory.textsLoaded = true;
    return 0;
  }
  std::vector<uint8_t> bytes;
  code = NdbLoadFile(drive.letter, directory.list.textsName, kPreviousTextsName, AcceptTexts, &directory.list, bytes);
  if (code == kNothingThere) return NDB_ERROR_NO_NOTES;
  if (code != 0) return code;
  NdbParseTexts(bytes, directory.texts);
  NdbCheckSlots(directory.list, directory.texts.size());
  directory.textsLoaded = true;
  NdbIdentify(drive.letter, directory.list.textsName, directory.textsIdentity);
  return 0;
}

WORD NdbSaveIndex(NdbDrive& drive) {
  // A damaged drive holds only the salvaged records; writing those would lose the others for good.
  if (drive.damaged) return NDB_ERROR_DAMAGED;
  WORD code = NdbEnsureNotesDirectory(drive.letter);
  if (code != 0) return code;
  std::vector<NdbRecordData> records;
  for (const NdbDirectory& directory : drive.directories) records.push_back(directory.record);
  code = NdbSaveFile(drive.letter, kIndexName, kPreviousIndexName, NdbIndexBytes(records));
  // The new identity is taken at once, or the next NdbLoadIndex would see this write as a change
  // from outside and drop the cache.
  if (code == 0) NdbIdentify(drive.letter, kIndexName, drive.indexIdentity);
  return code;
}

// Checks neither drive.damaged nor the notes directory, as NdbSaveIndex does; that is left to the
// caller.
WORD NdbSaveList(NdbDrive& drive, NdbDirectory& directory) {
  WORD code = NdbSaveFile(drive.letter, directory.record.listName, kPreviousListName, NdbListBytes(directory.list));
  if (code == 0) NdbIdentify(drive.letter, directory.record.listName, directory.listIdentity);
  return code;
}

// Writes the directory's whole set of texts, so they must have been loaded with NdbLoadTexts
// before one is changed.
WORD NdbSaveTexts(NdbDrive& drive, NdbDirectory& directory) {
  WORD code = NdbSaveFile(drive.letter, directory.list.textsName, kPreviousTextsName, NdbTextsBytes(directory.texts));
  if (code == 0) NdbIdentify(drive.letter, directory.list.textsName, directory.textsIdentity);
  return code;
}

// The letter is kept, since NdbLoadIndex needs it right afterwards to read the drive again.
void NdbForgetDrive(NdbDrive& drive) {
  drive.loaded = false;
  drive.damaged = false;
  drive.indexIdentity = NdbIdentity{};
  std::memset(drive.volumeLabel, 0, sizeof drive.volumeLabel);
  drive.directories.clear();
}

// The record stays, so the list and texts can be loaded again from its names.
void NdbForgetDirectory(NdbDirectory& directory) {
  directory.listLoaded = false;
  directory.list = NdbList{};
  directory.listIdentity = NdbIdentity{};
  directory.textsLoaded = false;
  directory.texts.clear();
  directory.textsIdentity = NdbIdentity{};
}

// Compares without regard to case. The pointer goes into the drive's vector and holds only until
// directories are added, removed or reloaded.
NdbDirectory* NdbFindDirectory(NdbDrive& drive, const char* path) {
  for (NdbDirectory& directory : drive.directories)
    if (lstrcmpi(directory.record.path, path) == 0) return &directory;
  return nullptr;
}

WORD NdbNewNumber(NdbDrive& drive, WORD* number) {
  if (drive.directories.size() >= NDB_MAX_RECORDS) return NDB_ERROR_FULL;
  std::vector<bool> used(NDB_MAX_NUMBER + 1, false);
  for (const NdbDirectory& directory : drive.directories) used[directory.record.number] = true;
  // Takes the lowest free number: with 1, 2 and 4 in use it is 3, or 5 if files numbered 3 are
  // still on the disk. Nothing is reserved, so a second call gives the same number until a record
  // or file uses it. NDB_MAX_NUMBER must stay below 65535, or the WORD would wrap to 0 and the
  // condition would always hold.
  for (WORD candidate = 1; candidate <= NDB_MAX_NUMBER; ++candidate) {
    if (used[candidate]) continue;
    // Files left by an earlier failure keep their number: they are never written over.
    char list[NDB_NAME_SIZE];
    char texts[NDB_NAME_SIZE];
    NdbListFileName(candidate, list);
    NdbTextsFileName(candidate, texts);
    bool listThere = false, textsThere = false;
    WORD code = FileThere(drive.letter, list, &listThere);
    if (code == 0) code = FileThere(drive.letter, texts, &textsThere);
    if (code != 0) return code;
    if (listThere || textsThere) continue;
    *number = candidate;
    return 0;
  }
  return NDB_ERROR_FULL;
}

void NdbDeleteDirectoryFiles(char letter, const NdbRecordData& record) {
  char path[NDB_PATH_SIZE];
  char texts[NDB_NAME_SIZE];
  // The texts name is worked out from the number, so the list need not be loaded. Neither result
  // is checked.
  NdbTextsFileName(record.number, texts);
  NdbNotesFilePath(letter, texts, path);
  NdbDeleteQuiet(path);
  NdbNotesFilePath(letter, record.listName, path);
  NdbDeleteQuiet(path);
}

WORD NdbDeleteDatabase(NdbDrive& drive) {
  char path[NDB_PATH_SIZE];
  NdbNotesFilePath(drive.letter, kIndexName, path);
  // The index goes first: if it cannot be deleted, the function returns with the lists and texts
  // untouched. An index that is not there is no obstacle.
  WORD code = NdbDeleteQuiet(path);
  if (code != 0 && code != kNothingThere) return code;
  // Only directories in the loaded index are covered, so the drive must be loaded beforehand, and
  // NdbForgetDrive has to wait until after this loop.
  for (const NdbDirectory& directory : drive.directories) NdbDeleteDirectoryFiles(drive.letter, directory.record);
  for (const char* previous : {kPreviousIndexName, kPreviousListName, kPreviousTextsName}) {
    NdbNotesFilePath(drive.letter, previous, path);
    NdbDeleteQuiet(path);
  }
  NdbForgetDrive(drive);
  // Both folders stay when anything else is in them.
  NdbNotesDirectoryPath(drive.letter, path);
  LPOFILESETQUIET();
  LPOFILEDELETEDIRECTORY(path);
  // Cuts off the last part of the path to get the parent, as C:\A\B becomes C:\A. The inner folder
  // had to go first, since a directory that is not empty cannot be removed.
  char* last = std::strrchr(path, '\\');
  *last = 0;
  LPOFILESETQUIET();
  LPOFILEDELETEDIRECTORY(path);
  return 0;
}
