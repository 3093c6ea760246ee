// The program's role in the Windows session: whether SYSTEM.INI names it as the shell, and
// the confirmation asked before the frame closes (which ends the session when it is the
// shell).
#pragma once

#include "services/mem_lake.h"
#include "win_types.h"

#define SHELL_SYSTEM_FILE "system.ini"
#define SHELL_SECTION_BOOT "boot"
#define SHELL_KEY_SHELL "shell"
#define SHELL_VALUE_SIZE 513  // the "shell" entry: up to 512 characters
#define SHELL_PROGRAM_NAME "Quilmere.exe"

// Coded messages and titles of the close confirmation.
#define IDS_SHELL_EXIT_TITLE 208   // "Exit"
#define IDS_SHELL_EXIT_PROGRAM 57  // "*YN  Q!Exit Brightfell?"
#define IDS_SHELL_EXIT_WINDOWS 58  // "*YN  Q!Exit Windows?"

// TRUE when the file name of `shellEntry` (the text after its last backslash, or all of it)
// is Quilmere.exe, in any case. Arguments after the program are not part of the name.
BOOL ShellEntryNamesProgram(LPCSTR shellEntry);
// Whether the program is the Windows shell: read from SYSTEM.INI on the first call and the
// same for the rest of the run.
BOOL ShellIsWindowsShell(void);
// Forgets the role read, so that the next call reads SYSTEM.INI again (a fresh start).
void ShellForgetRole(void);

// "SHELLLake": made by the shell start-up, freed when a close is confirmed. 0 while none.
HLAKE ShellGetLake(void);
void ShellSetLake(HLAKE lake);

// Asks "Exit Brightfell?" (or "Exit Windows?" as the shell). Nonzero when the close goes
// ahead: Yes as an ordinary program; as the shell, Yes and Windows' consent to end the
// session (which, when given, does not come back here).
BOOL ShellConfirmClose(void);
