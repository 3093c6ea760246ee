// Making a fresh machine: machine.ini, drive C: with the Windows directory, and the
// programs of the build installed into C:\QUILMERE.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/dos_machine_internal.h"

namespace {

constexpr std::string_view kMachineIniText =
    "; The Brightfell machine: its screen, its drives and the host programs it knows.\n"
    "; A key left commented keeps the value shown.\n"
    "\n"
    "[Display]\n"
    ";Width=640          ; screen size in pixels\n"
    ";Height=480\n"
    ";Planes=1           ; the programs see Planes x BitsPerPixel as the colour depth\n"
    ";BitsPerPixel=8     ; 1, 4, 8 or 24\n"
    ";Mouse=1            ; 0: no pointing device\n"
    ";Scale=2            ; window scale of the sdl backend\n"
    "\n"
    "[Windows]\n"
    ";Version=3.10       ; what GetVersion reports\n"
    "\n"
    "[Drives]\n"
    "; Each drive letter names a host directory, relative to the machine or absolute.\n"
    "C=drive_c\n";

constexpr std::string_view kHomeDriveComment =
    "; The user's home, so that Quilmere sees the user's own files.\n";

constexpr std::string_view kDriveOptionsText =
    "\n"
    "; Options of a drive, in a section of its own:\n"
    ";[Drive C]\n"
    ";Type=fixed         ; fixed | removable | floppy35 | floppy525 | network | ramdisk | cdrom\n"
    ";                   ; (detected from the host when not set)\n"
    ";ReadOnly=0         ; 1: write-protected\n"
    ";NotReady=0         ; 1: the drive does not answer\n"
    ";Capacity=0         ; bytes; 0: the host's own free space\n"
    ";FailWrite=0        ; N[,code]: the N-th write on the drive fails with the DOS error code\n"
    ";                   ; (likewise FailRead, FailCreate, FailRename, FailDelete, FailMkDir, FailRmDir)\n"
    "\n"
    "[Programs]\n"
    "; DOS program names that start host programs, e.g.\n"
    ";NOTEPAD.EXE=xdg-open\n";

// The default machine opens documents on the user's desktop: the programs WIN.INI's
// associations name are the host's opener there, which gets the document's host path.
constexpr std::string_view kDefaultProgramsText =
    "NOTEPAD.EXE=xdg-open\n"
    "PBRUSH.EXE=xdg-open\n"
    "WRITE.EXE=xdg-open\n";

constexpr std::string_view kWinIniText =
    "[windows]\n"
    "load=\n"
    "run=\n"
    "Beep=yes\n"
    "\n"
    "[Desktop]\n"
    "Wallpaper=(None)\n"
    "\n"
    "[Extensions]\n"
    "txt=NOTEPAD.EXE ^.txt\n"
    "ini=NOTEPAD.EXE ^.ini\n"
    "log=NOTEPAD.EXE ^.log\n"
    "bmp=PBRUSH.EXE ^.bmp\n"
    "pcx=PBRUSH.EXE ^.pcx\n"
    "png=PBRUSH.EXE ^.png\n"
    "jpg=PBRUSH.EXE ^.jpg\n"
    "gif=PBRUSH.EXE ^.gif\n"
    "wri=WRITE.EXE ^.wri\n"
    "doc=WRITE.EXE ^.doc\n"
    "rtf=WRITE.EXE ^.rtf\n"
    "pdf=WRITE.EXE ^.pdf\n"
    "htm=WRITE.EXE ^.htm\n"
    "\n"
    "[intl]\n"
    "sCountry=United States\n";

constexpr std::string_view kSystemIniText =
    "[boot]\n"
    "shell=C:\\QUILMERE\\QUILMERE.EXE\n";

// A program module of the build and the DOS path it is installed under, below C:\QUILMERE.
struct ProgramModule {
  std::string_view stem;     // host build name without prefix or suffix
  std::string_view dosPath;  // below C:\QUILMERE, with "\" as separator
};

constexpr std::array<ProgramModule, 7> kProgramModules = {{
    {"quilmere", "QUILMERE.EXE"},
    {"ondraset", "ONDRASET.EXE"},
    {"dosprobe", "DOSPROBE.EXE"},
    {"mulcher", "APPLETS\\MULCHER.APP"},
    {"wipeling", "APPLETS\\WIPELING.APP"},
    {"orderly", "APPLETS\\ORDERLY.APP"},
    {"quilmere_fon", "QUILMERE.FON"},
}};

bool WriteText(const std::string& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

bool CopyFile(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  std::string temporary = to + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    if (!out) return false;
  }
  struct stat info {};
  // Installed programs and applets are changed by their owner only, whatever the build's
  // umask: the program refuses applets that others can change.
  if (stat(from.c_str(), &info) == 0) chmod(temporary.c_str(), info.st_mode & 0755);
  return std::rename(temporary.c_str(), to.c_str()) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The build file of `module` in `binDir`: its DOS file name as it stands, or the host
// spellings of the build (stem, lib<stem>.so, <stem>.so). "" when none is there.
std::string FindModule(const std::string& binDir, const ProgramModule& module) {
  std::string_view dosName = module.dosPath.substr(module.dosPath.rfind('\\') + 1);
  std::string stem(module.stem);
  for (const std::string& name : {std::string(dosName), stem, "lib" + stem + ".so", stem + ".so"}) {
    std::string path = binDir + "/" + name;
    if (IsRegularFile(path)) return path;
  }
  return "";
}

// The bin/ folder this library was loaded from: the build's programs sit beside it.
std::string LibraryDirectory() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&LibraryDirectory), &info) || !info.dli_fname) return "";
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

