// The shell start-up: when SYSTEM.INI names the program as the Windows shell, the programs
// of WIN.INI's "load" and "run" lists, the items of the Startup group and the program named
// on the command line are started, in that order and without waiting for any of them.
#pragma once

#include "services/path_text.h"
#include "win_types.h"

#define SHELL_LAKE_NAME "SHELLLake"
#define SHELL_LAKE_FLAGS 2
#define SHELL_LAKE_DROP_FLAGS 2
#define SHELL_LAKE_BLOCK_SIZE 16352

#define SHELL_WIN_SECTION "Windows"
#define SHELL_KEY_LOAD "load"
#define SHELL_KEY_RUN "run"
#define SHELL_LIST_SIZE 513  // a list: up to 512 characters
#define SHELL_STARTUP_GROUP "STARTUP.GRP"
#define SHELL_WINDOWS_DIRECTORY_SIZE PATH_DOS_SIZE  // up to 79 characters

// The Windows version with a minor number that is a multiple of 10 divided by 10
// (3.10 counts as 3.1).
struct ShellWindowsVersion {
  WORD major;
  WORD minor;
};
ShellWindowsVersion ShellReadWindowsVersion(void);

// The last step of the program's start-up, once every panel exists. `commandLine`: the
// program's own (may be null or empty). 1.
WORD ShellStartup(LPCSTR commandLine);
// Shut-down: the "SHELLLake" when a close did not take it.
void ShellTerminate(void);
