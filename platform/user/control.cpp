// The standard control classes and the dialog class, registered as system classes when the
// platform library loads, and the helpers every control uses: notifications and colour
// requests to the parent, the drawing font, the focus hand-over to the dialog manager, and
// the dotted focus rectangle.
#include "kernel/task.h"
#include "user/control_internal.h"
#include "user/dialog_internal.h"
#include "user/user_syscolor.h"

namespace {

constexpr DWORD kInvertRgb = 0x00FFFFFFu;

void RegisterClasses() {
  UserRegisterSystemClass("BUTTON", CS_HREDRAW | CS_VREDRAW, ButtonWndProc, 0, 0, 0);
  UserRegisterSystemClass("STATIC", 0, StaticWndProc, 0, 0, 0);
  UserRegisterSystemClass("EDIT", CS_DBLCLKS, EditWndProc, 0, 0, 0);
  // The standard dialog class: white as the other windows of the scheme (the class brush is
  // a system colour + 1, so that it follows SetSysColors).
  UserRegisterSystemClass(WC_DIALOG, CS_SAVEBITS, DefDlgProc, DLGWINDOWEXTRA, 0, static_cast<HBRUSH>(COLOR_WINDOW + 1));
}

// The classes exist before any program can ask for them.
[[maybe_unused]] const bool gClassesRegistered = (RegisterClasses(), true);

}  // namespace

void ControlNotify(HWND control, WORD code) {
  const HWND parent = GetParent(control);
  if (parent == 0) return;
  SendMessage(parent, WM_COMMAND, GetWindowWord(control, GWW_ID), MAKELPARAM(control, code));
}

HBRUSH ControlColor(HWND control, HDC hdc, int type) {
  const HWND parent = (GetWindowLong(control, GWL_STYLE) & WS_CHILD) ? GetParent(control) : 0;
  const LPARAM lParam = MAKELPARAM(control, type);
  HBRUSH brush = 0;
  if (parent != 0) brush = static_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLOR, hdc, lParam));
  if (brush == 0) brush = static_cast<HBRUSH>(DefWindowProc(control, WM_CTLCOLOR, hdc, lParam));
  return brush;
}

HFONT ControlFont(HFONT set) { return set != 0 ? set : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

void ControlFocusGained(HWND control) {
  if (!(GetWindowLong(control, GWL_STYLE) & WS_CHILD)) return;
  const HWND parent = GetParent(control);
  if (parent != 0 && DialogStateOf(parent) != nullptr) DialogFocusMoved(parent, control);
}

extern "C" {

void WINAPI DrawFocusRect(HDC hdc, const RECT* rect) {
  if (rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top) return;
  auto dot = [hdc](int x, int y) {
    if (((x + y) & 1) != 0) return;
    const COLORREF old = GetPixel(hdc, x, y);
    if (old != CLR_INVALID) SetPixel(hdc, x, y, old ^ kInvertRgb);
  };
  const int right = rect->right - 1;
  const int bottom = rect->bottom - 1;
  for (int x = rect->left; x <= right; ++x) {
    dot(x, rect->top);
    if (bottom != rect->top) dot(x, bottom);
  }
  for (int y = rect->top + 1; y < bottom; ++y) {
    dot(rect->left, y);
    if (right != rect->left) dot(right, y);
  }
}

}  // extern "C"
