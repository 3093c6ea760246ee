// The group file reader lent to applets: the file is read whole, checked, and reported to
// the caller's procedure once for the group and once per item; and the icon made from an
// item's own bits while it is being reported.
#include <algorithm>
#include <cstring>
#include <vector>

#include "filesystem/file_layer.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "shell/shell_group.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

constexpr WORD kUnitReader = 291;
constexpr WORD kFunctionReader = 2901;
constexpr WORD kCheckpointNullPath = 1;
constexpr BYTE kOpenForReading = 0;
constexpr BYTE kSeekFromStart = 0;
constexpr BYTE kSeekFromEnd = 2;
constexpr WORD kReadChunk = 32768;

// Valid while a group file is being reported.
bool gIconsMatchDisplay = false;
struct ReportedIcon {
  const void* header = nullptr;
  const void* andPlane = nullptr;
  const void* xorPlane = nullptr;
};
ReportedIcon gReportedIcon;

WORD DisplayColours(void) {
  HoldWindowDC screen(0);
  if (screen.Get() == 0) return 0;
  return ShellColoursOfDepth(GetDeviceCaps(screen, PLANES), GetDeviceCaps(screen, BITSPIXEL));
}

// The whole file (at most SHELL_GROUP_FILE_MAX bytes) when it opens and its header marks a
// group file; the icons-match-display flag is set from the header.
ShellGroupStatus ReadWhole(LPCSTR path, std::vector<uint8_t>& bytes) {
  LPOFILESETQUIET();
  LPFILERECORD file = nullptr;
  if (LPOFILEOPEN(path, kOpenForReading, &file) != 0 || file == nullptr) return SHELL_GROUP_NOT_READ;
  uint8_t header[SHELL_GROUP_HEADER_SIZE];
  WORD done = 0;
  if (LPOFILEREAD(file, header, sizeof header, &done) != 0 || !ShellIsGroupHeader(header, done)) {
    LPOFILECLOSE(file, 0);
    return SHELL_GROUP_NOT_A_GROUP;
  }
  gIconsMatchDisplay = ShellGroupIconColours(header) == DisplayColours();
  DWORD end = 0;
  DWORD start = 0;
  bool ok = LPOFILELSEEK(file, 0, kSeekFromEnd, &end) == 0 && LPOFILELSEEK(file, 0, kSeekFromStart, &start) == 0;
  if (ok) {
    bytes.resize(std::min<size_t>(end, SHELL_GROUP_FILE_MAX));
    size_t have = 0;
    while (ok && have < bytes.size()) {
      const WORD want = static_cast<WORD>(std::min<size_t>(bytes.size() - have, kReadChunk));
      ok = LPOFILEREAD(file, bytes.data() + have, want, &done) == 0 && done > 0;
      have += done;
    }
    bytes.resize(have);
  }
  LPOFILECLOSE(file, 0);
  return ok ? SHELL_GROUP_OK : SHELL_GROUP_NOT_READ;
}

}  // namespace

ShellGroupStatus ShellReadGroupFile(LPCSTR path, SHELLGROUPREADPROC callback, std::vector<std::string>* skipped) {
  if (skipped != nullptr) skipped->clear();
  if (path == nullptr) {
    ErReport(kUnitReader, kFunctionReader, kCheckpointNullPath, 0);
    return SHELL_GROUP_NOT_READ;
  }
  std::vector<uint8_t> bytes;
  const ShellGroupStatus read = ReadWhole(path, bytes);
  if (read != SHELL_GROUP_OK) return read;
  const ShellGroupContents group = ShellParseGroup(bytes.data(), bytes.size());
  if (group.status != SHELL_GROUP_OK) return group.status;
  if (skipped != nullptr) *skipped = group.skipped;
  if (callback == nullptr) return SHELL_GROUP_OK;

  char command[SHELL_READER_COMMAND_SIZE] = {};
  char directory[SHELL_READER_DIRECTORY_SIZE] = {};
  // The group's own report; what it answers does not end the reading.
  callback(group.name.c_str(), nullptr, nullptr, nullptr, nullptr, command, directory, 0);
  for (const ShellGroupEntry& entry : group.entries) {
    std::memcpy(command, entry.command.c_str(), entry.command.size() + 1);
    std::memcpy(directory, entry.directory.c_str(), entry.directory.size() + 1);
    char name[SHELL_GROUP_NAME_MAX + 1];
    lstrcpyn(name, entry.name, sizeof name);
    gReportedIcon = {entry.iconHeader, entry.andPlane, entry.xorPlane};
    const WORD goOn = callback(group.name.c_str(), name, entry.iconHeader, entry.andPlane, entry.xorPlane, command,
                               directory, entry.show);
    gReportedIcon = {};
    if (goOn == 0) break;
  }
  return SHELL_GROUP_OK;
}

WORD LPOSHELLREADGROUPFILE(LPCSTR path, SHELLGROUPREADPROC callback) {
  ShellReadGroupFile(path, callback, nullptr);
  return 0;
}

BOOL ShellGroupIconsMatchDisplay(void) { return gIconsMatchDisplay; }

HICON ShellCreateGroupIcon(HINSTANCE instance, LPCVOID iconHeader, LPCVOID andPlane, LPCVOID xorPlane) {
  // Only bits the reader has checked and is reporting right now are taken: the shape header
  // alone does not say how many bytes lie behind the pointers.
  if (iconHeader == nullptr || iconHeader != gReportedIcon.header || andPlane != gReportedIcon.andPlane ||
      xorPlane != gReportedIcon.xorPlane)
    return 0;
  const auto* header = static_cast<const uint8_t*>(iconHeader);
  const int width = header[SHELL_ICON_WIDTH_AT] | (header[SHELL_ICON_WIDTH_AT + 1] << 8);
  const int height = header[SHELL_ICON_HEIGHT_AT] | (header[SHELL_ICON_HEIGHT_AT + 1] << 8);
  return CreateIcon(instance, width, height, header[SHELL_ICON_PLANES_AT], header[SHELL_ICON_BITS_AT], andPlane,
                    xorPlane);
}

void ShellExplainGroupRead(LPCSTR path, ShellGroupStatus status, const std::vector<std::string>& skipped) {
  if (status == SHELL_GROUP_NOT_A_GROUP || status == SHELL_GROUP_DAMAGED) {
    EEShowMessage(IDS_SHELL_GROUP_PROBLEM_TITLE, IDS_SHELL_GROUP_NOT_VALID, path);
    return;
  }
  for (const std::string& name : skipped)
    EEShowMessage(IDS_SHELL_GROUP_PROBLEM_TITLE, IDS_SHELL_GROUP_ITEM_TOO_LONG, name.c_str(), path);
}
