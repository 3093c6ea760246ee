// The views dialog: icon, list and tree buttons that change the view panel's mode, the tree
// one through the Tree Mode pop-up, and Cancel.
#include "dialogs/vue_views.h"

#include "skin/dlg_run.h"
#include "dialogs/vue_internal.h"
#include "services/fpo_exports.h"
#include "services/fpo_program.h"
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

constexpr DlgButtonReports kButtonReports = {kUnitDialog, kFnPictures, kUnitDialog, kFnWindows, 1};

// Layout, in pixels from the dialog's top-left.
constexpr DlgLayout kLayout = {.offsetX = 259,
                               .offsetY = 111,
                               .width = 126,
                               .height = 184,
                               .titleLeft = DLG_TITLE_LEFT,
                               .titleWidth = 104,
                               .titleBand = 15};
constexpr int kViewButtonWidth = 100;
constexpr int kCancelWidth = 78;

constexpr DlgButtonPlace kPlaces[VUE_BUTTON_COUNT] = {
    {24, 138, kCancelWidth, "EEBUTCANCELON", "EEBUTCANCELOFF"},
    {13, 33, kViewButtonWidth, "VUEBUTICONON", "VUEBUTICONOFF"},
    {13, 68, kViewButtonWidth, "VUEBUTLISTBOXON", "VUEBUTLISTBOXOFF"},
    {13, 103, kViewButtonWidth, "VUEBUTTREEON", "VUEBUTTREEOFF"},
};

void InitDialog(HWND dialog) {
  VueRun& run = VueRunState();
  run.dialog = dialog;
  DlgSetSkin(run.skin, kLayout, IDS_VUE_TITLE, "Views");
  if (!DlgOpenSkin(run.skin, dialog, kLayout.offsetX, kLayout.offsetY, "VUEDB"))
    ErReport(kUnitDialog, kFnPictures, 1, 0);
  DlgMakeButtons(run.buttons, kPlaces, VUE_BUTTON_COUNT, VUE_BUTTON_CLASS, dialog, kButtonReports);
  // The active mode's own button is of no use; in the tree the tree button stays, so that
  // its look-ahead can be changed.
  const WORD mode = VPOGetViewMode();
  if (mode == VPO_MODE_LIST) run.buttons[VUE_BUTTON_LIST].enabled = FALSE;
  if (mode == VPO_MODE_ICON) run.buttons[VUE_BUTTON_ICON].enabled = FALSE;
}

void PaintDialog(HWND dialog) { DlgPaintSkin(dialog, VueRunState().skin); }

void SetView(WORD mode) {
  const HWND panel = VPOGetWindow();
  if (panel != 0) SendMessage(panel, VPOM_SETVIEW, mode, 0);
}

void Act(int which) {
  VueRun& run = VueRunState();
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
      const int answer = DlgRunPopup(run.dialog, VueTreeModePopup, run.buttons[VUE_BUTTON_TREE]);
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

void FreeRun(void) {
  VueRun& run = VueRunState();
  DlgFreeSkin(run.skin);
  DlgFreeButtons(run.buttons, VUE_BUTTON_COUNT);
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
  const int result = DlgRunModal(VUE_TEMPLATE, Fpo().frame, VUEDBWNDPROC, FreeRun);
  if (result > VUE_BUTTON_CANCEL && result < VUE_BUTTON_COUNT) {
    FbpoRestorePanels();
    return static_cast<WORD>(result);
  }
  return VUE_BUTTON_CANCEL;
}

BOOL CALLBACK VUEDBWNDPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
  return FpoPaintedDialogProc(dialog, message, InitDialog, PaintDialog, TRUE);
}

LRESULT CALLBACK VUEBUTTONWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DlgButtonProc(window, message, wParam, lParam, VueRunState().buttons, VUE_BUTTON_COUNT, Act);
}
