// The Sort Default pop-up of the sort dialog: chooses the sort type new directories get.
#include "skin/dlg_run.h"
#include "dialogs/srt_internal.h"
#include "dialogs/srt_sort.h"
#include "services/fpo_program.h"
#include "services/er_report.h"
#include "win_dialog.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

// Report numbers.
constexpr WORD kUnit = 422;
constexpr WORD kFnPictures = 4201;
constexpr WORD kFnWindows = 4202;
constexpr WORD kFnRun = 4203;

constexpr DlgButtonReports kButtonReports = {kUnit, kFnPictures, kUnit, kFnWindows, 1};

// Layout, in pixels from the pop-up's top-left.
constexpr DlgLayout kLayout = {.offsetX = 284,
                               .offsetY = 133,
                               .width = 126,
                               .height = 219,
                               .titleLeft = DLG_TITLE_LEFT,
                               .titleWidth = 104,
                               .titleBand = 15};
constexpr int kSortButtonWidth = 100;
constexpr int kCancelWidth = 78;

// The rows match the first five SrtButton values, so the same index also finds the sort type in
// kSrtSortTypes. With no Sort Default button, the sort buttons start at y 33 instead of 73, still
// 35 apart.
constexpr DlgButtonPlace kPlaces[SRT_PU_COUNT] = {
    {13, 33, kSortButtonWidth, "SRTBUTDATEON", "SRTBUTDATEOFF"},
    {13, 68, kSortButtonWidth, "SRTBUTNAMEON", "SRTBUTNAMEOFF"},
    {13, 103, kSortButtonWidth, "SRTBUTSIZEON", "SRTBUTSIZEOFF"},
    {13, 138, kSortButtonWidth, "SRTBUTTYPEON", "SRTBUTTYPEOFF"},
    {24, 173, kCancelWidth, "EEBUTCANCELON", "EEBUTCANCELOFF"},
};

void InitPopup(HWND popup) {
  SrtRun& run = SrtRunState();
  run.popup = popup;
  DlgSetSkin(run.popupSkin, kLayout, IDS_SRT_PU_TITLE, "Sort Default");
  if (!DlgOpenSkin(run.popupSkin, popup, kLayout.offsetX, kLayout.offsetY, "SRTDB2"))
    ErReport(kUnit, kFnPictures, 1, 0);
  DlgMakeButtons(run.popupButtons, kPlaces, SRT_PU_COUNT, SRT_PU_BUTTON_CLASS, popup, kButtonReports);
  const int current = SrtButtonOf(FdbGetDefaultSortType());
  // The type that is already the default is disabled, whatever order the current directory has. A
  // default without a button gives 6 and leaves all four enabled.
  if (current < SRT_SORT_BUTTONS) run.popupButtons[current].enabled = FALSE;
}

void PaintPopup(HWND popup) { DlgPaintSkin(popup, SrtRunState().popupSkin); }

void Act(int which) {
  SrtRun& run = SrtRunState();
  // Indexes 0 to 3 are sort types; the only other button here is Cancel, index 4.
  if (which >= SRT_SORT_BUTTONS) {
    EndDialog(run.popup, SRT_CANCELLED);
    return;
  }
  const BYTE sortType = kSrtSortTypes[which];
  FdbSetDefaultSortType(sortType);
  // The type goes back through SrtDefaultPopup to the sort dialog, which then sorts the current
  // directory by it and closes.
  EndDialog(run.popup, sortType);
}

// Releases only the pop-up's part of the shared run: the sort dialog beneath still uses its own
// skin, image and buttons, and the button class must survive for another opening.
void FreePopup(void) {
  SrtRun& run = SrtRunState();
  DlgFreeSkin(run.popupSkin);
  DlgFreeButtons(run.popupButtons, SRT_PU_COUNT);
  run.popup = 0;
}

}  // namespace

int SrtDefaultPopup(HWND parent) {
  // Relies on SRTOpen having registered the pop-up's button class and reset the run.
  const int answer = DlgRunModal(SRT_PU_TEMPLATE, parent, SRTDBPUWNDPROC, FreePopup);
  // -1 is the ordinary Cancel answer, so only values below it are reported; the caller receives
  // SRT_CANCELLED for those as well.
  if (answer < SRT_CANCELLED) ErReport(kUnit, kFnRun, 1, 0);
  return answer >= 0 && answer <= FDB_SORT_LAST ? answer : SRT_CANCELLED;
}

BOOL CALLBACK SRTDBPUWNDPROC(HWND popup, UINT message, WPARAM, LPARAM) {
  return FpoPaintedDialogProc(popup, message, InitPopup, PaintPopup, TRUE);
}

LRESULT CALLBACK SRTPUBUTTONWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Passes the pop-up's own button array and this file's Act, so its clicks stay apart from those
  // of the sort dialog although both share one SrtRun.
  return DlgButtonProc(window, message, wParam, lParam, SrtRunState().popupButtons, SRT_PU_COUNT, Act);
}
