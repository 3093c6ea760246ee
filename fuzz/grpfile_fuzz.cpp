// Fuzz target of the group file reader's parser: the bytes as a whole .GRP file. Every item
// reported is touched whole - its name, its command and working directory (within the
// reader's buffers) and every byte of the icon bits the shape header asks for - so that a
// read outside the input shows. The application directory rule is run on the input's own
// strings as well.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "shell/shell_group_parse.h"

namespace {

volatile uint8_t gSink;

void Touch(const uint8_t* bytes, size_t length) {
  uint8_t sum = 0;
  for (size_t i = 0; i < length; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
  gSink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ShellGroupContents group = ShellParseGroup(data, size);
  if (group.status != SHELL_GROUP_OK) return 0;
  if (group.name.size() > SHELL_GROUP_TEXT_MAX) __builtin_trap();
  for (const ShellGroupEntry& entry : group.entries) {
    Touch(reinterpret_cast<const uint8_t*>(entry.name), std::strlen(entry.name));
    if (entry.command.size() > SHELL_COMMAND_MAX || entry.directory.size() > SHELL_DIRECTORY_MAX) __builtin_trap();
    if (entry.show != SHELL_SHOW_NORMAL && entry.show != SHELL_SHOW_MINIMISED) __builtin_trap();
    if (entry.iconHeader != nullptr) {
      Touch(entry.iconHeader, SHELL_ICON_HEADER_SIZE);
      size_t andBytes = 0;
      size_t xorBytes = 0;
      if (!ShellIconBitsNeeded(entry.iconHeader, andBytes, xorBytes)) __builtin_trap();
      Touch(entry.andPlane, andBytes);
      Touch(entry.xorPlane, xorBytes);
    }
    std::string command = entry.command;
    std::string directory;
    ShellApplyApplicationDirectory(entry.name, command, directory);
    if (command.size() > SHELL_COMMAND_MAX || directory.size() > SHELL_DIRECTORY_MAX) __builtin_trap();
  }
  return 0;
}
