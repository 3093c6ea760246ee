// The sort dialog: re-sorts the view panel's current directory by date, name, size or type,
// or by a new default sort type chosen in the Sort Default pop-up.
#include "dialogs/srt_sort.h"

#include "skin/dlg_run.h"
#include "dialogs/srt_internal.h"
#include "services/bmp_draw.h"
#include "services/fpo_exports.h"
#include "services/fpo_program.h"
#include "panels/fbpo_buttons.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "view/vpo_messages.h"
#include "view/vpo_panel.h"
#include "win_dialog.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

// Report numbers.
constexpr WORD kUnitPrepare = 420;
constexpr WORD kFnPrepare = 4203;
constexpr WORD kUnitDialog = 421;
constexpr WORD kFnPictures = 4201;
constexpr WORD kFnWindows = 4202;

constexpr DlgButtonReports kButtonReports = {kUnitDialog, kFnPictures, kUnitDialog, kFnWindows, 1};

// Layout, in pixels from the dialog's top-left.
constexpr DlgLayout kLayout = {.offsetX = 259,
                               .offsetY = 73,
                               .width = 126,
                               .height = 259,
                               .titleLeft = DLG_TITLE_LEFT,
                               .titleWidth = 104,
                               .titleBand = 15};
constexpr int kSortButtonWidth = 100;
constexpr int kCancelWidth = 78;

// Rows stand in the order of SrtButton, because one index selects the place here, the entry in
// run.buttons and the branch in Act. Sort Default is therefore the last row although its y of 33
// puts it at the top of the dialog.
constexpr DlgButtonPlace kPlaces[SRT_BUTTON_COUNT] = {
    {13, 73, kSortButtonWidth, "SRTBUTDATEON", "SRTBUTDATEOFF"},
    {13, 108, kSortButtonWidth, "SRTBUTNAMEON", "SRTBUTNAMEOFF"},
    {13, 143, kSortButtonWidth, "SRTBUTSIZEON", "SRTBUTSIZEOFF"},
    {13, 178, kSortButtonWidth, "SRTBUTTYPEON", "SRTBUTTYPEOFF"},
    {24, 214, kCancelWidth, "EEBUTCANCELON", "EEBUTCANCELOFF"},
    {13, 33, kSortButtonWidth, "SRTBUTDEFON", "SRTBUTDEFOFF"},
};

// Asks the view panel for the instance it shows; null when there is no panel window, which
// InitDialog treats like a missing path.
LPFDBINSTANCE CurrentInstance() {
  const HWND panel = VPOGetWindow();
  return panel != 0 ? reinterpret_cast<LPFDBINSTANCE>(SendMessage(panel, VPOM_GETINSTANCE, 0, 0)) : nullptr;
}

// The dialog's picture over a copy of the screen beneath it, the right strip (from y 5) and
// the bottom strip (from x 5) darkened with the shadow brush.
void MakeImage(SrtRun& run) {
  // With a shadow 5 pixels wide the bitmap is 131 by 264, the same size InitDialog gives the
  // window, so Paint can copy it from 0, 0.
  const int width = kLayout.width + BMP_SHADOW_WIDTH;
  const int height = kLayout.height + BMP_SHADOW_WIDTH;
  RECT place;
  GetWindowRect(run.dialog, &place);
  // A window of 0 means the whole screen, so the window rectangle's screen coordinates serve
  // directly as the source position of the copy below.
  HoldWindowDC screen(0);
  // Made compatible with the screen, not with the memory DC: a new memory DC holds a monochrome
  // bitmap, and a bitmap made to match it would lose the colours.
  run.image = CreateCompatibleBitmap(screen, width, height);
  HoldMemoryDC memory(screen);
  HoldSelection held(memory, run.image);
  BitBlt(memory, 0, 0, width, height, screen, place.left, place.top, SRCCOPY);
  if (Fpo().shadowBrush != 0) {
    HoldSelection brushHeld(memory, Fpo().shadowBrush);
    PatBlt(memory, kLayout.width, BMP_SHADOW_WIDTH, BMP_SHADOW_WIDTH, height - BMP_SHADOW_WIDTH, BMP_SHADOW_ROP);
    PatBlt(memory, BMP_SHADOW_WIDTH, kLayout.height, width - BMP_SHADOW_WIDTH, BMP_SHADOW_WIDTH, BMP_SHADOW_ROP);
  }
  // The skin goes in after the screen copy and the strips, since each step draws over what the
  // bitmap already holds.
  DlgDrawSkin(memory, run.skin);
}

