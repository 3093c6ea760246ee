// What the namespace services share: the checks of current directories and host errors.
#pragma once

#include <string>

#include "dos/dos_machine.h"

// True when the host folder `hostFolder` is the current directory of some drive, or, with
// `orHoldsOne`, contains one.
bool DosIsCurrentDirectory(const std::string& hostFolder, bool orHoldsOne);

// The DOS error for a failed host call's errno: 2/3 missing, 5 refused, 19 read-only file
// system, 17 another device, `fallback` for the rest.
uint16_t DosErrorFromHost(int error, uint16_t missing, uint16_t fallback);

// 0 when `drive` may be written, else 21 or 19 (no fault rule is counted); for a drive
// whose host folder a resolve has just found there.
uint16_t DosDriveWritable(const DosDrive& drive);

// The host path to make for the new entry `to` (resolved, not existing) that should keep
// `hostName` (may be null): the folder's `hostName` when one of that name's DOS names (its
// probes) is the one asked for, the name is usable on the host and no host entry has it
// yet; else `to.hostPath`. `probe` gets the probe that gives the name asked for (0 mostly).
std::string DosHostPathKeeping(const DosResolvedPath& to, const char* hostName, unsigned* probe = nullptr);

// Records for the folder of `keptPath` that its entry takes `probe` (a later probe: the
// entry then shows under the alias asked for). Before the entry is made, so that a listing
// of the folder gives it that alias. Nothing for probe 0.
bool DosRecordKeptProbe(const std::string& keptPath, unsigned probe);
