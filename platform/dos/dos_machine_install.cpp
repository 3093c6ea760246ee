// What the build or the installation puts into a machine's drive C:, for a machine made now
// and for one made earlier (`brightfell install`): one table of the folders every machine has
// and one of the files with the DOS paths they are installed under.
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>
#include <sys/stat.h>

#include "dos/dos_machine_internal.h"
#include "kernel/elf_runpath.h"
#include "kernel/install_layout.h"

namespace {

// Folders of drive C: that every machine has, parents first, made even while empty (the
// group dialog saves into RUN, the icon database writes into ICONS).
constexpr std::string_view kMachineFolders[] = {
    "WINDOWS",
    "WINDOWS\\SYSTEM",
    "QUILMERE",
    "QUILMERE\\APPLETS",
    "QUILMERE\\RUN",
    "QUILMERE\\ICONS",
    "QUILMERE\\WIP",
    "QUILMERE\\WIP\\BMP16",
    "QUILMERE\\WIP\\BMP256",
    "TEMP",
};

enum class InstallKind {
  Module,  // a program module: one file, which another build may name in a host spelling
  File,    // one file
  Folder,  // every regular file of a build folder, under its upper-case name
};

// The folder of the installation (or build) a thing comes from (see kernel/install_layout.h).
enum class InstallBase { Modules, Fonts, Pictures, Help };

// One thing of the build and where it goes. `from` is relative to its `base` folder; a thing
// the build does not have is left out.
struct InstalledItem {
  InstallBase base;
  std::string_view from;
  std::string_view to;  // DOS path below C:\ (a folder for InstallKind::Folder)
  InstallKind kind = InstallKind::File;
};

constexpr InstalledItem kInstalledItems[] = {
    {InstallBase::Modules, "QUILMERE.EXE", "QUILMERE\\QUILMERE.EXE", InstallKind::Module},
    {InstallBase::Modules, "ONDRASET.EXE", "QUILMERE\\ONDRASET.EXE", InstallKind::Module},
    {InstallBase::Modules, "DOSPROBE.EXE", "QUILMERE\\DOSPROBE.EXE", InstallKind::Module},
    {InstallBase::Modules, "PROGMAN.EXE", "WINDOWS\\PROGMAN.EXE", InstallKind::Module},
    {InstallBase::Modules, "MULCHER.APP", "QUILMERE\\APPLETS\\MULCHER.APP", InstallKind::Module},
    {InstallBase::Modules, "WIPELING.APP", "QUILMERE\\APPLETS\\WIPELING.APP", InstallKind::Module},
    {InstallBase::Modules, "ORDERLY.APP", "QUILMERE\\APPLETS\\ORDERLY.APP", InstallKind::Module},
    {InstallBase::Fonts, "QUILMERE.FON", "QUILMERE\\QUILMERE.FON"},
    {InstallBase::Help, "QUILMERE.HLP", "QUILMERE\\QUILMERE.HLP"},
    {InstallBase::Pictures, "bmp16", "QUILMERE\\WIP\\BMP16", InstallKind::Folder},
    {InstallBase::Pictures, "bmp256", "QUILMERE\\WIP\\BMP256", InstallKind::Folder},
};

const std::string& BaseFolder(const InstallLayout& layout, InstallBase base) {
  switch (base) {
    case InstallBase::Fonts:
      return layout.fonts;
    case InstallBase::Pictures:
      return layout.pictures;
    case InstallBase::Help:
      return layout.help;
    case InstallBase::Modules:
      break;
  }
  return layout.modules;
}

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

// Copies through a file beside the target, renamed over it when whole, keeping the mode. A
// host program's copy gets the library folder of the installation as its run path (see
// kernel/elf_runpath.h).
bool CopyFile(const std::string& from, const std::string& to, const InstallLayout& layout) {
  std::ifstream in(from, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  std::vector<char> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return false;
  ElfRewriteRunPath(bytes, layout.modules);
  const std::string temporary = to + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  struct stat info {};
  // Installed programs and applets are changed by their owner only, whatever the build's
  // umask: the program refuses applets that others can change.
  if (stat(from.c_str(), &info) == 0) chmod(temporary.c_str(), info.st_mode & 0755);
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

int InstallFolder(const std::string& from, const std::string& to, const InstallLayout& layout) {
  DIR* dir = opendir(from.c_str());
  if (!dir) return 0;
  int copied = 0;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    const std::string source = from + "/" + name;
    if (name[0] == '.' || !IsRegularFile(source)) continue;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!CopyFile(source, to + "/" + name, layout)) {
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

int DosMachineInstallInto(const InstallLayout& layout, const std::string& driveCRoot) {
  if (!DosMachineMakeFolders(driveCRoot)) return -1;
  int copied = 0;
  for (const InstalledItem& item : kInstalledItems) {
    const std::string to = HostPathBelow(driveCRoot, item.to);
    if (item.kind == InstallKind::Folder) {
      const int files = InstallFolder(BaseFolder(layout, item.base) + "/" + std::string(item.from), to, layout);
      if (files < 0) return -1;
      copied += files;
      continue;
    }
    const std::string from = FindBuildFile(BaseFolder(layout, item.base), item);
    if (from.empty()) continue;
    if (!CopyFile(from, to, layout)) {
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
  return DosMachineInstallInto(InstallLayoutFor(hostBinDir), driveC->hostRoot);
}
