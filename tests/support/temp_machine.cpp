#include "support/temp_machine.h"

#include <cstdlib>
#include <stdexcept>

#include "dos/dos_machine.h"

TempMachine::TempMachine(const std::string& machineIni) {
  setenv("BRIGHTFELL_MACHINE", dir.root.c_str(), 1);
  // The empty directory becomes a fresh machine; a given machine.ini then replaces the
  // one it was made with.
  if (DosMachineOpen(dir.root) != 0) throw std::runtime_error("cannot make the test machine");
  if (!machineIni.empty()) {
    dir.WriteFile("machine.ini", machineIni);
    if (DosMachineOpen(dir.root) != 0) throw std::runtime_error("cannot open the test machine");
  }
}

TempMachine::~TempMachine() {
  DosMachineClose();
  unsetenv("BRIGHTFELL_MACHINE");
}

std::string TempMachine::DrivePath(const std::string& relative) const {
  return dir.Path(relative.empty() ? "drive_c" : "drive_c/" + relative);
}
