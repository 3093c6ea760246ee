// Fuzz target of the run-file reader: the bytes as a .RUN file on drive C: of a fresh
// machine. Whatever it holds, at most ten entries come out, each with a command and a folder
// that fit their buffers and a show command in range. Nothing may crash or read outside.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "dos/dos_machine.h"
#include "fuzz_scratch.h"
#include "icons/ae_runread.h"
#include "kernel/profile.h"

namespace {

constexpr char kRunFile[] = "C:\\FUZZ.RUN";
constexpr int kShowCommandLast = 10;

// The host path of C:\FUZZ.RUN in a machine of its own, opened once.
const std::string& RunFileHostPath() {
  static const std::string path = [] {
    const std::string& folder = FuzzScratchFolder("runfile");
    if (DosMachineOpen(folder) != 0) abort();
    return folder + "/drive_c/FUZZ.RUN";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = RunFileHostPath();
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  ProfileStoreForget();
  AeRunEntry entries[AE_RUN_ENTRIES_MAX];
  std::memset(entries, 0x5A, sizeof entries);  // what the reader does not fill stays marked
  const int count = AeReadRunFile(kRunFile, entries);
  if (count < 0 || count > AE_RUN_ENTRIES_MAX) abort();
  for (int i = 0; i < count; ++i) {
    const AeRunEntry& entry = entries[i];
    if (entry.command[0] == 0 || !std::memchr(entry.command, 0, sizeof entry.command)) abort();
    if (!std::memchr(entry.directory, 0, sizeof entry.directory)) abort();
    if (entry.show > kShowCommandLast) abort();
  }
  return 0;
}
