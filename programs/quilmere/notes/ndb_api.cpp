// The notes database's note operations: insert, change, rename, delete, get, copy, move,
// and renaming directory records.
//
// Every change is worked out on copies and written in an order that keeps the files
// consistent at each step: texts before the list that refers to them on insert, the list
// before the texts it no longer refers to on delete, and the index before the files of a
// removed record are deleted. After a failure the cache is dropped and read again from the
// files, which hold the last good state.
#include <cstring>

#include "filesystem/file_layer.h"
#include "notes/ndb_internal.h"
#include "services/er_report.h"
#include "win_kernel.h"

namespace {

constexpr char kSeparator = '\\';
constexpr size_t kFirstSplitPosition = 2;  // a backslash after "X:"
constexpr size_t kLongestItemPath = NDB_PATH_MAX + 1 + NDB_NAME_MAX;

struct NdbAddress {
  NdbDrive* drive = nullptr;
  char directory[NDB_PATH_SIZE] = {};
  char name[NDB_NAME_SIZE] = {};
};

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The item name follows the last backslash at position 2 or later; the directory path is
// what comes before it (C:\README.TXT gives C: and README.TXT).
WORD SplitPath(LPCSTR path, NdbAddress& address) {
  if (path == nullptr || !IsDriveLetter(path[0]) || path[1] != ':') return NDB_ERROR_BAD_PATH;
  size_t length = strnlen(path, kLongestItemPath + 1);
  if (length > kLongestItemPath) return NDB_ERROR_TOO_LONG;
  const char* split = nullptr;
  for (size_t i = kFirstSplitPosition; i < length; ++i)
    if (path[i] == kSeparator) split = path + i;
  if (split == nullptr) return NDB_ERROR_BAD_PATH;
  size_t directoryLength = static_cast<size_t>(split - path);
  size_t nameLength = length - directoryLength - 1;
  if (nameLength == 0) return NDB_ERROR_BAD_PATH;
  if (directoryLength > NDB_PATH_MAX || nameLength > NDB_NAME_MAX) return NDB_ERROR_TOO_LONG;
  std::memcpy(address.directory, path, directoryLength);
  std::memcpy(address.name, split + 1, nameLength);
  // DOS names know no case: the views spell entries in mixed case, the file layer in upper
  // case, and both must reach the same note.
  AnsiUpper(address.directory);
  AnsiUpper(address.name);
  address.drive = NdbDriveOf(path[0]);
  return address.drive ? 0 : NDB_ERROR_BAD_PATH;
}

NdbText TextOf(LPCSTR text) {
  NdbText slot{};
  if (text != nullptr) std::memcpy(slot.text, text, strnlen(text, NDB_TEXT_MAX));
  return slot;
}

// Whether the first `length` characters of `a` and `b` are the same name, whatever the case.
char UpperOf(char c) {
  char one[2] = {c, '\0'};
  AnsiUpperBuff(one, 1);
  return one[0];
}

bool SamePrefix(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (UpperOf(a[i]) != UpperOf(b[i])) return false;
  return true;
}

int EntryIndex(const NdbList& list, const char* name) {
  for (size_t i = 0; i < list.entries.size(); ++i)
    if (lstrcmpi(list.entries[i].name, name) == 0) return static_cast<int>(i);
  return -1;
}

// Where an entry goes among entries kept in name order.
size_t NamePosition(const NdbList& list, const char* name) {
  size_t at = 0;
  while (at < list.entries.size() && lstrcmp(list.entries[at].name, name) < 0) ++at;
  return at;
}

struct FoundNote {
  NdbDirectory* directory = nullptr;
  int entry = -1;
};

// The note of the split path, with its list and texts loaded.
WORD FindNote(const NdbAddress& address, FoundNote& found) {
  NdbDrive& drive = *address.drive;
  WORD code = NdbRequireNotesDirectory(drive.letter);
  if (code != 0) return code;
  code = NdbLoadIndex(drive);
  if (code != 0) return code;
  Ndb().lastUsedDrive = drive.letter;
  found.directory = NdbFindDirectory(drive, address.directory);
  // On a damaged drive the record may be among those that could not be read.
  if (found.directory == nullptr) return drive.damaged ? NDB_ERROR_DAMAGED : NDB_ERROR_NO_RECORD;
  code = NdbLoadList(drive, *found.directory);
  if (code != 0) return code;
  found.entry = EntryIndex(found.directory->list, address.name);
  if (found.entry < 0) return NDB_ERROR_NO_ENTRY;
  return NdbLoadTexts(drive, *found.directory);
}

// Replaces the text of an entry: only the texts file changes.
WORD WriteText(NdbDrive& drive, NdbDirectory& directory, WORD slot, const NdbText& text) {
  NdbText old = directory.texts[slot];
  directory.texts[slot] = text;
  WORD code = NdbSaveTexts(drive, directory);
  if (code != 0) directory.texts[slot] = old;
  return code;
}

WORD InsertIntoNewDirectory(NdbDrive& drive, const NdbAddress& address, const NdbText& text) {
  // A new record would have to go into an index that cannot be written.
  if (drive.damaged) return NDB_ERROR_DAMAGED;
  WORD number = 0;
  WORD code = NdbNewNumber(drive, &number);
  if (code != 0) return code;
  NdbDirectory directory;
  lstrcpyn(directory.record.path, address.directory, NDB_PATH_SIZE);
  NdbListFileName(number, directory.record.listName);
  directory.record.number = number;
  NdbTextsFileName(number, directory.list.textsName);
  NdbEntry entry{};
  lstrcpyn(entry.name, address.name, NDB_NAME_SIZE);
  directory.list.entries.push_back(entry);
  directory.texts.push_back(text);
  directory.listLoaded = directory.textsLoaded = true;

  code = NdbSaveTexts(drive, directory);
  if (code == 0) {
    code = NdbSaveList(drive, directory);
    if (code != 0) NdbDeleteDirectoryFiles(drive.letter, directory.record);
  }
  if (code != 0) return code;
  size_t at = 0;
  while (at < drive.directories.size() && lstrcmp(drive.directories[at].record.listName, directory.record.listName) < 0)
    ++at;
  NdbRecordData record = directory.record;
  drive.directories.insert(drive.directories.begin() + static_cast<std::ptrdiff_t>(at), std::move(directory));
  code = NdbSaveIndex(drive);
  if (code != 0) {
    NdbDeleteDirectoryFiles(drive.letter, record);
    NdbForgetDrive(drive);
  }
  return code;
}

// The first text slot that no entry of the loaded list refers to; the slot count when every
// slot is used.
size_t FreeSlot(const NdbDirectory& directory) {
  std::vector<bool> used(directory.texts.size(), false);
  for (const NdbEntry& entry : directory.list.entries)
    if (entry.slot < used.size()) used[entry.slot] = true;
  size_t slot = 0;
  while (slot < used.size() && used[slot]) ++slot;
  return slot;
}

WORD InsertIntoDirectory(NdbDrive& drive, NdbDirectory& directory, const NdbAddress& address, const NdbText& text) {
  WORD code = NdbLoadTexts(drive, directory);
  if (code != 0) return code;
  int existing = EntryIndex(directory.list, address.name);
  if (existing >= 0) return WriteText(drive, directory, directory.list.entries[existing].slot, text);
  // The new text goes into a slot no entry refers to: one a failed earlier insert or
  // removal left free, else a new one at the end. It is referred to by nothing until the
  // list naming it is saved, so a failure from here on leaves at most that free slot,
  // which the next insert takes again.
  const size_t slot = FreeSlot(directory);
  if (slot >= NDB_MAX_NOTES || directory.list.entries.size() >= NDB_MAX_NOTES) return NDB_ERROR_FULL;
  if (slot < directory.texts.size())
    directory.texts[slot] = text;
  else
    directory.texts.push_back(text);
  code = NdbSaveTexts(drive, directory);
  if (code == 0) {
    NdbEntry entry{};
    lstrcpyn(entry.name, address.name, NDB_NAME_SIZE);
    entry.slot = static_cast<WORD>(slot);
    NdbList before = directory.list;
    auto& entries = directory.list.entries;
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(NamePosition(directory.list, entry.name)), entry);
    code = NdbSaveList(drive, directory);
    if (code != 0) directory.list = std::move(before);
  }
  if (code != 0) NdbForgetDirectory(directory);
  return code;
}

}  // namespace

