// The painted dialogs' shared dialog procedure (see fpo_dialog_proc.h).
#include "services/fpo_dialog_proc.h"

#include "win_gdi.h"
#include "win_user.h"

BOOL FpoPaintedDialogProc(HWND dialog, UINT message, void (*init)(HWND), void (*paint)(HWND), BOOL initResult) {
  switch (message) {
    case WM_INITDIALOG:
      init(dialog);
      return initResult;
    case WM_PAINT:
      paint(dialog);
      return TRUE;
    case WM_ERASEBKGND:
      return TRUE;
    default:
      return FALSE;
  }
}

HFONT FpoDialogFont(HFONT font) { return font != 0 ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }
