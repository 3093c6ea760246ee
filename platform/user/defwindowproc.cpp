// The default window procedure: text, erasing, hit testing by the frame's geometry, cursor
// shapes from the class, click activation, focus on activation, WM_WINDOWPOSCHANGED to
// WM_MOVE / WM_SIZE, closing (Alt+F4 -> WM_SYSCOMMAND SC_CLOSE -> WM_CLOSE -> DestroyWindow)
// and the show commands of WM_SYSCOMMAND. The non-client module extends it (user_defwindow.h).
#include <cstring>

#include "kernel/task.h"
#include "user/user_defwindow.h"
#include "user/user_syscolor.h"
#include "user/user_window.h"
#include "win_gdi.h"
#include "win_icon.h"

namespace {

UserNonClientProc gNonClient = nullptr;
HCURSOR gArrow = 0;

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

LRESULT HitTest(Window* w, POINT p) {
  if (!Inside(w->rect, p)) return HTNOWHERE;
  if (w->style & WS_MINIMIZE) return HTCAPTION;
  if (Inside(w->client, p)) return HTCLIENT;
  if (w->style & WS_THICKFRAME) {
    const int fx = GetSystemMetrics(SM_CXFRAME);
    const int fy = GetSystemMetrics(SM_CYFRAME);
    const bool left = p.x < w->rect.left + fx;
    const bool right = p.x >= w->rect.right - fx;
    const bool top = p.y < w->rect.top + fy;
    const bool bottom = p.y >= w->rect.bottom - fy;
    if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
  }
  if ((w->style & WS_CAPTION) == WS_CAPTION && p.y < w->client.top) {
    const RECT insets = UserFrameInsets(w->style, w->exStyle, false);
    const int captionTop = w->rect.top + insets.top - GetSystemMetrics(SM_CYCAPTION) + 1;
    if (p.y >= captionTop) {
      const int box = GetSystemMetrics(SM_CXSIZE);
      const int innerLeft = w->rect.left + insets.left;
      int innerRight = w->rect.right - insets.right;
      if ((w->style & WS_SYSMENU) && p.x < innerLeft + box) return HTSYSMENU;
      if (w->style & WS_MAXIMIZEBOX) {
        if (p.x >= innerRight - box) return HTMAXBUTTON;
        innerRight -= box;
      }
      if ((w->style & WS_MINIMIZEBOX) && p.x >= innerRight - box) return HTMINBUTTON;
      return HTCAPTION;
    }
  }
  if (w->style & WS_VSCROLL)
    if (p.x >= w->client.right && p.y >= w->client.top && p.y < w->client.bottom) return HTVSCROLL;
  if (w->style & WS_HSCROLL)
    if (p.y >= w->client.bottom && p.x >= w->client.left && p.x < w->client.right) return HTHSCROLL;
  return HTBORDER;
}

LRESULT SetCursorDefault(Window* w, WPARAM wParam, LPARAM lParam) {
  const HWND hwnd = w->handle;
  if ((w->style & WS_CHILD) && w->parent != nullptr && w->parent != UserDesktop()) {
    if (UserSend(w->parent, WM_SETCURSOR, wParam, lParam) != 0) return TRUE;
    if ((w = UserLiveWindow(hwnd)) == nullptr) return TRUE;
  }
  const int hit = static_cast<SHORT>(LOWORD(lParam));
  const UINT mouse = HIWORD(lParam);
  if (hit == HTERROR) {
    if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) {
      MessageBeep(0);
      // A click on a window that a modal popup disables brings that popup forward.
      Window* top = UserTopLevelOf(w);
      HWND popup = GetLastActivePopup(UserHandle(top));
      if (popup != 0 && popup != UserHandle(top)) SetActiveWindow(popup);
    }
    return FALSE;
  }
  if (hit == HTCLIENT) {
    if (w->windowClass->cursor != 0) {
      SetCursor(w->windowClass->cursor);
      return TRUE;
    }
    return FALSE;
  }
  if (gArrow == 0) gArrow = LoadCursor(0, IDC_ARROW);
  if (gArrow != 0) SetCursor(gArrow);
  return FALSE;
}

