// The parts of the machine's opening: making a fresh machine and reading machine.ini.
#pragma once

#include <string>

#include "dos/dos_machine.h"
#include "kernel/install_layout.h"

inline constexpr const char* kMachineIniName = "machine.ini";

// Makes the layout of a fresh machine in `directory` (which exists and is empty):
// machine.ini (with the host opener for documents), drive_c with its folders, WIN.INI and
// SYSTEM.INI, and the build installed. The default machine maps the user's home as H:.
// False when something could not be made.
bool DosMachineCreate(const std::string& directory, bool isDefault);

// Makes the folders every machine's drive C: has (host folder `driveCRoot`, which exists).
bool DosMachineMakeFolders(const std::string& driveCRoot);

// Makes the folders and copies everything the build in `binDir` has into the drive C: at
// `driveCRoot`. The number of files copied, or -1 when one could not be made or copied.
int DosMachineInstallInto(const InstallLayout& layout, const std::string& driveCRoot);

// Reads `directory`/machine.ini into `machine` (which holds the defaults). Problems are
// reported on stderr, naming the file and line, and leave the defaults in place.
void DosMachineReadSettings(const std::string& directory, DosMachine& machine);

// The host's idea of the drive type of `hostRoot` (network, RAM disk, CD-ROM or fixed).
DosDriveType DosDetectDriveType(const std::string& hostRoot);
