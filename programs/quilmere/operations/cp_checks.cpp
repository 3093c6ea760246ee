// What the operations check before they touch anything (a source that is not the target,
// a ready and writable target drive, room for the copy), the engine's coded messages, the
// progress dialog and the operation flags shared by the workers.
#include <cstdarg>
#include <cstring>
#include <vector>

#include "filesystem/file_layer.h"
#include "filesystem/fs_abnormal.h"
#include "services/fpo_program.h"
#include "services/str_format.h"
#include "services/path_text.h"
#include "operations/cp_internal.h"
#include "operations/wip_dialog.h"
#include "services/ee_message.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

namespace {

constexpr DWORD kMaxDword = 0xFFFFFFFFu;
constexpr WORD kCheckKbNeeded = 4;
constexpr WORD kCheckKbFree = 5;
constexpr size_t kDriveLength = 2;  // "C:"

int DriveLetter(char letter) { return letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter; }

DWORD Clamp(uint64_t value) { return value > kMaxDword ? kMaxDword : static_cast<DWORD>(value); }

// `text` upper-cased into `out` (CP_PATH_SIZE), for comparing DOS paths.
void Upper(LPCSTR text, char* out) {
  lstrcpyn(out, text, CP_PATH_SIZE);
  AnsiUpper(out);
}

// TRUE when `path` is `directory` or lies below it (both upper case, no trailing backslash).
bool AtOrBelow(const char* path, const char* directory) {
  const size_t length = std::strlen(directory);
  if (std::strncmp(path, directory, length) != 0) return false;
  return path[length] == '\0' || path[length] == '\\' || (length > 0 && directory[length - 1] == '\\');
}

}  // namespace

WORD CpAsk(UINT titleId, UINT messageId, ...) {
  char title[CP_TITLE_SIZE] = "";
  char format[EE_STRING_MAX + 1] = "";
  char message[EE_MESSAGE_MAX + 1] = "";
  LoadString(Fpo().instance, titleId, title, sizeof title);
  LoadString(Fpo().instance, messageId, format, sizeof format);
  va_list arguments;
  va_start(arguments, messageId);
  wvsprintf(message, format, arguments);
  va_end(arguments);
  return EEShowText(titleId, messageId, title, message);
}

BOOL CpCheckDrive(char driveLetter, UINT titleId, CpDriveSpace* space) {
  for (;;) {
    DWORD freeBytes = 0;
    WORD writable = 0;
    const WORD code = LPOFILEGETFREEDISKSPACE(driveLetter, &freeBytes, &writable);
    UINT problem = 0;
    if (code != 0)
      problem = IDS_CP_NOT_READY;
    else if (writable == 0)
      problem = IDS_CP_NOT_WRITABLE;
    if (problem == 0) {
      space->bytesPerSector = FileGetLastBytesPerSector();
      space->freeSectors = FileGetLastFreeSectors();
      space->freeBytes = FileGetLastFreeBytes();
      if (space->bytesPerSector == 0) space->bytesPerSector = 1;
      return TRUE;
    }
    if (CpAsk(titleId, problem, DriveLetter(driveLetter)) != EE_RETRY) return FALSE;
  }
}

BOOL CpCheckSpace(char driveLetter, UINT titleId, uint64_t bytes, uint64_t sectors, const CpDriveSpace& space,
                  WORD unit, WORD function) {
  if (sectors <= space.freeSectors) return TRUE;
  const int letter = DriveLetter(driveLetter);
  WORD answer = 0;
  if (space.freeBytes >= bytes) {
    answer = CpAsk(titleId, IDS_CP_FEW_SECTORS, letter);
  } else {
    char needed[STR_KB64_TEXT_SIZE + CP_KB_TEXT_MAX] = "";
    char available[STR_KB64_TEXT_SIZE + CP_KB_TEXT_MAX] = "";
    StrCreateKbString64(bytes, needed);
    StrCreateKbString64(space.freeBytes, available);
    if (std::strlen(needed) > CP_KB_TEXT_MAX) FsAbnormality(unit, function, kCheckKbNeeded);
    if (std::strlen(available) > CP_KB_TEXT_MAX) FsAbnormality(unit, function, kCheckKbFree);
    answer = CpAsk(titleId, IDS_CP_NEED_KBYTES, static_cast<LPCSTR>(needed), static_cast<LPCSTR>(available), letter);
  }
  return answer == EE_YES;
}