// The list is saved first without the entry (its slot left free); the texts are then closed
// up by moving the last slot into the freed one, and the list saved again with the moved
// entry's new slot. Each step leaves files the loader reads correctly, so a failure after
// the first one loses nothing.
WORD NdbRemoveEntry(NdbDrive& drive, NdbDirectory& directory, int index) {
  NdbList before = directory.list;
  WORD freed = directory.list.entries[static_cast<size_t>(index)].slot;
  directory.list.entries.erase(directory.list.entries.begin() + index);
  WORD code = NdbSaveList(drive, directory);
  if (code != 0) {
    directory.list = std::move(before);
    NdbForgetDirectory(directory);
    return code;
  }
  size_t last = directory.texts.size() - 1;
  NdbEntry* moved = nullptr;
  for (NdbEntry& entry : directory.list.entries)
    if (entry.slot == last) moved = &entry;
  if (freed != last && moved == nullptr) return 0;  // the last slot is free already
  std::vector<NdbText> oldTexts = directory.texts;
  if (freed != last) directory.texts[freed] = directory.texts[last];
  directory.texts.pop_back();
  if (NdbSaveTexts(drive, directory) != 0) {
    directory.texts = std::move(oldTexts);
    return 0;
  }
  if (moved != nullptr) {
    moved->slot = freed;
    NdbSaveList(drive, directory);  // if it fails, the loader finds the moved slot itself
  }
  return 0;
}

