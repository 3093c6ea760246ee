// System queries of the kernel: versions, mode flags, ticks, error mode, the DOS
// environment, fatal exits.
#include "kernel/system.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "dos/dos_machine.h"
#include "kernel/clock.h"
#include "kernel/string_ansi.h"
#include "win_kernel.h"

namespace {

// DOS 5.0 as GetVersion reports it: major in the high byte.
constexpr WORD kDosVersion = 0x0500;
constexpr DWORD kWinFlags = WF_PMODE | WF_ENHANCED | WF_CPU386 | WF_80x87;

// The DOS environment a session's programs see: NAME=VALUE strings, then an empty one.
// Programs read it through a non-const pointer, as on the original; it is never written.
char dosEnvironment[] =
    "COMSPEC=C:\\COMMAND.COM\0"
    "PATH=C:\\WINDOWS\0"
    "PROMPT=$P$G\0"
    "WINDIR=C:\\WINDOWS\0";

std::atomic<UINT> errorMode{0};

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AnsiToUpper(static_cast<unsigned char>(a[i])) != AnsiToUpper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

UINT SystemErrorMode() { return errorMode.load(); }

DWORD GetVersion(void) { return static_cast<DWORD>(MAKELONG(DosMachineGet().windowsVersion, kDosVersion)); }

DWORD GetWinFlags(void) { return kWinFlags; }

DWORD GetTickCount(void) { return ClockTickCount(); }
DWORD GetCurrentTime(void) { return ClockTickCount(); }

UINT SetErrorMode(UINT mode) { return errorMode.exchange(mode); }

LPSTR GetDOSEnvironment(void) { return dosEnvironment; }

int GetEnvironmentValue(LPCSTR name, LPSTR buffer, int size) {
  if (!name) return -1;
  for (const char* entry = GetDOSEnvironment(); *entry; entry += std::strlen(entry) + 1) {
    const std::string_view text(entry);
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos || !SameNameIgnoringCase(text.substr(0, equals), name)) continue;
    const char* value = entry + equals + 1;
    if (buffer && size > 0) lstrcpyn(buffer, value, size);
    return static_cast<int>(std::strlen(value));
  }
  return -1;
}

void FatalExit(int code) {
  std::fprintf(stderr, "brightfell: FatalExit code %d\n", code);
  std::fflush(stderr);
  std::abort();
}

void FatalAppExit(UINT, LPCSTR message) {
  std::fprintf(stderr, "brightfell: %s\n", message ? message : "FatalAppExit");
  std::fflush(stderr);
  std::abort();
}
