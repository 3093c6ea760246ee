// The "STATIC" class: text (left-aligned and word-wrapped, centred, right-aligned, left-aligned
// without wrapping, or one simple line) on the brush the parent answers WM_CTLCOLOR
// (CTLCOLOR_STATIC) with, in the colours and mode it set; filled and framed rectangles in the
// frame, desktop and window colours; an icon (SS_ICON: the one its text names, loaded from
// the window's instance, or the one STM_SETICON gave) sized to the system's icon size.
// Clicks pass through to the window below.
#include "user/control_internal.h"
#include "user/user_syscolor.h"
#include "win_icon.h"

namespace {

constexpr DWORD kStaticTypeMask = 0x0F;

struct StaticState {
  HFONT font = 0;
  HICON icon = 0;
};

ControlStates<StaticState>& States() {
  static ControlStates<StaticState> states;
  return states;
}

// The DrawText format of a text style; false for the styles that are no text.
bool TextFormat(DWORD style, UINT* format) {
  UINT f = 0;
  switch (style & kStaticTypeMask) {
    case SS_LEFT:
      f = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS;
      break;
    case SS_CENTER:
      f = DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
      break;
    case SS_RIGHT:
      f = DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS;
      break;
    case SS_LEFTNOWORDWRAP:
      f = DT_LEFT | DT_EXPANDTABS;
      break;
    case SS_SIMPLE:
      f = DT_LEFT | DT_SINGLELINE;
      break;
    default:
      return false;
  }
  if (style & SS_NOPREFIX) f |= DT_NOPREFIX;
  *format = f;
  return true;
}

// The system colour of the rectangle and frame styles.
int ShapeColor(DWORD type) {
  switch (type) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME:
      return COLOR_WINDOWFRAME;
    case SS_GRAYRECT:
    case SS_GRAYFRAME:
      return COLOR_BACKGROUND;
    default:
      return COLOR_WINDOW;
  }
}

void Paint(HWND hwnd, HDC hdc, const StaticState& s) {
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return;
  RECT r;
  GetClientRect(hwnd, &r);
  const DWORD style = w->style;
  const DWORD type = style & kStaticTypeMask;
  UINT format = 0;
  if (TextFormat(style, &format)) {
    HBRUSH brush = ControlColor(hwnd, hdc, CTLCOLOR_STATIC);
    if (brush != 0) FillRect(hdc, &r, brush);
    const HGDIOBJ oldFont = SelectObject(hdc, ControlFont(s.font));
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(hdc, w->text.c_str(), static_cast<int>(w->text.size()), &r, format);
    SelectObject(hdc, oldFont);
    return;
  }
  switch (type) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
      FillRect(hdc, &r, UserSysColorBrush(ShapeColor(type)));
      return;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
      FrameRect(hdc, &r, UserSysColorBrush(ShapeColor(type)));
      return;
    default: {
      // SS_ICON draws its icon on the parent's background; unknown types the background only.
      HBRUSH brush = ControlColor(hwnd, hdc, CTLCOLOR_STATIC);
      if (brush != 0) FillRect(hdc, &r, brush);
      if (type == SS_ICON && s.icon != 0) DrawIcon(hdc, 0, 0, s.icon);
      return;
    }
  }
}

// An icon control takes the size of the icons it shows, whatever size it was made with.
void FitToIcon(HWND hwnd) {
  SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool IsIconControl(HWND hwnd) {
  return (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & kStaticTypeMask) == SS_ICON;
}

void Repaint(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
}

}  // namespace

LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) States().Create(hwnd);
  StaticState* s = States().Get(hwnd);
  if (s == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY:
      States().Erase(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CREATE: {
      Window* w = UserLiveWindow(hwnd);
      if (w == nullptr || !IsIconControl(hwnd)) return 0;
      if (!w->text.empty()) s->icon = LoadIcon(w->instance, w->text.c_str());
      FitToIcon(hwnd);
      return 0;
    }
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      if (hdc != 0) Paint(hwnd, hdc, *s);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
      Repaint(hwnd);
      return result;
    }
    case WM_ENABLE:
      Repaint(hwnd);
      return 0;
    case WM_SETFONT:
      s->font = static_cast<HFONT>(wParam);
      if (lParam != 0) Repaint(hwnd);
      return 0;
    case WM_GETFONT:
      return s->font;
    case STM_SETICON: {
      const HICON old = s->icon;
      s->icon = static_cast<HICON>(wParam);
      Repaint(hwnd);
      return old;
    }
    case STM_GETICON:
      return s->icon;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
