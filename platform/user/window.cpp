// Windows: creation with the original's message sequence, destruction (owned windows first,
// then WM_DESTROY parents before children, then WM_NCDESTROY children before parents),
// window words and longs, text, enabling.
#include <cstring>

#include "gdi/gdi_screen.h"
#include "kernel/handle_table.h"
#include "kernel/task.h"
#include "user/user_keyboard.h"
#include "user/user_paint.h"
#include "user/user_timer.h"
#include "user/user_window.h"

namespace {

constexpr const char* kDesktopClassName = "#32769";
// Where CW_USEDEFAULT places overlapped windows: a cascade from the top-left corner.
constexpr int kCascadeStep = 24;
constexpr int kCascadeSlots = 8;

int gCascadeNext = 0;

LRESULT CALLBACK DesktopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

bool ExtraRange(const std::vector<BYTE>& extra, int offset, int size) {
  return offset >= 0 && static_cast<size_t>(offset) + size <= extra.size();
}

// The window is gone from the system: out of the tree, its handle ended, its memory freed.
void FreeWindow(Window* w) {
  UserTimersWindowGone(w->handle);
  UserPaintWindowGone(w);
  UserForgetFocus(w);
  UserUnlink(w);
  for (Window* child : w->children) child->parent = nullptr;
  HandleRelease(w->handle, HandleKind::Window);
  UserClassWindowGone(w->windowClass);
  delete w;
}

void SendParentNotify(Window* w, UINT event) {
  Window* child = w;
  while (child != nullptr && (child->style & WS_CHILD) && !(child->exStyle & WS_EX_NOPARENTNOTIFY)) {
    Window* parent = child->parent;
    if (parent == nullptr || parent == UserDesktop()) break;
    HWND parentHandle = parent->handle;
    UserSendHandle(parentHandle, WM_PARENTNOTIFY, event, MAKELPARAM(w->handle, w->id));
    child = UserLiveWindow(parentHandle);
  }
}

// Removes a window and all below it without a message (a task that ended).
void DestroySilently(Window* w) {
  for (Window* child : std::vector<Window*>(w->children)) DestroySilently(child);
  w->destroying = true;
  FreeWindow(w);
}

// The windows of a task that ended go without a message to them: its code must not run
// any more. Other tasks see the screen uncovered and another window activated.
void DestroyTaskWindows(Task* task) {
  Window* desktop = UserDesktop();
  const bool activeGone = UserActiveWindow() != nullptr && UserActiveWindow()->task == task;
  for (Window* top : std::vector<Window*>(desktop->children)) {
    if (top->task != task) continue;
    const RECT area = top->rect;
    const bool shown = UserIsShown(top);
    DestroySilently(top);
    if (shown) UserInvalidateScreenArea(area, nullptr);
  }
  // Children that the task put into other tasks' windows go too.
  for (Window* w : UserDescendants(desktop))
    if (w->task == task && UserWindow(w->handle) != nullptr) DestroySilently(w);
  if (activeGone && UserActiveWindow() == nullptr) UserActivate(UserNextToActivate(nullptr), WA_ACTIVE);
  // The last task of a program takes its window classes along.
  bool lastOfItsProgram = true;
  for (Task* other : TaskList())
    if (other != task && !other->ended && other->instance == task->instance) lastOfItsProgram = false;
  if (lastOfItsProgram) UserForgetInstanceClasses(task->instance);
}

}  // namespace

Window* UserWindow(HWND hwnd) {
  if (Window* desktop = UserDesktop(); hwnd == desktop->handle) return desktop;
  return HandleGet<Window>(hwnd, HandleKind::Window);
}

Window* UserLiveWindow(HWND hwnd) {
  Window* w = UserWindow(hwnd);
  return (w != nullptr && !w->destroying) ? w : nullptr;
}

