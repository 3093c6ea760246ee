// The shell role read from SYSTEM.INI, and the close confirmation.
#include "shell/shell_role.h"

#include <cstring>

#include "services/fpo_exports.h"
#include "services/ee_message.h"
#include "win_kernel.h"
#include "win_profile.h"
#include "win_session.h"

namespace {

enum class Role { Unknown, Program, Shell };

Role gRole = Role::Unknown;
HLAKE gShellLake = 0;

}  // namespace

BOOL ShellEntryNamesProgram(LPCSTR shellEntry) {
  if (shellEntry == nullptr) return FALSE;
  char program[SHELL_VALUE_SIZE];
  lstrcpyn(program, shellEntry, sizeof program);
  // The program part ends at the first blank: SYSTEM.INI may give arguments after it.
  if (char* blank = std::strchr(program, ' ')) *blank = '\0';
  const char* lastSlash = std::strrchr(program, '\\');
  const char* name = lastSlash != nullptr ? lastSlash + 1 : program;
  return lstrcmpi(name, SHELL_PROGRAM_NAME) == 0;
}

BOOL ShellIsWindowsShell(void) {
  if (gRole == Role::Unknown) {
    char entry[SHELL_VALUE_SIZE];
    GetPrivateProfileString(SHELL_SECTION_BOOT, SHELL_KEY_SHELL, "", entry, sizeof entry, SHELL_SYSTEM_FILE);
    gRole = ShellEntryNamesProgram(entry) ? Role::Shell : Role::Program;
  }
  return gRole == Role::Shell;
}

void ShellForgetRole(void) { gRole = Role::Unknown; }

HLAKE ShellGetLake(void) { return gShellLake; }
void ShellSetLake(HLAKE lake) { gShellLake = lake; }

BOOL ShellConfirmClose(void) {
  const BOOL isShell = ShellIsWindowsShell();
  const WORD answer = EEShowMessage(IDS_SHELL_EXIT_TITLE, isShell ? IDS_SHELL_EXIT_WINDOWS : IDS_SHELL_EXIT_PROGRAM);
  BOOL goAhead = FALSE;
  if (answer == EE_YES) {
    if (isShell) {
      LPOFPOFLUSHINIFILE();
      goAhead = ExitWindows(0, 0);
    } else {
      goAhead = TRUE;
    }
  }
  if (goAhead && gShellLake != 0) {
    LPOMEMDESTROYLAKE(gShellLake);
    gShellLake = 0;
  }
  return goAhead;
}
