// The three buttons of the function button panel (FBPOPBWNDPROC): Help, Select All and New
// Folder, each with one flag that is 1 while it is enabled and released.
#include "services/res_cursor.h"
#include "panels/fbpo_internal.h"
#include "view/vpo_messages.h"
#include "win_user.h"

namespace {

// Select All picks the files of the current directory by this pattern.
constexpr char kSelectAllPattern[] = "*.*";

void RunCommand(WORD bit) {
  switch (bit) {
    case FBPO_BUTTON_HELP:
      FbpoCallHelpLink(FBPO_HELP_COMMAND, 0);
      break;
    case FBPO_BUTTON_SELECT_ALL: {
      const HWND view = FbpoViewPanelWindow();
      if (view != 0) SendMessage(view, VPOM_SELECTBYNAME, 0, reinterpret_cast<LPARAM>(kSelectAllPattern));
      break;
    }
    case FBPO_BUTTON_NEW_FOLDER:
      FbpoNewFolderLink();
      break;
    default:
      break;
  }
}

void Press(FbpoButton& button) {
  if (!button.flag || FbpoDragInProgress()) return;
  FbpoState& state = Fbpo();
  state.pressed = button.window;
  button.flag = FALSE;
  RECT rect;
  GetWindowRect(button.window, &rect);
  LPORESCLIPCURSOR(&rect);
  FbpoPaintButton(button);
}

void Release(FbpoButton& button) {
  FbpoState& state = Fbpo();
  if (state.pressed != button.window) {
    FbpoEndDragRelease();
    return;
  }
  state.pressed = 0;
  // FBPOM_ENABLE while the button was held means its command was taken away and given back.
  if (!button.flag) RunCommand(button.bit);
  LPORESCLIPCURSOR(nullptr);
  // The command may have ended the panel (a report unwinding); only a live button is drawn.
  if (FbpoFindButton(button.window) == nullptr) return;
  button.flag = TRUE;
  FbpoPaintButton(button);
}

}  // namespace

void FbpoPaintButton(const FbpoButton& button) { FbpoShowPicture(button.window, button.flag ? button.on : button.off); }

void FbpoEnableButtons(WORD bits) {
  const BOOL padShown = FbpoBundleState() == FBPO_BUNDLE_NORMAL;
  for (FbpoButton& button : Fbpo().buttons) {
    if ((bits & button.bit) == 0) continue;
    if (button.bit != FBPO_BUTTON_HELP && !padShown) continue;
    button.flag = TRUE;
    FbpoPaintButton(button);
  }
}

void FbpoDisableButtons(WORD bits) {
  for (FbpoButton& button : Fbpo().buttons) {
    if ((bits & button.bit) == 0) continue;
    button.flag = FALSE;
    FbpoPaintButton(button);
  }
}

LRESULT CALLBACK FBPOPBWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  FbpoButton* button = FbpoFindButton(window);
  if (button == nullptr) return DefWindowProc(window, message, wParam, lParam);
  LRESULT shared = 0;
  if (FbpoSharedMessage(message, wParam, &shared)) return shared;
  switch (message) {
    case WM_PAINT:
      FbpoPaintButton(*button);
      ValidateRect(window, nullptr);
      return 0;
    case WM_LBUTTONDOWN:
      Press(*button);
      return 0;
    case WM_LBUTTONUP:
      Release(*button);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
