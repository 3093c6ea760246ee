// What the build puts into a machine's drive C:, for a machine made now and for one made
// earlier (`brightfell install`): one table of the folders every machine has and one of the
// files of the build with the DOS paths they are installed under.
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "dos/dos_machine_internal.h"

namespace {

// Folders of drive C: that every machine has, parents first, made even while empty (the
// group dialog saves into RUN, the icon database writes into ICONS).
constexpr std::string_view kMachineFolders[] = {
    "WINDOWS",           "WINDOWS\\SYSTEM", "QUILMERE",          "QUILMERE\\APPLETS",   "QUILMERE\\RUN",
    "QUILMERE\\ICONS",   "QUILMERE\\WIP",   "QUILMERE\\WIP\\BMP16", "QUILMERE\\WIP\\BMP256", "TEMP",
};

enum class InstallKind {
  Module,  // a program module: one file, which another build may name in a host spelling
  File,    // one file
  Folder,  // every regular file of a build folder, under its upper-case name
};

// One thing of the build and where it goes. `from` is relative to the build's bin/ folder
// (the folder of libplatform.so and the program modules); a thing the build does not have
// is left out.
struct InstalledItem {
  std::string_view from;
  std::string_view to;  // DOS path below C:\ (a folder for InstallKind::Folder)
  InstallKind kind = InstallKind::File;
};

constexpr InstalledItem kInstalledItems[] = {
    {"QUILMERE.EXE", "QUILMERE\\QUILMERE.EXE", InstallKind::Module},
    {"ONDRASET.EXE", "QUILMERE\\ONDRASET.EXE", InstallKind::Module},
    {"DOSPROBE.EXE", "QUILMERE\\DOSPROBE.EXE", InstallKind::Module},
    {"MULCHER.APP", "QUILMERE\\APPLETS\\MULCHER.APP", InstallKind::Module},
    {"WIPELING.APP", "QUILMERE\\APPLETS\\WIPELING.APP", InstallKind::Module},
    {"ORDERLY.APP", "QUILMERE\\APPLETS\\ORDERLY.APP", InstallKind::Module},
    {"fonts/QUILMERE.FON", "QUILMERE\\QUILMERE.FON"},
    {"QUILMERE.HLP", "QUILMERE\\QUILMERE.HLP"},
    {"../resources/quilmere/wip/bmp16", "QUILMERE\\WIP\\BMP16", InstallKind::Folder},
    {"../resources/quilmere/wip/bmp256", "QUILMERE\\WIP\\BMP256", InstallKind::Folder},
};

std::string HostPathBelow(const std::string& root, std::string_view dosPath) {
  std::string path = root + "/" + std::string(dosPath);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Copies through a file beside the target, renamed over it when whole, keeping the mode.
bool CopyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  const std::string temporary = to + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  struct stat info {};
  if (stat(from.c_str(), &info) == 0) chmod(temporary.c_str(), info.st_mode & 0777);
  return std::rename(temporary.c_str(), to.c_str()) == 0;
}

// The file of the build for `item`: as the table names it, else the host spellings a
// module may have in another build (lower case stem, lib<stem>.so, <stem>.so).
std::string FindBuildFile(const std::string& binDir, const InstalledItem& item) {
  const std::string named = binDir + "/" + std::string(item.from);
  if (IsRegularFile(named)) return named;
  if (item.kind != InstallKind::Module) return "";
  std::string stem(item.from.substr(0, item.from.find('.')));
  for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const std::string& name : {stem, "lib" + stem + ".so", stem + ".so"})
    if (IsRegularFile(binDir + "/" + name)) return binDir + "/" + name;
  return "";
}

int InstallFolder(const std::string& from, const std::string& to) {
  DIR* dir = opendir(from.c_str());
  if (!dir) return 0;
  int copied = 0;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    const std::string source = from + "/" + name;
    if (name[0] == '.' || !IsRegularFile(source)) continue;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!CopyFile(source, to + "/" + name)) {
      std::fprintf(stderr, "brightfell: cannot install %s/%s\n", to.c_str(), name.c_str());
      copied = -1;
      break;
    }
    ++copied;
  }
  closedir(dir);
  return copied;
}

}  // namespace

bool DosMachineMakeFolders(const std::string& driveCRoot) {
  for (std::string_view folder : kMachineFolders) {
    const std::string path = HostPathBelow(driveCRoot, folder);
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

int DosMachineInstallInto(const std::string& binDir, const std::string& driveCRoot) {
  if (!DosMachineMakeFolders(driveCRoot)) return -1;
  int copied = 0;
  for (const InstalledItem& item : kInstalledItems) {
    const std::string to = HostPathBelow(driveCRoot, item.to);
    if (item.kind == InstallKind::Folder) {
      const int files = InstallFolder(binDir + "/" + std::string(item.from), to);
      if (files < 0) return -1;
      copied += files;
      continue;
    }
    const std::string from = FindBuildFile(binDir, item);
    if (from.empty()) continue;
    if (!CopyFile(from, to)) {
      std::fprintf(stderr, "brightfell: cannot install %s\n", to.c_str());
      return -1;
    }
    ++copied;
  }
  return copied;
}

int DosMachineInstallPrograms(const std::string& hostBinDir) {
  DosDrive* driveC = DosMachineDrive(2);
  if (!driveC || driveC->hostRoot.empty()) return -1;
  return DosMachineInstallInto(hostBinDir, driveC->hostRoot);
}