// The desktop is the session's own: made by the window system at its first use, whichever
// task that comes from, it belongs to no task (its messages run in the caller's task) and no
// task's end takes it along.
Window* UserDesktop() {
  static Window* desktop = nullptr;
  if (desktop == nullptr) {
    WindowClass* c =
        UserRegisterSystemClass(kDesktopClassName, 0, DesktopProc, 0, 0, static_cast<HBRUSH>(COLOR_BACKGROUND + 1));
    desktop = new Window();
    desktop->windowClass = c;
    ++c->windowCount;
    desktop->task = nullptr;
    desktop->proc = DesktopProc;
    desktop->style = WS_VISIBLE | WS_CLIPCHILDREN;
    const GdiScreenInfo& screen = GdiScreenGetInfo();
    desktop->rect = RECT{0, 0, screen.width, screen.height};
    desktop->client = desktop->rect;
    desktop->created = true;
    desktop->handle = HandleAllocate(HandleKind::Window, desktop);
    UserInputSetScreen(desktop->rect);
    TaskAddEndHook(DestroyTaskWindows);
    UserPaintDesktop(desktop->rect);
  }
  return desktop;
}

extern "C" {

HWND WINAPI GetDesktopWindow(void) {
  TaskCurrent();
  return UserDesktop()->handle;
}

HWND WINAPI CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                         HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

HWND WINAPI CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                           int height, HWND parentHandle, HMENU menu, HINSTANCE instance, LPVOID param) {
  Task* task = TaskCurrent();
  Window* desktop = UserDesktop();
  WindowClass* c = UserFindClass(className, instance);
  if (c == nullptr) return 0;

  Window* parent = desktop;
  Window* owner = nullptr;
  if (style & WS_CHILD) {
    parent = UserLiveWindow(parentHandle);
    if (parent == nullptr) return 0;
  } else if (parentHandle != 0) {
    Window* given = UserLiveWindow(parentHandle);
    if (given == nullptr) return 0;
    owner = given == desktop ? nullptr : UserTopLevelOf(given);
  }
  if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION | WS_CLIPSIBLINGS;

  const GdiScreenInfo& screen = GdiScreenGetInfo();
  const bool overlapped = !(style & (WS_CHILD | WS_POPUP));
  if (x == CW_USEDEFAULT) {
    if (overlapped) {
      x = y = kCascadeStep * (gCascadeNext++ % kCascadeSlots);
    } else {
      x = y = 0;
    }
  }
  if (width == CW_USEDEFAULT) {
    if (overlapped) {
      width = screen.width * 3 / 4;
      height = screen.height * 3 / 4;
    } else {
      width = height = 0;
    }
  }
  if (width < 0) width = 0;
  if (height < 0) height = 0;

  auto* w = new Window();
  w->handle = HandleAllocate(HandleKind::Window, w);
  if (w->handle == 0) {
    delete w;
    return 0;
  }
  w->windowClass = c;
  ++c->windowCount;
  w->task = task;
  w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->exStyle = exStyle;
  w->proc = c->proc;
  w->instance = instance;
  w->id = (style & WS_CHILD) ? static_cast<WORD>(menu) : 0;
  w->parent = parent;
  w->owner = owner;
  w->extra.assign(static_cast<size_t>(c->windowExtraBytes), 0);
  if (parent == desktop) {
    UserLinkTop(w);
  } else {
    UserLinkBottom(w);
  }
  const POINT origin = UserParentOrigin(w);
  UserSetGeometry(w, RECT{origin.x + x, origin.y + y, origin.x + x + width, origin.y + y + height});
  const HWND hwnd = w->handle;

  CREATESTRUCT cs{param,      instance,  menu,   parentHandle, height, width, y, x, static_cast<LONG>(style),
                  windowName, className, exStyle};
  if (overlapped || (style & WS_THICKFRAME)) {
    MINMAXINFO info{};
    info.ptMaxSize = POINT{screen.width, screen.height};
    info.ptMaxTrackSize = info.ptMaxSize;
    UserSendHandle(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    if (UserWindow(hwnd) == nullptr) return 0;
  }
  if (UserSendHandle(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0) {
    if (Window* gone = UserWindow(hwnd)) {
      gone->destroying = true;
      UserSendHandle(hwnd, WM_NCDESTROY, 0, 0);
      if (UserWindow(hwnd) != nullptr) FreeWindow(gone);
    }
    return 0;
  }
  if ((w = UserWindow(hwnd)) == nullptr) return 0;
  w->created = true;
  {
    const POINT at = UserParentOrigin(w);
    RECT calc = w->rect;
    OffsetRect(&calc, -at.x, -at.y);
    UserSendHandle(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc));
    if ((w = UserWindow(hwnd)) == nullptr) return 0;
    OffsetRect(&calc, at.x, at.y);
    w->client = calc;
  }
  if (UserSendHandle(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  if ((w = UserLiveWindow(hwnd)) == nullptr) return 0;
  const POINT at = UserParentOrigin(w);
  UserSendHandle(hwnd, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
  if ((w = UserLiveWindow(hwnd)) == nullptr) return 0;
  UserSendHandle(hwnd, WM_MOVE, 0, MAKELPARAM(w->client.left - at.x, w->client.top - at.y));
  if ((w = UserLiveWindow(hwnd)) == nullptr) return 0;
  SendParentNotify(w, WM_CREATE);
  if ((w = UserLiveWindow(hwnd)) == nullptr) return 0;
  if (style & WS_MINIMIZE) {
    ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMINIMIZED : SW_MINIMIZE);
    if (!(style & WS_VISIBLE) && UserLiveWindow(hwnd)) UserLiveWindow(hwnd)->style &= ~WS_VISIBLE;
  } else if (style & WS_VISIBLE) {
    ShowWindow(hwnd, SW_SHOW);
  }
  return UserLiveWindow(hwnd) != nullptr ? hwnd : 0;
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr || w == UserDesktop()) return FALSE;
  SendParentNotify(w, WM_DESTROY);
  if ((w = UserLiveWindow(hwnd)) == nullptr) return FALSE;
  if (UserIsTopLevel(w)) {
    for (Window* other : std::vector<Window*>(UserDesktop()->children))
      if (other->owner == w) DestroyWindow(other->handle);
    if ((w = UserLiveWindow(hwnd)) == nullptr) return FALSE;
  }
  if (w->style & WS_VISIBLE) {
    UserSetWindowPos(w, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if ((w = UserLiveWindow(hwnd)) == nullptr) return FALSE;
  }
  UserWindowLeaving(w, true);
  if ((w = UserLiveWindow(hwnd)) == nullptr) return FALSE;

  // Each window becomes "being destroyed" only when its own WM_DESTROY comes, parents
  // first: while a parent handles WM_DESTROY its children are still whole (their text, for
  // one, can still be read). A child that the parent destroyed or moved out meanwhile is
  // left alone.
  std::vector<HWND> tree{hwnd};
  for (Window* d : UserDescendants(w)) tree.push_back(d->handle);
  Window* root = w;
  std::vector<HWND> marked;
  for (HWND h : tree) {
    Window* d = UserWindow(h);
    if (d == nullptr || (d != root && (d->destroying || !UserIsDescendant(root, d)))) continue;
    d->destroying = true;
    marked.push_back(h);
    UserSendHandle(h, WM_DESTROY, 0, 0);
  }
  for (auto it = marked.rbegin(); it != marked.rend(); ++it) {
    if (UserWindow(*it) == nullptr) continue;
    UserSendHandle(*it, WM_NCDESTROY, 0, 0);
    if (Window* d = UserWindow(*it)) FreeWindow(d);
  }
  return TRUE;
}

BOOL WINAPI IsWindow(HWND hwnd) {
  TaskCurrent();
  return UserLiveWindow(hwnd) != nullptr;
}

BOOL WINAPI IsWindowVisible(HWND hwnd) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return FALSE;
  for (; w != nullptr; w = w->parent)
    if (!(w->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  return w != nullptr && !(w->style & WS_DISABLED);
}

BOOL WINAPI IsIconic(HWND hwnd) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  return w != nullptr && (w->style & WS_MINIMIZE) != 0;
}

BOOL WINAPI IsZoomed(HWND hwnd) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  return w != nullptr && (w->style & WS_MAXIMIZE) != 0;
}

BOOL WINAPI IsChild(HWND parent, HWND hwnd) {
  TaskCurrent();
  Window* p = UserLiveWindow(parent);
  Window* w = UserLiveWindow(hwnd);
  if (p == nullptr || w == nullptr) return FALSE;
  // Only the chain of WS_CHILD windows counts: an owned popup is no child of its owner.
  for (; w != nullptr && (w->style & WS_CHILD); w = w->parent)
    if (w->parent == p) return TRUE;
  return FALSE;
}

BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return FALSE;
  const BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    UserSendHandle(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    if (Window* focus = UserFocusWindow(); focus != nullptr && (focus == w || UserIsDescendant(w, focus))) SetFocus(0);
    if (Window* capture = UserLiveWindow(GetCapture()); capture == w) ReleaseCapture();
    UserSendHandle(hwnd, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}

void WINAPI SetWindowText(HWND hwnd, LPCSTR text) {
  TaskCurrent();
  if (UserLiveWindow(hwnd) == nullptr) return;
  UserSendHandle(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""));
}

// A window's text can be read until it is gone, its own WM_DESTROY included.
int WINAPI GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  TaskCurrent();
  if (UserWindow(hwnd) == nullptr || buffer == nullptr || size <= 0) return 0;
  buffer[0] = '\0';
  return static_cast<int>(
      UserSendHandle(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLength(HWND hwnd) {
  TaskCurrent();
  if (UserWindow(hwnd) == nullptr) return 0;
  return static_cast<int>(UserSendHandle(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

WORD WINAPI GetWindowWord(HWND hwnd, int offset) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return 0;
  switch (offset) {
    case GWW_HINSTANCE:
      return w->instance;
    case GWW_HWNDPARENT:
      if (w->style & WS_CHILD) return UserHandle(w->parent);
      return UserHandle(w->owner);
    case GWW_ID:
      return w->id;
    default:
      break;
  }
  if (!ExtraRange(w->extra, offset, 2)) return 0;
  WORD value;
  std::memcpy(&value, w->extra.data() + offset, 2);
  return value;
}

WORD WINAPI SetWindowWord(HWND hwnd, int offset, WORD value) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return 0;
  WORD old = 0;
  switch (offset) {
    case GWW_HINSTANCE:
      old = w->instance;
      w->instance = value;
      return old;
    case GWW_ID:
      old = w->id;
      w->id = value;
      return old;
    case GWW_HWNDPARENT:
      if (w->style & WS_CHILD) return 0;
      old = UserHandle(w->owner);
      if (Window* owner = UserLiveWindow(value); owner != nullptr && owner != UserDesktop()) {
        w->owner = UserTopLevelOf(owner);
      } else if (value == 0) {
        w->owner = nullptr;
      }
      return old;
    default:
      break;
  }
  if (!ExtraRange(w->extra, offset, 2)) return 0;
  std::memcpy(&old, w->extra.data() + offset, 2);
  std::memcpy(w->extra.data() + offset, &value, 2);
  return old;
}

LPARAM WINAPI GetWindowLong(HWND hwnd, int offset) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return 0;
  switch (offset) {
    case GWL_WNDPROC:
      return reinterpret_cast<LPARAM>(w->proc);
    case GWL_STYLE:
      return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(w->exStyle);
    default:
      break;
  }
  if (!ExtraRange(w->extra, offset, 4)) return 0;
  LONG value;
  std::memcpy(&value, w->extra.data() + offset, 4);
  return value;
}

LPARAM WINAPI SetWindowLong(HWND hwnd, int offset, LPARAM value) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return 0;
  LPARAM old = 0;
  switch (offset) {
    case GWL_WNDPROC:
      if (value == 0) return 0;
      old = reinterpret_cast<LPARAM>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_STYLE:
      old = static_cast<LONG>(w->style);
      w->style = static_cast<DWORD>(value);
      return old;
    case GWL_EXSTYLE:
      old = static_cast<LONG>(w->exStyle);
      w->exStyle = static_cast<DWORD>(value);
      return old;
    default:
      break;
  }
  if (!ExtraRange(w->extra, offset, 4)) return 0;
  LONG narrowOld;
  std::memcpy(&narrowOld, w->extra.data() + offset, 4);
  const LONG narrow = static_cast<LONG>(value);
  std::memcpy(w->extra.data() + offset, &narrow, 4);
  return narrowOld;
}

}  // extern "C"
