// The slider of the function button panel (FBPOPBSLIDERWNDPROC): a click rolls the command
// pad out or back, and a refusal of input flashes it with a beep.
#include "services/fpo_pause.h"
#include "services/res_cursor.h"
#include "panels/fbpo_internal.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

// Turns clicks on the slider into pad changes, with the press and the release sharing the state
// from Fbpo(). Press records the window and the cursor position and confines the cursor; Release
// undoes that before FbpoSwitchPads tells the bundle, flips sliderState and repaints. sliderState
// also picks the picture, index 1 while the command pad is out and 0 otherwise, so it has to
// change before the repaint.
int StateIndex(void) { return Fbpo().sliderState == FBPO_SLIDER_COMMAND_PAD ? 1 : 0; }

void Press(HWND window) {
  FbpoState& state = Fbpo();
  state.pressed = window;
  state.sliderReleased = FALSE;
  GetCursorPos(&state.pressPoint);
  FbpoShowPicture(window, state.sliderOff[StateIndex()]);
  RECT rect;
  GetWindowRect(window, &rect);
  // The rectangle is in screen coordinates, as cursor clipping needs, and keeps the pointer over
  // the slider until Release frees it.
  LPORESCLIPCURSOR(&rect);
}

void Release(void) {
  FbpoState& state = Fbpo();
  // A release with no press here belongs to a drag. The test for 0 matters because pressed and
  // slider would also compare equal when both are 0.
  if (state.pressed != state.slider || state.slider == 0) {
    FbpoEndDragRelease();
    return;
  }
  // Cleared before FbpoSwitchPads, whose repaint would otherwise still choose the pressed picture.
  state.pressed = 0;
  state.sliderReleased = TRUE;
  LPORESCLIPCURSOR(nullptr);
  SetCursorPos(state.pressPoint.x, state.pressPoint.y);
  FbpoSwitchPads();
}

}  // namespace

void FbpoPaintSlider(void) {
  const FbpoState& state = Fbpo();
  const bool showPressed = state.pressed != 0 && state.pressed == state.slider;
  FbpoShowPicture(state.slider, showPressed ? state.sliderOff[StateIndex()] : state.sliderOn[StateIndex()]);
}

void FbpoSwitchPads(void) {
  FbpoState& state = Fbpo();
  // Read once before sliderState changes, since the message, the new state and the button change
  // must all follow the same direction.
  const BOOL rollingOut = state.sliderState == FBPO_SLIDER_PAD;
  const HWND bundle = FbpoBundleWindow();
  if (bundle != 0) SendMessage(bundle, rollingOut ? BPOM_ROLLOUT : BPOM_ROLLBACK, 0, 0);
  state.sliderState = rollingOut ? FBPO_SLIDER_COMMAND_PAD : FBPO_SLIDER_PAD;
  if (rollingOut)
    FbpoDisableButtons(FBPO_BUTTONS_PAD_ONLY);
  else
    FbpoEnableButtons(FBPO_BUTTONS_PAD_ONLY);
  FbpoPaintSlider();
}

// The pressed picture of the state shown, a beep, a tenth of a second without handling any
// message, and the released picture again.
BOOL FbpoRefuseClick(UINT message, WORD bundleState, HWND slider) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      break;
    default:
      // Messages other than these clicks go back to the caller for normal handling, even while the
      // command pad is out.
      return FALSE;
  }
  if (bundleState == FBPO_BUNDLE_NORMAL) return FALSE;
  if (slider != 0) SendMessage(slider, FBPOM_REFUSE, 0, 0);
  return TRUE;
}

void FbpoRefuse(void) {
  const FbpoState& state = Fbpo();
  FbpoShowPicture(state.slider, state.sliderOff[StateIndex()]);
  MessageBeep(MB_OK);
  FpoPause(FBPO_REFUSE_FLASH_MS);
  FbpoPaintSlider();
}

LRESULT CALLBACK FBPOPBSLIDERWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT shared = 0;
  if (FbpoSharedMessage(message, wParam, &shared)) return shared;
  switch (message) {
    case WM_PAINT:
      FbpoPaintSlider();
      // Painting does not go through BeginPaint, so the update region is cleared here; otherwise
      // WM_PAINT would keep coming.
      ValidateRect(window, nullptr);
      return 0;
    case WM_LBUTTONDOWN:
      if (!FbpoDragInProgress()) Press(window);
      return 0;
    case WM_LBUTTONUP:
      Release();
      return 0;
    case FBPOM_REFUSE:
      FbpoRefuse();
      return 0;
    case FBPOM_ROLLBACK:
      // FbpoSwitchPads toggles, so without this test a rollback request would roll the pad out
      // when it is already in.
      if (Fbpo().sliderState == FBPO_SLIDER_COMMAND_PAD) FbpoSwitchPads();
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
