// What the profile functions need of the DOS machine: path resolution, the drive behind a
// path, the drive's write protection and fault injection, and the Windows directory.
#pragma once

#include <cstdint>
#include <string>

#include "dos/dos_machine.h"

// DosResolve.
int ProfileResolveDos(const char* path, DosResolvedPath& out);
DosDrive* ProfileDrive(int drive);
// DosDriveCheck: 0 when `op` may go ahead on the drive, else the DOS error it fails with.
uint16_t ProfileDriveCheck(DosDrive& drive, DosFaultOp op);
// The Windows directory as a DOS path without a trailing backslash ("C:\\WINDOWS").
std::string ProfileWindowsDirectory();
