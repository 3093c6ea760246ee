// The frame's services lent to modules and applets, and the help call.
#include "foundation/fpo_exports.h"
#include "panels/spo_slate.h"


#include "filesystem/file_layer.h"
#include "foundation/fpo_program.h"
#include "foundation/str_format.h"
#include "services/ee_message.h"
#include "view/sbo_scrollbar.h"
#include "view/vpo_panel.h"
#include "win_session.h"
#include "win_user.h"

namespace {

BOOL CALLBACK SetClassCursorOf(HWND window, LPARAM cursor) {
  SetClassWord(window, GCW_HCURSOR, static_cast<WORD>(cursor));
  return TRUE;
}

BOOL CALLBACK SetEnabledState(HWND window, LPARAM enable) {
  EnableWindow(window, static_cast<BOOL>(enable));
  return TRUE;
}

BOOL CALLBACK RepaintNow(HWND window, LPARAM) {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  return TRUE;
}

}  // namespace

HCURSOR LPOFPOSETCURSOREVERYWHERE(HCURSOR cursor) {
  FpoProgram& program = Fpo();
  if (program.frame != 0) {
    SetClassWord(program.frame, GCW_HCURSOR, cursor);
    EnumChildWindows(program.frame, SetClassCursorOf, cursor);
  }
  SBOSetCursor(cursor);  // the bars' own classes, also while no bar exists
  VPOSetCursor(cursor);
  const HCURSOR before = SetCursor(cursor);
  program.previousCursor = before;
  return before;
}

void LPOFPOFLUSHINIFILE(void) {
  FileSaveDriveDirectories();
  SpoWriteSettings();
}

HWND LPOFPOSETWINDOWSTATE(HWND window, BOOL enable) {
  EnumChildWindows(window, SetEnabledState, enable);
  if (enable) {
    EnableWindow(window, TRUE);
    return SetFocus(window);
  }
  const BOOL wasDisabled = EnableWindow(window, FALSE);
  return static_cast<HWND>(wasDisabled ? FALSE : TRUE);
}

void LPOFPOINVALIDATECHILDREN(HWND window) { EnumChildWindows(window, RepaintNow, 0); }

void FpoCallHelp(WORD command, DWORD data) {
  FpoProgram& program = Fpo();
  if (WinHelp(program.frame, program.helpFile, command, data)) {
    program.helpOpened = TRUE;
    return;
  }
  char shortened[STR_PATH_DEFAULT_MAX + 1];
  LPOSTRFORMATPATH(program.helpFile, shortened, 0);
  EEShowMessage(IDS_FPO_PROBLEM_TITLE, IDS_FPO_HELP_PROBLEM, shortened);
}

void FpoQuitHelp(void) {
  FpoProgram& program = Fpo();
  if (!program.helpOpened) return;
  WinHelp(program.frame, program.helpFile, HELP_QUIT, 0);
  program.helpOpened = FALSE;
}
