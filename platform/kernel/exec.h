// Starting programs (the internals of WinExec) and the end of the session.
//
// The session's state lives here, in the platform, so that ExitWindows (a task) and the
// `brightfell` command (the host's main thread) meet: a task asks for the end, the main
// thread waits for it or for the last task to end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "win_types.h"

// ---- Command lines ---------------------------------------------------------------------
// A command line taken apart without any shell: words split at blanks and tabs, a word in
// double quotes may hold blanks (the quotes go). `rest` is everything after the first word
// with its leading blanks dropped, as WinMain gets it.
struct ExecCommandLine {
  std::vector<std::string> words;
  std::string rest;
};
ExecCommandLine ExecSplitCommandLine(const std::string& commandLine);

// `word` as a host program sees it: a DOS path with a drive letter ("C:\DOCS\A.TXT",
// "c:notes.txt") on a drive of the machine becomes the host path it names; anything else
// stays as it is.
std::string ExecHostArgument(const std::string& word);

// ---- Finding the program ----------------------------------------------------------------
enum class ExecTargetKind : uint8_t { Module, HostFile, Alias };
struct ExecTarget {
  ExecTargetKind kind = ExecTargetKind::Module;
  std::string dosPath;                 // Module and HostFile: the DOS path found
  std::string hostPath;                // Module and HostFile: the host file
  std::vector<std::string> aliasArgv;  // Alias: the host command of machine.ini [Programs]
};
// Finds the program `name` (the first word of a command line): a path with a drive or a
// backslash is resolved; a bare name is looked up in the [Programs] aliases, then in the
// current directory, the Windows directory and its SYSTEM folder. ".EXE" is added to a name
// without extension. 0, or a WinExec error code.
UINT ExecFindProgram(const std::string& name, ExecTarget& out);

// Spawns `argv` (argv[0] a host path, or a bare name searched in the host's PATH when
// `searchPath`) in host directory `workDir` ("" keeps the session's). The child is reaped
// by a thread of its own. WINEXEC_HOST_PROCESS or an error code.
UINT ExecSpawnHost(const std::vector<std::string>& argv, bool searchPath, const std::string& workDir);

// ---- The session -------------------------------------------------------------------------
// Asks the session to end with `exitCode` (ExitWindows, the script's `quit`, the display
// closing with no window left). The first request wins.
void SessionRequestEnd(int exitCode);
// True once the end was asked for; its exit code in `exitCode`.
bool SessionEndRequested(int* exitCode);
// Tasks that keep the session alive: every live task but the ones that only called in.
int SessionLiveTaskCount();
// Waits up to `timeoutMs` until the end was asked for or no task is left (once one started
// or the wait began); true when the session is over.
bool SessionWaitForEnd(uint32_t timeoutMs);
// Runs `call` with the session lock held, on a short-lived task of its own, and gives its
// result: how a thread that is no task (the host's main thread, a display backend) looks at
// or changes the window system. -1 when no task could be started.
int SessionRunLocked(std::function<int()> call);
// Forgets an end request (tests).
void SessionResetEnd();
