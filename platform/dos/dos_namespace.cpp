// Renaming and deleting entries: 56h and 41h.
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/dos_alias.h"
#include "dos/dos_attr.h"
#include "dos/dos_directory.h"
#include "dos/dos_error.h"
#include "dos/dos_namespace.h"
#include "dos/dos_open_files.h"
#include "dos/dos_path.h"
#include "kernel/trace.h"
#include "win_dos.h"

namespace {

std::string ParentOf(const std::string& hostPath) { return hostPath.substr(0, hostPath.rfind('/')); }

// Renames without replacing: a host file that DOS cannot see under this name (a clash of
// case, say) is never overwritten.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the flag: check, then rename (the gap is the host's own).
  struct stat info {};
  if (lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return -1;
  }
  return std::rename(from.c_str(), to.c_str());
}

}  // namespace

namespace {

WORD RenameEntry(LPCSTR oldPath, LPCSTR newPath, LPCSTR hostName) {
  DosDirectoryCall call;
  DosResolvedPath from, to;
  // A link is renamed or deleted as the entry it is; what it leads to is not touched.
  if (uint16_t code = static_cast<uint16_t>(DosResolveEntry(oldPath, from))) return DosFail(code);
  if (uint16_t code = static_cast<uint16_t>(DosResolveEntry(newPath, to))) return DosFail(code);
  if (from.drive != to.drive) return DosFail(kDosNotSameDevice);
  if (!from.exists || from.dosPath.size() <= 3) return DosFail(kDosFileNotFound);
  if (to.exists || to.dosPath.size() <= 3) return DosFail(kDosAccessDenied);
  struct stat info {};
  if (stat(from.hostPath.c_str(), &info) != 0) return DosFail(kDosFileNotFound);
  if (S_ISDIR(info.st_mode)) {
    // A folder is renamed in place, never moved, and not while a drive is in it.
    if (ParentOf(from.hostPath) != ParentOf(to.hostPath)) return DosFail(kDosAccessDenied);
    if (DosIsCurrentDirectory(from.hostPath, true)) return DosFail(kDosAccessDenied);
  } else if (DosFileIsOpen(info)) {
    return DosFail(kDosSharingViolation);
  }
  // The resolves have just found the drive's host folder there.
  if (uint16_t code = DosDriveCheckSeen(*DosMachineDrive(from.drive), DosFaultOp::Rename)) return DosFail(code);
  unsigned probe = 0;
  const std::string target = DosHostPathKeeping(to, hostName, &probe);
  DosRecordKeptProbe(target, probe);
  if (RenameNoReplace(from.hostPath, target) != 0) {
    const int error = errno;
    if (probe != 0) DosAliasForget(ParentOf(target), target.substr(target.rfind('/') + 1));
    return DosFail(DosErrorFromHost(error, kDosPathNotFound, kDosAccessDenied));
  }
  DosAttributesMoved(from.hostPath, target);
  // A recorded probe changed the folder's records: the folder is looked at again.
  DosDirectoryNoteRenamed(from.hostPath, target, probe, from.folderFound ? &from.folder : nullptr,
                          probe == 0 && to.folderFound ? &to.folder : nullptr);
  return kDosOk;
}

}  // namespace

EXPORT WORD DosRename(LPCSTR oldPath, LPCSTR newPath) {
  return TraceDosResult("Rename", oldPath, RenameEntry(oldPath, newPath, nullptr));
}

EXPORT WORD DosRenameWithHostName(LPCSTR oldPath, LPCSTR newPath, LPCSTR hostName) {
  return TraceDosResult("Rename", oldPath, RenameEntry(oldPath, newPath, hostName));
}

static WORD DosDeleteUntraced(LPCSTR path) {
  DosResolvedPath resolved;
  if (uint16_t code = static_cast<uint16_t>(DosResolveEntry(path, resolved))) return DosFail(code);
  struct stat info {};
  if (!resolved.exists || stat(resolved.hostPath.c_str(), &info) != 0) return DosFail(kDosFileNotFound);
  if (S_ISDIR(info.st_mode) || (info.st_mode & S_IWUSR) == 0) return DosFail(kDosAccessDenied);
  if (DosFileIsOpen(resolved.hostPath)) return DosFail(kDosSharingViolation);
  if (uint16_t code = DosDriveCheck(*DosMachineDrive(resolved.drive), DosFaultOp::Delete)) return DosFail(code);
  if (unlink(resolved.hostPath.c_str()) != 0)
    return DosFail(DosErrorFromHost(errno, kDosFileNotFound, kDosAccessDenied));
  DosAttributesForget(resolved.hostPath);
  DosDirectoryNoteRemoved(resolved.hostPath, resolved.folderFound ? &resolved.folder : nullptr);
  return kDosOk;
}

EXPORT WORD DosDelete(LPCSTR path) { return TraceDosResult("Delete", path, DosDeleteUntraced(path)); }
