// The Tree Mode pop-up of the views dialog: asks whether the tree should show which
// branches can be expanded, and writes the answer to the tree's look-ahead setting.
#include "dialogs/vue_internal.h"
#include "dialogs/vue_views.h"
#include "foundation/fpo_exports.h"
#include "foundation/fpo_program.h"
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

// Layout, in pixels from the pop-up's top-left.
constexpr int kOffsetX = 229;
constexpr int kOffsetY = 137;
constexpr int kWidth = 186;
constexpr int kHeight = 152;
constexpr int kTitleLeft = 11;
constexpr int kTitleWidth = 164;
constexpr int kTitleBand = 15;
constexpr int kLineX[2] = {24, 28};
constexpr int kLineY[2] = {36, 48};
constexpr int kButtonWidth = 78;
constexpr int kButtonHeight = 33;
constexpr int kLookAheadDefault = 1;  // as the tree reads it

struct ButtonPlace {
  int x;
  int y;
  LPCSTR on;
  LPCSTR off;
};
constexpr ButtonPlace kPlaces[VUE_PU_COUNT] = {
    {13, 69, "EEBUTYESON", "EEBUTYESOFF"},
    {95, 69, "EEBUTNOON", "EEBUTNOOFF"},
    {54, 106, "EEBUTCANCELON", "EEBUTCANCELOFF"},
};

void InitPopup(HWND popup) {
  VueRun& run = VueRunState();
  run.popup = popup;
  DlgSkin& skin = run.popupSkin;
  skin.width = kWidth;
  skin.height = kHeight;
  skin.titleLeft = kTitleLeft;
  skin.titleWidth = kTitleWidth;
  skin.titleBand = kTitleBand;
  DlgLoadString(IDS_VUE_PU_TITLE, skin.title, sizeof skin.title, "Tree Mode");
  DlgLoadString(IDS_VUE_PU_LINE1, run.popupLines[0], sizeof run.popupLines[0], "Should the tree indicate");
  DlgLoadString(IDS_VUE_PU_LINE2, run.popupLines[1], sizeof run.popupLines[1], "expandable branches?");
  if (!DlgOpenSkin(skin, popup, kOffsetX, kOffsetY, "VUEPUDB")) ErReport(kUnit, kFnPictures, 1, 0);
  for (int i = 0; i < VUE_PU_COUNT; ++i) {
    const ButtonPlace& place = kPlaces[i];
    if (!DlgLoadButton(run.popupButtons[i], place.on, place.off))
      ErReport(kUnit, kFnPictures, static_cast<WORD>(2 + i), 0);
    run.popupButtons[i].window = DlgMakeChild(VUE_PU_BUTTON_CLASS, 0, place.x, place.y, kButtonWidth, kButtonHeight,
                                              popup, kUnit, kFnWindows, static_cast<WORD>(1 + i));
  }
  // In the tree, the answer it already follows is of no use.
  if (VPOGetViewMode() == VPO_MODE_TREE) {
    const BOOL on = GetPrivateProfileInt(VPTO_LOOKAHEAD_SECTION, VPTO_LOOKAHEAD_KEY, kLookAheadDefault,
                                         Fpo().settingsFile) != 0;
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

void Act(VueRun& run, int which) {
  if (which == VUE_PU_CANCEL) {
    EndDialog(run.popup, VUE_PU_ANSWER_CANCEL);
    return;
  }
  WritePrivateProfileString(VPTO_LOOKAHEAD_SECTION, VPTO_LOOKAHEAD_KEY, which == VUE_PU_YES ? "1" : "0",
                            Fpo().settingsFile);
  EndDialog(run.popup, VUE_PU_ANSWER_CHOSEN);
}

void FreePopup(VueRun& run) {
  DlgFreeSkin(run.popupSkin);
  for (DlgButton& button : run.popupButtons) DlgFreeButton(button);
  run.popup = 0;
}

}  // namespace

int VueTreeModePopup(HWND parent) {
  VueRun& run = VueRunState();
  int answer = -1;
  try {
    answer = DialogBox(Fpo().instance, VUE_PU_TEMPLATE, parent, VUEPUDBWNDPROC);
  } catch (...) {
    FreePopup(run);
    throw;
  }
  FreePopup(run);
  if (answer < 0) ErReport(kUnit, kFnRun, 1, 0);
  return answer == VUE_PU_ANSWER_CHOSEN ? VUE_PU_ANSWER_CHOSEN : VUE_PU_ANSWER_CANCEL;
}

BOOL CALLBACK VUEPUDBWNDPROC(HWND popup, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      InitPopup(popup);
      return TRUE;
    case WM_PAINT:
      PaintPopup(popup);
      return TRUE;
    case WM_ERASEBKGND:
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT CALLBACK VUEPUBUTTONWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  VueRun& run = VueRunState();
  DlgButton* button = DlgFindButton(run.popupButtons, VUE_PU_COUNT, window);
  if (button == nullptr) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      DlgPaintButton(*button);
      return 0;
    case WM_LBUTTONDOWN:
      DlgPressButton(*button);
      return 0;
    case WM_LBUTTONUP:
      if (DlgReleaseButton(*button)) Act(run, static_cast<int>(button - run.popupButtons));
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
