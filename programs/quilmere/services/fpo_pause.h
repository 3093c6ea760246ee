// Pauses of a set length that leave the processor to others: the program sleeps in short
// steps instead of watching the tick count, so a pause costs no CPU time while it lasts.
#pragma once

#include "win_types.h"
#include "win_user.h"

// Waits `milliseconds`, taking no message (wrap-safe in 32-bit milliseconds).
void FpoPause(DWORD milliseconds);
// Waits up to `milliseconds` for a message to `window` in [first, last], looked for with
// PeekMessage and `flags` (PM_REMOVE or PM_NOREMOVE); TRUE, with it in `msg`, when one came.
// `window` 0 and first = last = 0 look for any message. A step stops early when `stop`
// (when given) says so; the call then returns FALSE.
BOOL FpoPauseForMessage(HWND window, UINT first, UINT last, UINT flags, DWORD milliseconds, MSG* msg,
                        BOOL (*stop)(HWND) = nullptr);
// A `stop` for FpoPauseForMessage: the window no longer holds the mouse capture.
BOOL FpoCaptureLost(HWND window);
