// The pad's two arrow buttons: they scroll the trail strip and slide the list view's panes
// along with it.
#include "services/fpo_program.h"
#include "services/res_cursor.h"
#include "panels/bpo_internal.h"
#include "view/vpo_messages.h"
#include "win_gdi.h"
#include "win_user.h"

namespace {

// The arrow being pressed (0: none).
HWND gPressed = 0;

BOOL IsLeft(HWND window) { return window == Bpo().leftArrow; }

BOOL Enabled(HWND window) { return IsLeft(window) ? Bpo().leftEnabled : Bpo().rightEnabled; }

void Show(HWND window, BOOL on) {
  const BpoPictures& pictures = Bpo().pictures;
  BpoShowPicture(
      window, IsLeft(window) ? (on ? pictures.leftOn : pictures.leftOff) : (on ? pictures.rightOn : pictures.rightOff));
}

void Press(HWND window) {
  if (!Enabled(window)) return;
  gPressed = window;
  Show(window, FALSE);
  RECT rect;
  GetWindowRect(window, &rect);
  LPORESCLIPCURSOR(&rect);
}

void Release(HWND window) {
  if (BpoDragInProgress()) {
    // A drag that ends over an arrow drops nothing.
    BpoEndDragWithoutDrop();
    return;
  }
  if (gPressed != window) return;
  gPressed = 0;
  const BOOL left = IsLeft(window);
  SendMessage(Bpo().window, left ? BPOM_SCROLLBACK : BPOM_SCROLLFORWARD, 0, 0);
  const HWND view = FpoPanelWindows().viewPanel;
  if (view != 0 && IsWindow(view)) SendMessage(view, left ? VPOM_SHIFTBACK : VPOM_SHIFTFORWARD, 1, 0);
  LPORESCLIPCURSOR(nullptr);
  if (IsWindow(window)) Show(window, Enabled(window));
}

}  // namespace

LRESULT CALLBACK PPOPBWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Show(window, Enabled(window));
      ValidateRect(window, nullptr);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case PPOM_ENABLEARROW:
    case PPOM_DISABLEARROW:
    case PPOM_PAINTARROW:
      if (Fpo().startupComplete) Show(window, Enabled(window));
      return 0;
    case WM_LBUTTONDOWN:
      Press(window);
      return 0;
    case WM_LBUTTONUP:
      Release(window);
      return 0;
    case WM_DESTROY:
      if (gPressed == window) {
        gPressed = 0;
        LPORESCLIPCURSOR(nullptr);
      }
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
