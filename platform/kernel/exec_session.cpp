// The end of the session: a request (ExitWindows, the script's quit, the display) or the end
// of the last task, as the `brightfell` command waits for it.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "kernel/exec.h"
#include "kernel/task.h"

namespace {

struct SessionEnd {
  std::mutex mutex;
  std::condition_variable changed;
  bool requested = false;
  int exitCode = 0;
};

SessionEnd& TheSessionEnd() {
  static SessionEnd* end = new SessionEnd();  // lives until the process ends
  return *end;
}

}  // namespace

void SessionRequestEnd(int exitCode) {
  SessionEnd& end = TheSessionEnd();
  {
    std::lock_guard<std::mutex> lock(end.mutex);
    if (end.requested) return;
    end.requested = true;
    end.exitCode = exitCode;
  }
  end.changed.notify_all();
  SessionWake();
}

bool SessionEndRequested(int* exitCode) {
  SessionEnd& end = TheSessionEnd();
  std::lock_guard<std::mutex> lock(end.mutex);
  if (end.requested && exitCode != nullptr) *exitCode = end.exitCode;
  return end.requested;
}

int SessionLiveTaskCount() {
  int count = 0;
  for (Task* task : TaskList())
    if (!task->implicit) ++count;
  return count;
}

bool SessionWaitForEnd(uint32_t timeoutMs) {
  // Sleeps on the session's wake count, which an end request and every task's end raise:
  // an idle session wakes nobody.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const uint64_t seen = SessionWakeCount();
    if (SessionEndRequested(nullptr) || SessionLiveTaskCount() == 0) return true;
    const auto now = std::chrono::steady_clock::now();
    if (timeoutMs != kTaskWaitForever && now >= deadline) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    SessionWaitForWake(seen, timeoutMs == kTaskWaitForever ? kTaskWaitForever : static_cast<uint32_t>(left + 1));
  }
}

int SessionRunLocked(std::function<int()> call) {
  TaskStartInfo info;
  info.entry = [call = std::move(call)](HINSTANCE, HINSTANCE, LPSTR, int) { return call(); };
  const HTASK task = TaskStart(std::move(info));
  int result = -1;
  if (task == 0 || !TaskWaitForEnd(task, &result)) return -1;
  return result;
}

void SessionResetEnd() {
  SessionEnd& end = TheSessionEnd();
  std::lock_guard<std::mutex> lock(end.mutex);
  end.requested = false;
  end.exitCode = 0;
}
