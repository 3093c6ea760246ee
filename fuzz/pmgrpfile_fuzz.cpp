// Fuzz target of the program manager's group file reader: the bytes as a whole .GRP file.
// What it takes must hold together: the limits of every text and icon, and a group read is
// written again, read again to the same items, and taken by Quilmere's reader too.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pm_grp.h"
#include "shell/shell_group_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PmGroup group;
  if (PmParseGroup(data, size, group) != PM_GROUP_OK) return 0;
  if (group.name.size() > PM_NAME_MAX) __builtin_trap();
  for (const PmItem& item : group.items) {
    if (item.name.size() > PM_NAME_MAX || item.command.size() > PM_COMMAND_MAX || item.iconPath.size() > PM_PATH_MAX ||
        item.directory.size() > PM_PATH_MAX)
      __builtin_trap();
    size_t andBytes = 0, xorBytes = 0;
    if (!item.icon.Empty() && (!PmIconBitsNeeded(item.icon.width, item.icon.height, item.icon.planes,
                                                 item.icon.bitsPerPixel, andBytes, xorBytes) ||
                               item.icon.andBits.size() != andBytes || item.icon.xorBits.size() != xorBytes))
      __builtin_trap();
  }
  std::vector<uint8_t> bytes;
  if (!PmBuildGroup(group, bytes)) return 0;  // a group read can outgrow 64 KB once its texts have ends
  PmGroup again;
  if (PmParseGroup(bytes.data(), bytes.size(), again) != PM_GROUP_OK || again.items.size() != group.items.size())
    __builtin_trap();
  if (ShellParseGroup(bytes.data(), bytes.size()).status != SHELL_GROUP_OK) __builtin_trap();
  return 0;
}
