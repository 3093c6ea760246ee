// Making a fresh machine: machine.ini, drive C: with the Windows directory and its settings
// files, and everything of the build installed (dos_machine_install.cpp).
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/dos_machine_internal.h"
#include "kernel/install_layout.h"

namespace {

// Start of machine.ini, which DosMachineCreate puts together from several pieces. It ends inside
// [Drives], so that a home drive line can follow directly. The commented values repeat the
// defaults of DosDisplaySettings and DosMachine (Version=3.10 is 0x0A03: 3 in the low byte, 10 in
// the high), so a changed default must be changed here too.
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
    ";Scale=0            ; window scale of the sdl display; 0: the largest that fits the screen\n"
    ";FullScreen=0       ; 1: the sdl window starts full screen (F11 switches)\n"
    "\n"
    "[Windows]\n"
    ";Version=3.10       ; what GetVersion reports\n"
    "\n"
    "[Drives]\n"
    "; Each drive letter names a host directory, relative to the machine or absolute.\n"
    "C=drive_c\n";

constexpr std::string_view kHomeDriveComment = "; The user's home, so that Quilmere sees the user's own files.\n";

// Closes the drive list and ends with an open [Programs] section, which the lines of
// kDocumentProgramsText then fall into. The [Drive C] header is itself commented out, so its
// options have no effect until both are uncommented.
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
    "; DOS program names that start host programs (a name alone is looked for on the PATH).\n";

// Every machine opens documents on the user's desktop: the programs WIN.INI's associations
// name are the host's opener there, which gets the document's host path.
constexpr std::string_view kDocumentProgramsText =
    "NOTEPAD.EXE=xdg-open\n"
    "PBRUSH.EXE=xdg-open\n"
    "WRITE.EXE=xdg-open\n";

// The program names under [Extensions] must match the left sides in kDocumentProgramsText: a new
// program here needs a line there to reach a host opener.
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

// Replaces a file that is already there. It makes no folders, so the one holding `path` must
// exist.
bool WriteText(const std::string& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

// Expects `directory` to exist, as OpenMachine sees to. Each step runs only if the ones before it
// succeeded, and a failure leaves behind what was already written.
bool DosMachineCreate(const std::string& directory, bool isDefault) {
  std::string ini(kMachineIniText);
  if (isDefault) {
    const char* home = std::getenv("HOME");
    // Only the default machine gets H:, and only for an absolute HOME: /home/user gives
    // "H=/home/user". The line must be added before kDriveOptionsText, or it would land in
    // [Programs].
    if (home && *home == '/') ini += std::string(kHomeDriveComment) + "H=" + home + "\n";
  }
  ini += kDriveOptionsText;
  ini += kDocumentProgramsText;
  std::string driveC = directory + "/drive_c";
  bool made = WriteText(directory + "/" + kMachineIniName, ini);
  // The folders come before the settings files, because WIN.INI and SYSTEM.INI go into WINDOWS,
  // which writing a file doesn't create.
  made = made && (mkdir(driveC.c_str(), 0755) == 0 || errno == EEXIST) && DosMachineMakeFolders(driveC);
  made = made && WriteText(driveC + "/WINDOWS/WIN.INI", kWinIniText);
  made = made && WriteText(driveC + "/WINDOWS/SYSTEM.INI", kSystemIniText);
  if (!made) return false;
  // The programs of the build this library belongs to, when it has any yet.
  DosMachineInstallInto(InstallLayoutGet(), driveC);
  // The result of the install is not looked at, so a machine counts as made even when no program
  // could be copied.
  return true;
}
