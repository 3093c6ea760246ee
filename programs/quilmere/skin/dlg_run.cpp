// Modal runs of the skinned dialogs and pop-ups and the coloured field of their one-line
// edits.
#include "skin/dlg_run.h"

#include "services/fpo_program.h"
#include "win_gdi.h"
#include "win_kernel.h"

namespace {

constexpr COLORREF kFieldText = RGB(255, 255, 255);

}  // namespace

int DlgRunModal(LPCSTR templateName, HWND parent, DLGPROC procedure, void (*cleanup)(void)) {
  int result = -1;
  try {
    result = DialogBox(Fpo().instance, templateName, parent, procedure);
  } catch (...) {
    cleanup();
    throw;
  }
  cleanup();
  return result;
}

int DlgRunPopup(HWND dialog, int (*popup)(HWND parent), const DlgButton& button) {
  EnableWindow(dialog, FALSE);
  const int answer = popup(dialog);
  EnableWindow(dialog, TRUE);
  DlgDrawButton(button);
  return answer;
}

void DlgOpenField(DlgField& field) {
  field.brush = Fpo().navyBrush;
  field.ownBrush = FALSE;
  if (field.brush == 0) {
    field.brush = CreateSolidBrush(FPO_NAVY_RGB);
    field.ownBrush = TRUE;
  }
}

void DlgFreeField(DlgField& field) {
  if (field.ownBrush && field.brush != 0) DeleteObject(field.brush);
  field = DlgField{};
}

LRESULT DlgFieldParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const DlgField& field) {
  if (message == WM_CTLCOLOR && HIWORD(lParam) == CTLCOLOR_EDIT) {
    const HDC dc = static_cast<HDC>(wParam);
    SetBkColor(dc, FPO_NAVY_RGB);
    SetTextColor(dc, kFieldText);
    return static_cast<LRESULT>(field.brush);
  }
  return DefWindowProc(window, message, wParam, lParam);
}
