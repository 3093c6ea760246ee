// What the host knows of a file reached by its DOS path: its identity, which tells a notes
// file from the file of another disk that took its name while the program held the first
// one in memory, and whether others than its owner may change it (a module that anyone can
// replace is code anyone can run in the program).
#include <sys/stat.h>

#include "dos/dos_error.h"
#include "dos/dos_machine.h"
#include "win_dosfile.h"

EXPORT WORD DosGetFileIdentity(LPCSTR path, DOSFILEIDENTITY* identity) {
  if (!path || !identity) return DosFail(kDosInvalidParameter);
  DosResolvedPath resolved;
  if (uint16_t code = static_cast<uint16_t>(DosResolve(path, resolved))) return DosFail(code);
  struct stat info;
  if (!resolved.exists || lstat(resolved.hostPath.c_str(), &info) != 0) return DosFail(kDosFileNotFound);
  identity->volume = static_cast<uint64_t>(info.st_dev);
  identity->file = static_cast<uint64_t>(info.st_ino);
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
