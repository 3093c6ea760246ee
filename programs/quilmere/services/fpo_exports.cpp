// The frame's services lent to modules and applets, and the help call.
#include "services/fpo_exports.h"

#include "services/fpo_program.h"
#include "services/str_format.h"
#include "services/ee_message.h"
#include "win_session.h"
#include "win_user.h"

namespace {

FpoExportLinks gLinks{};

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

void FpoSetExportLinks(const FpoExportLinks* links) { gLinks = links != nullptr ? *links : FpoExportLinks{}; }

HCURSOR LPOFPOSETCURSOREVERYWHERE(HCURSOR cursor) {
  FpoProgram& program = Fpo();
  if (program.frame != 0) {
    SetClassWord(program.frame, GCW_HCURSOR, cursor);
    EnumChildWindows(program.frame, SetClassCursorOf, cursor);
  }
  if (gLinks.setClassCursors != nullptr) gLinks.setClassCursors(cursor);  // also while no such window exists
  const HCURSOR before = SetCursor(cursor);
  program.previousCursor = before;
  return before;
}

void LPOFPOFLUSHINIFILE(void) {
  if (gLinks.writeSettings != nullptr) gLinks.writeSettings();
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
