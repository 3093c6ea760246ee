// The identity of a file or folder: which host file a DOS path names, how many names it has,
// and its size and time of last change.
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
