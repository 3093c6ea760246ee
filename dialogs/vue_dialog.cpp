// The views dialog: icon, list and tree buttons that change the view panel's mode, the tree
// one through the Tree Mode pop-up, and Cancel.
#include "dialogs/vue_views.h"

#include "dialogs/vue_internal.h"
#include "foundation/fpo_exports.h"
#include "foundation/fpo_program.h"
#include "panels/fbpo_buttons.h"
#include "services/er_report.h"
#include "view/vpo_messages.h"
#include "view/vpo_panel.h"
#include "win_dialog.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

// Report numbers.
constexpr WORD kUnitPrepare = 410;
constexpr WORD kFnPrepare = 4103;
constexpr WORD kUnitDialog = 411;
constexpr WORD kFnPictures = 4101;
constexpr WORD kFnWindows = 4102;

// Layout, in pixels from the dialog's top-left.
constexpr int kOffsetX = 259;
constexpr int kOffsetY = 111;
constexpr int kWidth = 126;   // the background; the dialog adds its shadow
constexpr int kHeight = 184;
constexpr int kTitleLeft = 11;
constexpr int kTitleWidth = 104;
constexpr int kTitleBand = 15;
constexpr int kViewButtonWidth = 100;
constexpr int kCancelWidth = 78;
constexpr int kButtonHeight = 33;

struct ButtonPlace {
  int x;
  int y;
  int width;
  LPCSTR on;
  LPCSTR off;
};
constexpr ButtonPlace kPlaces[VUE_BUTTON_COUNT] = {
    {24, 138, kCancelWidth, "EEBUTCANCELON", "EEBUTCANCELOFF"},
    {13, 33, kViewButtonWidth, "VUEBUTICONON", "VUEBUTICONOFF"},
    {13, 68, kViewButtonWidth, "VUEBUTLISTBOXON", "VUEBUTLISTBOXOFF"},
    {13, 103, kViewButtonWidth, "VUEBUTTREEON", "VUEBUTTREEOFF"},
};

void InitDialog(HWND dialog) {
  VueRun& run = VueRunState();
  run.dialog = dialog;
  run.skin.width = kWidth;
  run.skin.height = kHeight;
  run.skin.titleLeft = kTitleLeft;
  run.skin.titleWidth = kTitleWidth;
  run.skin.titleBand = kTitleBand;
  DlgLoadString(IDS_VUE_TITLE, run.skin.title, sizeof run.skin.title, "Views");
  if (!DlgOpenSkin(run.skin, dialog, kOffsetX, kOffsetY, "VUEDB")) ErReport(kUnitDialog, kFnPictures, 1, 0);
  for (int i = 0; i < VUE_BUTTON_COUNT; ++i) {
    const ButtonPlace& place = kPlaces[i];
    if (!DlgLoadButton(run.buttons[i], place.on, place.off))
      ErReport(kUnitDialog, kFnPictures, static_cast<WORD>(2 + i), 0);
    run.buttons[i].window = DlgMakeChild(VUE_BUTTON_CLASS, 0, place.x, place.y, place.width, kButtonHeight, dialog,
                                         kUnitDialog, kFnWindows, static_cast<WORD>(1 + i));
  }
  // The active mode's own button is of no use; in the tree the tree button stays, so that
  // its look-ahead can be changed.
  const WORD mode = VPOGetViewMode();
  if (mode == VPO_MODE_LIST) run.buttons[VUE_BUTTON_LIST].enabled = FALSE;
  if (mode == VPO_MODE_ICON) run.buttons[VUE_BUTTON_ICON].enabled = FALSE;
}

void SetView(WORD mode) {
  const HWND panel = VPOGetWindow();
  if (panel != 0) SendMessage(panel, VPOM_SETVIEW, mode, 0);
}

void Act(VueRun& run, int which) {
  switch (which) {
    case VUE_BUTTON_ICON:
      SetView(VPO_MODE_ICON);
      EndDialog(run.dialog, VUE_BUTTON_ICON);
      return;
    case VUE_BUTTON_LIST:
      SetView(VPO_MODE_LIST);
      EndDialog(run.dialog, VUE_BUTTON_LIST);
      return;
    case VUE_BUTTON_TREE: {
      EnableWindow(run.dialog, FALSE);
      const int answer = VueTreeModePopup(run.dialog);
      EnableWindow(run.dialog, TRUE);
      DlgDrawButton(run.buttons[VUE_BUTTON_TREE]);
      if (answer == VUE_PU_ANSWER_CANCEL) return;
      SetView(VPO_MODE_TREE);
      EndDialog(run.dialog, VUE_BUTTON_TREE);
      return;
    }
    default:
      EndDialog(run.dialog, VUE_BUTTON_CANCEL);
      return;
  }
}

void FreeRun(VueRun& run) {
  DlgFreeSkin(run.skin);
  for (DlgButton& button : run.buttons) DlgFreeButton(button);
  DlgUnregisterClass(VUE_BUTTON_CLASS);
  DlgUnregisterClass(VUE_PU_BUTTON_CLASS);
}

}  // namespace

VueRun& VueRunState(void) {
  static VueRun run{};
  return run;
}

WORD VUEOpen(void) {
  VueRun& run = VueRunState();
  run = VueRun{};
  DlgRegisterClass(VUE_BUTTON_CLASS, VUEBUTTONWNDPROC, 0, kUnitPrepare, kFnPrepare, 1);
  DlgRegisterClass(VUE_PU_BUTTON_CLASS, VUEPUBUTTONWNDPROC, 0, kUnitPrepare, kFnPrepare, 2);
  ClipCursor(nullptr);
  int result = VUE_BUTTON_CANCEL;
  try {
    result = DialogBox(Fpo().instance, VUE_TEMPLATE, Fpo().frame, VUEDBWNDPROC);
  } catch (...) {
    FreeRun(run);
    throw;
  }
  FreeRun(run);
  if (result > VUE_BUTTON_CANCEL && result < VUE_BUTTON_COUNT) {
    FbpoRestorePanels();
    return static_cast<WORD>(result);
  }
  return VUE_BUTTON_CANCEL;
}

BOOL CALLBACK VUEDBWNDPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
      return TRUE;
    case WM_PAINT:
      DlgPaintSkin(dialog, VueRunState().skin);
      return TRUE;
    case WM_ERASEBKGND:
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT CALLBACK VUEBUTTONWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  VueRun& run = VueRunState();
  DlgButton* button = DlgFindButton(run.buttons, VUE_BUTTON_COUNT, window);
  if (button == nullptr) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      DlgPaintButton(*button);
      return 0;
    case WM_LBUTTONDOWN:
      DlgPressButton(*button);
      return 0;
    case WM_LBUTTONUP:
      if (DlgReleaseButton(*button)) Act(run, static_cast<int>(button - run.buttons));
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
