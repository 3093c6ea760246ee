#include "session/install_command.h"

#include <cstdio>
#include <string>

#include "dos/dos_machine.h"
#include "kernel/install_layout.h"

int InstallCommandMain(int argc, char**) {
  if (argc != 0) {
    std::fprintf(stderr, "usage: brightfell install\n");
    return 1;
  }
  DosMachine& machine = DosMachineGet();
  const DosDrive* driveC = DosMachineDrive(2);
  if (!driveC || driveC->hostRoot.empty()) {
    std::fprintf(stderr, "brightfell install: the machine %s has no drive C:\n", machine.directory.c_str());
    return 1;
  }
  // The same installation a new machine gets when it is made.
  const int files = DosMachineInstallPrograms(InstallLayoutGet().modules);
  if (files < 0) return 1;
  std::printf("installed into %s: %d file(s)\n", driveC->hostRoot.c_str(), files);
  return 0;
}
