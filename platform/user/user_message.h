// Message internals: handling messages sent by other tasks, and the task's input queue.
#pragma once

#include <optional>

#include "win_user.h"

struct Task;

// Handles the messages other tasks sent to `task` (which is running); true when it handled
// any. First replies 0 for those whose handling a non-local jump abandoned.
bool UserHandleIncomingSends(Task* task);
// Replies 0 for sends whose handling frame is not below `here` (TASK_STACK_MARK() of the
// caller): a non-local jump left them.
void UserPruneAbandonedSends(Task* task, uintptr_t here);

// True when `message` lies in the filter range (0, 0: every message).
inline bool UserInRange(UINT message, UINT filterMin, UINT filterMax) {
  if (filterMin == 0 && filterMax == 0) return true;
  return message >= filterMin && message <= filterMax;
}
// True when a message for `hwnd` passes the window filter (0: any window of the task; else
// the window itself or one of its child windows).
bool UserWindowMatches(HWND filter, HWND hwnd);

// The next input message (mouse or keyboard) for `task` from the system input queue that
// passes the filter; with `remove` it leaves the queue, with the side effects of taking it
// (WM_MOUSEACTIVATE and activation, WM_SETCURSOR, the key state, double clicks).
std::optional<MSG> UserTakeInputMessage(Task* task, HWND filter, UINT filterMin, UINT filterMax, bool remove);
// QS_KEY / QS_MOUSEMOVE / QS_MOUSEBUTTON bits of the input waiting for `task`.
DWORD UserInputStatus(Task* task);
// The current cursor position (screen).
POINT UserCursorPos();
