// Fuzz target of the program manager's DDE command parser: the bytes as an execute string.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pm_dde_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<PmDdeCommand> commands;
  const bool parsed = PmParseDdeCommands(std::string(reinterpret_cast<const char*>(data), size), commands);
  for (const PmDdeCommand& command : commands)
    if (command.name.empty() || command.name.size() > size) __builtin_trap();
  if (parsed && commands.empty()) __builtin_trap();
  return 0;
}
