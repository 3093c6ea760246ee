// The slate's two scroll buttons (`SPOPBWNDPROC`): held with the left button they scroll one
// item at once and then every 100 ms; a right-button release jumps by groups (drives,
// applets, folders, files).
#include "services/bmp_draw.h"
#include "services/fpo_pause.h"
#include "services/res_cursor.h"
#include "panels/spo_internal.h"
#include "shared/hold_gdi.h"
#include "win_gdi.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

int SideOf(HWND button) { return button == Spo().buttons[1] ? 1 : 0; }

void PaintButton(HWND button) {
  const SpoState& s = Spo();
  const int side = SideOf(button);
  // ON: enabled and released; OFF: disabled or pressed.
  const bool on = s.buttonEnabled[side] && !s.buttonPressed[side];
  const HBITMAP picture =
      side == 1 ? (on ? s.pictures.rightOn : s.pictures.rightOff) : (on ? s.pictures.leftOn : s.pictures.leftOff);
  if (picture == 0) return;
  HoldWindowDC dc(button);
  LPOBMPDRAWBITMAP(dc, picture, 0, 0, SRCCOPY);
}

// Holds the button down: one step at once, then one every SPO_REPEAT_MS until the release.
void Press(HWND button) {
  SpoState& s = Spo();
  const int side = SideOf(button);
  const UINT step = side == 1 ? SPOM_SCROLLNEXT : SPOM_SCROLLPREV;
  s.buttonPressed[side] = TRUE;
  PaintButton(button);
  RECT area{};
  GetWindowRect(button, &area);
  SetCapture(button);
  {
    ResCursorConfinement confined(area);
    SendMessage(s.window, step, 0, 0);
    MSG msg;
    for (;;) {
      if (FpoPauseForMessage(button, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE, SPO_REPEAT_MS, &msg, FpoCaptureLost)) break;
      if (FpoCaptureLost(button)) break;  // taken away: no release will come
      SendMessage(s.window, step, 0, 0);
    }
  }
  if (GetCapture() == button) ReleaseCapture();
  s.buttonPressed[side] = FALSE;
  PaintButton(button);
}

WORD TypeAt(int index) { return SpoItemAt(index).type; }

}  // namespace

void SpoJumpGroup(BOOL forward) {
  SpoState& s = Spo();
  const int count = SpoItemCount();
  if (count <= SPO_VISIBLE_SLOTS) return;
  const int first = s.firstVisible < 0 ? 0 : s.firstVisible;
  const WORD type = TypeAt(first);
  if (forward) {
    int next = 0;  // past the last group comes the first
    for (int i = first + 1; i < count; ++i)
      if (TypeAt(i) != type) {
        next = i;
        break;
      }
    s.firstVisible = next;
    return;
  }
  // Back past two changes of type, round the end of the table; the item after the second
  // change opens the group before the current one.
  int i = first;
  WORD current = type;
  int changes = 0;
  for (int steps = 0; steps < count && changes < 2; ++steps) {
    const int before = (i - 1 + count) % count;
    if (TypeAt(before) != current) {
      ++changes;
      current = TypeAt(before);
    }
    i = before;
  }
  s.firstVisible = changes == 2 ? (i + 1) % count : first;
}

LRESULT CALLBACK SPOPBWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (SpoRefuseClick(message)) return 0;
  SpoState& s = Spo();
  const int side = SideOf(window);
  switch (message) {
    case WM_PAINT:
      PaintButton(window);
      ValidateRect(window, nullptr);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case SPOM_ENABLEARROW:
      if (!s.buttonEnabled[side]) {
        s.buttonEnabled[side] = TRUE;
        PaintButton(window);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (s.buttonEnabled[side]) Press(window);
      return 0;
    case WM_RBUTTONUP:
      if (s.buttonEnabled[side]) {
        SpoJumpGroup(side == 1);
        SendMessage(s.window, SPOM_REDRAW, 0, 0);
      }
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
