// The session: starting programs (WinExec), ending the session (ExitWindows) and the help
// viewer (WinHelp).
//
// A program of the machine (a module with a WinMain, installed under its DOS name) starts as
// a new task of the session; any other executable host file, or a bare name listed in the
// [Programs] aliases of machine.ini, starts as a host process outside the session, with the
// DOS paths among its arguments turned into host paths. Nothing here waits for a started
// program to end.
#pragma once

#include "win_types.h"

// WinExec results below 32: the original platform's error codes.
#define WINEXEC_OUT_OF_MEMORY 0
#define WINEXEC_FILE_NOT_FOUND 2
#define WINEXEC_PATH_NOT_FOUND 3
#define WINEXEC_ACCESS_DENIED 5        // sharing or protection: the file cannot be read
#define WINEXEC_INSUFFICIENT_MEMORY 8  // the host could not make a process or task
#define WINEXEC_INVALID_EXE 11         // neither a program module nor a host executable
#define WINEXEC_INVALID_DLL 20         // the module's start-up routine refused the load
// The success result for a host process (it has no instance of the session).
#define WINEXEC_HOST_PROCESS 33

// ExitWindows return codes with a meaning of their own (the low byte otherwise becomes the
// session's exit code).
#define EW_RESTARTWINDOWS 0x42
#define EW_REBOOTSYSTEM 0x43

// WinHelp commands.
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_KEY 0x0101

extern "C" {

// Starts `commandLine` ("PROGRAM [ARGUMENTS]"; PROGRAM may be quoted, ".EXE" is added when it
// has no extension) with show command `show`. A module program becomes a task whose WinMain
// gets the arguments; WinExec returns once the new task has run up to its first wait for a
// message. Result: the new task's instance handle, WINEXEC_HOST_PROCESS for a host process,
// or an error code below 32.
EXPORT UINT WINAPI WinExec(LPCSTR commandLine, UINT show);

// Asks every top-level window of every task whether the session may end
// (WM_QUERYENDSESSION); when one answers 0 the session goes on and the result is FALSE.
// Otherwise every window gets WM_ENDSESSION(TRUE) and the session ends: the call does not
// return.
EXPORT BOOL WINAPI ExitWindows(DWORD returnCode, UINT reserved);

// The help engine. `helpFile` is a DOS path of a compiled help file (tools/help makes them):
// HELP_CONTENTS (data 0) shows its contents topic, HELP_CONTEXT the topic with context
// number `data` (the contents when none has it), in a viewer window of its own task, one
// viewer a file; HELP_QUIT closes the viewers that `hwnd`'s task opened (the caller's task
// when `hwnd` is no longer a window). FALSE when the file is missing or damaged (the reason
// goes to standard error) or the command is not one of these (HELP_KEY's string does not
// fit the 32-bit data word here).
EXPORT BOOL WINAPI WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data);

// The `brightfell` command with its own arguments (argv[0] its name): a session, or the
// subcommand the first argument names. The command's exit code; a session does not return
// (the process ends with the session's exit code).
EXPORT int BrightfellMain(int argc, char** argv);

}  // extern "C"
