// WinHelp: the help engine's entry. The file is read and checked in the caller's task, so
// that a damaged file fails the call (the program shows its own message) and never reaches
// a viewer; a readable one is shown by the viewer of help_viewer.h.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dos/dos_machine.h"
#include "help/help_file.h"
#include "help/help_viewer.h"
#include "kernel/task.h"
#include "win_session.h"
#include "win_user.h"

namespace {

// Reads at most one byte more than a help file may have, so that a larger one is refused
// without being read whole.
bool ReadHelpFile(const DosResolvedPath& resolved, HelpFile& file) {
  // Only a regular file: a pipe or a device in its place would never end.
  struct stat info {};
  std::string why;
  std::ifstream in;
  if (stat(resolved.hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    why = "is no file";
  } else if (in.open(resolved.hostPath, std::ios::binary); !in) {
    why = "cannot be read";
  } else {
    std::vector<uint8_t> bytes(kHelpMaxFileBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (HelpFileParse(bytes, file, why)) return true;
  }
  std::fprintf(stderr, "brightfell: help file %s: %s\n", resolved.dosPath.c_str(), why.c_str());
  return false;
}

// The task a call speaks for: the task of `hwnd`, or the caller's own when `hwnd` is none
// (a program that asks its help to quit as it ends may have destroyed its window already).
HTASK TaskOf(HWND hwnd) { return IsWindow(hwnd) ? GetWindowTask(hwnd) : GetCurrentTask(); }

BOOL Open(HWND caller, LPCSTR helpFile, UINT command, DWORD data) {
  DosResolvedPath resolved;
  if (helpFile == nullptr || DosResolve(helpFile, resolved) != 0 || !resolved.exists) return FALSE;
  auto file = std::make_shared<HelpFile>();
  if (!ReadHelpFile(resolved, *file)) return FALSE;
  int topic = file->contents;
  if (command == HELP_CONTEXT) {
    const int found = HelpFileTopicOfContext(*file, data);
    if (found >= 0) topic = found;
  }
  if (const HWND open = HelpViewerFind(resolved.dosPath)) {
    HelpViewerShowTopic(open, topic);
    return TRUE;
  }
  return HelpViewerOpen(resolved.dosPath, std::move(file), topic, TaskOf(caller)) ? TRUE : FALSE;
}

}  // namespace

BOOL WINAPI WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data) {
  TaskCurrent();
  switch (command) {
    case HELP_QUIT:
      HelpViewerCloseOwnedBy(TaskOf(hwnd));
      return TRUE;
    case HELP_CONTENTS:
    case HELP_CONTEXT:
      return Open(hwnd, helpFile, command, data);
    default:
      return FALSE;
  }
}
