// Timers: WM_TIMER for a window or a task, made when the queue has nothing else (after
// WM_PAINT), one at a time per timer however many periods went by.
#include <vector>

#include "kernel/task.h"
#include "user/user_timer.h"
#include "user/user_window.h"
#include "win_kernel.h"

namespace {

constexpr size_t kMaxTimers = 32;      // the session's timers, as the original had
constexpr UINT kFirstTaskTimerId = 1;  // ids of window-less timers are made from here

struct Timer {
  Task* task = nullptr;
  HWND hwnd = 0;
  UINT id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  DWORD due = 0;
};

std::vector<Timer>& Timers() {
  static std::vector<Timer>* timers = new std::vector<Timer>();
  return *timers;
}

bool Due(const Timer& t, DWORD now) { return static_cast<int32_t>(now - t.due) >= 0; }

}  // namespace

std::optional<MSG> UserTakeTimerMessage(Task* task, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  if (!(filterMin == 0 && filterMax == 0) && (WM_TIMER < filterMin || WM_TIMER > filterMax)) return std::nullopt;
  const DWORD now = GetTickCount();
  for (Timer& t : Timers()) {
    if (t.task != task || !Due(t, now)) continue;
    if (filter != 0 && t.hwnd != filter && !IsChild(filter, t.hwnd)) continue;
    MSG msg{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now, POINT{0, 0}};
    GetCursorPos(&msg.pt);
    if (remove) t.due = now + t.elapse;
    return msg;
  }
  return std::nullopt;
}

uint32_t UserNextTimerDelay(Task* task) { return UserNextTimerDelayFor(task, 0, 0, 0); }

uint32_t UserNextTimerDelayFor(Task* task, HWND filter, UINT filterMin, UINT filterMax) {
  if (!(filterMin == 0 && filterMax == 0) && (WM_TIMER < filterMin || WM_TIMER > filterMax)) return kTaskWaitForever;
  const DWORD now = GetTickCount();
  uint32_t best = kTaskWaitForever;
  for (const Timer& t : Timers()) {
    if (t.task != task) continue;
    if (filter != 0 && t.hwnd != filter && !IsChild(filter, t.hwnd)) continue;
    const int32_t left = static_cast<int32_t>(t.due - now);
    best = std::min(best, static_cast<uint32_t>(std::max(left, 0)));
  }
  return best;
}

void UserTimersWindowGone(HWND hwnd) {
  std::erase_if(Timers(), [&](const Timer& t) { return t.hwnd == hwnd; });
}

void UserTimersTaskGone(Task* task) {
  std::erase_if(Timers(), [&](const Timer& t) { return t.task == task; });
}

extern "C" {

UINT WINAPI SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
  Task* self = TaskCurrent();
  static const bool hooked = (TaskAddEndHook(UserTimersTaskGone), true);
  (void)hooked;
  Task* owner = self;
  if (hwnd != 0) {
    Window* w = UserLiveWindow(hwnd);
    if (w == nullptr || w->task == nullptr) return 0;
    owner = w->task;
  }
  const DWORD due = GetTickCount() + elapse;
  if (elapse == 0) elapse = 1;
  auto& timers = Timers();
  if (hwnd != 0) {
    for (Timer& t : timers)
      if (t.hwnd == hwnd && t.id == id) {
        t.elapse = elapse;
        t.proc = proc;
        t.due = due;
        return id;
      }
  } else {
    // A new id that no window-less timer of the task uses.
    id = kFirstTaskTimerId;
    for (bool taken = true; taken;) {
      taken = false;
      for (const Timer& t : timers)
        if (t.hwnd == 0 && t.task == owner && t.id == id) {
          taken = true;
          ++id;
        }
    }
  }
  if (timers.size() >= kMaxTimers) return 0;
  timers.push_back(Timer{owner, hwnd, id, elapse, proc, due});
  SessionWake();
  return hwnd != 0 ? (id != 0 ? id : 1) : id;
}

BOOL WINAPI KillTimer(HWND hwnd, UINT id) {
  Task* self = TaskCurrent();
  auto& timers = Timers();
  const size_t before = timers.size();
  std::erase_if(timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && (hwnd != 0 || t.task == self); });
  return timers.size() != before ? TRUE : FALSE;
}

}  // extern "C"
