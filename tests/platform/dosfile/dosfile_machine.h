// A test machine with a second drive D: over its own host folder, configured by the
// [Drive D] options given (Capacity=..., ReadOnly=1, FailWrite=..., Type=...).
#pragma once

#include <sys/stat.h>

#include <stdexcept>
#include <string>

#include "dos/dos_machine.h"
#include "support/temp_machine.h"

struct DriveDMachine {
  explicit DriveDMachine(const std::string& driveOptions = "", const std::string& moreIni = "") {
    mkdir(machine.dir.Path("drive_d").c_str(), 0755);
    machine.dir.WriteFile("machine.ini",
                          "[Drives]\nC=drive_c\nD=drive_d\n" + moreIni + "[Drive D]\nType=fixed\n" + driveOptions);
    if (DosMachineOpen(machine.dir.root) != 0) throw std::runtime_error("cannot open the test machine");
  }

  // Host path of `relative` below D:'s host folder.
  std::string Path(const std::string& relative) const { return machine.dir.Path("drive_d/" + relative); }

  TempMachine machine;
};
