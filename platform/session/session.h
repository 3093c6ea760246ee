// The session: `brightfell [PROGRAM [ARGUMENTS]]` opens the display, starts the shell of
// SYSTEM.INI (or PROGRAM) as the first task, runs the input script when there is one, and
// ends with the last task or ExitWindows.
#pragma once

// Exit codes of the command itself (otherwise the shell's exit code stands).
constexpr int kSessionCannotStart = 1;   // no display, no program, bad arguments
constexpr int kSessionScriptFailed = 2;  // the input script did not parse or a command failed

// Runs a session; `argc`/`argv` are PROGRAM and its arguments (argc 0: the shell). Does not
// return: the process ends with the session's exit code.
[[noreturn]] void SessionMain(int argc, char** argv);
