// The caret: one for the whole session, owned by one window, drawn by inverting its
// rectangle on the screen (so drawing it twice takes it away). It is on the screen while
// its hide count is 0 and its blink phase is on; BeginPaint hides it and EndPaint shows it
// again so that painting does not leave stray inversions. The owner's task blinks it while
// its queue is empty (see user_caret.h for when the blink starts over).
#include "kernel/task.h"
#include "user/user_caret.h"
#include "user/user_window.h"
#include "win_gdi.h"
#include "win_kernel.h"

namespace {

constexpr UINT kDefaultBlinkTime = 530;  // milliseconds per phase (on, then off)

struct Caret {
  HWND owner = 0;
  HBITMAP bitmap = 0;
  int width = 0;
  int height = 0;
  POINT pos{0, 0};
  int hideCount = 1;
  bool drawn = false;   // inverted on the screen now
  bool blinkOn = true;  // the blink phase
  DWORD nextBlink = 0;  // clock time of the next phase change
};

struct CaretState {
  Caret caret;
  UINT blinkTime = kDefaultBlinkTime;
  std::function<DWORD()> clock;
};

CaretState& State() {
  static CaretState state;
  return state;
}

DWORD Now() {
  CaretState& s = State();
  return s.clock ? s.clock() : GetTickCount();
}

void Invert(Caret& c) {
  if (UserLiveWindow(c.owner) == nullptr) return;
  HDC dc = GetDC(c.owner);
  if (dc == 0) return;
  PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, DSTINVERT);
  ReleaseDC(c.owner, dc);
}

void Draw(Caret& c, bool on) {
  if (c.drawn == on) return;
  Invert(c);
  c.drawn = on;
}

// Brings the screen in line with the hide count and the blink phase.
void Sync(Caret& c) { Draw(c, c.hideCount == 0 && c.blinkOn); }

// The caret shows from now on for a full blink period.
void Restart(Caret& c) {
  c.blinkOn = true;
  c.nextBlink = Now() + State().blinkTime;
}

// The caret of a window that went away is gone with it.
Caret* Live() {
  Caret& c = State().caret;
  if (c.owner != 0 && UserLiveWindow(c.owner) == nullptr) c = Caret{};
  return c.owner != 0 ? &c : nullptr;
}

// The caret when `task` owns it and it is not hidden.
Caret* ShownFor(Task* task) {
  Caret* c = Live();
  if (c == nullptr || c->hideCount != 0) return nullptr;
  Window* w = UserLiveWindow(c->owner);
  return (w != nullptr && w->task == task) ? c : nullptr;
}

// Signed distance on the wrapping millisecond clock.
int32_t Until(DWORD when, DWORD now) { return static_cast<int32_t>(when - now); }

}  // namespace

void UserCaretHideFor(HWND hwnd) {
  if (Caret* c = Live(); c != nullptr && c->owner == hwnd) {
    ++c->hideCount;
    Sync(*c);
  }
}

void UserCaretShowFor(HWND hwnd) {
  if (Caret* c = Live(); c != nullptr && c->owner == hwnd && c->hideCount > 0) {
    --c->hideCount;
    Sync(*c);
  }
}

void UserCaretTick(Task* task) {
  Caret* c = ShownFor(task);
  if (c == nullptr) return;
  const DWORD now = Now();
  if (Until(c->nextBlink, now) > 0) return;
  c->blinkOn = !c->blinkOn;
  c->nextBlink = now + State().blinkTime;
  Sync(*c);
}

uint32_t UserCaretNextBlink(Task* task) {
  Caret* c = ShownFor(task);
  if (c == nullptr) return kTaskWaitForever;
  const int32_t left = Until(c->nextBlink, Now());
  return left > 0 ? static_cast<uint32_t>(left) : 0;
}

void UserCaretRestartBlink(Task* task) {
  Caret* c = Live();
  if (c == nullptr) return;
  Window* w = UserLiveWindow(c->owner);
  if (w == nullptr || w->task != task) return;
  Restart(*c);
  Sync(*c);
}

void UserCaretSetClock(std::function<DWORD()> clock) { State().clock = std::move(clock); }

extern "C" {

void WINAPI CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  TaskCurrent();
  if (UserLiveWindow(hwnd) == nullptr) return;
  DestroyCaret();
  Caret& c = State().caret;
  c = Caret{};
  c.owner = hwnd;
  c.bitmap = bitmap;
  c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
  if (bitmap > 1) {
    BITMAP info{};
    if (GetObject(bitmap, sizeof info, &info) != 0) {
      c.width = info.bmWidth;
      c.height = info.bmHeight;
    }
  }
}

void WINAPI DestroyCaret(void) {
  TaskCurrent();
  if (Caret* c = Live()) {
    Draw(*c, false);
    *c = Caret{};
  }
}

void WINAPI HideCaret(HWND hwnd) {
  TaskCurrent();
  Caret* c = Live();
  if (c == nullptr || (hwnd != 0 && hwnd != c->owner)) return;
  ++c->hideCount;
  Sync(*c);
}

void WINAPI ShowCaret(HWND hwnd) {
  TaskCurrent();
  Caret* c = Live();
  if (c == nullptr || (hwnd != 0 && hwnd != c->owner) || c->hideCount == 0) return;
  if (--c->hideCount == 0) Restart(*c);
  Sync(*c);
}

void WINAPI SetCaretPos(int x, int y) {
  TaskCurrent();
  Caret* c = Live();
  if (c == nullptr) return;
  Draw(*c, false);
  c->pos = POINT{x, y};
  Restart(*c);
  Sync(*c);
}

void WINAPI GetCaretPos(POINT* point) {
  TaskCurrent();
  if (point == nullptr) return;
  Caret* c = Live();
  *point = c != nullptr ? c->pos : POINT{0, 0};
}

void WINAPI SetCaretBlinkTime(UINT milliseconds) {
  TaskCurrent();
  State().blinkTime = milliseconds == 0 ? kDefaultBlinkTime : milliseconds;
  if (Caret* c = Live()) c->nextBlink = Now() + State().blinkTime;
}

UINT WINAPI GetCaretBlinkTime(void) {
  TaskCurrent();
  return State().blinkTime;
}

}  // extern "C"
