// The sort dialog's insides: its buttons, those of its Sort Default pop-up, the sort type
// each stands for, and the state of one run.
#pragma once

#include "skin/dlg_skin.h"
#include "filesystem/fdb_instance.h"
#include "win_types.h"

#define SRT_TEMPLATE "FPOCustomDialogBox"
#define SRT_PU_TEMPLATE "EEErrorDialogBox"

// The buttons of the dialog and, from SRT_BUTTON_DATE on, of the pop-up.
enum SrtButton {
  SRT_BUTTON_DATE,
  SRT_BUTTON_NAME,
  SRT_BUTTON_SIZE,
  SRT_BUTTON_TYPE,
  SRT_BUTTON_CANCEL,
  SRT_BUTTON_DEFAULT,
  SRT_BUTTON_COUNT
};
#define SRT_PU_COUNT (SRT_BUTTON_CANCEL + 1)
#define SRT_SORT_BUTTONS 4

// What a sort button sorts by: date newest first, name, size largest first, type.
inline constexpr BYTE kSrtSortTypes[SRT_SORT_BUTTONS] = {FDB_SORT_DATE_DESC, FDB_SORT_NAME, FDB_SORT_SIZE_DESC,
                                                         FDB_SORT_EXT};
#define SRT_CANCELLED (-1)

struct SrtRun {
  HWND dialog;
  DlgSkin skin;
  HBITMAP image;  // the dialog drawn over what lay under it, with its own shadow
  DlgButton buttons[SRT_BUTTON_COUNT];
  HWND popup;
  DlgSkin popupSkin;
  DlgButton popupButtons[SRT_PU_COUNT];
};

SrtRun& SrtRunState(void);

// The button of `sortType` (SRT_BUTTON_COUNT when no button sorts that way).
int SrtButtonOf(BYTE sortType);
// Runs the Sort Default pop-up over `parent`: the chosen sort type (now the default), or
// SRT_CANCELLED.
int SrtDefaultPopup(HWND parent);
