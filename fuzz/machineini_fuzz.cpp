// Fuzz target of machine.ini: the bytes as a machine's settings file, read into a machine
// with the defaults. Whatever the file holds, the machine that comes out is one the platform
// can run: drives named by their own letter with a host folder, fault rules with a DOS code,
// a screen of sane size and depth. Nothing may crash or read outside the input.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "dos/dos_machine_internal.h"
#include "fuzz_scratch.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzScratchFolder("machineini");
  FILE* out = std::fopen((folder + "/" + kMachineIniName).c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  DosMachine machine;
  machine.directory = folder;
  DosMachineReadSettings(folder, machine);

  for (size_t i = 0; i < machine.drives.size(); ++i) {
    const DosDrive& drive = machine.drives[i];
    if (!drive.present) continue;
    if (drive.letter != static_cast<char>('A' + i) || drive.hostRoot.empty()) abort();
    if (drive.hostRoot.size() > 1 && drive.hostRoot.back() == '/') abort();
    for (const DosFaultRule& rule : drive.faults)
      if (rule.nth != 0 && (rule.code == 0 || rule.code > 0xFF)) abort();
  }
  if (!machine.drives[2].present) abort();  // every machine has its C:
  const DosDisplaySettings& display = machine.display;
  // A scale of 0 lets the window take the largest that fits the host screen.
  if (display.width <= 0 || display.height <= 0 || display.planes <= 0 || display.bitsPerPixel <= 0 ||
      display.scale < 0)
    abort();
  for (const auto& [name, command] : machine.programs)
    if (name.empty() || command.empty()) abort();
  return 0;
}
