// The find-file dialog's controls: the Start/Stop and Cancel/Done buttons, the drive
// buttons that tick the drives to search, the pattern field's coloured parent and its key
// filter.
#include "skin/dlg_skin.h"
#include "dialogs/ff_find.h"
#include "dialogs/ff_state.h"
#include "services/bmp_draw.h"
#include "services/fpo_program.h"
#include "shared/hold_gdi.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kLightGray = RGB(192, 192, 192);

HBITMAP StartPicture(const FfOpening& opening) {
  if (opening.searching) return opening.pictures[opening.stopPressSeen ? FF_PIC_STOP_OFF : FF_PIC_STOP_ON];
  return opening.pictures[!opening.startPressed && FfStartActive() ? FF_PIC_START_ON : FF_PIC_START_OFF];
}

HBITMAP CancelPicture(const FfOpening& opening) {
  const bool pressed = opening.cancelPressed || opening.searching;
  if (opening.searched) return opening.pictures[pressed ? FF_PIC_DONE_OFF : FF_PIC_DONE_ON];
  return opening.pictures[pressed ? FF_PIC_CANCEL_OFF : FF_PIC_CANCEL_ON];
}

void DrawInto(HWND window, HBITMAP picture) {
  if (window == 0) return;
  const HoldWindowDC dc(window);
  LPOBMPDRAWBITMAP(dc, picture, 0, 0, SRCCOPY);
}

int DriveOf(HWND button) {
  const FfModule& module = FfModuleState();
  for (int drive = 0; drive < FF_DRIVE_COUNT; ++drive)
    if (module.drives[drive].button == button && button != 0) return drive;
  return -1;
}

void DrawDrive(HDC dc, int drive) {
  const FfModule& module = FfModuleState();
  const FfOpening& opening = FfOpeningState();
  const FfDrive& entry = module.drives[drive];
  LPOBMPDRAWBITMAP(dc, opening.pictures[entry.ticked ? FF_PIC_CHECK_ON : FF_PIC_CHECK_OFF], 0, 0, SRCCOPY);
  const char letter[2] = {static_cast<char>('A' + drive), '\0'};
  const HoldSelection font(dc, DlgBoldFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, entry.ticked ? kWhite : kLightGray);
  TextOut(dc, entry.letterX, entry.letterY, letter, 1);
}

void ConfineTo(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  ClipCursor(&rect);
}

}  // namespace

BOOL FfPatternUsable(LPCSTR pattern) {
  if (pattern == nullptr || pattern[0] == '\0') return FALSE;
  // A pattern is a name in each searched directory: a drive or a path in it would list
  // another directory and file its hits under the wrong heading.
  for (LPCSTR c = pattern; *c != '\0'; ++c)
    if (*c == '\\' || *c == '/' || *c == ':') return FALSE;
  return TRUE;
}

BOOL FfStartActive(void) {
  const FfOpening& opening = FfOpeningState();
  if (opening.edit == 0 || FfModuleState().tickedCount == 0) return FALSE;
  char text[FF_PATTERN_READ] = {};
  GetWindowText(opening.edit, text, sizeof text);
  return FfPatternUsable(text);
}

void FfDrawButtons(void) {
  const FfOpening& opening = FfOpeningState();
  DrawInto(opening.start, StartPicture(opening));
  DrawInto(opening.cancel, CancelPicture(opening));
}

void FfDrawDriveButton(int drive) {
  const HWND button = FfModuleState().drives[drive].button;
  if (button == 0) return;
  const HoldWindowDC dc(button);
  DrawDrive(dc, drive);
}

LRESULT CALLBACK FFBUTTONWNDPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  FfOpening& opening = FfOpeningState();
  const bool isStart = button == opening.start;
  switch (message) {
    case WM_PAINT: {
      const HoldPaint dc(button);
      LPOBMPDRAWBITMAP(dc, isStart ? StartPicture(opening) : CancelPicture(opening), 0, 0, SRCCOPY);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (opening.searching || opening.ending) return 0;
      if (isStart) {
        if (!FfStartActive()) return 0;
        opening.startPressed = TRUE;
      } else {
        opening.cancelPressed = TRUE;
      }
      ConfineTo(button);
      FfDrawButtons();
      return 0;
    case WM_LBUTTONUP:
      ClipCursor(nullptr);
      if (isStart && opening.startPressed) {
        opening.startPressed = FALSE;
        if (FfStartActive()) FfSearch();
        FfDrawButtons();
      } else if (!isStart && opening.cancelPressed) {
        opening.cancelPressed = FALSE;
        FfClose();
      }
      return 0;
    default:
      return DefWindowProc(button, message, wParam, lParam);
  }
}

LRESULT CALLBACK FFDISKBUTTONWNDPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  const int drive = DriveOf(button);
  if (drive < 0) return DefWindowProc(button, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      const HoldPaint dc(button);
      DrawDrive(dc, drive);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      if (FfOpeningState().searching) return 0;
      FfModule& module = FfModuleState();
      FfDrive& entry = module.drives[drive];
      entry.ticked = !entry.ticked;
      if (entry.ticked)
        ++module.tickedCount;
      else if (module.tickedCount > 0)
        --module.tickedCount;
      FfDrawDriveButton(drive);
      // The first tick and the last untick change whether Start is active.
      if (module.tickedCount <= 1) FfDrawButtons();
      return 0;
    }
    default:
      return DefWindowProc(button, message, wParam, lParam);
  }
}

LRESULT CALLBACK FFEDITPARENTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DlgFieldParentProc(window, message, wParam, lParam, FfOpeningState().field);
}

LRESULT CALLBACK FFNEWEDITWNDPROC(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  FfOpening& opening = FfOpeningState();
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        if (FfStartActive()) {
          FfSearch();
          FfDrawButtons();
        } else {
          FfClose();
        }
        return 0;
      }
      if (wParam == VK_ESCAPE) return 0;
      break;
    case WM_CHAR:
      if (wParam == '\r' || wParam == VK_ESCAPE) return 0;  // handled as keys above
      break;
    case WM_GETDLGCODE:
      // Enter and Escape come to the field, not to the dialog's keyboard handling.
      return CallWindowProc(opening.previousEditProc, edit, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case FFM_CHECKEMPTY:
      DrawInto(opening.start, StartPicture(opening));
      return 0;
    default:
      return CallWindowProc(opening.previousEditProc, edit, message, wParam, lParam);
  }
  const LRESULT result = CallWindowProc(opening.previousEditProc, edit, message, wParam, lParam);
  PostMessage(edit, FFM_CHECKEMPTY, 0, 0);
  return result;
}
