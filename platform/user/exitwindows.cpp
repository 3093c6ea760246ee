// ExitWindows: every top-level window of every task is asked whether the session may end;
// when all agree, each is told it ends and the session is over.
#include <vector>

#include "kernel/exec.h"
#include "kernel/task.h"
#include "user/user_session.h"
#include "win_profile.h"
#include "win_session.h"
#include "win_user.h"

namespace {

constexpr DWORD kExitCodeMask = 0xFF;  // what a DOS program's exit code holds

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  return TRUE;
}

int SessionExitCode(DWORD returnCode) {
  const DWORD code = returnCode & kExitCodeMask;
  return code == EW_RESTARTWINDOWS || code == EW_REBOOTSYSTEM ? 0 : static_cast<int>(code);
}

// Told in turn; a window that went while an earlier one was told is skipped.
void TellEnd(const std::vector<HWND>& windows) {
  for (HWND hwnd : windows)
    if (IsWindow(hwnd)) SendMessage(hwnd, WM_ENDSESSION, TRUE, 0);
}

}  // namespace

void UserEndSessionNow(int exitCode) {
  std::vector<HWND> windows;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  TellEnd(windows);
  WriteProfileString(nullptr, nullptr, nullptr);  // whatever a cache holds goes to disk
  SessionRequestEnd(exitCode);
}

BOOL WINAPI ExitWindows(DWORD returnCode, UINT /*reserved*/) {
  TaskCurrent();
  std::vector<HWND> windows;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
  std::vector<HWND> agreed;
  for (HWND hwnd : windows) {
    if (!IsWindow(hwnd)) continue;  // gone while an earlier one was asked
    if (SendMessage(hwnd, WM_QUERYENDSESSION, 0, 0) == 0) {
      // The session goes on: those that agreed learn that it does.
      for (HWND other : agreed)
        if (IsWindow(other)) SendMessage(other, WM_ENDSESSION, FALSE, 0);
      return FALSE;
    }
    agreed.push_back(hwnd);
  }
  TellEnd(agreed);
  WriteProfileString(nullptr, nullptr, nullptr);
  SessionRequestEnd(SessionExitCode(returnCode));
  // The session ends around this task: it waits, letting the others run, until it is gone.
  for (;;) TaskSleep(SessionWakeCount(), kTaskWaitForever);
}
