// Folders and the current drive and directories: 39h, 3Ah, 3Bh, 47h, 19h, 0Eh.
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/dos_alias.h"
#include "dos/dos_directory.h"
#include "dos/dos_error.h"
#include "dos/dos_namespace.h"
#include "dos/dos_path.h"
#include "dos/dos_sidecar.h"
#include "kernel/trace.h"
#include "win_dos.h"

namespace {

// DOS keeps a folder's path, without the drive, in 64 bytes: "\DIR\SUB" and its NUL. Deeper
// folders are refused, so that every file below a folder still has room in an 80-byte path.
constexpr size_t kDosFolderPathMax = DOS_CURRENT_DIRECTORY_SIZE - 1;
constexpr BYTE kDosDefaultLastDrive = 5;  // E:, DOS's LASTDRIVE when none is set

bool FolderPathFits(const std::string& dosPath) { return dosPath.size() - 2 <= kDosFolderPathMax; }

bool SameEntry(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when `hostFolder` holds nothing but the platform's own sidecar.
bool IsEmptyForDos(const std::string& hostFolder, bool& hasSidecar) {
  hasSidecar = false;
  DIR* dir = opendir(hostFolder.c_str());
  if (!dir) return false;
  bool empty = true;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (DosDirectoryHidesName(name)) {
      hasSidecar = true;
      continue;
    }
    empty = false;
    break;
  }
  closedir(dir);
  return empty;
}

}  // namespace

bool DosIsCurrentDirectory(const std::string& hostFolder, bool orHoldsOne) {
  struct stat target {};
  if (stat(hostFolder.c_str(), &target) != 0) return false;
  for (int number = 0; number < 26; ++number) {
    DosDrive* drive = DosMachineDrive(number);
    if (!drive || DosDriveReady(*drive) != kDosOk) continue;
    std::string current = std::string(1, drive->letter) + ":\\" + drive->currentDirectory;
    DosParsedPath parsed;
    if (DosParsePath(current.c_str(), false, parsed) != kDosOk) continue;
    // Walk down the current directory; any folder on the way may be the one asked about.
    std::string folder = drive->hostRoot;
    size_t depth = parsed.components.size();
    for (size_t level = 0; level <= depth; ++level) {
      if (level > 0 && DosWalkFolders(parsed, level, folder) != kDosOk) break;
      if (!orHoldsOne && level != depth) continue;
      struct stat info {};
      if (stat(folder.c_str(), &info) == 0 && SameEntry(info, target)) return true;
    }
  }
  return false;
}

uint16_t DosErrorFromHost(int error, uint16_t missing, uint16_t fallback) {
  switch (error) {
    case ENOENT:
      return missing;
    case ENOTDIR:
      return kDosPathNotFound;
    case EACCES:
    case EPERM:
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
      return kDosAccessDenied;
    case EROFS:
      return kDosWriteProtected;
    case EXDEV:
      return kDosNotSameDevice;
    case ENAMETOOLONG:
      return kDosPathNotFound;
    default:
      return fallback;
  }
}

uint16_t DosDriveWritable(const DosDrive& drive) {
  if (drive.notReady) return kDosNotReady;
  return drive.readOnly ? kDosWriteProtected : kDosOk;
}

EXPORT WORD DosMakeDirectory(LPCSTR path) { return DosMakeDirectoryWithHostName(path, nullptr); }

static WORD DosMakeDirectoryWithHostNameUntraced(LPCSTR path, LPCSTR hostName) {
  DosResolvedPath resolved;
  if (uint16_t code = static_cast<uint16_t>(DosResolve(path, resolved))) return DosFail(code);
  if (resolved.dosPath.size() <= 3 || resolved.exists) return DosFail(kDosAccessDenied);
  if (!FolderPathFits(resolved.dosPath)) return DosFail(kDosPathNotFound);
  if (uint16_t code = DosDriveCheck(*DosMachineDrive(resolved.drive), DosFaultOp::MkDir)) return DosFail(code);
  unsigned probe = 0;
  const std::string target = DosHostPathKeeping(resolved, hostName, &probe);
  DosRecordKeptProbe(target, probe);
  if (mkdir(target.c_str(), 0755) != 0) {
    const int error = errno;
    if (probe != 0) DosAliasForget(target.substr(0, target.rfind('/')), target.substr(target.rfind('/') + 1));
    return DosFail(DosErrorFromHost(error, kDosPathNotFound, kDosAccessDenied));
  }
  // A recorded probe changed the folder's records: the folder is looked at again.
  DosDirectoryNoteAdded(target, probe, probe == 0 && resolved.folderFound ? &resolved.folder : nullptr);
  return kDosOk;
}

