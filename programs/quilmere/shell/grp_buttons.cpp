// The picture buttons of the group dialog and of its Properties dialog: pressed with the
// cursor held on the button, acting when the button comes up; Options opens Properties and
// turns Cancel into Done, Save saves the run file, Cancel closes.
#include "services/bmp_draw.h"
#include "services/fpo_exports.h"
#include "services/fpo_program.h"
#include "services/res_cursor.h"
#include "shared/hold_gdi.h"
#include "shell/grp_internal.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_user.h"

namespace {

// Searches by window handle and writes `which` only on a match. Until InitDialog has stored a
// button's handle, messages sent during its creation match nothing here, and ButtonProc gives them
// default handling.
GrpButton* MainButtonOf(HWND window, int* which) {
  GrpMain& state = GrpMainState();
  for (int i = 0; i < GRP_BUTTON_COUNT; ++i)
    if (state.buttons[i].window == window) {
      *which = i;
      return &state.buttons[i];
    }
  return nullptr;
}

GrpButton* PropertiesButtonOf(HWND window, int* which) {
  GrpProperties& state = GrpPropertiesState();
  for (int i = 0; i < GRP_PU_BUTTON_COUNT; ++i)
    if (state.buttons[i].window == window) {
      *which = i;
      return &state.buttons[i];
    }
  return nullptr;
}

// The cursor is held inside the button, so the button-up reaches this same window without mouse
// capture. GetWindowRect supplies the screen coordinates that the confinement needs.
void Press(GrpButton& button, BOOL& confined) {
  if (!button.enabled) return;
  RECT rect;
  GetWindowRect(button.window, &rect);
  LPORESCLIPCURSOR(&rect);
  confined = TRUE;
  button.pressed = TRUE;
  GrpPaintButton(button);
}

// TRUE when a pressed button came up: the caller acts.
bool Release(GrpButton& button, BOOL& confined) {
  // A button-up with no press recorded, such as one on a disabled button, does nothing.
  if (!button.pressed) return false;
  button.pressed = FALSE;
  GrpPaintButton(button);
  // Freed before the caller acts, so that Properties does not open with the cursor still confined
  // to the Options button.
  if (confined) LPORESCLIPCURSOR(nullptr);
  confined = FALSE;
  return true;
}

void ShowDone(void) {
  GrpMain& state = GrpMainState();
  // Loading again would lose the first pair of handles. Cancel's pictures stay reachable through
  // cancelOn and cancelOff in the state.
  if (state.doneShown) return;
  GrpButton& second = state.buttons[GRP_BUTTON_CANCEL];
  second.on = LoadBitmap(Fpo().instance, "EEBUTDONEON");
  second.off = LoadBitmap(Fpo().instance, "EEBUTDONEOFF");
  state.doneShown = TRUE;
  GrpPaintButton(second);
}

void ActMain(int which) {
  GrpMain& state = GrpMainState();
  if (which == GRP_BUTTON_CANCEL) {
    GrpCloseMain();
    return;
  }
  // The FALSE state has to be undone on both ways out, so the catch repeats the TRUE call before
  // rethrowing. Done appears whenever Properties returns normally, whether or not anything was
  // saved.
  LPOFPOSETWINDOWSTATE(state.dialog, FALSE);
  try {
    GrpRunProperties();
  } catch (...) {
    LPOFPOSETWINDOWSTATE(state.dialog, TRUE);
    throw;
  }
  LPOFPOSETWINDOWSTATE(state.dialog, TRUE);
  ShowDone();
}

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, GrpButton* button, BOOL& confined,
                   void (*act)(int), int which) {
  if (button == nullptr) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // This pair only validates the window, since WM_PAINT would otherwise keep coming;
      // GrpPaintButton then draws the whole picture through a device context of its own.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      GrpPaintButton(*button);
      return 0;
    }
    case WM_LBUTTONDOWN:
      Press(*button, confined);
      return 0;
    case WM_LBUTTONUP:
      if (Release(*button, confined)) act(which);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
}  // namespace

void GrpPaintButton(const GrpButton& button) {
  if (button.window == 0) return;
  // A disabled button looks the same as a pressed one: both show the off picture.
  const HBITMAP picture = button.enabled && !button.pressed ? button.on : button.off;
  if (picture == 0) return;
  HoldWindowDC dc(button.window);
  LPOBMPDRAWBITMAP(dc, picture, 0, 0, SRCCOPY);
}

LRESULT CALLBACK GRPBUTTONWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  int which = 0;
  GrpButton* button = MainButtonOf(window, &which);
  return ButtonProc(window, message, wParam, lParam, button, GrpMainState().cursorConfined, ActMain, which);
}

LRESULT CALLBACK GRPPUBUTTONWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  int which = 0;
  GrpButton* button = PropertiesButtonOf(window, &which);
  return ButtonProc(window, message, wParam, lParam, button, GrpPropertiesState().cursorConfined, GrpPropertiesButtonUp,
                    which);
}
