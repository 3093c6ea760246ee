// Following host paths through symbolic links without leaving a drive's host folder.
//
// A drive is a host folder the user mapped; a symbolic link inside it may lead anywhere on
// the host. Every DOS path is resolved to a host path and then followed here, component by
// component as the host itself would (".." and links included), so that what a DOS
// service touches always lies beneath the drive's folder.
#pragma once

#include <string>

#include "dos/dos_machine.h"

// Where a host path leads.
enum class DosReach {
  Inside,   // to an existing entry beneath the drive's folder
  Absent,   // to a place beneath the drive's folder where nothing is (yet)
  Missing,  // through a folder that is not there (a dangling link, say)
  Outside,  // out of the drive's folder
  Loop,     // through more links than the host follows (links that lead to each other)
};

// Follows `relative` (host names separated by '/', possibly "." and "..") from `start`, a
// folder beneath or at `rootReal`; both are absolute host paths without links or a
// trailing slash. `real` is the path reached, without links, when the result is Inside,
// Absent or Outside.
DosReach DosFollowBeneath(const std::string& rootReal, const std::string& start, const std::string& relative,
                          std::string& real);

// The host folder of `drive` with every link in it resolved; "" when it is not there.
const std::string& DosDriveRootReal(DosDrive& drive);