LRESULT SysCommand(HWND hwnd, Window* w, WPARAM wParam) {
  switch (wParam & 0xFFF0) {
    case SC_CLOSE:
      if (w->windowClass->style & CS_NOCLOSE) return 0;
      UserSendHandle(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case SC_MINIMIZE:
      ShowWindow(hwnd, SW_MINIMIZE);
      return 0;
    case SC_MAXIMIZE:
      ShowWindow(hwnd, SW_SHOWMAXIMIZED);
      return 0;
    case SC_RESTORE:
      if (w->style & WS_MINIMIZE) {
        if (UserSendHandle(hwnd, WM_QUERYOPEN, 0, 0) == 0) return 0;
      }
      ShowWindow(hwnd, SW_RESTORE);
      return 0;
    default:
      return 0;
  }
}

LRESULT EraseWith(HWND hwnd, HDC hdc, HBRUSH brush) {
  if (brush == 0 || hdc == 0) return 0;
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(hdc, &r, brush);
  return 1;
}

}  // namespace

void UserSetNonClientProc(UserNonClientProc proc) { gNonClient = proc; }
void UserSetArrowCursor(HCURSOR cursor) { gArrow = cursor; }
HCURSOR UserArrowCursor() { return gArrow; }

LRESULT UserDefWindowProcBase(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) {
    // A window being destroyed still answers its text questions.
    w = UserWindow(hwnd);
    if (w == nullptr) return 0;
  }
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      if (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (r == nullptr) return 0;
      const RECT insets = UserFrameInsets(w->style, w->exStyle, (w->style & WS_MINIMIZE) != 0);
      r->left += insets.left;
      r->top += insets.top;
      r->right = std::max(r->left, static_cast<int>(r->right - insets.right));
      r->bottom = std::max(r->top, static_cast<int>(r->bottom - insets.bottom));
      return 0;
    }
    case WM_NCHITTEST:
      return HitTest(w, POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
    case WM_NCACTIVATE:
      return TRUE;
    case WM_SETTEXT:
      w->text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      const size_t n = std::min(w->text.size(), static_cast<size_t>(wParam - 1));
      std::memcpy(buffer, w->text.data(), n);
      buffer[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
      // An icon draws its class icon; other windows are just validated.
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (Window* after = UserLiveWindow(hwnd);
          hdc != 0 && after != nullptr && (after->style & WS_MINIMIZE) && after->windowClass->icon != 0)
        DrawIcon(hdc, 0, 0, after->windowClass->icon);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return EraseWith(hwnd, static_cast<HDC>(wParam), UserBackgroundBrush(w->windowClass->background));
    case WM_ICONERASEBKGND:
      return EraseWith(hwnd, static_cast<HDC>(wParam), UserSysColorBrush(COLOR_BACKGROUND));
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      return TRUE;
    case WM_SYSCOMMAND:
      return SysCommand(hwnd, w, wParam);
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the active window.
      if (wParam == VK_F4 && (static_cast<DWORD>(lParam) & (1u << 29)))
        if (Window* top = UserTopLevelOf(w)) UserSend(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SETCURSOR:
      return SetCursorDefault(w, wParam, lParam);
    case WM_MOUSEACTIVATE:
      if ((w->style & WS_CHILD) && w->parent != nullptr && w->parent != UserDesktop()) {
        const LRESULT parentAnswer = UserSend(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (parentAnswer != 0) return parentAnswer;
      }
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(lParam) == 0) SetFocus(hwnd);
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (pos == nullptr) return 0;
      const UINT flags = pos->flags;
      if (!(flags & SWP_NOMOVE)) {
        const POINT at = UserParentOrigin(w);
        UserSendHandle(hwnd, WM_MOVE, 0, MAKELPARAM(w->client.left - at.x, w->client.top - at.y));
        if ((w = UserLiveWindow(hwnd)) == nullptr) return 0;
      }
      if (!(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED)) {
        const WPARAM state = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                             : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                        : SIZE_RESTORED;
        UserSendHandle(hwnd, WM_SIZE, state,
                       MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
      }
      return 0;
    }
    case WM_CTLCOLOR: {
      const HDC hdc = static_cast<HDC>(wParam);
      if (HIWORD(lParam) == CTLCOLOR_SCROLLBAR) return UserSysColorBrush(COLOR_SCROLLBAR);
      SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
      SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
      return UserSysColorBrush(COLOR_WINDOW);
    }
    case WM_QUERYDRAGICON:
      return w->windowClass->icon;
    case WM_CANCELMODE:
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_SETREDRAW:
      w->redrawOff = wParam == 0;
      return 0;
    default:
      return 0;
  }
}

extern "C" {

LRESULT WINAPI DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TaskCurrent();
  if (gNonClient != nullptr) {
    LRESULT result = 0;
    if (gNonClient(hwnd, message, wParam, lParam, &result)) return result;
  }
  return UserDefWindowProcBase(hwnd, message, wParam, lParam);
}

}  // extern "C"
