#include "session/install_command.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "dos/dos_machine.h"
#include "kernel/install_layout.h"

namespace fs = std::filesystem;

namespace {

// Copies every regular file of `from` into `to` (made when missing) under its upper-case
// name, as DOS programs name them. The number copied, or -1 on a failure.
int CopyFolderUpperCase(const fs::path& from, const fs::path& to) {
  std::error_code error;
  if (!fs::is_directory(from, error)) return 0;
  fs::create_directories(to, error);
  int copied = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    fs::copy_file(entry.path(), to / name, fs::copy_options::overwrite_existing, error);
    if (error) {
      std::fprintf(stderr, "brightfell install: %s: %s\n", (to / name).c_str(), error.message().c_str());
      return -1;
    }
    ++copied;
  }
  return copied;
}

}  // namespace

int InstallCommandMain(int argc, char**) {
  if (argc != 0) {
    std::fprintf(stderr, "usage: brightfell install\n");
    return 1;
  }
  DosMachine& machine = DosMachineGet();
  const DosDrive* driveC = DosMachineDrive(2);
  if (!driveC || driveC->hostRoot.empty()) {
    std::fprintf(stderr, "brightfell install: the machine %s has no drive C:\n", machine.directory.c_str());
    return 1;
  }
  const InstallLayout& layout = InstallLayoutGet();
  const fs::path program = fs::path(driveC->hostRoot) / "QUILMERE";
  int modules = DosMachineInstallPrograms(layout.modules);

  std::error_code error;
  fs::create_directories(program, error);
  int fonts = 0;
  const fs::path fontFile = fs::path(layout.fonts) / "QUILMERE.FON";
  if (fs::is_regular_file(fontFile, error)) {
    fs::copy_file(fontFile, program / "QUILMERE.FON",
                  fs::copy_options::overwrite_existing, error);
    if (!error) fonts = 1;
  }
  const fs::path wip = layout.pictures;
  int pictures16 = CopyFolderUpperCase(wip / "bmp16", program / "WIP" / "BMP16");
  int pictures256 = CopyFolderUpperCase(wip / "bmp256", program / "WIP" / "BMP256");
  if (modules < 0 || pictures16 < 0 || pictures256 < 0) return 1;
  std::printf("installed into %s: %d program file(s), %d font file(s), %d progress picture(s)\n",
              program.c_str(), modules, fonts, pictures16 + pictures256);
  return 0;
}