BOOL CpFolderIdentity(LPCSTR folder, DosFileIdentity* identity) {
  char path[CP_PATH_SIZE];
  lstrcpyn(path, folder, CP_PATH_SIZE);
  size_t length = std::strlen(path);
  while (length > 3 && path[length - 1] == '\\') path[--length] = '\0';
  if (length == 2 && !CpJoin(path, "\\", path)) return FALSE;  // the root, not the current folder
  return FileGetIdentity(path, identity) == 0;
}

BOOL CpSameFile(LPCSTR a, LPCSTR b) {
  DosFileIdentity first{}, second{};
  return FileGetIdentity(a, &first) == 0 && FileGetIdentity(b, &second) == 0 && FileSameIdentity(first, second);
}

namespace {

// TRUE when the host folder of `target` is the source folder, or is or lies in one of the
// selected directories, reached by another path: a second drive letter over the same host
// folder, a link, a bind mount.
BOOL SameFolderElsewhere(LPFDBINSTANCE instance, LPCSTR target) {
  // The target and each folder above it, innermost first.
  std::vector<DosFileIdentity> targetChain(CP_MAX_LEVELS);
  targetChain.resize(FileGetFolderChain(target, targetChain.data(), CP_MAX_LEVELS));
  if (targetChain.empty()) return FALSE;
  DosFileIdentity source{};
  if (CpFolderIdentity(instance->path, &source) && FileSameIdentity(source, targetChain.front())) return TRUE;
  const WORD count = instance->lastPosition == FDB_NO_POSITION ? 0 : static_cast<WORD>(instance->lastPosition + 1);
  for (WORD p = 0; p < count; ++p) {
    const FdbEntry& entry = instance->entries[instance->order[p]];
    if (entry.selection == 0 || (entry.attribute & DOS_ATTR_DIRECTORY) == 0) continue;
    char selected[CP_PATH_SIZE];
    DosFileIdentity identity{};
    if (!CpJoin(instance->path, "\\", selected) || !CpJoin(selected, entry.name, selected)) continue;
    if (!CpFolderIdentity(selected, &identity)) continue;
    for (const DosFileIdentity& folder : targetChain)
      if (FileSameIdentity(folder, identity)) return TRUE;
  }
  return FALSE;
}

}  // namespace

BOOL CpTargetIsSelf(LPFDBINSTANCE instance, LPCSTR target) {
  char upperTarget[CP_PATH_SIZE];
  Upper(target, upperTarget);
  size_t length = std::strlen(upperTarget);
  while (length > 2 && upperTarget[length - 1] == '\\') upperTarget[--length] = '\0';
  if (length == 3 && upperTarget[2] == '\\') upperTarget[2] = '\0';  // "C:\" is the root "C:"
  char source[CP_PATH_SIZE];
  Upper(instance->path, source);
  if (std::strcmp(source, upperTarget) == 0) return TRUE;
  // A target inside a selected directory would copy the directory into itself.
  const WORD count = instance->lastPosition == FDB_NO_POSITION ? 0 : static_cast<WORD>(instance->lastPosition + 1);
  for (WORD p = 0; p < count; ++p) {
    const FdbEntry& entry = instance->entries[instance->order[p]];
    if (entry.selection == 0 || (entry.attribute & DOS_ATTR_DIRECTORY) == 0) continue;
    char selected[CP_PATH_SIZE];
    if (!CpJoin(source, "\\", selected) || !CpJoin(selected, entry.name, selected)) continue;
    AnsiUpper(selected);
    if (AtOrBelow(upperTarget, selected)) return TRUE;
  }
  return SameFolderElsewhere(instance, target);
}

BOOL CpMayWorkOnListed(LPFDBINSTANCE instance, UINT titleId) {
  // Folders below the selection are walked whole; the selection itself is the view's.
  if (!FdbIsTruncated(instance)) return TRUE;
  char shown[CP_PATH_SIZE];
  CpAbbreviate(instance->path, shown);
  return CpAsk(titleId, IDS_CP_LISTED_ONLY, static_cast<LPCSTR>(shown), static_cast<unsigned>(FDB_MAX_ENTRIES)) ==
         EE_YES;
}

LPFDBINSTANCE CpSourceInstance(LPCPSOURCE source, WORD unit, WORD function, WORD checkpoint) {
  if (source == nullptr || source->kind != CP_SOURCE_SELECTION || source->pointer == nullptr)
    FsAbnormality(unit, function, checkpoint, source == nullptr ? 0 : source->kind);
  return static_cast<LPFDBINSTANCE>(source->pointer);
}