int InstallModules(const std::string& binDir, const std::string& driveCRoot) {
  std::string quilmere = driveCRoot + "/QUILMERE";
  mkdir(quilmere.c_str(), 0755);
  mkdir((quilmere + "/APPLETS").c_str(), 0755);
  int copied = 0;
  for (const ProgramModule& module : kProgramModules) {
    std::string from = FindModule(binDir, module);
    if (from.empty()) continue;
    std::string to = quilmere + "/" + std::string(module.dosPath);
    for (char& c : to)
      if (c == '\\') c = '/';
    if (CopyFile(from, to)) ++copied;
  }
  return copied;
}

}  // namespace

bool DosMachineCreate(const std::string& directory, bool isDefault) {
  std::string ini(kMachineIniText);
  if (isDefault) {
    const char* home = std::getenv("HOME");
    if (home && *home == '/') ini += std::string(kHomeDriveComment) + "H=" + home + "\n";
  }
  ini += kDriveOptionsText;
  if (isDefault) ini += kDefaultProgramsText;
  std::string driveC = directory + "/drive_c";
  bool made = WriteText(directory + "/" + kMachineIniName, ini);
  for (const char* folder : {"", "/WINDOWS", "/WINDOWS/SYSTEM", "/QUILMERE", "/QUILMERE/APPLETS", "/TEMP"})
    made = made && (mkdir((driveC + folder).c_str(), 0755) == 0 || errno == EEXIST);
  made = made && WriteText(driveC + "/WINDOWS/WIN.INI", kWinIniText);
  made = made && WriteText(driveC + "/WINDOWS/SYSTEM.INI", kSystemIniText);
  if (!made) return false;
  // The programs of the build this library belongs to, when it has any yet.
  std::string binDir = LibraryDirectory();
  if (!binDir.empty()) InstallModules(binDir, driveC);
  return true;
}

int DosMachineInstallPrograms(const std::string& hostBinDir) {
  DosDrive* driveC = DosMachineDrive(2);
  if (!driveC) return -1;
  return InstallModules(hostBinDir, driveC->hostRoot);
}
