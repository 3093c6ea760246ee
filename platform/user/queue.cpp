// The task's message queue: posting, and taking messages in the original's order - posted
// messages, then the quit message, then input, then WM_PAINT, then WM_TIMER - with window
// and range filters. Waiting for a message lets the other tasks run.
#include <algorithm>

#include "kernel/task.h"
#include "user/user_caret.h"
#include "user/user_message.h"
#include "user/user_paint.h"
#include "user/user_timer.h"
#include "user/user_window.h"
#include "win_kernel.h"

namespace {

constexpr HWND kBroadcast = 0xFFFF;

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{hwnd, message, wParam, lParam, GetTickCount(), UserCursorPos()};
}

bool PostToTask(Task* task, const MSG& msg) {
  if (task == nullptr) return false;
  if (static_cast<int>(task->posted.size()) >= task->queueSize) return false;
  task->posted.push_back(msg);
  SessionWake();
  return true;
}

// Looks for a message in the original's order; `remove` takes it off the queue.
std::optional<MSG> FindMessage(Task* task, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  for (auto it = task->posted.begin(); it != task->posted.end(); ++it) {
    if (!UserInRange(it->message, filterMin, filterMax)) continue;
    if (filter != 0 && !UserWindowMatches(filter, it->hwnd)) continue;
    MSG msg = *it;
    if (remove) task->posted.erase(it);
    return msg;
  }
  if (task->quitPosted && UserInRange(WM_QUIT, filterMin, filterMax)) {
    if (remove) task->quitPosted = false;
    return MakeMessage(0, WM_QUIT, static_cast<WPARAM>(task->quitCode), 0);
  }
  if (auto input = UserTakeInputMessage(task, filter, filterMin, filterMax, remove)) return input;
  if (UserInRange(WM_PAINT, filterMin, filterMax))
    if (Window* w = UserNextPaintWindow(task, filter)) return MakeMessage(w->handle, WM_PAINT, 0, 0);
  if (auto timer = UserTakeTimerMessage(task, filter, filterMin, filterMax, remove)) return timer;
  return std::nullopt;
}

bool IsKeyOrButton(UINT message) {
  if (message >= WM_KEYFIRST && message <= WM_KEYLAST) return true;
  if (message > WM_MOUSEMOVE && message <= WM_MOUSELAST) return true;
  return message > WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK;
}

void NoteTaken(Task* task, const MSG& msg) {
  task->messageTime = msg.time;
  task->messagePos = msg.pt;
  if (IsKeyOrButton(msg.message)) UserCaretRestartBlink(task);
}

// Nothing the wait could take is queued: the caret blinks, and the wait lasts until the next
// blink or the next timer the wait's filter lets through.
uint32_t IdleWait(Task* task, HWND filter = 0, UINT filterMin = 0, UINT filterMax = 0) {
  UserCaretTick(task);
  return std::min(UserNextTimerDelayFor(task, filter, filterMin, filterMax), UserCaretNextBlink(task));
}

}  // namespace

extern "C" {

BOOL WINAPI PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Task* self = TaskCurrent();
  if (hwnd == 0) return PostToTask(self, MakeMessage(0, message, wParam, lParam)) ? TRUE : FALSE;
  if (hwnd == kBroadcast) {
    for (Window* w : UserDesktop()->children)
      if (!w->destroying) PostToTask(w->task, MakeMessage(w->handle, message, wParam, lParam));
    return TRUE;
  }
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return FALSE;
  return PostToTask(w->task, MakeMessage(hwnd, message, wParam, lParam)) ? TRUE : FALSE;
}

BOOL WINAPI PostAppMessage(HTASK taskHandle, UINT message, WPARAM wParam, LPARAM lParam) {
  TaskCurrent();
  Task* task = TaskFromHandle(taskHandle);
  return PostToTask(task, MakeMessage(0, message, wParam, lParam)) ? TRUE : FALSE;
}

void WINAPI PostQuitMessage(int exitCode) {
  Task* task = TaskCurrent();
  task->quitPosted = true;
  task->quitCode = exitCode;
}

BOOL WINAPI GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  Task* task = TaskCurrent();
  for (;;) {
    const uint64_t seen = SessionWakeCount();
    UserHandleIncomingSends(task);
    if (auto found = FindMessage(task, hwnd, filterMin, filterMax, true)) {
      NoteTaken(task, *found);
      if (msg != nullptr) *msg = *found;
      return found->message == WM_QUIT ? FALSE : TRUE;
    }
    TaskSleep(seen, IdleWait(task, hwnd, filterMin, filterMax));
  }
}

BOOL WINAPI PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT flags) {
  Task* task = TaskCurrent();
  const bool remove = (flags & PM_REMOVE) != 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    UserHandleIncomingSends(task);
    if (auto found = FindMessage(task, hwnd, filterMin, filterMax, remove)) {
      if (remove) NoteTaken(task, *found);
      if (msg != nullptr) *msg = *found;
      return TRUE;
    }
    if (flags & PM_NOYIELD) break;
    TaskYield();
  }
  UserCaretTick(task);
  return FALSE;
}

void WINAPI WaitMessage(void) {
  Task* task = TaskCurrent();
  for (;;) {
    const uint64_t seen = SessionWakeCount();
    UserHandleIncomingSends(task);
    if (FindMessage(task, 0, 0, 0, false)) return;
    TaskSleep(seen, IdleWait(task));
  }
}

// A task in Yield answers the messages other tasks sent it, as in any other wait: a task
// that polls with Yield must not leave its senders waiting.
BOOL WINAPI Yield(void) {
  Task* task = TaskCurrent();
  UserHandleIncomingSends(task);
  TaskYield();
  UserHandleIncomingSends(task);
  return TRUE;
}

BOOL WINAPI SetMessageQueue(int size) {
  Task* task = TaskCurrent();
  if (size < 1 || size > kTaskMaxQueueSize) return FALSE;
  task->posted.clear();
  task->queueSize = size;
  return TRUE;
}

DWORD WINAPI GetMessageTime(void) { return TaskCurrent()->messageTime; }

DWORD WINAPI GetMessagePos(void) {
  Task* task = TaskCurrent();
  return static_cast<DWORD>(MAKELONG(task->messagePos.x, task->messagePos.y));
}

LONG WINAPI GetMessageExtraInfo(void) {
  TaskCurrent();
  return 0;
}

BOOL WINAPI GetInputState(void) {
  Task* task = TaskCurrent();
  return (UserInputStatus(task) & (QS_KEY | QS_MOUSEBUTTON)) != 0 ? TRUE : FALSE;
}

DWORD WINAPI GetQueueStatus(UINT flags) {
  Task* task = TaskCurrent();
  DWORD now = UserInputStatus(task);
  if (!task->posted.empty()) now |= QS_POSTMESSAGE;
  if (!task->incoming.empty()) now |= QS_SENDMESSAGE;
  if (UserTaskNeedsPaint(task)) now |= QS_PAINT;
  if (UserNextTimerDelay(task) == 0) now |= QS_TIMER;
  now &= flags;
  const DWORD fresh = now & ~task->queueStatusSeen;
  task->queueStatusSeen = now;
  return static_cast<DWORD>(MAKELONG(fresh, now));
}

HTASK WINAPI GetCurrentTask(void) { return TaskCurrent()->handle; }

BOOL WINAPI IsTask(HTASK task) {
  TaskCurrent();
  return TaskFromHandle(task) != nullptr ? TRUE : FALSE;
}

UINT WINAPI GetNumTasks(void) {
  TaskCurrent();
  return static_cast<UINT>(TaskList().size());
}

}  // extern "C"
