// The multiplex interrupt's Windows presence checks (2Fh AX=1600h and 4680h).
//
// A program knows that it runs inside a session from its environment: the session sets
// BRIGHTFELL_SESSION (to any value but "" or "0") and WINDIR for every program it starts,
// host programs included; a program started from a terminal has neither. Inside a session
// Windows runs in enhanced mode, at the version the machine reports (machine.ini [Windows]
// Version), so 1600h answers it and 4680h, the real and standard mode check, goes
// unanswered, as under enhanced-mode Windows.
#include <cstdlib>
#include <cstring>

#include "dos/dos_machine.h"
#include "win_dosfile.h"

namespace {

constexpr WORD kEnhancedCheck = 0x1600;
constexpr WORD kStandardCheck = 0x4680;

bool InsideSession() {
  const char* value = std::getenv("BRIGHTFELL_SESSION");
  return value && *value && std::strcmp(value, "0") != 0;
}

}  // namespace

WORD DosMultiplexEnhancedWindows(void) {
  if (!InsideSession()) return kEnhancedCheck;
  return DosMachineGet().windowsVersion;  // AL major, AH minor
}

WORD DosMultiplexStandardWindows(void) { return kStandardCheck; }
