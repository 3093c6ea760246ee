// Sending and dispatching messages: direct calls within a task, a hand-over to the
// receiving task (and a wait for its reply) between tasks, InSendMessage and ReplyMessage.
#include "kernel/task.h"
#include "kernel/trace.h"
#include "user/user_message.h"
#include "user/user_window.h"
#include "win_kernel.h"

namespace {

LRESULT CallProc(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = w->proc != nullptr ? w->proc : DefWindowProc;
  return proc(w->handle, message, wParam, lParam);
}

// Hands the message to the window's task and waits for the reply, handling messages sent
// to this task meanwhile (so that two tasks sending to each other do not lock up).
LRESULT SendToOtherTask(Task* self, Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  const HTASK targetHandle = w->task->handle;
  auto sent = std::make_shared<SentMessage>();
  sent->hwnd = w->handle;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  w->task->incoming.push_back(sent);
  SessionWake();
  while (!sent->done) {
    const uint64_t seen = SessionWakeCount();
    if (UserHandleIncomingSends(self)) continue;
    if (sent->done || TaskFromHandle(targetHandle) == nullptr) break;
    TaskSleep(seen, kTaskWaitForever);
  }
  return sent->result;
}

}  // namespace

void UserPruneAbandonedSends(Task* task, uintptr_t here) {
  bool replied = false;
  while (!task->receiving.empty() && task->receiving.back().stackMark <= here) {
    task->receiving.back().message->done = true;
    task->receiving.pop_back();
    replied = true;
  }
  if (replied) SessionWake();
}

bool UserHandleIncomingSends(Task* task) {
  const uintptr_t here = TASK_STACK_MARK();
  UserPruneAbandonedSends(task, here);
  bool handled = false;
  while (!task->incoming.empty()) {
    std::shared_ptr<SentMessage> sent = task->incoming.front();
    task->incoming.pop_front();
    handled = true;
    Window* w = UserLiveWindow(sent->hwnd);
    if (w == nullptr || w->task != task) {
      sent->done = true;
      SessionWake();
      continue;
    }
    task->receiving.push_back(ReceivedSend{sent, here});
    const LRESULT result = CallProc(w, sent->message, sent->wParam, sent->lParam);
    if (!sent->done) sent->result = result;
    sent->done = true;
    if (!task->receiving.empty() && task->receiving.back().message == sent) task->receiving.pop_back();
    SessionWake();
  }
  return handled;
}

LRESULT UserSend(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (w == nullptr) return 0;
  if (TraceOn(TRACE_MSG | TRACE_DDE)) TraceMessage("send", w->handle, message, wParam, lParam);
  Task* self = TaskCurrent();
  if (w->task == nullptr || w->task == self) return CallProc(w, message, wParam, lParam);
  return SendToOtherTask(self, w, message, wParam, lParam);
}

LRESULT UserSendHandle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return UserSend(UserWindow(hwnd), message, wParam, lParam);
}

bool UserWindowMatches(HWND filter, HWND hwnd) {
  if (filter == 0 || filter == hwnd) return true;
  return IsChild(filter, hwnd) != FALSE;
}

extern "C" {

LRESULT WINAPI SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TaskCurrent();
  if (hwnd == 0xFFFF) {  // every top-level window
    std::vector<HWND> tops;
    for (Window* w : UserDesktop()->children) tops.push_back(w->handle);
    for (HWND h : tops)
      if (Window* w = UserLiveWindow(h)) UserSend(w, message, wParam, lParam);
    return 0;
  }
  return UserSend(UserWindow(hwnd), message, wParam, lParam);
}

LRESULT WINAPI CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TaskCurrent();
  if (proc == nullptr) return 0;
  return proc(hwnd, message, wParam, lParam);
}

LRESULT WINAPI DispatchMessage(const MSG* msg) {
  TaskCurrent();
  if (msg == nullptr) return 0;
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), GetTickCount());
    return 0;
  }
  Window* w = UserLiveWindow(msg->hwnd);
  if (w == nullptr) return 0;
  if (TraceOn(TRACE_MSG | TRACE_DDE)) TraceMessage("dispatch", msg->hwnd, msg->message, msg->wParam, msg->lParam);
  return CallProc(w, msg->message, msg->wParam, msg->lParam);
}

BOOL WINAPI InSendMessage(void) {
  Task* task = TaskCurrent();
  UserPruneAbandonedSends(task, TASK_STACK_MARK());
  return task->receiving.empty() ? FALSE : TRUE;
}

void WINAPI ReplyMessage(LRESULT result) {
  Task* task = TaskCurrent();
  UserPruneAbandonedSends(task, TASK_STACK_MARK());
  if (task->receiving.empty()) return;
  SentMessage& sent = *task->receiving.back().message;
  if (sent.done) return;
  sent.result = result;
  sent.done = true;
  SessionWake();
}

}  // extern "C"
