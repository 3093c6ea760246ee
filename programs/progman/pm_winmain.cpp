// PROGMAN.EXE: the program manager. One instance runs; a second start brings the first to
// the front. It reads PROGMAN.INI and its group files, shows the groups in its frame, serves
// DDE for installers, and, as the shell of the session, starts the items of the start-up
// group. A command line given to it is started once its frame is there.
#include "pm_program.h"

EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  if (previous != 0) {
    const HWND running = FindWindow(PM_FRAME_CLASS, nullptr);
    if (running != 0) {
      if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
      BringWindowToTop(running);
    }
    return 0;
  }
  PmInitialize(instance);
  PmState& pm = Pm();
  pm.isShell = PmIsNamedShell();
  if (!PmRegisterClasses(instance) || PmCreateFrame(show) == 0) return 1;
  PmLoadGroups(TRUE);
  for (auto& open : pm.groups) {
    const WORD stored = open->group.showCommand;
    const int groupShow = stored == SW_SHOWMINIMIZED || stored == SW_MINIMIZE || stored == SW_SHOWMINNOACTIVE
                              ? SW_SHOWMINNOACTIVE
                          : stored == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED
                                                       : SW_SHOWNORMAL;
    PmShowGroupWindow(*open, groupShow);
  }
  ArrangeIconicWindows(pm.frame);
  // Holding Shift while the shell starts keeps the start-up group from running.
  if (pm.isShell && GetKeyState(VK_SHIFT) >= 0) PmRunStartupGroup();
  if (commandLine != nullptr && *commandLine != '\0') WinExec(commandLine, SW_SHOWNORMAL);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}
