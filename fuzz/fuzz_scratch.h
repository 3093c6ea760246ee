// A scratch folder of the fuzz process: made below /tmp at the first call and removed, with
// everything the target put into it, when the process exits. Where a target writes the bytes
// its parser is to read from a file.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// The folder, named /tmp/<name>-fuzz-XXXXXX; the process aborts when it cannot be made.
inline const std::string& FuzzScratchFolder(const char* name) {
  static const std::string folder = [name] {
    std::string pattern = std::string("/tmp/") + name + "-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
    static std::string made;
    made = pattern;
    atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
    });
    return pattern;
  }();
  return folder;
}
