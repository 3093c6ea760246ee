// The keyboard selection dialog: one line of text under a caller's title, with OK and
// Cancel; and the frame's typed character that opens it to select entries by name.
#include "dialogs/ks_ask.h"

#include "skin/dlg_run.h"
#include "skin/dlg_skin.h"
#include "services/fpo_exports.h"
#include "services/fpo_program.h"
#include "panels/fbpo_buttons.h"
#include "services/er_report.h"
#include "view/vpo_messages.h"
#include "win_dialog.h"
#include "win_gdi.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

// Report numbers.
constexpr WORD kUnitPrepare = 280;
constexpr WORD kFnClasses = 2801;
constexpr WORD kFnPictures = 2803;
constexpr WORD kUnitDialog = 281;
constexpr WORD kFnWindows = 2802;

constexpr DlgButtonReports kButtonReports = {kUnitPrepare, kFnPictures, kUnitDialog, kFnWindows, 3};

// Layout, in pixels from the dialog's top-left.
constexpr DlgLayout kLayout = {.offsetX = 230,
                               .offsetY = 62,
                               .width = 184,
                               .height = 102,
                               .titleLeft = DLG_TITLE_LEFT,
                               .titleWidth = 161,
                               .titleBand = 14};
constexpr int kEditX = 15;
constexpr int kEditY = 36;
constexpr int kEditWidth = 134;
constexpr int kEditHeight = 14;
constexpr int kButtonY = 57;
constexpr int kButtonWidth = 78;

enum KsButton { KS_BUTTON_OK, KS_BUTTON_CANCEL, KS_BUTTON_COUNT };

constexpr DlgButtonPlace kPlaces[KS_BUTTON_COUNT] = {
    {13, kButtonY, kButtonWidth, "EEBUTOKAYON", "EEBUTOKAYOFF"},
    {93, kButtonY, kButtonWidth, "EEBUTCANCELON", "EEBUTCANCELOFF"},
};

struct KsRun {
  UINT titleId;
  BOOL caretAtEnd;            // typing goes on after the text instead of replacing it
  char text[KS_BUFFER_SIZE];  // the caller's text going in, the entered text coming out
  HWND dialog;
  HWND editParent;
  HWND edit;
  WNDPROC previousEditProc;
  DlgField field;
  DlgSkin skin;
  DlgButton buttons[KS_BUTTON_COUNT];
};

KsRun& Run() {
  static KsRun run{};
  return run;
}

void InitDialog(HWND dialog) {
  KsRun& run = Run();
  run.dialog = dialog;
  DlgSetSkin(run.skin, kLayout, run.titleId, "");
  if (!DlgOpenSkin(run.skin, dialog, kLayout.offsetX, kLayout.offsetY, "KSDB"))
    ErReport(kUnitPrepare, kFnPictures, 1, 0);
  run.editParent = DlgMakeChild(KS_EDIT_PARENT_CLASS, 0, kEditX, kEditY, kEditWidth, kEditHeight, dialog, kUnitDialog,
                                kFnWindows, 1);
  run.edit =
      DlgMakeChild("EDIT", ES_AUTOHSCROLL, 0, 0, kEditWidth, kEditHeight, run.editParent, kUnitDialog, kFnWindows, 2);
  SendMessage(run.edit, WM_SETFONT, static_cast<WPARAM>(DlgBoldFont()), 0);
  SendMessage(run.edit, EM_LIMITTEXT, KS_TEXT_LIMIT, 0);
  SetWindowText(run.edit, run.text);
  const int length = lstrlen(run.text);
  SendMessage(run.edit, EM_SETSEL, 0, run.caretAtEnd ? MAKELPARAM(length, length) : MAKELPARAM(0, -1));
  run.previousEditProc =
      reinterpret_cast<WNDPROC>(SetWindowLong(run.edit, GWL_WNDPROC, reinterpret_cast<LPARAM>(KSNEWEDITWNDPROC)));
  DlgMakeButtons(run.buttons, kPlaces, KS_BUTTON_COUNT, KS_BUTTON_CLASS, dialog, kButtonReports);
  SetFocus(run.edit);
}

