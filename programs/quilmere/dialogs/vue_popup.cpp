// The Tree Mode pop-up of the views dialog: asks whether the tree should show which
// branches can be expanded, and writes the answer to the tree's look-ahead setting.
#include "skin/dlg_run.h"
#include "dialogs/vue_internal.h"
#include "dialogs/vue_views.h"
#include "services/fpo_exports.h"
#include "services/fpo_program.h"
#include "services/er_report.h"
#include "view/vpo_panel.h"
#include "view/vpto_view.h"
#include "win_dialog.h"
#include "win_kernel.h"
#include "win_profile.h"
#include "win_user.h"

namespace {

// Report numbers.
constexpr WORD kUnit = 412;
constexpr WORD kFnPictures = 4101;
constexpr WORD kFnWindows = 4102;
constexpr WORD kFnRun = 4103;

constexpr DlgButtonReports kButtonReports = {kUnit, kFnPictures, kUnit, kFnWindows, 1};

// Layout, in pixels from the pop-up's top-left.
constexpr DlgLayout kLayout = {.offsetX = 229,
                               .offsetY = 137,
                               .width = 186,
                               .height = 152,
                               .titleLeft = DLG_TITLE_LEFT,
                               .titleWidth = 164,
                               .titleBand = 15};
constexpr int kLineX[2] = {24, 28};
constexpr int kLineY[2] = {36, 48};
constexpr int kButtonWidth = 78;
constexpr int kLookAheadDefault = 1;  // as the tree reads it

constexpr DlgButtonPlace kPlaces[VUE_PU_COUNT] = {
    {13, 69, kButtonWidth, "EEBUTYESON", "EEBUTYESOFF"},
    {95, 69, kButtonWidth, "EEBUTNOON", "EEBUTNOOFF"},
    {54, 106, kButtonWidth, "EEBUTCANCELON", "EEBUTCANCELOFF"},
};

void InitPopup(HWND popup) {
  VueRun& run = VueRunState();
  run.popup = popup;
  DlgSetSkin(run.popupSkin, kLayout, IDS_VUE_PU_TITLE, "Tree Mode");
  DlgLoadString(IDS_VUE_PU_LINE1, run.popupLines[0], sizeof run.popupLines[0], "Should the tree indicate");
  DlgLoadString(IDS_VUE_PU_LINE2, run.popupLines[1], sizeof run.popupLines[1], "expandable branches?");
  if (!DlgOpenSkin(run.popupSkin, popup, kLayout.offsetX, kLayout.offsetY, "VUEPUDB"))
    ErReport(kUnit, kFnPictures, 1, 0);
  DlgMakeButtons(run.popupButtons, kPlaces, VUE_PU_COUNT, VUE_PU_BUTTON_CLASS, popup, kButtonReports);
  // In the tree, the answer it already follows is of no use.
  if (VPOGetViewMode() == VPO_MODE_TREE) {
    const BOOL on =
        GetPrivateProfileInt(VPTO_LOOKAHEAD_SECTION, VPTO_LOOKAHEAD_KEY, kLookAheadDefault, Fpo().settingsFile) != 0;
    run.popupButtons[on ? VUE_PU_YES : VUE_PU_NO].enabled = FALSE;
  }
}

void PaintPopup(HWND popup) {
  const VueRun& run = VueRunState();
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(popup, &paint);
  DlgDrawSkin(dc, run.popupSkin);
  for (int i = 0; i < 2; ++i) DlgDrawText(dc, run.popupLines[i], kLineX[i], kLineY[i], TRUE);
  EndPaint(popup, &paint);
  LPOFPOINVALIDATECHILDREN(popup);
}

void Act(int which) {
  VueRun& run = VueRunState();
  if (which == VUE_PU_CANCEL) {
    EndDialog(run.popup, VUE_PU_ANSWER_CANCEL);
    return;
  }
  WritePrivateProfileString(VPTO_LOOKAHEAD_SECTION, VPTO_LOOKAHEAD_KEY, which == VUE_PU_YES ? "1" : "0",
                            Fpo().settingsFile);
  EndDialog(run.popup, VUE_PU_ANSWER_CHOSEN);
}

void FreePopup(void) {
  VueRun& run = VueRunState();
  DlgFreeSkin(run.popupSkin);
  DlgFreeButtons(run.popupButtons, VUE_PU_COUNT);
  run.popup = 0;
}

}  // namespace

int VueTreeModePopup(HWND parent) {
  const int answer = DlgRunModal(VUE_PU_TEMPLATE, parent, VUEPUDBWNDPROC, FreePopup);
  if (answer < 0) ErReport(kUnit, kFnRun, 1, 0);
  return answer == VUE_PU_ANSWER_CHOSEN ? VUE_PU_ANSWER_CHOSEN : VUE_PU_ANSWER_CANCEL;
}

BOOL CALLBACK VUEPUDBWNDPROC(HWND popup, UINT message, WPARAM, LPARAM) {
  return FpoPaintedDialogProc(popup, message, InitPopup, PaintPopup, TRUE);
}

LRESULT CALLBACK VUEPUBUTTONWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DlgButtonProc(window, message, wParam, lParam, VueRunState().popupButtons, VUE_PU_COUNT, Act);
}
