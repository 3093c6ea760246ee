// The start-up part of the program manager: whether it is the session's shell, and the
// items of the start-up group started as the shell comes up.
#include "pm_program.h"

namespace {

constexpr char kShellSection[] = "boot";
constexpr char kShellKey[] = "shell";
constexpr char kSystemIni[] = "system.ini";
constexpr char kSettings[] = "Settings";
constexpr char kStartupKey[] = "Startup";
constexpr char kStartupDefault[] = "StartUp";
constexpr int kShellTextSize = 512;

}  // namespace

BOOL PmIsNamedShell(void) {
  char shell[kShellTextSize] = {};
  GetPrivateProfileString(kShellSection, kShellKey, "", shell, sizeof shell, kSystemIni);
  std::string file = shell;
  const size_t blank = file.find(' ');
  if (blank != std::string::npos) file.erase(blank);
  const size_t slash = file.find_last_of("\\:/");
  if (slash != std::string::npos) file.erase(0, slash + 1);
  return lstrcmpi(file.c_str(), "PROGMAN.EXE") == 0 || lstrcmpi(file.c_str(), "PROGMAN") == 0;
}

void PmRunStartupGroup(void) {
  char name[PM_NAME_MAX + 1] = {};
  GetPrivateProfileString(kSettings, kStartupKey, kStartupDefault, name, sizeof name, Pm().iniPath.c_str());
  const PmOpenGroup* open = PmFindGroup(name);
  if (open == nullptr || open->status != PM_GROUP_OK) return;
  for (const PmItem& item : open->group.items) PmStartItem(item);
}
