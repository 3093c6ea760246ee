// Activation and keyboard focus: the one active top-level window and the one focus window of
// the session, the messages that go with their changes (WM_NCACTIVATE, WM_ACTIVATE,
// WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS), and the system-modal window.
#include <functional>

#include "kernel/task.h"
#include "user/user_input.h"
#include "user/user_window.h"

namespace {

// Kept as handles: a window that goes is simply no longer found.
struct FocusState {
  HWND active = 0;
  HWND focus = 0;
  HWND sysModal = 0;
};

FocusState& State() {
  static FocusState state;
  return state;
}

void SendActivateApp(Task* task, BOOL activating, Task* other) {
  if (task == nullptr) return;
  std::vector<HWND> tops;
  for (Window* w : UserDesktop()->children)
    if (w->task == task && !w->destroying) tops.push_back(w->handle);
  const HTASK otherHandle = other != nullptr ? other->handle : 0;
  for (HWND h : tops) UserSendHandle(h, WM_ACTIVATEAPP, activating, MAKELPARAM(otherHandle, 0));
}

bool Usable(const Window* w) {
  return w != nullptr && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
}

bool OwnedBy(const Window* w, const Window* owner) {
  for (const Window* o = w->owner; o != nullptr; o = o->owner)
    if (o == owner) return true;
  return false;
}

std::function<void(HWND)>& ActivationHook() {
  static std::function<void(HWND)> hook;
  return hook;
}

// Once the change is complete: the hook reads the window through the API.
void TellActivation(HWND active) {
  if (ActivationHook()) ActivationHook()(active);
}

}  // namespace

void UserSetActivationHook(std::function<void(HWND active)> hook) { ActivationHook() = std::move(hook); }

Window* UserActiveWindow() { return UserLiveWindow(State().active); }
Window* UserFocusWindow() { return UserLiveWindow(State().focus); }

void UserActivate(Window* w, int how) {
  FocusState& s = State();
  Window* old = UserActiveWindow();
  if (old == w) return;
  const HWND oldHandle = UserHandle(old);
  const HWND newHandle = UserHandle(w);
  Task* oldTask = old != nullptr ? old->task : nullptr;
  Task* newTask = w != nullptr ? w->task : nullptr;

  if (old != nullptr) {
    UserSendHandle(oldHandle, WM_NCACTIVATE, FALSE, 0);
    const BOOL oldIconic = IsIconic(oldHandle);
    UserSendHandle(oldHandle, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(newHandle, oldIconic));
  }
  if (oldTask != newTask) SendActivateApp(oldTask, FALSE, newTask);
  s.active = newHandle;
  if (Window* focus = UserFocusWindow();
      focus != nullptr && old != nullptr && UserTopLevelOf(focus) == UserWindow(oldHandle) && w == nullptr)
    SetFocus(0);
  if ((w = UserLiveWindow(newHandle)) == nullptr) return;
  if (w->parent->children.front() != w)
    UserSetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (oldTask != newTask) SendActivateApp(newTask, TRUE, oldTask);
  if (UserLiveWindow(newHandle) == nullptr || s.active != newHandle) return;
  UserSendHandle(newHandle, WM_NCACTIVATE, TRUE, 0);
  const BOOL iconic = IsIconic(newHandle);
  UserSendHandle(newHandle, WM_ACTIVATE, static_cast<WPARAM>(how), MAKELPARAM(oldHandle, iconic));
  if (s.active == newHandle && UserLiveWindow(newHandle) != nullptr) TellActivation(newHandle);
}

Window* UserNextToActivate(Window* leaving) {
  if (leaving != nullptr && Usable(leaving->owner)) return leaving->owner;
  for (Window* w : UserDesktop()->children) {
    if (w == leaving || !Usable(w)) continue;
    if (leaving != nullptr && OwnedBy(w, leaving)) continue;
    return w;
  }
  return nullptr;
}

void UserWindowLeaving(Window* w, bool destroying) {
  FocusState& s = State();
  const HWND hwnd = w->handle;
  if (Window* capture = UserLiveWindow(GetCapture());
      capture != nullptr && (capture == w || UserIsDescendant(w, capture)))
    ReleaseCapture();
  if (Window* focus = UserFocusWindow(); destroying && focus != nullptr && (focus == w || UserIsDescendant(w, focus))) {
    Window* parent = (w->style & WS_CHILD) ? w->parent : nullptr;
    SetFocus(parent != nullptr && !parent->destroying ? parent->handle : 0);
  }
  if ((w = UserWindow(hwnd)) == nullptr) return;
  if (s.active == hwnd) UserActivate(UserNextToActivate(w), WA_ACTIVE);
  if (s.sysModal == hwnd) s.sysModal = 0;
}

void UserForgetFocus(Window* w) {
  FocusState& s = State();
  if (s.focus == w->handle) s.focus = 0;
  if (s.active == w->handle) s.active = 0;
  if (s.sysModal == w->handle) s.sysModal = 0;
}

extern "C" {

HWND WINAPI SetFocus(HWND hwnd) {
  TaskCurrent();
  FocusState& s = State();
  const HWND oldHandle = UserFocusWindow() != nullptr ? s.focus : 0;
  Window* w = nullptr;
  if (hwnd != 0) {
    w = UserLiveWindow(hwnd);
    if (w == nullptr || w == UserDesktop()) return 0;
    if (oldHandle == hwnd) return oldHandle;
    Window* top = UserTopLevelOf(w);
    if (top != UserActiveWindow()) {
      UserActivate(top, WA_ACTIVE);
      if (UserLiveWindow(hwnd) == nullptr) return oldHandle;
    }
  }
  const HWND before = UserFocusWindow() != nullptr ? s.focus : 0;
  if (before == hwnd) return oldHandle;
  s.focus = hwnd;
  if (before != 0) UserSendHandle(before, WM_KILLFOCUS, hwnd, 0);
  if (hwnd != 0 && s.focus == hwnd && UserLiveWindow(hwnd) != nullptr) UserSendHandle(hwnd, WM_SETFOCUS, before, 0);
  return oldHandle;
}

HWND WINAPI GetFocus(void) {
  TaskCurrent();
  return UserHandle(UserFocusWindow());
}

HWND WINAPI SetActiveWindow(HWND hwnd) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  const HWND old = UserHandle(UserActiveWindow());
  if (w == nullptr || w == UserDesktop()) return 0;
  w = UserTopLevelOf(w);
  if (!(w->style & WS_VISIBLE) || (w->style & WS_DISABLED)) return old;
  UserActivate(w, WA_ACTIVE);
  return old;
}

HWND WINAPI GetActiveWindow(void) {
  TaskCurrent();
  return UserHandle(UserActiveWindow());
}

HWND WINAPI SetSysModalWindow(HWND hwnd) {
  TaskCurrent();
  FocusState& s = State();
  const HWND old = UserLiveWindow(s.sysModal) != nullptr ? s.sysModal : 0;
  Window* w = UserLiveWindow(hwnd);
  s.sysModal = w != nullptr ? hwnd : 0;
  if (w != nullptr && UserActiveWindow() != UserTopLevelOf(w)) UserActivate(UserTopLevelOf(w), WA_ACTIVE);
  return old;
}

HWND WINAPI GetSysModalWindow(void) {
  TaskCurrent();
  return UserHandle(UserLiveWindow(State().sysModal));
}

}  // extern "C"