namespace {

WORD DeleteNote(LPCSTR path) {
  NdbAddress address;
  WORD code = SplitPath(path, address);
  if (code != 0) return code;
  FoundNote found;
  code = FindNote(address, found);
  if (code != 0) return code;
  NdbDrive& drive = *address.drive;
  NdbDirectory& directory = *found.directory;
  if (directory.list.entries.size() > 1) return NdbRemoveEntry(drive, directory, found.entry);

  if (drive.directories.size() == 1) return NdbDeleteDatabase(drive);
  NdbRecordData record = directory.record;
  size_t at = static_cast<size_t>(found.directory - drive.directories.data());
  drive.directories.erase(drive.directories.begin() + static_cast<std::ptrdiff_t>(at));
  code = NdbSaveIndex(drive);
  if (code != 0) {
    NdbForgetDrive(drive);
    return code;
  }
  NdbDeleteDirectoryFiles(drive.letter, record);
  return 0;
}

WORD RenameNote(LPCSTR path, LPCSTR newPath) {
  NdbAddress address;
  WORD code = SplitPath(path, address);
  if (code != 0) return code;
  if (newPath == nullptr) return NDB_ERROR_BAD_PATH;
  const char* newName = std::strrchr(newPath, kSeparator);
  newName = newName ? newName + 1 : newPath;
  size_t length = strnlen(newName, NDB_NAME_MAX + 1);
  if (length == 0) return NDB_ERROR_BAD_PATH;
  if (length > NDB_NAME_MAX) return NDB_ERROR_TOO_LONG;
  FoundNote found;
  code = FindNote(address, found);
  if (code != 0) return code;
  NdbDirectory& directory = *found.directory;
  int other = EntryIndex(directory.list, newName);
  if (other == found.entry) return 0;
  // Two entries of one name would give one of them the other's note.
  if (other >= 0) return NDB_ERROR_NAME_TAKEN;
  NdbEntry& entry = directory.list.entries[static_cast<size_t>(found.entry)];
  char oldName[NDB_NAME_SIZE];
  std::memcpy(oldName, entry.name, sizeof oldName);
  std::memset(entry.name, 0, sizeof entry.name);
  std::memcpy(entry.name, newName, length);
  code = NdbSaveList(*address.drive, directory);
  if (code != 0) {
    std::memcpy(entry.name, oldName, sizeof oldName);
    NdbForgetDirectory(directory);
  }
  return code;
}

WORD CopyNote(LPCSTR source, LPCSTR destination) {
  char text[NDB_TEXT_BUFFER_SIZE];
  WORD code = LPONDBGETTEXTOFNOTE(source, text);
  if (code != 0) return code;
  return LPONDBINSERTNOTE(destination, text);
}

}  // namespace

EXPORT WORD LPONDBINSERTNOTE(LPCSTR path, LPCSTR text) {
  NdbAddress address;
  WORD code = SplitPath(path, address);
  if (code != 0) return code;
  NdbDrive& drive = *address.drive;
  code = NdbEnsureNotesDirectory(drive.letter);
  if (code == 0) code = NdbLoadIndex(drive);
  if (code != 0) return code;
  Ndb().lastUsedDrive = drive.letter;
  NdbText slot = TextOf(text);
  NdbDirectory* directory = NdbFindDirectory(drive, address.directory);
  if (directory == nullptr) return InsertIntoNewDirectory(drive, address, slot);
  return InsertIntoDirectory(drive, *directory, address, slot);
}

