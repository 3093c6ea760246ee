// The non-client module of the default window procedure: frame painting (WM_NCPAINT,
// WM_NCACTIVATE, a new title without WM_NCPAINT), mouse actions on the frame (caption drag,
// system-menu box, minimise and maximise buttons, double clicks), the system commands that
// need a loop of their own (move, the system menu), Alt+Space, and the default painting of
// an icon. It installs itself into DefWindowProc when the platform library loads.
#include <map>

#include "kernel/task.h"
#include "user/menu.h"
#include "user/nonclient.h"
#include "user/user_defwindow.h"
#include "win_icon.h"

namespace {

constexpr WPARAM kSysCommandMask = 0xFFF0;
constexpr LPARAM kAltDown = 1 << 29;  // key message lParam: Alt held

// What the module keeps for a window. The window pointer guards against a handle that a
// window silently destroyed (its task ended) left behind and a new window got again.
struct NonClientState {
  const Window* window = nullptr;
  bool activeKnown = false;
  bool active = false;
  HMENU systemMenu = 0;
};

std::map<HWND, NonClientState>& States() {
  static auto* states = new std::map<HWND, NonClientState>();
  return *states;
}

NonClientState* Find(HWND hwnd) {
  auto& states = States();
  auto it = states.find(hwnd);
  if (it == states.end()) return nullptr;
  if (it->second.window != UserWindow(hwnd)) {
    if (it->second.systemMenu != 0) DestroyMenu(it->second.systemMenu);
    states.erase(it);
    return nullptr;
  }
  return &it->second;
}

NonClientState& Get(HWND hwnd) {
  if (NonClientState* s = Find(hwnd)) return *s;
  NonClientState& s = States()[hwnd];
  s.window = UserWindow(hwnd);
  return s;
}

HWND TopLevel(HWND hwnd) {
  Window* w = UserLiveWindow(hwnd);
  return w != nullptr ? UserHandle(UserTopLevelOf(w)) : 0;
}

LRESULT NcButtonDown(HWND hwnd, WPARAM hit, LPARAM lParam) {
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return 0;
  switch (static_cast<int>(hit)) {
    case HTCAPTION:
      UserSendHandle(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
      break;
    case HTSYSMENU:
      UserSendHandle(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, lParam);
      break;
    case HTMINBUTTON:
      if (NonClientTrackBox(hwnd, HTMINBUTTON)) UserSendHandle(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
      break;
    case HTMAXBUTTON:
      if (NonClientTrackBox(hwnd, HTMAXBUTTON)) {
        const bool zoomed = (w = UserLiveWindow(hwnd)) != nullptr && (w->style & WS_MAXIMIZE);
        UserSendHandle(hwnd, WM_SYSCOMMAND, zoomed ? SC_RESTORE : SC_MAXIMIZE, lParam);
      }
      break;
    default:
      break;
  }
  return 0;
}

LRESULT NcDoubleClick(HWND hwnd, WPARAM hit, LPARAM lParam) {
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return 0;
  if (hit == HTSYSMENU) {
    UserSendHandle(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
  } else if (hit == HTCAPTION) {
    if (w->style & WS_MINIMIZE) {
      UserSendHandle(hwnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
    } else if (w->style & WS_MAXIMIZEBOX) {
      UserSendHandle(hwnd, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
    }
  }
  return 0;
}

// The system commands that run loops of their own; false for those the plain default
// procedure carries out.
bool SysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return true;
  switch (wParam & kSysCommandMask) {
    case SC_MOVE: {
      if (w->style & WS_MAXIMIZE) return true;
      const bool byMouse = (wParam & ~kSysCommandMask) != 0 && (GetKeyState(VK_LBUTTON) & 0x8000);
      const DWORD pressed = GetMessageTime();
      bool clicked = false;
      const POINT start{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      NonClientMoveLoop(hwnd, byMouse, start, &clicked);
      // A click on an icon (without dragging it) opens its system menu.
      if (clicked && IsIconic(hwnd)) NonClientTrackSystemMenu(hwnd, false, pressed);
      return true;
    }
    case SC_MOUSEMENU:
      NonClientTrackSystemMenu(hwnd, true, GetMessageTime());
      return true;
    case SC_KEYMENU:
      // Alt+Space opens the system menu; there are no menu bars for the other keys.
      if (lParam == ' ') NonClientTrackSystemMenu(hwnd, false, 0);
      return true;
    case SC_SIZE:
    case SC_TASKLIST:
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_ARRANGE:
    case SC_SCREENSAVE:
    case SC_HOTKEY:
      return true;
    default:
      return false;
  }
}

// An icon without a painting program shows its class icon.
bool PaintIcon(HWND hwnd) {
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr || !(w->style & WS_MINIMIZE) || w->windowClass->icon == 0) return false;
  const HICON icon = w->windowClass->icon;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc != 0) DrawIcon(dc, 0, 0, icon);
  EndPaint(hwnd, &ps);
  return true;
}

bool NonClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_NCPAINT:
      NonClientPaintFrame(hwnd);
      return true;
    case WM_NCACTIVATE:
      NonClientSetActive(hwnd, wParam != 0);
      NonClientPaintFrame(hwnd);
      *result = TRUE;
      return true;
    case WM_SETTEXT:
      // The new title is drawn here and now, without WM_NCPAINT: a program may set its title
      // while it handles WM_NCPAINT.
      *result = UserDefWindowProcBase(hwnd, message, wParam, lParam);
      NonClientPaintCaption(hwnd);
      return true;
    case WM_NCLBUTTONDOWN:
      *result = NcButtonDown(hwnd, wParam, lParam);
      return true;
    case WM_NCLBUTTONDBLCLK:
      *result = NcDoubleClick(hwnd, wParam, lParam);
      return true;
    case WM_SYSCHAR:
      if (wParam == ' ' && (lParam & kAltDown)) {
        UserSendHandle(TopLevel(hwnd), WM_SYSCOMMAND, SC_KEYMENU, ' ');
      } else if (lParam & kAltDown) {
        MessageBeep(0);
      }
      return true;
    case WM_SYSCOMMAND:
      return SysCommand(hwnd, wParam, lParam);
    case WM_PAINT:
      return PaintIcon(hwnd);
    case WM_NCDESTROY:
      NonClientForget(hwnd);
      return false;
    default:
      return false;
  }
}

struct Installer {
  Installer() { UserSetNonClientProc(NonClientProc); }
} gInstaller;

}  // namespace

bool NonClientIsActive(const Window* w) {
  if (NonClientState* s = Find(w->handle); s != nullptr && s->activeKnown) return s->active;
  return UserActiveWindow() == w;
}

void NonClientSetActive(HWND hwnd, bool active) {
  if (UserWindow(hwnd) == nullptr) return;
  NonClientState& s = Get(hwnd);
  s.activeKnown = true;
  s.active = active;
}

HMENU NonClientSystemMenu(HWND hwnd, bool create) {
  if (!create) {
    NonClientState* s = Find(hwnd);
    return s != nullptr && MenuFromHandle(s->systemMenu) != nullptr ? s->systemMenu : 0;
  }
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr || !(w->style & WS_SYSMENU)) return 0;
  NonClientState& s = Get(hwnd);
  if (MenuFromHandle(s.systemMenu) == nullptr) s.systemMenu = NonClientMakeSystemMenu(w);
  return s.systemMenu;
}

void NonClientForget(HWND hwnd) {
  auto& states = States();
  auto it = states.find(hwnd);
  if (it == states.end()) return;
  if (it->second.systemMenu != 0) DestroyMenu(it->second.systemMenu);
  states.erase(it);
}
