// Driving a modal loop from a test: the steps a test queues run one at a time whenever the
// loop goes idle (WM_ENTERIDLE at its owner), the message pump between them, and the input
// a step gives (a key, a click on a window's centre). Each test's owner procedure decides
// what ends a dialog that is still up when no step is left, so that a test that went wrong
// fails rather than hangs.
#pragma once

#include <cstring>
#include <deque>
#include <functional>
#include <utility>

#include "user/user_input.h"
#include "win_user.h"

using ModalStep = std::function<void()>;

inline std::deque<ModalStep>& ModalSteps() {
  static std::deque<ModalStep> steps;
  return steps;
}

// Runs the next queued step. FALSE when none is left.
inline bool ModalRunNextStep() {
  if (ModalSteps().empty()) return false;
  ModalStep step = std::move(ModalSteps().front());
  ModalSteps().pop_front();
  step();
  return true;
}

// Handles every message waiting, without yielding.
inline void PumpMessages() {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// A key pressed and released.
inline void PressKey(UINT key) {
  UserInputKey(key, true);
  UserInputKey(key, false);
}

// A left click at (x, y) of the screen: also for a pop-up that opens while earlier input is
// handled (its modal loop's idle moments go to its parent dialog, not to the owner).
inline void ClickScreenAt(int x, int y) {
  UserInputMouseMove(x, y);
  UserInputMouseButton(UserMouseButton::Left, true);
  UserInputMouseButton(UserMouseButton::Left, false);
}

// A left click on the centre of `window`.
inline void ClickCentre(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  ClickScreenAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// The coded message dialog that is up, if one is: a visible top-level window whose first
// child is one of the message engine's buttons.
inline HWND ShownCodedMessage() {
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h != 0; h = GetWindow(h, GW_HWNDNEXT)) {
    if (!IsWindowVisible(h)) continue;
    const HWND child = GetWindow(h, GW_CHILD);
    char name[32] = {};
    if (child != 0) GetClassName(child, name, sizeof name);
    if (std::strcmp(name, "EEButtonWClass") == 0) return h;
  }
  return 0;
}
