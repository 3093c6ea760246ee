// The profile functions' link to the DOS machine.
#include "kernel/profile_dos_link.h"

#include "win_dos.h"

namespace {
constexpr UINT kWindowsDirectoryBytes = 144;  // the documented size of the buffer
constexpr char kDefaultWindowsDirectory[] = "C:\\WINDOWS";
}  // namespace

int ProfileResolveDos(const char* path, DosResolvedPath& out) { return DosResolve(path, out); }

DosDrive* ProfileDrive(int drive) { return DosMachineDrive(drive); }

uint16_t ProfileDriveCheck(DosDrive& drive, DosFaultOp op) { return DosDriveCheck(drive, op); }

std::string ProfileWindowsDirectory() {
  char buffer[kWindowsDirectoryBytes] = {};
  UINT length = GetWindowsDirectory(buffer, sizeof buffer);
  std::string directory =
      length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string(kDefaultWindowsDirectory);
  while (directory.size() > 3 && directory.back() == '\\') directory.pop_back();
  return directory;
}
