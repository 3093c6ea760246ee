// Timer internals: WM_TIMER made for a task's queue when a timer is due.
#pragma once

#include <optional>

#include "win_user.h"

struct Task;

// The due timer message for `task` matching the filter, or nothing. With `remove` the timer
// starts its next period.
std::optional<MSG> UserTakeTimerMessage(Task* task, HWND filter, UINT filterMin, UINT filterMax, bool remove);
// Milliseconds until the task's next timer is due (0: due now), kTaskWaitForever if none.
uint32_t UserNextTimerDelay(Task* task);
// The same for the timers a message wait with this filter could take (a window and its
// children, a message range; 0 and 0, 0 for every one): a wait that filters a due timer out
// sleeps until something else comes rather than waking at once, over and over.
uint32_t UserNextTimerDelayFor(Task* task, HWND filter, UINT filterMin, UINT filterMax);
// Timers of a window that goes, and of a task that ends.
void UserTimersWindowGone(HWND hwnd);
void UserTimersTaskGone(Task* task);
