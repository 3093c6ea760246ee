// One modal run of a skinned dialog or pop-up, and what every run repeats: the run that
// frees what it made however it ends, a pop-up over its disabled parent, and the
// white-on-navy field of a one-line edit. (Their dialog procedure is the program's
// FpoPaintedDialogProc.)
#pragma once

#include "win_dialog.h"
#include "win_types.h"
#include "win_user.h"

#include "skin/dlg_skin.h"
#include "services/fpo_dialog_proc.h"

// Runs `templateName` modally over `parent` with `procedure`; `cleanup` runs when it ends,
// also when an abnormality report leaves it. The dialog's result.
int DlgRunModal(LPCSTR templateName, HWND parent, DLGPROC procedure, void (*cleanup)(void));
// A pop-up opened by `button` of `dialog`: the dialog is disabled while `popup` runs over
// it, then enabled again and the button redrawn. The pop-up's answer.
int DlgRunPopup(HWND dialog, int (*popup)(HWND parent), const DlgButton& button);

// The brush of a field's inside: the program's navy brush, or one of its own when the
// program has none.
struct DlgField {
  HBRUSH brush;
  BOOL ownBrush;
};
void DlgOpenField(DlgField& field);
void DlgFreeField(DlgField& field);
// The window procedure of a field's parent: its edit control is white on navy.
LRESULT DlgFieldParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const DlgField& field);
