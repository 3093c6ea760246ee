// The system input queue and what a display backend (or a test) feeds into it.
//
// Every function here may be called from any thread - a backend's host thread included -
// without the session lock: events are stamped and queued at once, so a program that is busy
// outside its message loop loses no input. Pointer moves obey the cursor confinement
// (ClipCursor) when they are queued, as a real pointer does. Events are routed to windows
// (capture, hit testing, focus, double clicks of CS_DBLCLKS classes) only when a task takes
// them from the queue.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "win_user.h"

enum class UserMouseButton : uint8_t { Left, Right, Middle };

// The pointer moved to screen point (x, y) (clamped to the confinement and the screen).
void UserInputMouseMove(int x, int y);
// A button went down or up at the current pointer position.
void UserInputMouseButton(UserMouseButton button, bool down);
// A key went down or up. `scanCode` as the keyboard gives it (0: one made from the key).
void UserInputKey(UINT virtualKey, bool down, UINT scanCode = 0, bool extended = false);
// A key went down on a host that makes the characters itself from the user's layout (the
// sdl display): `text` holds what the key made, in code page 1252, and `refused` counts the
// characters it made that the code page lacks. TranslateMessage posts that text instead of
// the US layout's character. `altGr`: the right Alt key is down as AltGr, making characters
// (WM_KEYDOWN and WM_CHAR, not their system twins).
void UserInputHostKey(UINT virtualKey, UINT scanCode, bool extended, bool altGr, std::string_view text, int refused);
// Characters the host made with no key (an input method, a composed character): WM_CHAR
// to the focus, one each; refused ones beep when they come to turn.
void UserInputHostText(std::string_view text, int refused);
// Events carry `GetTickCount` at the moment they are queued unless a time is set with this
// (scripted input with its own clock); 0 goes back to the tick count.
void UserInputSetClock(std::function<DWORD()> clock);

// Input events not yet taken by any task.
int UserInputPending();
// True when no input waits and every task sleeps in its message loop with nothing queued and
// nothing to paint (the scripted "idle"). Any thread.
bool UserSessionIdle();

// What the backend shows: the pointer position, the current cursor and whether it shows.
struct UserCursorView {
  POINT position{0, 0};
  HCURSOR cursor = 0;
  bool visible = true;
};
UserCursorView UserCursorNow();

// Called when the cursor's shape, visibility or position changes (any thread; keep it short):
// the backend shows the cursor again.
void UserSetCursorHook(std::function<void()> hook);
// Called when another window becomes the active one, on the task's thread with the session
// lock held: the backend may read that window (its text, its icon) to name its host window.
void UserSetActivationHook(std::function<void(HWND active)> hook);

// Called on MessageBeep from the calling task's thread (the backend plays or counts it).
using UserBeepHook = std::function<void(UINT type)>;
void UserSetBeepHook(UserBeepHook hook);
// MessageBeep calls so far (for tests and the headless backend).
int UserBeepCount();

// Dead keys of the keyboard layout: `virtualKey` (with Shift when `shifted`) starts a
// composition with `accent` (one of '`', '\'', '^', '~', '"'); the next character key
// combines with it. The US layout has none; tests and international layouts add them.
void UserKeyboardSetDeadKey(UINT virtualKey, bool shifted, char accent);
void UserKeyboardClearDeadKeys();

// Everything back to the start: queue empty, no keys down, no confinement, pointer at (0, 0)
// (tests).
void UserInputReset();
