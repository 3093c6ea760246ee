// The Sort Default pop-up of the sort dialog: chooses the sort type new directories get.
#include "dialogs/srt_internal.h"
#include "dialogs/srt_sort.h"
#include "foundation/fpo_program.h"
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

// Layout, in pixels from the pop-up's top-left.
constexpr int kOffsetX = 284;
constexpr int kOffsetY = 133;
constexpr int kWidth = 126;
constexpr int kHeight = 219;
constexpr int kTitleLeft = 11;
constexpr int kTitleWidth = 104;
constexpr int kTitleBand = 15;
constexpr int kSortButtonWidth = 100;
constexpr int kCancelWidth = 78;
constexpr int kButtonHeight = 33;

struct ButtonPlace {
  int x;
  int y;
  int width;
  LPCSTR on;
  LPCSTR off;
};
constexpr ButtonPlace kPlaces[SRT_PU_COUNT] = {
    {13, 33, kSortButtonWidth, "SRTBUTDATEON", "SRTBUTDATEOFF"},
    {13, 68, kSortButtonWidth, "SRTBUTNAMEON", "SRTBUTNAMEOFF"},
    {13, 103, kSortButtonWidth, "SRTBUTSIZEON", "SRTBUTSIZEOFF"},
    {13, 138, kSortButtonWidth, "SRTBUTTYPEON", "SRTBUTTYPEOFF"},
    {24, 173, kCancelWidth, "EEBUTCANCELON", "EEBUTCANCELOFF"},
};

void InitPopup(HWND popup) {
  SrtRun& run = SrtRunState();
  run.popup = popup;
  DlgSkin& skin = run.popupSkin;
  skin.width = kWidth;
  skin.height = kHeight;
  skin.titleLeft = kTitleLeft;
  skin.titleWidth = kTitleWidth;
  skin.titleBand = kTitleBand;
  DlgLoadString(IDS_SRT_PU_TITLE, skin.title, sizeof skin.title, "Sort Default");
  if (!DlgOpenSkin(skin, popup, kOffsetX, kOffsetY, "SRTDB2")) ErReport(kUnit, kFnPictures, 1, 0);
  for (int i = 0; i < SRT_PU_COUNT; ++i) {
    const ButtonPlace& place = kPlaces[i];
    if (!DlgLoadButton(run.popupButtons[i], place.on, place.off))
      ErReport(kUnit, kFnPictures, static_cast<WORD>(2 + i), 0);
    run.popupButtons[i].window = DlgMakeChild(SRT_PU_BUTTON_CLASS, 0, place.x, place.y, place.width, kButtonHeight,
                                              popup, kUnit, kFnWindows, static_cast<WORD>(1 + i));
  }
  const int current = SrtButtonOf(FdbGetDefaultSortType());
  if (current < SRT_SORT_BUTTONS) run.popupButtons[current].enabled = FALSE;
}

void Act(SrtRun& run, int which) {
  if (which >= SRT_SORT_BUTTONS) {
    EndDialog(run.popup, SRT_CANCELLED);
    return;
  }
  const BYTE sortType = kSrtSortTypes[which];
  FdbSetDefaultSortType(sortType);
  EndDialog(run.popup, sortType);
}

void FreePopup(SrtRun& run) {
  DlgFreeSkin(run.popupSkin);
  for (DlgButton& button : run.popupButtons) DlgFreeButton(button);
  run.popup = 0;
}

}  // namespace

int SrtDefaultPopup(HWND parent) {
  SrtRun& run = SrtRunState();
  int answer = SRT_CANCELLED;
  try {
    answer = DialogBox(Fpo().instance, SRT_PU_TEMPLATE, parent, SRTDBPUWNDPROC);
  } catch (...) {
    FreePopup(run);
    throw;
  }
  FreePopup(run);
  if (answer < SRT_CANCELLED) ErReport(kUnit, kFnRun, 1, 0);
  return answer >= 0 && answer <= FDB_SORT_LAST ? answer : SRT_CANCELLED;
}

BOOL CALLBACK SRTDBPUWNDPROC(HWND popup, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      InitPopup(popup);
      return TRUE;
    case WM_PAINT:
      DlgPaintSkin(popup, SrtRunState().popupSkin);
      return TRUE;
    case WM_ERASEBKGND:
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT CALLBACK SRTPUBUTTONWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SrtRun& run = SrtRunState();
  DlgButton* button = DlgFindButton(run.popupButtons, SRT_PU_COUNT, window);
  if (button == nullptr) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      DlgPaintButton(*button);
      return 0;
    case WM_LBUTTONDOWN:
      DlgPressButton(*button);
      return 0;
    case WM_LBUTTONUP:
      if (DlgReleaseButton(*button)) Act(run, static_cast<int>(button - run.popupButtons));
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
