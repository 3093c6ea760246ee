// Caret internals: BeginPaint and EndPaint hide and show the caret of the window they paint,
// and the owner's task blinks it while it waits for messages.
//
// Blinking is deterministic enough for scripted screenshots: a key or mouse button message
// taken by the caret owner's task (and ShowCaret, SetCaretPos) shows the caret at once and
// starts a full blink period, so a screenshot taken within the blink time after input
// always shows it. Tests replace the blink clock with UserCaretSetClock and drive it.
#pragma once

#include <cstdint>
#include <functional>

#include "win_user.h"

struct Task;

void UserCaretHideFor(HWND hwnd);
void UserCaretShowFor(HWND hwnd);
// Called by a task whose queue is empty: turns the caret of the task's window on or off
// when its blink time has come.
void UserCaretTick(Task* task);
// Milliseconds until the caret of `task`'s window next blinks (0: due now), or
// kTaskWaitForever when the task owns no shown caret.
uint32_t UserCaretNextBlink(Task* task);
// `task` took an input message: its caret shows now and for a full blink period.
void UserCaretRestartBlink(Task* task);
// The clock the blinking follows, in milliseconds (nullptr: GetTickCount).
void UserCaretSetClock(std::function<DWORD()> clock);
