// The keyboard selection dialog: one line of text under a caller's title, with OK and
// Cancel; and the frame's typed character that opens it to select entries by name.
#include "dialogs/ks_ask.h"

#include "dialogs/dlg_skin.h"
#include "foundation/fpo_exports.h"
#include "foundation/fpo_program.h"
#include "foundation/fpo_startup.h"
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

// Layout, in pixels from the dialog's top-left.
constexpr int kOffsetX = 230;
constexpr int kOffsetY = 62;
constexpr int kWidth = 184;  // the background; the dialog adds its shadow
constexpr int kHeight = 102;
constexpr int kTitleLeft = 11;
constexpr int kTitleWidth = 161;
constexpr int kTitleBand = 14;
constexpr int kEditX = 15;
constexpr int kEditY = 36;
constexpr int kEditWidth = 134;
constexpr int kEditHeight = 14;
constexpr int kButtonY = 57;
constexpr int kButtonWidth = 78;
constexpr int kButtonHeight = 33;
constexpr COLORREF kWhite = RGB(255, 255, 255);

enum KsButton { KS_BUTTON_OK, KS_BUTTON_CANCEL, KS_BUTTON_COUNT };

struct ButtonPlace {
  int x;
  LPCSTR on;
  LPCSTR off;
};
constexpr ButtonPlace kPlaces[KS_BUTTON_COUNT] = {
    {13, "EEBUTOKAYON", "EEBUTOKAYOFF"},
    {93, "EEBUTCANCELON", "EEBUTCANCELOFF"},
};

