// The system input queue: stamped mouse and key events from any thread, routed to windows
// when a task takes them (capture, hit testing, disabled windows, double clicks, click
// activation, WM_SETCURSOR), and the key state at each event for GetKeyState.
#include <array>
#include <deque>
#include <mutex>
#include <string>

#include "kernel/task.h"
#include "user/user_input.h"
#include "user/user_keyboard.h"
#include "user/user_message.h"
#include "user/user_window.h"
#include "win_gdi.h"
#include "win_kernel.h"

namespace {

constexpr size_t kMaxQueuedEvents = 4096;  // beyond this the oldest input would be stale
constexpr UINT kDefaultDoubleClickTime = 500;
constexpr UINT kButtonDownMessage[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr UINT kButtonKey[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
// Client mouse messages minus this are their non-client twins.
constexpr UINT kNonClientOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;
constexpr int kHitTestLimit = 16;  // HTTRANSPARENT hand-overs followed at most

// Char: a character the host made with no key of its own (an input method), for the focus.
enum class EventKind : uint8_t { Move, Button, Key, Char };

// The key state an event leaves behind (for the keys GetKeyState is asked about during it).
constexpr std::array<UINT, 8> kSnapshotKeys = {VK_SHIFT,   VK_CONTROL, VK_MENU,    VK_LBUTTON,
                                               VK_RBUTTON, VK_MBUTTON, VK_CAPITAL, VK_NUMLOCK};

struct RawEvent {
  EventKind kind = EventKind::Move;
  POINT pos{0, 0};
  int button = 0;
  bool down = false;
  UINT key = 0;
  UINT scan = 0;
  bool extended = false;
  bool wasDown = false;
  DWORD time = 0;
  std::array<uint8_t, kSnapshotKeys.size()> keys{};
  bool seen = false;  // a task looked at it: moves are no longer merged into it
  uint64_t sequence = 0;
  // Keys of a host that makes the characters itself (see UserInputHostKey); Char events.
  bool hostText = false;
  bool altGr = false;
  std::string text;
  int refused = 0;
};

struct InputState {
  std::mutex lock;  // guards everything here; never held while a window procedure runs
  std::deque<RawEvent> queue;
  uint64_t nextSequence = 1;
  POINT cursor{0, 0};
  bool clipped = false;
  RECT clip{0, 0, 0, 0};
  RECT screen{0, 0, 640, 480};
  std::array<uint8_t, 256> async{};    // 0x80: down, 0x01: toggled
  std::array<uint8_t, 256> pressed{};  // went down since the last GetAsyncKeyState
  std::function<DWORD()> clock;
  bool swapped = false;
  UserBeepHook beep;
  int beeps = 0;
  std::function<void()> cursorHook;
};

InputState& Input() {
  static InputState* state = new InputState();
  return *state;
}

// Session-side state: only the running task touches it.
struct RoutingState {
  std::array<uint8_t, 256> sync{};  // the key state as of the last input message taken
  HWND capture = 0;
  HCURSOR cursor = 0;
  int showCount = 0;
  UINT doubleClickTime = kDefaultDoubleClickTime;
  struct Click {
    bool valid = false;
    int button = 0;
    HWND window = 0;
    DWORD time = 0;
    POINT pos{0, 0};
  } lastClick;
  UserHostKeyText lastHostKey;  // the characters of the last host key-down taken
  DWORD lastHostKeyTime = 0;
  WPARAM lastHostKeyCode = 0;
  LPARAM lastHostKeyParam = 0;
};

RoutingState& Routing() {
  static RoutingState state;
  return state;
}

DWORD Now(InputState& s) { return s.clock ? s.clock() : GetTickCount(); }

POINT Confine(const InputState& s, int x, int y) {
  const RECT& r = s.clipped ? s.clip : s.screen;
  x = std::max(static_cast<int>(r.left), std::min(x, static_cast<int>(r.right) - 1));
  y = std::max(static_cast<int>(r.top), std::min(y, static_cast<int>(r.bottom) - 1));
  return POINT{x, y};
}

void Snapshot(const InputState& s, RawEvent& e) {
  for (size_t i = 0; i < kSnapshotKeys.size(); ++i) e.keys[i] = s.async[kSnapshotKeys[i]];
}

void Queue(InputState& s, RawEvent e) {
  e.time = Now(s);
  Snapshot(s, e);
  if (e.kind == EventKind::Move && !s.queue.empty() && s.queue.back().kind == EventKind::Move && !s.queue.back().seen) {
    const uint64_t sequence = s.queue.back().sequence;
    s.queue.back() = e;
    s.queue.back().sequence = sequence;
    return;
  }
  if (s.queue.size() >= kMaxQueuedEvents) return;
  e.sequence = s.nextSequence++;
  s.queue.push_back(e);
}

void SetKey(std::array<uint8_t, 256>& keys, UINT key, bool down) {
  uint8_t& k = keys[key & 0xFF];
  if (down && !(k & 0x80)) k ^= 0x01;
  k = down ? (k | 0x80) : (k & ~0x80);
}

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

WPARAM MouseKeyFlags(const RawEvent& e) {
  auto down = [&](UINT key) {
    for (size_t i = 0; i < kSnapshotKeys.size(); ++i)
      if (kSnapshotKeys[i] == key) return (e.keys[i] & 0x80) != 0;
    return false;
  };
  WPARAM flags = 0;
  if (down(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (down(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (down(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (down(VK_SHIFT)) flags |= MK_SHIFT;
  if (down(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

bool SnapshotDown(const RawEvent& e, UINT key) {
  for (size_t i = 0; i < kSnapshotKeys.size(); ++i)
    if (kSnapshotKeys[i] == key) return (e.keys[i] & 0x80) != 0;
  return false;
}

// Where an event goes and as what.
struct Routed {
  Window* target = nullptr;  // nullptr: nobody takes it (it is dropped)
  MSG msg{};
  int hit = HTCLIENT;
  bool captured = false;
  bool doubleClick = false;
};

int GeometricHitTest(const Window* w, POINT p) {
  if (Contains(w->client, p)) return HTCLIENT;
  return Contains(w->rect, p) ? HTBORDER : HTNOWHERE;
}

Routed RouteMouse(const RawEvent& e, Task* self) {
  RoutingState& r = Routing();
  Routed out;
  Window* target = UserLiveWindow(r.capture);
  int hit = HTCLIENT;
  if (target != nullptr) {
    out.captured = true;
  } else {
    target = UserLiveWindow(WindowFromPoint(e.pos));
    for (int step = 0; target != nullptr && step < kHitTestLimit; ++step) {
      if (target == UserDesktop()) {
        target = nullptr;
        break;
      }
      if (target->style & WS_DISABLED) {
        hit = HTERROR;
        break;
      }
      if (target->task != self) {
        hit = GeometricHitTest(target, e.pos);
        break;
      }
      const HWND h = target->handle;
      hit = static_cast<int>(static_cast<SHORT>(UserSend(target, WM_NCHITTEST, 0, MAKELPARAM(e.pos.x, e.pos.y))));
      target = UserLiveWindow(h);
      if (target == nullptr || hit != HTTRANSPARENT) break;
      target = (target->style & WS_CHILD) ? target->parent : nullptr;
    }
  }
  if (target == nullptr) return out;
  out.target = target;
  out.hit = hit;
  UINT message = WM_MOUSEMOVE;
  if (e.kind == EventKind::Button) message = kButtonDownMessage[e.button] + (e.down ? 0 : 1);
  const bool client = hit == HTCLIENT || out.captured;
  if (e.kind == EventKind::Button && e.down && hit != HTERROR) {
    const bool wants = !client || (target->windowClass->style & CS_DBLCLKS);
    const auto& last = r.lastClick;
    const int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    const int cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // Strictly within the double-click time: a program that waited that long for the second
    // press has taken the first as a single click, and a press after its wait is one of its own.
    if (wants && last.valid && last.button == e.button && last.window == target->handle &&
        e.time - last.time < r.doubleClickTime && std::abs(e.pos.x - last.pos.x) <= cx &&
        std::abs(e.pos.y - last.pos.y) <= cy) {
      message += 2;  // WM_xBUTTONDOWN + 2 = WM_xBUTTONDBLCLK
      out.doubleClick = true;
    }
  }
  out.msg.hwnd = target->handle;
  out.msg.time = e.time;
  out.msg.pt = e.pos;
  if (client) {
    out.msg.message = message;
    out.msg.wParam = MouseKeyFlags(e);
    out.msg.lParam = MAKELPARAM(e.pos.x - target->client.left, e.pos.y - target->client.top);
  } else {
    out.msg.message = message - kNonClientOffset;
    out.msg.wParam = static_cast<WPARAM>(static_cast<WORD>(hit));
    out.msg.lParam = MAKELPARAM(e.pos.x, e.pos.y);
  }
  return out;
}

Routed RouteKey(const RawEvent& e) {
  Routed out;
  Window* focus = UserFocusWindow();
  Window* target = focus != nullptr ? focus : UserActiveWindow();
  if (target == nullptr) return out;
  const bool alt = SnapshotDown(e, VK_MENU);
  const bool ctrl = SnapshotDown(e, VK_CONTROL);
  // AltGr makes characters, as Ctrl+Alt does: no system keys.
  const bool system = focus == nullptr || (alt && !ctrl && !e.altGr) || e.key == VK_F10 || e.key == VK_MENU;
  out.target = target;
  out.msg.hwnd = target->handle;
  out.msg.message = e.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  out.msg.wParam = e.key;
  DWORD lParam = 1 | ((e.scan & 0xFF) << 16);
  if (e.extended) lParam |= 1u << 24;
  if (alt) lParam |= 1u << 29;
  if (e.wasDown || !e.down) lParam |= 1u << 30;
  if (!e.down) lParam |= 1u << 31;
  out.msg.lParam = static_cast<LPARAM>(static_cast<LONG>(lParam));
  out.msg.time = e.time;
  out.msg.pt = e.pos;
  if (e.kind == EventKind::Char) {
    out.msg.message = WM_CHAR;
    out.msg.wParam = static_cast<uint8_t>(e.text.empty() ? 0 : e.text[0]);
    out.msg.lParam = 1;
  }
  return out;
}

bool EraseEvent(uint64_t sequence) {
  InputState& s = Input();
  std::lock_guard<std::mutex> guard(s.lock);
  for (auto it = s.queue.begin(); it != s.queue.end(); ++it)
    if (it->sequence == sequence) {
      s.queue.erase(it);
      return true;
    }
  return false;
}

// Taking the event: the key state it left, click activation, the cursor shape. False when
// the message is eaten on the way.
bool TakeEffects(const RawEvent& e, Routed& routed) {
  RoutingState& r = Routing();
  for (size_t i = 0; i < kSnapshotKeys.size(); ++i) r.sync[kSnapshotKeys[i]] = e.keys[i];
  if (e.kind == EventKind::Key) {
    SetKey(r.sync, e.key, e.down);
    if (e.down) {
      r.lastHostKey = UserHostKeyText{e.hostText, e.text, e.refused};
      r.lastHostKeyTime = routed.msg.time;
      r.lastHostKeyCode = routed.msg.wParam;
      r.lastHostKeyParam = routed.msg.lParam;
    }
    return true;
  }
  if (e.kind == EventKind::Char) {
    // A character the code page lacks is refused where the user sees it typed.
    if (e.refused > 0) MessageBeep(0);
    return !e.text.empty();
  }
  if (e.kind == EventKind::Button && e.down) {
    if (routed.doubleClick) {
      r.lastClick.valid = false;
    } else if (routed.hit != HTERROR) {
      r.lastClick = RoutingState::Click{true, e.button, routed.msg.hwnd, e.time, e.pos};
    }
  }
  if (routed.captured) return true;
  const HWND hwnd = routed.msg.hwnd;
  const UINT mouseMessage = routed.hit == HTCLIENT ? routed.msg.message : routed.msg.message + kNonClientOffset;
  bool eat = false;
  if (e.kind == EventKind::Button && e.down && routed.hit != HTERROR) {
    Window* top = UserTopLevelOf(routed.target);
    if (top != nullptr && top != UserActiveWindow()) {
      const LRESULT answer = UserSendHandle(hwnd, WM_MOUSEACTIVATE, top->handle, MAKELPARAM(routed.hit, mouseMessage));
      if (answer != MA_NOACTIVATE && UserLiveWindow(top->handle) != nullptr)
        UserActivate(UserLiveWindow(top->handle), WA_CLICKACTIVE);
      eat = answer == MA_ACTIVATEANDEAT;
    }
  }
  if (UserLiveWindow(hwnd) == nullptr) return false;
  UserSendHandle(hwnd, WM_SETCURSOR, hwnd, MAKELPARAM(routed.hit, mouseMessage));
  return !eat && routed.hit != HTERROR && UserLiveWindow(hwnd) != nullptr;
}

}  // namespace

// ---- Backend side ------------------------------------------------------------------------------

// Tells the backend that the cursor changed. Not with the input lock held.
void CursorChanged() {
  InputState& s = Input();
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    hook = s.cursorHook;
  }
  if (hook) hook();
}

void UserInputMouseMove(int x, int y) {
  InputState& s = Input();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    s.cursor = Confine(s, x, y);
    RawEvent e;
    e.kind = EventKind::Move;
    e.pos = s.cursor;
    Queue(s, e);
  }
  SessionWake();
  CursorChanged();
}

void UserSetCursorHook(std::function<void()> hook) {
  InputState& s = Input();
  std::lock_guard<std::mutex> guard(s.lock);
  s.cursorHook = std::move(hook);
}

void UserInputMouseButton(UserMouseButton button, bool down) {
  InputState& s = Input();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    int index = static_cast<int>(button);
    if (s.swapped && index < 2) index = 1 - index;
    RawEvent e;
    e.kind = EventKind::Button;
    e.button = index;
    e.down = down;
    e.pos = s.cursor;
    e.wasDown = (s.async[kButtonKey[index]] & 0x80) != 0;
    SetKey(s.async, kButtonKey[index], down);
    if (down) s.pressed[kButtonKey[index]] = 1;
    Queue(s, e);
  }
  SessionWake();
}

namespace {

// A key event of `virtualKey` (0-255) at the pointer, with the key's state as it was before;
// the key's state then follows it. Call with the input lock held.
RawEvent KeyEvent(InputState& s, UINT virtualKey, bool down, UINT scanCode, bool extended) {
  RawEvent e;
  e.kind = EventKind::Key;
  e.key = virtualKey;
  e.down = down;
  e.scan = scanCode != 0 ? scanCode : UserKeyboardScanCode(virtualKey);
  e.extended = extended;
  e.pos = s.cursor;
  e.wasDown = (s.async[virtualKey] & 0x80) != 0;
  SetKey(s.async, virtualKey, down);
  if (down) s.pressed[virtualKey] = 1;
  return e;
}

}  // namespace

void UserInputKey(UINT virtualKey, bool down, UINT scanCode, bool extended) {
  InputState& s = Input();
  virtualKey &= 0xFF;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    Queue(s, KeyEvent(s, virtualKey, down, scanCode, extended));
  }
  SessionWake();
}

void UserInputHostKey(UINT virtualKey, UINT scanCode, bool extended, bool altGr, std::string_view text, int refused) {
  InputState& s = Input();
  virtualKey &= 0xFF;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    RawEvent e = KeyEvent(s, virtualKey, true, scanCode, extended);
    e.hostText = true;
    e.altGr = altGr;
    e.text = std::string(text);
    e.refused = refused;
    Queue(s, e);
  }
  SessionWake();
}

void UserInputHostText(std::string_view text, int refused) {
  InputState& s = Input();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    RawEvent e;
    e.kind = EventKind::Char;
    e.pos = s.cursor;
    e.hostText = true;
    // One event a character; refused ones ride on the first (or on an empty event).
    if (text.empty()) {
      e.refused = refused;
      Queue(s, e);
    }
    for (size_t i = 0; i < text.size(); ++i) {
      e.text = std::string(1, text[i]);
      e.refused = i == 0 ? refused : 0;
      Queue(s, e);
    }
  }
  SessionWake();
}

bool UserTakenHostKeyText(const MSG& msg, UserHostKeyText& out) {
  const RoutingState& r = Routing();
  if (!r.lastHostKey.fromHost || r.lastHostKeyTime != msg.time || r.lastHostKeyCode != msg.wParam ||
      r.lastHostKeyParam != msg.lParam)
    return false;
  out = r.lastHostKey;
  return true;
}

void UserInputSetClock(std::function<DWORD()> clock) {
  InputState& s = Input();
  std::lock_guard<std::mutex> guard(s.lock);
  s.clock = std::move(clock);
}

int UserInputPending() {
  InputState& s = Input();
  std::lock_guard<std::mutex> guard(s.lock);
  return static_cast<int>(s.queue.size());
}

bool UserSessionIdle() { return UserInputPending() == 0 && TaskSessionIdle(); }

UserCursorView UserCursorNow() {
  InputState& s = Input();
  UserCursorView view;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    view.position = s.cursor;
  }
  view.cursor = Routing().cursor;
  view.visible = Routing().showCount >= 0;
  return view;
}

void UserSetBeepHook(UserBeepHook hook) {
  InputState& s = Input();
  std::lock_guard<std::mutex> guard(s.lock);
  s.beep = std::move(hook);
}

int UserBeepCount() {
  InputState& s = Input();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.beeps;
}

void UserInputReset() {
  InputState& s = Input();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    s.queue.clear();
    s.cursor = POINT{0, 0};
    s.clipped = false;
    s.async.fill(0);
    s.pressed.fill(0);
    s.swapped = false;
    s.beeps = 0;
  }
  Routing() = RoutingState{};
}

// Sets the screen bounds that confine the pointer (when the desktop is made).
void UserInputSetScreen(const RECT& screen) {
  InputState& s = Input();
  std::lock_guard<std::mutex> guard(s.lock);
  s.screen = screen;
}

// ---- Task side ---------------------------------------------------------------------------------

std::optional<MSG> UserTakeInputMessage(Task* task, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
  InputState& s = Input();
  for (size_t index = 0;; ++index) {
    RawEvent e;
    {
      std::lock_guard<std::mutex> guard(s.lock);
      if (index >= s.queue.size()) return std::nullopt;
      s.queue[index].seen = true;
      e = s.queue[index];
    }
    const bool keyboard = e.kind == EventKind::Key || e.kind == EventKind::Char;
    Routed routed = keyboard ? RouteKey(e) : RouteMouse(e, task);
    if (routed.target == nullptr) {
      // Nobody's: over the desktop, or keys with no window active.
      if (EraseEvent(e.sequence)) --index;
      continue;
    }
    if (routed.target->task != task) continue;
    if (!UserInRange(routed.msg.message, filterMin, filterMax)) continue;
    if (filter != 0 && !UserWindowMatches(filter, routed.msg.hwnd)) continue;
    const bool refusedOnly = e.kind == EventKind::Char && e.text.empty();  // a beep, no message
    if (!remove) {
      if (refusedOnly) continue;
      return routed.msg;
    }
    if (EraseEvent(e.sequence)) --index;
    if (TakeEffects(e, routed)) return routed.msg;
  }
}

DWORD UserInputStatus(Task* task) {
  InputState& s = Input();
  std::vector<RawEvent> events;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    events.assign(s.queue.begin(), s.queue.end());
  }
  DWORD bits = 0;
  for (const RawEvent& e : events) {
    Window* owner = nullptr;
    if (e.kind == EventKind::Key || e.kind == EventKind::Char) {
      owner = UserFocusWindow() != nullptr ? UserFocusWindow() : UserActiveWindow();
    } else {
      owner = UserLiveWindow(Routing().capture);
      if (owner == nullptr) owner = UserLiveWindow(WindowFromPoint(e.pos));
    }
    if (owner == nullptr || owner->task != task) continue;
    bits |= e.kind == EventKind::Key || e.kind == EventKind::Char ? QS_KEY
            : e.kind == EventKind::Move                           ? QS_MOUSEMOVE
                                                                  : QS_MOUSEBUTTON;
  }
  return bits;
}

POINT UserCursorPos() {
  InputState& s = Input();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.cursor;
}

uint8_t UserSyncKeyState(UINT key) { return Routing().sync[key & 0xFF]; }

extern "C" {

HWND WINAPI SetCapture(HWND hwnd) {
  TaskCurrent();
  RoutingState& r = Routing();
  const HWND old = UserLiveWindow(r.capture) != nullptr ? r.capture : 0;
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr || w == UserDesktop()) return old;
  r.capture = hwnd;
  return old;
}

void WINAPI ReleaseCapture(void) {
  TaskCurrent();
  Routing().capture = 0;
}

HWND WINAPI GetCapture(void) {
  TaskCurrent();
  return UserHandle(UserLiveWindow(Routing().capture));
}

void WINAPI ClipCursor(const RECT* rect) {
  TaskCurrent();
  InputState& s = Input();
  std::lock_guard<std::mutex> guard(s.lock);
  if (rect == nullptr) {
    s.clipped = false;
    return;
  }
  RECT r = *rect;
  // A rectangle outside the screen confines to the nearest screen edge.
  r.left = std::max(s.screen.left, std::min(r.left, s.screen.right - 1));
  r.top = std::max(s.screen.top, std::min(r.top, s.screen.bottom - 1));
  r.right = std::max(r.left + 1, std::min(r.right, s.screen.right));
  r.bottom = std::max(r.top + 1, std::min(r.bottom, s.screen.bottom));
  s.clip = r;
  s.clipped = true;
  const POINT inside = Confine(s, s.cursor.x, s.cursor.y);
  if (inside.x != s.cursor.x || inside.y != s.cursor.y) {
    s.cursor = inside;
    RawEvent e;
    e.kind = EventKind::Move;
    e.pos = inside;
    Queue(s, e);
  }
}

void WINAPI GetClipCursor(RECT* rect) {
  TaskCurrent();
  if (rect == nullptr) return;
  InputState& s = Input();
  std::lock_guard<std::mutex> guard(s.lock);
  *rect = s.clipped ? s.clip : s.screen;
}

void WINAPI SetCursorPos(int x, int y) {
  TaskCurrent();
  UserInputMouseMove(x, y);
}

void WINAPI GetCursorPos(POINT* point) {
  TaskCurrent();
  if (point != nullptr) *point = UserCursorPos();
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
  TaskCurrent();
  const HCURSOR old = Routing().cursor;
  Routing().cursor = cursor;
  if (old != cursor) CursorChanged();
  return old;
}

HCURSOR WINAPI GetCursor(void) {
  TaskCurrent();
  return Routing().cursor;
}

int WINAPI ShowCursor(BOOL show) {
  TaskCurrent();
  const int count = show ? ++Routing().showCount : --Routing().showCount;
  CursorChanged();
  return count;
}

UINT WINAPI GetDoubleClickTime(void) {
  TaskCurrent();
  return Routing().doubleClickTime;
}

void WINAPI SetDoubleClickTime(UINT milliseconds) {
  TaskCurrent();
  Routing().doubleClickTime = milliseconds == 0 ? kDefaultDoubleClickTime : milliseconds;
}

BOOL WINAPI SwapMouseButton(BOOL swap) {
  TaskCurrent();
  InputState& s = Input();
  std::lock_guard<std::mutex> guard(s.lock);
  const BOOL old = s.swapped;
  s.swapped = swap != FALSE;
  return old;
}

int WINAPI GetKeyState(int virtualKey) {
  TaskCurrent();
  const uint8_t k = Routing().sync[virtualKey & 0xFF];
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

int WINAPI GetAsyncKeyState(int virtualKey) {
  TaskCurrent();
  InputState& s = Input();
  std::lock_guard<std::mutex> guard(s.lock);
  const int key = virtualKey & 0xFF;
  const int value = ((s.async[key] & 0x80) ? 0x8000 : 0) | s.pressed[key];
  s.pressed[key] = 0;
  return static_cast<SHORT>(value);
}

void WINAPI GetKeyboardState(BYTE* state) {
  TaskCurrent();
  if (state == nullptr) return;
  std::copy(Routing().sync.begin(), Routing().sync.end(), state);
}

void WINAPI SetKeyboardState(BYTE* state) {
  TaskCurrent();
  if (state == nullptr) return;
  std::copy(state, state + 256, Routing().sync.begin());
}

void WINAPI MessageBeep(UINT type) {
  TaskCurrent();
  InputState& s = Input();
  UserBeepHook hook;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    ++s.beeps;
    hook = s.beep;
  }
  if (hook) hook(type);
}

}  // extern "C"
