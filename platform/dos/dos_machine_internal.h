// The parts of the machine's opening: making a fresh machine and reading machine.ini.
#pragma once

#include <string>

#include "dos/dos_machine.h"

inline constexpr const char* kMachineIniName = "machine.ini";

// Makes the layout of a fresh machine in `directory` (which exists and is empty):
// machine.ini, drive_c with WINDOWS, QUILMERE and TEMP. The default machine maps the user's
// home as H:. False when something could not be made.
bool DosMachineCreate(const std::string& directory, bool isDefault);

// Reads `directory`/machine.ini into `machine` (which holds the defaults). Problems are
// reported on stderr, naming the file and line, and leave the defaults in place.
void DosMachineReadSettings(const std::string& directory, DosMachine& machine);

// The host's idea of the drive type of `hostRoot` (network, RAM disk, CD-ROM or fixed).
DosDriveType DosDetectDriveType(const std::string& hostRoot);