struct KsRun {
  UINT titleId;
  char text[KS_BUFFER_SIZE];  // the caller's text going in, the entered text coming out
  HWND dialog;
  HWND editParent;
  HWND edit;
  WNDPROC previousEditProc;
  HBRUSH fieldBrush;
  BOOL ownBrush;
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
  run.skin.width = kWidth;
  run.skin.height = kHeight;
  run.skin.titleLeft = kTitleLeft;
  run.skin.titleWidth = kTitleWidth;
  run.skin.titleBand = kTitleBand;
  DlgLoadString(run.titleId, run.skin.title, sizeof run.skin.title, "");
  if (!DlgOpenSkin(run.skin, dialog, kOffsetX, kOffsetY, "KSDB")) ErReport(kUnitPrepare, kFnPictures, 1, 0);
  run.editParent = DlgMakeChild(KS_EDIT_PARENT_CLASS, 0, kEditX, kEditY, kEditWidth, kEditHeight, dialog, kUnitDialog,
                                kFnWindows, 1);
  run.edit = DlgMakeChild("EDIT", ES_AUTOHSCROLL, 0, 0, kEditWidth, kEditHeight, run.editParent, kUnitDialog,
                          kFnWindows, 2);
  SendMessage(run.edit, WM_SETFONT, static_cast<WPARAM>(DlgBoldFont()), 0);
  SendMessage(run.edit, EM_LIMITTEXT, KS_TEXT_LIMIT, 0);
  SetWindowText(run.edit, run.text);
  SendMessage(run.edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
  run.previousEditProc =
      reinterpret_cast<WNDPROC>(SetWindowLong(run.edit, GWL_WNDPROC, reinterpret_cast<LPARAM>(KSNEWEDITWNDPROC)));
  for (int i = 0; i < KS_BUTTON_COUNT; ++i) {
    if (!DlgLoadButton(run.buttons[i], kPlaces[i].on, kPlaces[i].off))
      ErReport(kUnitPrepare, kFnPictures, static_cast<WORD>(2 + i), 0);
    run.buttons[i].window = DlgMakeChild(KS_BUTTON_CLASS, 0, kPlaces[i].x, kButtonY, kButtonWidth, kButtonHeight,
                                         dialog, kUnitDialog, kFnWindows, static_cast<WORD>(3 + i));
  }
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

void FreeRun(KsRun& run) {
  DlgFreeSkin(run.skin);
  for (DlgButton& button : run.buttons) DlgFreeButton(button);
  if (run.ownBrush && run.fieldBrush != 0) DeleteObject(run.fieldBrush);
  run.fieldBrush = 0;
  DlgUnregisterClass(KS_BUTTON_CLASS);
  DlgUnregisterClass(KS_EDIT_PARENT_CLASS);
}

}  // namespace

WORD KSAsk(WORD title, LPSTR buffer) {
  if (buffer == nullptr) return KS_CANCEL;
  KsRun& run = Run();
  run = KsRun{};
  run.titleId = title;
  // The field takes 12 characters; a longer start is cut to what it can show and edit.
  lstrcpyn(run.text, buffer, KS_TEXT_LIMIT + 1);
  run.fieldBrush = Fpo().navyBrush;
  if (run.fieldBrush == 0) {
    run.fieldBrush = CreateSolidBrush(FPO_NAVY_RGB);
    run.ownBrush = TRUE;
  }
  DlgRegisterClass(KS_BUTTON_CLASS, KSBUTTONWNDPROC, 0, kUnitPrepare, kFnClasses, 1);
  DlgRegisterClass(KS_EDIT_PARENT_CLASS, KSEDITPARENTWNDPROC, 0, kUnitPrepare, kFnClasses, 2);
  ClipCursor(nullptr);
  int answer = KS_CANCEL;
  try {
    answer = DialogBox(Fpo().instance, KS_DIALOG_TEMPLATE, Fpo().frame, KSDBWNDPROC);
  } catch (...) {
    FreeRun(run);
    throw;
  }
  FreeRun(run);
  if (answer != KS_OK) return KS_CANCEL;
  lstrcpyn(buffer, run.text, KS_BUFFER_SIZE);
  return KS_OK;
}

void KSSelectByTyping(WORD character) {
  // While the command pad is out, typing selects nothing: the slider shows the refusal.
  if (FbpoSliderState() == FBPO_SLIDER_COMMAND_PAD) {
    if (const HWND slider = FbpoSliderWindow()) SendMessage(slider, FBPOM_REFUSE, 0, 0);
    return;
  }
  char text[KS_BUFFER_SIZE] = {};
  // Backspace, Tab, line feed, Enter (and any other control character) start empty.
  if (character >= ' ' && character <= 0xFF) text[0] = static_cast<char>(character);
  if (KSAsk(IDS_KS_SELECTION, text) != KS_OK) return;
  const HWND panel = FpoPanelWindows().viewPanel;
  if (panel != 0) SendMessage(panel, VPOM_SELECTBYNAME, 1, reinterpret_cast<LPARAM>(text));
}

BOOL CALLBACK KSDBWNDPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
      return FALSE;  // the focus is in the field already
    case WM_PAINT:
      DlgPaintSkin(dialog, Run().skin);
      return TRUE;
    case WM_ERASEBKGND:
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT CALLBACK KSBUTTONWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  KsRun& run = Run();
  DlgButton* button = DlgFindButton(run.buttons, KS_BUTTON_COUNT, window);
  if (button == nullptr) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      DlgPaintButton(*button);
      return 0;
    case WM_LBUTTONDOWN:
      DlgPressButton(*button);
      return 0;
    case WM_LBUTTONUP:
      if (DlgReleaseButton(*button)) Finish(run, button == &run.buttons[KS_BUTTON_OK] ? KS_OK : KS_CANCEL);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK KSEDITPARENTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLOR && HIWORD(lParam) == CTLCOLOR_EDIT) {
    const HDC dc = static_cast<HDC>(wParam);
    SetBkColor(dc, FPO_NAVY_RGB);
    SetTextColor(dc, kWhite);
    return static_cast<LRESULT>(Run().fieldBrush);
  }
  return DefWindowProc(window, message, wParam, lParam);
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
