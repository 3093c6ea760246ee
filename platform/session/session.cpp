// The session of the `brightfell` command: environment, display, first task, input script,
// and the end (the last task, ExitWindows, the script's quit).
#include "session/session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "display/display.h"
#include "display/display_script.h"
#include "dos/dos_machine.h"
#include "kernel/exec.h"
#include "kernel/task.h"
#include "session/session_claim.h"
#include "session/session_signals.h"
#include "win_dos.h"
#include "win_profile.h"
#include "win_session.h"
#include "win_user.h"

namespace {

constexpr const char kScriptVariable[] = "BRIGHTFELL_SCRIPT";
constexpr const char kSessionVariable[] = "BRIGHTFELL_SESSION";
constexpr const char kWindowsVariable[] = "WINDIR";
// A headless run whose script is done gets this long for its programs to end.
constexpr uint32_t kHeadlessEndAfterScriptMs = 5000;
constexpr uint32_t kForever = 0xFFFFFFFFu;
constexpr int kShellBufferSize = 128;

const DisplayBackend* gBackend = nullptr;  // the open display, closed when the process ends

struct WinExecMessage {
  UINT code;
  const char* text;
};

constexpr WinExecMessage kWinExecMessages[] = {
    {WINEXEC_OUT_OF_MEMORY, "out of memory"},
    {WINEXEC_FILE_NOT_FOUND, "file not found"},
    {WINEXEC_PATH_NOT_FOUND, "path not found"},
    {WINEXEC_ACCESS_DENIED, "access denied"},
    {WINEXEC_INSUFFICIENT_MEMORY, "insufficient memory"},
    {WINEXEC_INVALID_EXE, "not a program of this machine"},
    {WINEXEC_INVALID_DLL, "the program refused to load"},
};

const char* WinExecText(UINT code) {
  for (const WinExecMessage& m : kWinExecMessages)
    if (m.code == code) return m.text;
  return "it cannot run";
}

[[noreturn]] void EndProcess(const DisplayBackend* backend, int exitCode) {
  if (backend != nullptr) backend->close();
  std::fflush(nullptr);
  // Tasks may still run on their threads: the process ends without unwinding them.
  _exit(exitCode);
}

[[noreturn]] void Fail(const DisplayBackend* backend, int exitCode, const std::string& message) {
  std::fprintf(stderr, "brightfell: %s\n", message.c_str());
  EndProcess(backend, exitCode);
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

// The command line of the first task: PROGRAM and its arguments, or the shell.
std::string FirstCommandLine(int argc, char** argv, const DisplayBackend* backend) {
  if (argc == 0) {
    char shell[kShellBufferSize] = {};
    GetPrivateProfileString("boot", "shell", "", shell, sizeof shell, "SYSTEM.INI");
    if (shell[0] == '\0') Fail(backend, kSessionCannotStart, "SYSTEM.INI names no shell ([boot] shell=)");
    return shell;
  }
  std::string line;
  for (int i = 0; i < argc; ++i) {
    std::string word = argv[i];
    if (word.find_first_of(" \t") != std::string::npos) word = "\"" + word + "\"";
    line += (i ? " " : "") + word;
  }
  return line;
}

// Another session runs on the machine: the program goes to it to start there; without one,
// the machine is in use.
[[noreturn]] void HandToRunningSession(int argc, char** argv, const std::string& machineDir) {
  const std::string runner = SessionRunner(machineDir);
  const std::string held = "the machine " + machineDir + " is in use by a running session" +
                           (runner.empty() ? std::string() : " (process " + runner + ")");
  if (argc == 0) Fail(nullptr, kSessionCannotStart, held + "; brightfell PROGRAM starts a program in it");
  const std::string commandLine = FirstCommandLine(argc, argv, nullptr);
  unsigned result = 0;
  if (!SessionHandOver(machineDir, commandLine, result))
    Fail(nullptr, kSessionCannotStart, held + " that does not answer");
  if (result < 32)
    Fail(nullptr, kSessionCannotStart,
         "the running session cannot start \"" + commandLine + "\": " + WinExecText(result) + " (error " +
             std::to_string(result) + ")");
  EndProcess(nullptr, 0);
}

// The task WinExec started for `instance` (the newest of that instance).
HTASK TaskOfInstance(HINSTANCE instance) {
  HTASK found = 0;
  for (Task* task : TaskList())
    if (task->instance == instance) found = task->handle;
  return found;
}

}  // namespace

void SessionMain(int argc, char** argv) {
  SessionBlockEndSignals();
  std::vector<ScriptCommand> script;
  const char* scriptPath = std::getenv(kScriptVariable);
  const bool hasScript = scriptPath != nullptr && *scriptPath != '\0';
  if (hasScript) {
    std::string text;
    if (!ReadFile(scriptPath, text))
      Fail(nullptr, kSessionScriptFailed, std::string("cannot read the script \"") + scriptPath + "\"");
    ScriptError error;
    if (!ScriptParse(text, script, error))
      Fail(nullptr, kSessionScriptFailed,
           std::string(scriptPath) + ":" + std::to_string(error.line) + ": " + error.message);
  }

  const std::string machineDir = DosMachineGet().directory;
  std::string claimError;
  switch (SessionClaimMachine(machineDir, claimError)) {
    case SessionClaimResult::Failed:
      Fail(nullptr, kSessionCannotStart, claimError);
    case SessionClaimResult::Running:
      HandToRunningSession(argc, argv, machineDir);
    case SessionClaimResult::Claimed:
      break;
  }
  char windows[kDosPathMax + 1] = {};
  if (GetWindowsDirectory(windows, sizeof windows) == 0) std::snprintf(windows, sizeof windows, "C:\\WINDOWS");
  setenv(kSessionVariable, "1", 1);
  setenv(kWindowsVariable, windows, 1);

  const std::string displayName = DisplayChosenName();
  const DisplayBackend* backend = DisplayFind(displayName);
  if (backend == nullptr)
    Fail(nullptr, kSessionCannotStart,
         "unknown display \"" + displayName + "\" (BRIGHTFELL_DISPLAY is headless or sdl)");
  std::string displayError;
  if (!backend->open(displayError))
    Fail(nullptr, kSessionCannotStart, "the " + displayName + " display does not open: " + displayError);
  gBackend = backend;
  SessionWatchEndSignals([](int exitCode) { EndProcess(gBackend, exitCode); });
  SessionListenForHandOvers(machineDir);

  if (!hasScript && displayName == kDisplayHeadless.name)
    std::fprintf(stderr,
                 "brightfell: no graphical display: the session runs headless and takes no input "
                 "(set DISPLAY for a window, or BRIGHTFELL_SCRIPT for scripted input; Ctrl+C ends it)\n");

  const std::string commandLine = FirstCommandLine(argc, argv, backend);
  const UINT started = WinExec(commandLine.c_str(), SW_SHOWNORMAL);
  if (started < 32)
    Fail(backend, kSessionCannotStart,
         "cannot start \"" + commandLine + "\": " + WinExecText(started) + " (error " + std::to_string(started) + ")");
  const HTASK shell = TaskOfInstance(static_cast<HINSTANCE>(started));

  if (hasScript) {
    ScriptError error;
    switch (ScriptRun(script, error)) {
      case ScriptOutcome::Failed:
        Fail(backend, kSessionScriptFailed,
             std::string(scriptPath) + ":" + std::to_string(error.line) + ": " + error.message);
      case ScriptOutcome::Completed:
        if (displayName == kDisplayHeadless.name && !SessionWaitForEnd(kHeadlessEndAfterScriptMs))
          Fail(backend, kSessionScriptFailed,
               std::string(scriptPath) + ": the script ended but the session went on (end it with quit)");
        break;
      case ScriptOutcome::Quit:
      case ScriptOutcome::SessionEnded:
        break;
    }
  }
  SessionWaitForEnd(kForever);

  int exitCode = 0;
  if (!SessionEndRequested(&exitCode) && shell != 0) TaskWaitForEnd(shell, &exitCode);
  EndProcess(backend, exitCode);
}
