// Pauses that sleep in steps short against the pauses themselves (200 ms and longer) and
// against a double click's time, so that a message is seen as promptly as by polling.
#include "services/fpo_pause.h"

#include <time.h>

#include "win_kernel.h"

namespace {

constexpr DWORD kStepMs = 2;

void SleepUpTo(DWORD start, DWORD milliseconds) {
  const DWORD passed = GetTickCount() - start;
  if (passed >= milliseconds) return;
  const DWORD step = milliseconds - passed < kStepMs ? milliseconds - passed : kStepMs;
  const timespec pause{0, static_cast<long>(step) * 1000L * 1000L};
  nanosleep(&pause, nullptr);
}

}  // namespace

void FpoPause(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < milliseconds) SleepUpTo(start, milliseconds);
}

BOOL FpoPauseForMessage(HWND window, UINT first, UINT last, UINT flags, DWORD milliseconds, MSG* msg,
                        BOOL (*stop)(HWND)) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (stop != nullptr && stop(window)) return FALSE;
    if (PeekMessage(msg, window, first, last, flags | PM_NOYIELD)) return TRUE;
    if (GetTickCount() - start >= milliseconds) return FALSE;
    SleepUpTo(start, milliseconds);
  }
}

BOOL FpoCaptureLost(HWND window) { return GetCapture() != window ? TRUE : FALSE; }
