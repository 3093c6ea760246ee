// The identity of a file or folder: which host file a DOS path names, and how many names it has.
#include <sys/stat.h>

#include "dos/dos_error.h"
#include "dos/dos_machine.h"
#include "win_dos.h"

EXPORT WORD DosGetFileIdentity(LPCSTR path, DosFileIdentity* identity) {
  if (!identity) return DosFail(kDosInvalidParameter);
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
  return kDosOk;
}
