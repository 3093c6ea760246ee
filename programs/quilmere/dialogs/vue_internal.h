// The views dialog's insides: its layout, the buttons of the dialog and of its Tree Mode
// pop-up, and the state of one run.
#pragma once

#include "skin/dlg_skin.h"
#include "win_types.h"

#define VUE_TEMPLATE "FPOCustomDialogBox"
#define VUE_PU_TEMPLATE "EEErrorDialogBox"

// The buttons of the dialog; their numbers are the dialog's results (0 for Cancel).
enum VueButton { VUE_BUTTON_CANCEL, VUE_BUTTON_ICON, VUE_BUTTON_LIST, VUE_BUTTON_TREE, VUE_BUTTON_COUNT };
// The buttons of the pop-up.
enum VuePopupButton { VUE_PU_YES, VUE_PU_NO, VUE_PU_CANCEL, VUE_PU_COUNT };

// The pop-up's answers.
#define VUE_PU_ANSWER_CANCEL 0
#define VUE_PU_ANSWER_CHOSEN 1

struct VueRun {
  HWND dialog;
  DlgSkin skin;
  DlgButton buttons[VUE_BUTTON_COUNT];
  HWND popup;
  DlgSkin popupSkin;
  DlgButton popupButtons[VUE_PU_COUNT];
  char popupLines[2][DLG_TITLE_SIZE];
};

VueRun& VueRunState(void);

// Runs the Tree Mode pop-up over `parent`: VUE_PU_ANSWER_CHOSEN after Yes or No (the
// look-ahead setting written), VUE_PU_ANSWER_CANCEL after Cancel.
int VueTreeModePopup(HWND parent);
