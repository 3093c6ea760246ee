// The shell start-up: the load and run lists, the Startup group and the command-line
// program, started one after the other when the program is the Windows shell.
#include "shell/shell_startup.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "filesystem/file_layer.h"
#include "services/fpo_program.h"
#include "icons/ae_launch.h"
#include "services/er_report.h"
#include "services/mem_lake.h"
#include "shell/shell_group.h"
#include "shell/shell_role.h"
#include "win_dos.h"
#include "win_kernel.h"
#include "win_profile.h"
#include "win_user.h"

namespace {

constexpr WORD kUnitStartup = 290;
constexpr WORD kFunctionStartup = 2903;
constexpr WORD kCheckpointNoLake = 1;
constexpr WORD kMinorTenths = 10;
constexpr WORD kStartupGroupMajor = 3;  // the Startup group came with Windows 3.1
constexpr WORD kStartupGroupMinor = 1;
constexpr WORD kFindNormalFiles = 0;
constexpr WORD kStayOnDrive = 1;
constexpr int kKeyDown = 0x8000;

// Starts every name of the WIN.INI list `key` (names separated by blanks) with its first
// letter in upper case, through the launcher with the launch show mode `show`.
void StartList(LPCSTR key, WORD show) {
  char list[SHELL_LIST_SIZE];
  GetProfileString(SHELL_WIN_SECTION, key, "", list, sizeof list);
  const WORD before = AeSetLaunchShowMode(show);
  const char* at = list;
  while (*at != 0) {
    while (*at == ' ' || *at == '\t') ++at;
    const char* end = at;
    while (*end != 0 && *end != ' ' && *end != '\t') ++end;
    if (end > at) {
      std::string name(at, end);
      name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
      WORD code = 0;
      // A name that cannot be started is explained by the launcher; the next one follows.
      LPOAEEXECUTE(name.c_str(), &code);
    }
    at = end;
  }
  AeSetLaunchShowMode(before);
}

WORD CALLBACK StartGroupItem(LPCSTR, LPCSTR itemName, LPCVOID, LPCVOID, LPCVOID, LPSTR command, LPSTR directory,
                             WORD show) {
  if (itemName != nullptr) LPOAECOMMAND(0, command, directory, show);
  return 1;  // on with the next item whatever became of this one
}

void StartStartupGroup(void) {
  char path[SHELL_WINDOWS_DIRECTORY_SIZE + sizeof "\\" SHELL_STARTUP_GROUP];
  const UINT length = GetWindowsDirectory(path, SHELL_WINDOWS_DIRECTORY_SIZE);
  if (length == 0 || length >= SHELL_WINDOWS_DIRECTORY_SIZE) return;
  if (path[length - 1] != '\\') std::strcat(path, "\\");
  std::strcat(path, SHELL_STARTUP_GROUP);
  FileFindRecord found;
  if (FileFindFirst(path, kFindNormalFiles, &found) != 0) return;
  std::vector<std::string> skipped;
  const ShellGroupStatus status = ShellReadGroupFile(path, StartGroupItem, &skipped);
  ShellExplainGroupRead(path, status, skipped);
}

void RestoreDirectory(LPCSTR remembered) {
  if (remembered[0] != 0) LPOFILESETPATH(remembered, kStayOnDrive);
}

}  // namespace

ShellWindowsVersion ShellReadWindowsVersion(void) {
  const DWORD version = GetVersion();
  ShellWindowsVersion result{static_cast<WORD>(version & 0xFF), static_cast<WORD>((version >> 8) & 0xFF)};
  if (result.minor != 0 && result.minor % kMinorTenths == 0) result.minor /= kMinorTenths;
  return result;
}

WORD ShellStartup(LPCSTR commandLine) {
  if (ShellGetLake() == 0) {
    const HLAKE lake =
        LPOMEMCREATELAKE(SHELL_LAKE_NAME, SHELL_LAKE_FLAGS, SHELL_LAKE_DROP_FLAGS, SHELL_LAKE_BLOCK_SIZE);
    if (lake == 0) ErReport(kUnitStartup, kFunctionStartup, kCheckpointNoLake, 0);
    ShellSetLake(lake);
  }
  const ShellWindowsVersion version = ShellReadWindowsVersion();
  if (!ShellIsWindowsShell()) return 1;

  char remembered[FILE_LONG_PATH_SIZE] = {};
  if (LPOFILEGETDIRECTORY(remembered) != 0) remembered[0] = 0;
  if ((GetAsyncKeyState(VK_SHIFT) & kKeyDown) == 0) {
    StartList(SHELL_KEY_LOAD, SW_SHOWMINNOACTIVE);
    StartList(SHELL_KEY_RUN, SW_SHOWNORMAL);
    if (version.major >= kStartupGroupMajor && version.minor >= kStartupGroupMinor) StartStartupGroup();
    RestoreDirectory(remembered);
  }

  if (LPOFILEGETDIRECTORY(remembered) != 0) remembered[0] = 0;
  if (commandLine != nullptr && commandLine[0] != 0) {
    if (Fpo().frame != 0) ShowWindow(Fpo().frame, SW_SHOWMINNOACTIVE);
    LPOAECOMMAND(0, commandLine, "", SW_SHOWNORMAL);
    RestoreDirectory(remembered);
  }
  return 1;
}

void ShellTerminate(void) {
  if (ShellGetLake() == 0) return;
  LPOMEMDESTROYLAKE(ShellGetLake());
  ShellSetLake(0);
}
