// The drive-directory memory: the last directory visited on each drive, kept from one run
// to the next in the settings file's section "DriveDirectory".
#include <cstring>

#include "filesystem/file_internal.h"
#include "win_profile.h"

namespace {

constexpr char kSection[] = "DriveDirectory";
constexpr char kLastDriveKey[] = "LastDriveAccessed";
constexpr WORD kFunctionGet = 309;
constexpr WORD kFunctionSet = 310;
// Room for every one-letter key and the last-drive key, each with its NUL.
constexpr int kKeyListSize = 512;

}  // namespace

// Clears every slot and its changed mark first, so changes not yet saved are lost.
void FileLoadDriveDirectories(void) {
  FileState& state = FileGetState();
  state.slots = {};
  state.lastDrive = 0;
  if (state.settingsFile.empty()) return;
  const char* file = state.settingsFile.c_str();
  char keys[kKeyListSize];
  // A null key asks for all key names, each ending in NUL, with an empty one closing the list.
  GetPrivateProfileString(kSection, nullptr, "", keys, sizeof keys, file);
  for (const char* key = keys; *key; key += std::strlen(key) + 1) {
    // Passes over longer keys such as the last-drive key, whose value is therefore not read back.
    if (key[1] != 0) continue;
    int number = FileDriveNumber(key[0]);
    if (number < 0) continue;
    // A value too long for its slot is not remembered: the drive opens at its root.
    char value[FILE_PATH_SIZE + 1];
    int length = GetPrivateProfileString(kSection, key, "", value, sizeof value, file);
    if (length >= FILE_SLOT_SIZE) continue;
    std::memcpy(state.slots[number].path, value, static_cast<size_t>(length) + 1);
  }
}

void FileSaveDriveDirectories(void) {
  FileState& state = FileGetState();
  if (state.settingsFile.empty()) return;
  const char* file = state.settingsFile.c_str();
  for (int number = 0; number < FILE_DRIVE_COUNT; ++number) {
    FileDriveSlot& slot = state.slots[number];
    if (!slot.changed) continue;
    char key[2] = {static_cast<char>('A' + number), 0};
    // An empty path is written as well, replacing a directory stored earlier.
    WritePrivateProfileString(kSection, key, slot.path, file);
    slot.changed = 0;
  }
  if (state.lastDrive) {
    char value[2] = {state.lastDrive, 0};
    WritePrivateProfileString(kSection, kLastDriveKey, value, file);
  }
}

// The path must begin with a drive, which is not stored: "C:\DOS\BIN" is kept as "DOS\BIN" and
// "C:\" as an empty path. Nothing reaches the settings file until FileSaveDriveDirectories runs.
void FileSetDriveDirectory(LPCSTR path) {
  if (!path) FsAbnormality(FILE_UNIT_DIRECTORIES, kFunctionSet, 2);
  int number = FileDriveNumber(path[0]);
  if (number < 0 || path[1] != ':') FsAbnormality(FILE_UNIT_DIRECTORIES, kFunctionSet, 2);
  FileState& state = FileGetState();
  FileDriveSlot& slot = state.slots[number];
  const char* below = path[2] == '\\' ? path + 3 : path + 2;
  // The search stops at the slot size; reaching it means the path and its NUL do not fit, and the
  // root is remembered instead.
  size_t length = strnlen(below, FILE_SLOT_SIZE);
  if (length < FILE_SLOT_SIZE) {
    std::memcpy(slot.path, below, length + 1);
  } else {
    slot.path[0] = 0;
  }
  slot.changed = 1;
  state.lastDrive = static_cast<char>('A' + number);
}

// Returns 1 with the full path if the remembered directory still exists, 1 with just "X:" if none
// is remembered, and 0 with "X:" if it has gone.
WORD FileGetDriveDirectory(char driveLetter, LPSTR path) {
  int number = FileDriveNumber(driveLetter);
  if (number < 0) FsAbnormality(FILE_UNIT_DIRECTORIES, kFunctionGet, 1);
  if (!path) FsAbnormality(FILE_UNIT_DIRECTORIES, kFunctionGet, 1);
  FileDriveSlot& slot = FileGetState().slots[number];
  char letter = static_cast<char>('A' + number);
  path[0] = letter;
  path[1] = ':';
  path[2] = 0;
  if (!slot.path[0]) return 1;
  char full[FILE_PATH_SIZE];
  full[0] = letter;
  full[1] = ':';
  full[2] = '\\';
  std::memcpy(full + 3, slot.path, std::strlen(slot.path) + 1);
  FileFindRecord record{};
  // The attribute is checked again because a DOS search for directories also finds ordinary files,
  // and one may now bear that name.
  if (FileFindFirst(full, DOS_ATTR_DIRECTORY, &record) == 0 && (record.attribute & DOS_ATTR_DIRECTORY)) {
    std::memcpy(path, full, std::strlen(full) + 1);
    return 1;
  }
  slot.path[0] = 0;
  // Marked as changed so that the next save also clears the stored value.
  slot.changed = 1;
  return 0;
}

// Gives 0 until FileSetDriveDirectory has been called after a load.
char FileGetLastDrive(void) { return FileGetState().lastDrive; }