void InitDialog(HWND dialog) {
  SrtRun& run = SrtRunState();
  run.dialog = dialog;
  DlgSetSkin(run.skin, kLayout, IDS_SRT_TITLE, "Sort");
  // Must come before MakeImage, which reads the window's rectangle to know what part of the screen
  // to copy.
  DlgPlace(dialog, kLayout.offsetX, kLayout.offsetY, kLayout.width + BMP_SHADOW_WIDTH,
           kLayout.height + BMP_SHADOW_WIDTH);
  run.skin.background = LoadBitmap(Fpo().instance, "SRTDB");
  if (run.skin.background == 0) ErReport(kUnitDialog, kFnPictures, 1, 0);
  MakeImage(run);
  DlgMakeButtons(run.buttons, kPlaces, SRT_BUTTON_COUNT, SRT_BUTTON_CLASS, dialog, kButtonReports);
  const LPFDBINSTANCE instance = CurrentInstance();
  char path[FDB_PATH_SIZE] = "";
  if (instance == nullptr || !LPOFDBGETINSTANCEPATH(instance, path)) {
    // Without a directory path there is no present order to compare, so the four sort buttons are
    // disabled; Cancel and Sort Default stay as they were made.
    for (int i = 0; i < SRT_SORT_BUTTONS; ++i) run.buttons[i].enabled = FALSE;
    return;
  }
  // The order the directory is kept in already is of no use.
  const int current = SrtButtonOf(LPOFDBGETSORTTYPE(path));
  // SrtButtonOf answers 6 for an order that no button stands for. The test keeps that from
  // disabling a button, so all four sorts then remain on offer.
  if (current < SRT_SORT_BUTTONS) run.buttons[current].enabled = FALSE;
}

void Paint(HWND dialog) {
  const SrtRun& run = SrtRunState();
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(dialog, &paint);
  LPOBMPDRAWBITMAP(dc, run.image, 0, 0, SRCCOPY);
  EndPaint(dialog, &paint);
  // The buttons are child windows with their own painting, so they are invalidated once the image
  // has been copied.
  LPOFPOINVALIDATECHILDREN(dialog);
}

// SendMessage returns only after the panel has handled the new order, so the dialog ends
// afterwards. The sort type doubles as the dialog's result and is returned even when no panel
// exists.
void Sort(SrtRun& run, BYTE sortType) {
  const HWND panel = VPOGetWindow();
  if (panel != 0) SendMessage(panel, VPOM_SETSORT, sortType, 0);
  EndDialog(run.dialog, sortType);
}

void Act(int which) {
  SrtRun& run = SrtRunState();
  if (which < SRT_SORT_BUTTONS) {
    Sort(run, kSrtSortTypes[which]);
    return;
  }
  if (which == SRT_BUTTON_DEFAULT) {
    // The pop-up runs modally inside this click. A chosen type has already become the default
    // there and is now applied to the current directory too; cancelling the pop-up leaves this
    // dialog open.
    const int answer = DlgRunPopup(run.dialog, SrtDefaultPopup, run.buttons[SRT_BUTTON_DEFAULT]);
    if (answer != SRT_CANCELLED) Sort(run, static_cast<BYTE>(answer));
    return;
  }
  EndDialog(run.dialog, SRT_CANCELLED);
}

void FreeRun(void) {
  SrtRun& run = SrtRunState();
  DlgFreeSkin(run.skin);
  if (run.image != 0) DeleteObject(run.image);
  // Cleared so that the shared state keeps no handle to a deleted bitmap.
  run.image = 0;
  DlgFreeButtons(run.buttons, SRT_BUTTON_COUNT);
  DlgUnregisterClass(SRT_BUTTON_CLASS);
  // The pop-up's class is released here and not by the pop-up, which can be opened several times
  // during one run of this dialog.
  DlgUnregisterClass(SRT_PU_BUTTON_CLASS);
}

}  // namespace

// The window procedures and the pop-up reach the run through this single object, so only one sort
// dialog can be open at a time.
SrtRun& SrtRunState(void) {
  static SrtRun run{};
  return run;
}

int SrtButtonOf(BYTE sortType) {
  for (int i = 0; i < SRT_SORT_BUTTONS; ++i)
    if (kSrtSortTypes[i] == sortType) return i;
  return SRT_BUTTON_COUNT;
}

int SRTOpen(void) {
  SrtRun& run = SrtRunState();
  // Clears handles and button states of the previous run; it must precede DlgRunModal, whose
  // dialog procedure fills them in.
  run = SrtRun{};
  DlgRegisterClass(SRT_BUTTON_CLASS, SRTBUTTONWNDPROC, 0, kUnitPrepare, kFnPrepare, 1);
  DlgRegisterClass(SRT_PU_BUTTON_CLASS, SRTPUBUTTONWNDPROC, 0, kUnitPrepare, kFnPrepare, 2);
  ClipCursor(nullptr);
  const int result = DlgRunModal(SRT_TEMPLATE, Fpo().frame, SRTDBWNDPROC, FreeRun);
  // Cancel's -1 and other results outside the sort types end here, so the panels are restored only
  // after a sort was chosen.
  if (result < 0 || result > FDB_SORT_LAST) return SRT_CANCELLED;
  FbpoRestorePanels();
  return result;
}

BOOL CALLBACK SRTDBWNDPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
  return FpoPaintedDialogProc(dialog, message, InitDialog, Paint, TRUE);
}

LRESULT CALLBACK SRTBUTTONWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DlgButtonProc(window, message, wParam, lParam, SrtRunState().buttons, SRT_BUTTON_COUNT, Act);
}
