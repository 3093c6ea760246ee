// Dialog manager internals: the state of each dialog window, kept beside the window (the
// window's own extra bytes stay the program's: DWL_MSGRESULT and DWL_USER), and the
// operations the creation code, the default dialog procedure and the controls share.
#pragma once

#include "win_dialog.h"
#include "win_gdi.h"

struct DialogState {
  DLGPROC proc = nullptr;
  HFONT font = 0;       // WM_SETFONT (the template's font); 0: the system font
  HFONT ownedFont = 0;  // made from the template: deleted with the dialog
  int cxChar = 0;       // dialog base units in pixels
  int cyChar = 0;
  HWND focusSave = 0;       // the control that gets the focus when the dialog is activated
  WORD defId = 0;           // the default push button's id (0: none)
  bool defIdKnown = false;  // defId has been set or looked up
  bool ended = false;       // EndDialog was called
  int result = 0;
  bool modal = false;
};

// The state of `dialog`, nullptr when it is no dialog (no window of a class whose procedure
// reaches DefDlgProc has been made with that handle).
DialogState* DialogStateOf(HWND dialog);
// The state of `dialog`, made when it has none yet.
DialogState* DialogStateMake(HWND dialog);
void DialogStateDrop(HWND dialog);

// The system font's average character width and height (the base units without a font).
void DialogSystemBaseUnits(int* cxChar, int* cyChar);
// The base units of `font` (0: the system font).
void DialogFontBaseUnits(HFONT font, int* cxChar, int* cyChar);

// Moves the focus to `control` as the dialog manager does: an edit control gets its whole
// text selected, and the default push button's look follows the focus.
void DialogSetFocus(HWND dialog, HWND control);
// The focus moved to `control` (a child of `dialog`): the push button that Enter would press
// looks like the default one, the others do not.
void DialogFocusMoved(HWND dialog, HWND control);
// The control that the dialog manager gives the focus first: the first tab stop, else the
// first enabled control; 0 when there is none.
HWND DialogFirstFocus(HWND dialog);