void Finish(KsRun& run, WORD answer) {
  if (answer == KS_OK) {
    char text[KS_BUFFER_SIZE] = {};
    GetWindowText(run.edit, text, sizeof text);
    lstrcpyn(run.text, text, sizeof run.text);
  }
  EndDialog(run.dialog, answer);
}

void PaintDialog(HWND dialog) { DlgPaintSkin(dialog, Run().skin); }

void Act(int which) {
  KsRun& run = Run();
  Finish(run, which == KS_BUTTON_OK ? KS_OK : KS_CANCEL);
}

void FreeRun(void) {
  KsRun& run = Run();
  DlgFreeSkin(run.skin);
  DlgFreeButtons(run.buttons, KS_BUTTON_COUNT);
  DlgFreeField(run.field);
  DlgUnregisterClass(KS_BUTTON_CLASS);
  DlgUnregisterClass(KS_EDIT_PARENT_CLASS);
}

}  // namespace

namespace {

WORD Ask(WORD title, LPSTR buffer, BOOL caretAtEnd) {
  if (buffer == nullptr) return KS_CANCEL;
  KsRun& run = Run();
  run = KsRun{};
  run.titleId = title;
  run.caretAtEnd = caretAtEnd;
  // The field takes 12 characters; a longer start is cut to what it can show and edit.
  lstrcpyn(run.text, buffer, KS_TEXT_LIMIT + 1);
  DlgOpenField(run.field);
  DlgRegisterClass(KS_BUTTON_CLASS, KSBUTTONWNDPROC, 0, kUnitPrepare, kFnClasses, 1);
  DlgRegisterClass(KS_EDIT_PARENT_CLASS, KSEDITPARENTWNDPROC, 0, kUnitPrepare, kFnClasses, 2);
  ClipCursor(nullptr);
  const int answer = DlgRunModal(KS_DIALOG_TEMPLATE, Fpo().frame, KSDBWNDPROC, FreeRun);
  if (answer != KS_OK) return KS_CANCEL;
  lstrcpyn(buffer, run.text, KS_BUFFER_SIZE);
  return KS_OK;
}

}  // namespace

WORD KSAsk(WORD title, LPSTR buffer) { return Ask(title, buffer, FALSE); }

void KSSelectByTyping(WORD character) {
  // While the command pad is out, typing selects nothing: the slider shows the refusal.
  if (FbpoSliderState() == FBPO_SLIDER_COMMAND_PAD) {
    if (const HWND slider = FbpoSliderWindow()) SendMessage(slider, FBPOM_REFUSE, 0, 0);
    return;
  }
  char text[KS_BUFFER_SIZE] = {};
  // Backspace, Tab, line feed, Enter (and any other control character) start empty.
  if (character >= ' ' && character <= 0xFF) text[0] = static_cast<char>(character);
  // The character typed in the frame is the first of the name: the caret follows it, so that
  // the next keys go on with the name instead of replacing it.
  if (Ask(IDS_KS_SELECTION, text, TRUE) != KS_OK) return;
  const HWND panel = FpoPanelWindows().viewPanel;
  if (panel != 0) SendMessage(panel, VPOM_SELECTBYNAME, 1, reinterpret_cast<LPARAM>(text));
}

BOOL CALLBACK KSDBWNDPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
  // FALSE after the start: the focus is in the field already.
  return FpoPaintedDialogProc(dialog, message, InitDialog, PaintDialog, FALSE);
}

LRESULT CALLBACK KSBUTTONWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DlgButtonProc(window, message, wParam, lParam, Run().buttons, KS_BUTTON_COUNT, Act);
}

LRESULT CALLBACK KSEDITPARENTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DlgFieldParentProc(window, message, wParam, lParam, Run().field);
}

LRESULT CALLBACK KSNEWEDITWNDPROC(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  KsRun& run = Run();
  // Enter and Escape come to the field, not to the dialog's keyboard handling.
  if (message == WM_GETDLGCODE)
    return CallWindowProc(run.previousEditProc, edit, message, wParam, lParam) | DLGC_WANTALLKEYS;
  if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE))
    Finish(run, wParam == VK_RETURN ? KS_OK : KS_CANCEL);
  return CallWindowProc(run.previousEditProc, edit, message, wParam, lParam);
}
