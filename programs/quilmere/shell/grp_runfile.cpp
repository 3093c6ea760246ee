// Saving a group item as a run file: the name the Properties dialog proposes, the checks
// before the file is made, the "Run Entry" section written into it, and the icon it is
// associated with so that the views show the item's own icon for it.
#include <cstring>

#include "filesystem/file_layer.h"
#include "services/fpo_exports.h"
#include "services/str_format.h"
#include "icons/idb_database.h"
#include "services/ee_message.h"
#include "shell/grp_internal.h"
#include "win_dos.h"
#include "win_kernel.h"
#include "win_profile.h"

namespace {

constexpr char kRunSection[] = "Run Entry";
constexpr char kKeyCommand[] = "Command";
constexpr char kKeyDirectory[] = "Startup Dir";
constexpr char kKeyDescription[] = "Description";
constexpr char kKeyFlags[] = "Flags";
constexpr char kRunExtension[] = ".run";
constexpr WORD kExistingMask = DOS_ATTR_READONLY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM;
constexpr WORD kShownPathMax = 45;
// Beside the run file while it is replaced, as long as ".run": the new content until it is
// complete, and the old file until the new one has its name.
constexpr char kAsideExtension[] = ".$$$";
constexpr char kPreviousExtension[] = ".$$o";
static_assert(sizeof kAsideExtension == sizeof kRunExtension && sizeof kPreviousExtension == sizeof kRunExtension);

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// `text` cut to `maximum` characters, in `output` (maximum + 1 bytes).
void Cut(LPCSTR text, size_t maximum, LPSTR output) {
  const size_t length = std::min(std::strlen(text), maximum);
  std::memcpy(output, text, length);
  output[length] = '\0';
}

void DeleteQuietly(LPCSTR path) {
  LPOFILESETQUIET();
  LPOFILEDELETE(path);
}

// The file name part after the last backslash (or colon).
LPCSTR FileNamePart(LPCSTR path) {
  LPCSTR name = path;
  for (LPCSTR c = path; *c != '\0'; ++c)
    if (*c == '\\' || *c == ':') name = c + 1;
  return name;
}

// The file beside the run file `path` (which ends in ".run") with `extension` instead.
void Beside(LPCSTR path, LPCSTR extension, LPSTR out) {
  lstrcpyn(out, path, GRP_RUN_PATH_SIZE);
  std::strcpy(std::strrchr(out, '.'), extension);
}

void ShowNotWritten(LPCSTR path) {
  char shown[kShownPathMax + 1];
  LPOSTRFORMATPATH(path, shown, kShownPathMax);
  EEShowMessage(IDS_GRP_BRIGHTFELL_PROBLEM, IDS_GRP_RUN_FILE_NOT_WRITTEN, static_cast<LPCSTR>(shown));
}

// Gives the complete new file `aside` the run file's name. An old file (`replacing`, with
// its attributes `attributes`) is moved to `previous` first and deleted only once the new
// file has the name; if that fails, it gets its name and attributes back.
bool PutInPlace(LPCSTR path, LPCSTR aside, LPCSTR previous, bool replacing, BYTE attributes) {
  if (replacing) {
    LPOFILESETQUIET();
    LPOFILECHANGEATTRIBUTES(path, 0);
    DeleteQuietly(previous);
    LPOFILESETQUIET();
    if (LPOFILERENAME(path, previous, 0) != 0) {
      LPOFILESETQUIET();
      LPOFILECHANGEATTRIBUTES(path, attributes);
      return false;
    }
  }
  LPOFILESETQUIET();
  if (LPOFILERENAME(aside, path, 0) == 0) {
    if (replacing) DeleteQuietly(previous);
    return true;
  }
  if (replacing) {
    LPOFILESETQUIET();
    LPOFILERENAME(previous, path, 0);
    LPOFILESETQUIET();
    LPOFILECHANGEATTRIBUTES(path, attributes);
  }
  return false;
}

}  // namespace

void GrpCapitalise(LPSTR path) {
  for (LPSTR c = path; *c != '\0'; ++c)
    if (IsUpper(*c)) *c = static_cast<char>(*c - 'A' + 'a');
  for (LPSTR c = path; *c != '\0'; ++c) {
    const bool starts = c == path || c[-1] == '\\';
    if (starts && IsLower(*c)) *c = static_cast<char>(*c - 'a' + 'A');
  }
}