EXPORT WORD DosMakeDirectoryWithHostName(LPCSTR path, LPCSTR hostName) {
  return TraceDosResult("MakeDirectory", path, DosMakeDirectoryWithHostNameUntraced(path, hostName));
}

static WORD DosRemoveDirectoryUntraced(LPCSTR path) {
  DosResolvedPath resolved;
  if (uint16_t code = static_cast<uint16_t>(DosResolve(path, resolved))) return DosFail(code);
  struct stat info {};
  if (!resolved.exists || stat(resolved.hostPath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return DosFail(kDosPathNotFound);
  if (DosIsCurrentDirectory(resolved.hostPath, false)) return DosFail(kDosCurrentDirectory);
  if (resolved.dosPath.size() <= 3) return DosFail(kDosAccessDenied);  // a root is never removed
  bool hasSidecar = false;
  if (!IsEmptyForDos(resolved.hostPath, hasSidecar)) return DosFail(kDosAccessDenied);
  if (uint16_t code = DosDriveCheck(*DosMachineDrive(resolved.drive), DosFaultOp::RmDir)) return DosFail(code);
  if (hasSidecar) {
    // The sidecar only describes the folder's entries, and there are none.
    unlink((resolved.hostPath + "/" + std::string(kDosSidecarName)).c_str());
    unlink((resolved.hostPath + "/" + std::string(kDosSidecarName) + ".new").c_str());
  }
  // Its inode may come back as another folder's.
  DosDirectoryForget(resolved.hostPath);
  if (rmdir(resolved.hostPath.c_str()) != 0) {
    int error = errno;
    return DosFail(error == EBUSY ? static_cast<uint16_t>(kDosCurrentDirectory)
                                  : DosErrorFromHost(error, kDosPathNotFound, kDosAccessDenied));
  }
  DosDirectoryNoteRemoved(resolved.hostPath, resolved.folderFound ? &resolved.folder : nullptr);
  return kDosOk;
}

EXPORT WORD DosRemoveDirectory(LPCSTR path) {
  return TraceDosResult("RemoveDirectory", path, DosRemoveDirectoryUntraced(path));
}

static WORD DosChangeDirectoryUntraced(LPCSTR path) {
  DosParsedPath parsed;
  if (int code = DosParsePath(path, false, parsed))
    return DosFail(static_cast<uint16_t>(code == kDosFileNotFound ? kDosPathNotFound : code));
  std::string dosPath = DosJoinPath(parsed), folder;
  if (!FolderPathFits(dosPath)) return DosFail(kDosPathNotFound);
  if (int code = DosWalkFolders(parsed, parsed.components.size(), folder)) return DosFail(static_cast<uint16_t>(code));
  DosMachineDrive(parsed.drive)->currentDirectory = dosPath.substr(3);
  return kDosOk;
}

EXPORT WORD DosChangeDirectory(LPCSTR path) {
  return TraceDosResult("ChangeDirectory", path, DosChangeDirectoryUntraced(path));
}

EXPORT WORD DosGetCurrentDirectory(BYTE drive, LPSTR buffer) {
  int number = drive == 0 ? DosMachineGet().currentDrive : drive - 1;
  DosDrive* found = DosMachineDrive(number);
  if (!found) return DosFail(kDosInvalidDrive);
  if (!buffer) return DosFail(kDosInvalidData);
  const std::string& current = found->currentDirectory;
  size_t length = std::min(current.size(), static_cast<size_t>(kDosFolderPathMax));
  std::memcpy(buffer, current.data(), length);
  buffer[length] = '\0';
  return kDosOk;
}

EXPORT BYTE DosGetCurrentDrive(void) { return static_cast<BYTE>(DosMachineGet().currentDrive); }

EXPORT BYTE DosSelectDrive(BYTE drive) {
  DosMachine& machine = DosMachineGet();
  if (DosMachineDrive(drive)) machine.currentDrive = drive;
  BYTE last = kDosDefaultLastDrive;
  for (int number = 0; number < 26; ++number)
    if (machine.drives[static_cast<size_t>(number)].present) last = std::max<BYTE>(last, static_cast<BYTE>(number + 1));
  return last;
}