BOOL CpCheckDepth(const CpTotals& totals, LPCSTR target, UINT titleId) {
  // A file's path takes FILE_PATH_MAX characters; a folder's, without its drive, what DOS
  // keeps as a current directory.
  const size_t length = std::strlen(target);
  const bool filesFit = totals.longest != SIZE_MAX && length + totals.longest <= FILE_PATH_MAX;
  const bool foldersFit =
      totals.deepest != SIZE_MAX && length - kDriveLength + totals.deepest <= DOS_CURRENT_DIRECTORY_SIZE - 1;
  if (filesFit && foldersFit) return TRUE;
  char shown[CP_PATH_SIZE];
  CpAbbreviate(foldersFit ? totals.longestPath : totals.deepestPath, shown);
  CpAsk(titleId, IDS_CP_TOO_DEEP, static_cast<LPCSTR>(shown));
  return FALSE;
}

BOOL CpTargetDirectory(LPCSTR target, LPSTR out) {
  if (std::strlen(target) >= CP_PATH_SIZE) return FALSE;
  lstrcpyn(out, target, CP_PATH_SIZE);
  size_t length = std::strlen(out);
  while (length > 2 && out[length - 1] == '\\') out[--length] = '\0';
  return length >= 2;
}

BOOL CpNotesTravel(char targetDrive) { return LPOFILEGETDRIVETYPE(targetDrive) != CP_NETWORK_DRIVE; }

BOOL CpJoin(LPCSTR directory, LPCSTR relative, LPSTR out) {
  // Built aside first: `out` may be `directory` itself.
  PathText<CP_PATH_SIZE> path;
  if (path.Set(directory) != PATH_OK || path.Append(relative) != PATH_OK) return FALSE;
  return path.CopyTo(out, CP_PATH_SIZE) == PATH_OK;
}

WORD CpDepth(LPCSTR path) {
  WORD depth = 0;
  for (const char* c = path; *c != '\0'; ++c)
    if (*c == '\\') ++depth;
  return depth;
}

void CpAbbreviate(LPCSTR path, LPSTR out) { LPOSTRFORMATPATH(path, out, STR_PATH_DEFAULT_MAX); }

BOOL CpLookUp(LPCSTR path, BYTE* attribute, DWORD* dateTime, uint64_t* size) {
  FileFindRecord found{};
  if (FileFindFirst(path, CP_FIND_MASK, &found) != 0) return FALSE;
  if (attribute) *attribute = found.attribute;
  if (dateTime) *dateTime = (static_cast<DWORD>(found.date) << 16) | found.time;
  if (size) {
    // The record's size is clamped to 32 bits: a bigger file's comes from the host.
    DosHostEntry host{};
    const bool big = (found.attribute & DOS_ATTR_DIRECTORY) == 0 && found.size == 0xFFFFFFFFu;
    *size = big && FileGetHostEntry(path, &host) == 0 ? host.size : found.size;
  }
  return TRUE;
}

void CpTellView(UINT message, SHORT position, LPFDBINSTANCE instance) {
  const HWND view = FpoPanelWindows().viewPanel;
  if (view != 0)
    SendMessage(view, message, static_cast<WPARAM>(static_cast<WORD>(position)), reinterpret_cast<LPARAM>(instance));
}

void CpProgressOpen(uint64_t total, UINT titleId) {
  CpOperation& operation = CpGetState().operation;
  LoadString(Fpo().instance, titleId, operation.progressTitle, WIP_TITLE_MAX + 1);
  operation.progress = 0;
  // The dialog counts in 32 bits: a bigger total (files over 4 GB) is shown in coarser steps.
  operation.progressShift = 0;
  while ((total >> operation.progressShift) > kMaxDword) ++operation.progressShift;
  LPOWIPNEW(Clamp(total == 0 ? 1 : total >> operation.progressShift), operation.progressTitle);
}

BOOL CpProgressUpdate(void) {
  const CpOperation& operation = CpGetState().operation;
  return LPOWIPUPDATE(Clamp(operation.progress >> operation.progressShift)) != 0;
}

void CpProgressClose(void) { LPOWIPFREE(); }

void CpOperationBegin(UINT titleId, BOOL ask) {
  CpState& state = CpGetState();
  CpOperation& operation = state.operation;
  if (operation.buffer != nullptr) MemUnlockDropQuiet(state.bufferDrop);
  operation = CpOperation{};
  operation.titleId = titleId;
  operation.askOverwrite = ask ? 1 : 0;
  operation.askReadOnly = ask ? 1 : 0;
  operation.buffer = static_cast<BYTE*>(LPOMEMLOCKDROP(state.bufferDrop));
}

void CpOperationEnd(void) {
  CpState& state = CpGetState();
  if (state.operation.buffer != nullptr) MemUnlockDropQuiet(state.bufferDrop);
  state.operation.buffer = nullptr;
}