EXPORT WORD LPONDBDELETENOTE(LPCSTR path) { return DeleteNote(path); }

EXPORT WORD LPONDBERASENOTE(LPCSTR path) { return DeleteNote(path); }

EXPORT WORD LPONDBGETTEXTOFNOTE(LPCSTR path, LPSTR text) {
  if (text == nullptr) return NDB_ERROR_BAD_PATH;
  text[0] = 0;
  NdbAddress address;
  WORD code = SplitPath(path, address);
  if (code != 0) return code;
  FoundNote found;
  code = FindNote(address, found);
  if (code != 0) return code;
  const NdbEntry& entry = found.directory->list.entries[static_cast<size_t>(found.entry)];
  lstrcpyn(text, found.directory->texts[entry.slot].text, NDB_TEXT_BUFFER_SIZE);
  return 0;
}

EXPORT WORD LPONDBCHANGETEXTOFNOTE(LPCSTR path, LPCSTR text) {
  NdbAddress address;
  WORD code = SplitPath(path, address);
  if (code != 0) return code;
  FoundNote found;
  code = FindNote(address, found);
  if (code != 0) return code;
  WORD slot = found.directory->list.entries[static_cast<size_t>(found.entry)].slot;
  return WriteText(*address.drive, *found.directory, slot, TextOf(text));
}

EXPORT WORD LPONDBCHANGENAMEOFNOTE(LPCSTR path, LPCSTR newPath) { return RenameNote(path, newPath); }

EXPORT WORD LPONDBRENAMENOTE(LPCSTR oldPath, LPCSTR newPath) { return RenameNote(oldPath, newPath); }

EXPORT WORD LPONDBCOPYNOTE(LPCSTR source, LPCSTR destination) { return CopyNote(source, destination); }

EXPORT WORD LPONDBMERGENOTE(LPCSTR source, LPCSTR destination) { return CopyNote(source, destination); }

EXPORT WORD LPONDBMOVENOTE(LPCSTR source, LPCSTR destination) {
  // The source keeps its note unless the destination has it.
  WORD code = CopyNote(source, destination);
  if (code != 0) return code;
  return DeleteNote(source);
}

EXPORT WORD LPONDBRENAMEDIRECTORY(LPCSTR oldDirectory, LPCSTR newDirectory) {
  if (oldDirectory == nullptr || newDirectory == nullptr) return NDB_ERROR_BAD_PATH;
  NdbDrive* drive = NdbDriveOf(oldDirectory[0]);
  if (drive == nullptr || oldDirectory[1] != ':') return NDB_ERROR_BAD_PATH;
  size_t oldLength = strnlen(oldDirectory, NDB_PATH_SIZE);
  size_t newLength = strnlen(newDirectory, NDB_PATH_SIZE);
  if (oldLength > NDB_PATH_MAX || newLength > NDB_PATH_MAX) return NDB_ERROR_TOO_LONG;
  WORD code = NdbRequireNotesDirectory(drive->letter);
  if (code == 0) code = NdbLoadIndex(*drive);
  if (code != 0) return code;

  std::vector<NdbRecordData> renamed;
  std::vector<size_t> which;
  for (size_t i = 0; i < drive->directories.size(); ++i) {
    const char* path = drive->directories[i].record.path;
    size_t length = strnlen(path, NDB_PATH_SIZE);
    if (length < oldLength || !SamePrefix(path, oldDirectory, oldLength)) continue;
    if (length > oldLength && path[oldLength] != kSeparator) continue;
    // Every new path must fit its record before any is changed.
    if (newLength + (length - oldLength) > NDB_PATH_MAX) return NDB_ERROR_TOO_LONG;
    NdbRecordData record = drive->directories[i].record;
    std::memset(record.path, 0, sizeof record.path);
    std::memcpy(record.path, newDirectory, newLength);
    AnsiUpper(record.path);
    std::memcpy(record.path + newLength, path + oldLength, length - oldLength);
    renamed.push_back(record);
    which.push_back(i);
  }
  if (which.empty()) return 0;
  for (size_t k = 0; k < which.size(); ++k) drive->directories[which[k]].record = renamed[k];
  code = NdbSaveIndex(*drive);
  if (code != 0) NdbForgetDrive(*drive);
  return code;
}
