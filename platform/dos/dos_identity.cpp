// What the host knows of a file reached by its DOS path: its identity (which host file it is,
// how many names it has, its size and time of last change: what tells a notes file from the
// file of another disk that took its name while the program held the first one in memory), and
// whether others than its owner may change it (a module that anyone can replace is code anyone
// can run in the program).
#include <sys/stat.h>

#include "dos/dos_error.h"
#include "dos/dos_machine.h"
#include "win_dos.h"

EXPORT WORD DosGetFileIdentity(LPCSTR path, DosFileIdentity* identity) {
  if (!path || !identity) return DosFail(kDosInvalidParameter);
  DosResolvedPath resolved;
  if (uint16_t code = static_cast<uint16_t>(DosResolve(path, resolved))) return DosFail(code);
  struct stat info {};
  if (!resolved.exists || stat(resolved.realPath.c_str(), &info) != 0) return DosFail(kDosFileNotFound);
  const auto device = static_cast<uint64_t>(info.st_dev);
  const auto file = static_cast<uint64_t>(info.st_ino);
  identity->deviceLow = static_cast<DWORD>(device);
  identity->deviceHigh = static_cast<DWORD>(device >> 32);
  identity->fileLow = static_cast<DWORD>(file);
  identity->fileHigh = static_cast<DWORD>(file >> 32);
  identity->links = static_cast<DWORD>(info.st_nlink);
  identity->size = static_cast<uint64_t>(info.st_size);
  identity->changed = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return kDosOk;
}

EXPORT WORD DosIsWritableByOthers(LPCSTR path, BOOL* writable) {
  if (!path || !writable) return DosFail(kDosInvalidParameter);
  *writable = FALSE;
  DosResolvedPath resolved;
  if (uint16_t code = static_cast<uint16_t>(DosResolve(path, resolved))) return DosFail(code);
  struct stat info;
  if (!resolved.exists || stat(resolved.hostPath.c_str(), &info) != 0) return DosFail(kDosFileNotFound);
  *writable = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0 ? TRUE : FALSE;
  return kDosOk;
}
