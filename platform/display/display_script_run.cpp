// The runner of scripted input: each command feeds the system input queue (as the host's
// input would arrive), waits for the session, or takes a screenshot. A command stops the
// script when the session is over.
#include <algorithm>
#include <chrono>

#include "display/display_script.h"
#include "gdi/gdi_screen.h"
#include "kernel/exec.h"
#include "kernel/task.h"
#include "win_user.h"

namespace {

// A drag moves the pointer in this many steps, so that programs see it travel.
constexpr int kDragSteps = 8;

bool SessionOver() { return SessionWaitForEnd(0); }

bool CheckPoint(const ScriptCommand& c, int x, int y, ScriptError& error) {
  const GdiScreenInfo& screen = GdiScreenGetInfo();
  if (x >= 0 && y >= 0 && x < screen.width && y < screen.height) return true;
  error = {c.line, "point (" + std::to_string(x) + ", " + std::to_string(y) + ") is off the " +
                       std::to_string(screen.width) + " x " + std::to_string(screen.height) + " screen"};
  return false;
}

void Stroke(const ScriptKeyStroke& key, bool down) { UserInputKey(key.virtualKey, down, 0, key.extended); }

void Press(UINT virtualKey, bool down) { UserInputKey(virtualKey, down); }

void Click(UserMouseButton button) {
  UserInputMouseButton(button, true);
  UserInputMouseButton(button, false);
}

// Waits for the session to have nothing to do. Input still queued while every task sleeps
// waits for a task that takes it, so such a spell of idleness does not count.
bool WaitForIdle(const ScriptCommand& c, ScriptError& error) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScriptIdleTimeoutMs);
  uint64_t spell = 0;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    switch (SessionWaitForIdle(&spell, static_cast<uint32_t>(std::max<int64_t>(left.count(), 0)))) {
      case SessionIdleWait::Over:
        return true;
      case SessionIdleWait::Idle:
        if (UserInputPending() == 0) return true;
        break;
      case SessionIdleWait::TimedOut:
        error = {c.line,
                 "idle: the session was still busy after " + std::to_string(kScriptIdleTimeoutMs / 1000) + " s"};
        return false;
    }
  }
}

// Runs one command; false with `error` when it failed.
bool RunCommand(const ScriptCommand& c, bool heldShift, ScriptError& error) {
  switch (c.op) {
    case ScriptOp::Wait:
      SessionWaitForEnd(static_cast<uint32_t>(c.milliseconds));
      return true;
    case ScriptOp::Idle:
      return WaitForIdle(c, error);
    case ScriptOp::Move:
      if (!CheckPoint(c, c.x1, c.y1, error)) return false;
      UserInputMouseMove(c.x1, c.y1);
      return true;
    case ScriptOp::Down:
    case ScriptOp::Up:
      UserInputMouseButton(c.button, c.op == ScriptOp::Down);
      return true;
    case ScriptOp::Click:
    case ScriptOp::DoubleClick:
      if (!CheckPoint(c, c.x1, c.y1, error)) return false;
      UserInputMouseMove(c.x1, c.y1);
      Click(c.button);
      if (c.op == ScriptOp::DoubleClick) Click(c.button);
      return true;
    case ScriptOp::Drag: {
      if (!CheckPoint(c, c.x1, c.y1, error) || !CheckPoint(c, c.x2, c.y2, error)) return false;
      if (c.ctrl) Press(VK_CONTROL, true);
      if (c.shift) Press(VK_SHIFT, true);
      UserInputMouseMove(c.x1, c.y1);
      UserInputMouseButton(UserMouseButton::Left, true);
      // As a hand does, the pointer travels on only once the program has taken each step:
      // a program that widens the cursor's confinement when the drag starts sees it go on.
      for (int step = 1; step <= kDragSteps; ++step) {
        if (!WaitForIdle(c, error)) return false;
        UserInputMouseMove(c.x1 + (c.x2 - c.x1) * step / kDragSteps, c.y1 + (c.y2 - c.y1) * step / kDragSteps);
      }
      if (!WaitForIdle(c, error)) return false;
      UserInputMouseButton(UserMouseButton::Left, false);
      if (c.shift) Press(VK_SHIFT, false);
      if (c.ctrl) Press(VK_CONTROL, false);
      return true;
    }
    case ScriptOp::Key:
      Stroke(c.keys[0], true);
      Stroke(c.keys[0], false);
      return true;
    case ScriptOp::KeyDown:
    case ScriptOp::Hold:
      Stroke(c.keys[0], true);
      return true;
    case ScriptOp::KeyUp:
    case ScriptOp::Release:
      Stroke(c.keys[0], false);
      return true;
    case ScriptOp::Type:
      for (const ScriptKeyStroke& key : c.keys) {
        const bool addShift = key.shift && !heldShift;
        if (addShift) Press(VK_SHIFT, true);
        Stroke(key, true);
        Stroke(key, false);
        if (addShift) Press(VK_SHIFT, false);
      }
      return true;
    case ScriptOp::Screenshot:
      if (!GdiScreenshot(c.text, nullptr)) {
        error = {c.line, "screenshot: cannot write \"" + c.text + "\""};
        return false;
      }
      return true;
    case ScriptOp::Quit:
      SessionRequestEnd(0);
      return true;
  }
  return true;
}

}  // namespace

bool ScriptSessionIsIdle() {
  if (SessionLiveTaskCount() == 0) return true;
  return TaskSessionIdle() && UserInputPending() == 0;
}

ScriptOutcome ScriptRun(const std::vector<ScriptCommand>& commands, ScriptError& error) {
  bool heldShift = false;
  for (const ScriptCommand& c : commands) {
    if (SessionOver()) return ScriptOutcome::SessionEnded;
    if (!RunCommand(c, heldShift, error)) return ScriptOutcome::Failed;
    if (c.op == ScriptOp::Quit) return ScriptOutcome::Quit;
    if ((c.op == ScriptOp::Hold || c.op == ScriptOp::Release) && c.keys[0].virtualKey == VK_SHIFT)
      heldShift = c.op == ScriptOp::Hold;
  }
  return ScriptOutcome::Completed;
}