void GrpRunFileName(LPCSTR runDirectory, LPCSTR command, LPSTR output) {
  char program[SHELL_ITEM_COMMAND_SIZE] = {};
  size_t length = 0;
  while (command[length] != '\0' && command[length] != ' ' && length + 1 < sizeof program) {
    program[length] = command[length];
    ++length;
  }
  program[length] = '\0';
  char name[SHELL_ITEM_COMMAND_SIZE];
  lstrcpyn(name, FileNamePart(program), sizeof name);
  if (char* dot = std::strrchr(name, '.')) *dot = '\0';
  for (char* c = name; *c != '\0'; ++c)
    if (IsUpper(*c)) *c = static_cast<char>(*c - 'A' + 'a');
  if (IsLower(name[0])) name[0] = static_cast<char>(name[0] - 'a' + 'A');
  char whole[GRP_RUN_PATH_SIZE + SHELL_ITEM_COMMAND_SIZE + sizeof kRunExtension];
  wsprintf(whole, "%s%s%s", runDirectory, name, kRunExtension);
  Cut(whole, GRP_RUN_PATH_SIZE - 1, output);
}

BOOL GrpHasRunExtension(LPCSTR path) {
  LPCSTR dot = std::strrchr(path, '.');
  return dot != nullptr && lstrcmpi(dot, kRunExtension) == 0;
}

BOOL GrpSaveRunFile(GrpRunEntry& entry) {
  GrpCapitalise(entry.path);
  if (!GrpHasRunExtension(entry.path)) {
    EEShowMessage(IDS_GRP_BRIGHTFELL_PROBLEM, IDS_GRP_RUN_FILE_TYPE);
    return FALSE;
  }
  FileFindRecord found{};
  LPOFILESETQUIET();
  const bool replacing = FileFindFirst(entry.path, kExistingMask, &found) == 0;
  if (replacing) {
    char shown[kShownPathMax + 1];
    LPOSTRFORMATPATH(entry.path, shown, kShownPathMax);
    if (EEShowMessage(IDS_GRP_BRIGHTFELL_PROBLEM, IDS_GRP_RUN_FILE_EXISTS, static_cast<LPCSTR>(shown)) != EE_YES)
      return FALSE;
  }
  // The new content is written aside and renamed over the old file, which stays whole
  // until then, like every settings file.
  char aside[GRP_RUN_PATH_SIZE];
  char previous[GRP_RUN_PATH_SIZE];
  Beside(entry.path, kAsideExtension, aside);
  Beside(entry.path, kPreviousExtension, previous);
  DeleteQuietly(aside);  // what a save that never finished left
  // Made once and closed, so that a missing folder or a disk that cannot be written is told
  // by the file layer before anything is written.
  LPFILERECORD record = nullptr;
  if (LPOFILECREATE(aside, 0, &record) != 0) return FALSE;
  LPOFILECLOSE(record, 0);
  DeleteQuietly(aside);

  char command[GRP_SAVED_COMMAND_MAX + 1];
  char directory[GRP_SAVED_DIRECTORY_MAX + 1];
  char description[GRP_SAVED_DESCRIPTION_MAX + 1];
  char flags[8];
  Cut(entry.command, GRP_SAVED_COMMAND_MAX, command);
  Cut(entry.directory, GRP_SAVED_DIRECTORY_MAX, directory);
  Cut(entry.description, GRP_SAVED_DESCRIPTION_MAX, description);
  wsprintf(flags, "%d", static_cast<int>(entry.show));
  const bool written = WritePrivateProfileString(kRunSection, kKeyCommand, command, aside) &&
                       WritePrivateProfileString(kRunSection, kKeyDirectory, directory, aside) &&
                       WritePrivateProfileString(kRunSection, kKeyDescription, description, aside) &&
                       WritePrivateProfileString(kRunSection, kKeyFlags, flags, aside);
  // A run file without its command would start nothing; the old one is better than half of
  // a new one.
  if (!written || !PutInPlace(entry.path, aside, previous, replacing, found.attribute)) {
    DeleteQuietly(aside);
    ShowNotWritten(entry.path);
    return FALSE;
  }
  if (entry.icon != 0) {
    // The icon file of an earlier save goes once the new one has taken its place and no
    // other association names it.
    char oldIcon[IDB_ICON_FILE_SIZE] = {};
    IdbExactIconFile(entry.path, oldIcon);
    char iconFile[IDB_NEW_NAME_SIZE] = {};
    if (IdbNewIconFileName(iconFile) && LPOIDBICONTOICO(entry.icon, iconFile) != 0) {
      WORD inUse = 0;
      if (LPOIDBICONASSOCIATE(entry.path, FileNamePart(iconFile), &inUse) == IDB_OK && oldIcon[0] != '\0')
        IdbDeleteUnusedIconFile(oldIcon);
    }
  }
  return TRUE;
}
