// The DOS machine: a host directory holding machine.ini and the host folders behind the
// drive letters (see README, "The machine"). Internal to the platform.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

enum class DosDriveType : uint8_t { Fixed, Removable, Floppy35, Floppy525, Network, RamDisk, CdRom };

// The operations a drive can be told to fail (machine.ini FailRead=N[,code] and so on).
enum class DosFaultOp : uint8_t { Read, Write, Create, Rename, Delete, MkDir, RmDir, Count };

struct DosFaultRule {
  uint32_t nth = 0;   // 0: never; otherwise the nth operation of its kind on the drive fails
  uint16_t code = 0;  // the DOS error it fails with
  uint32_t seen = 0;  // operations of this kind so far
};

struct DosDrive {
  bool present = false;
  char letter = 0;           // 'A'..'Z'
  std::string hostRoot;      // absolute host directory, no trailing slash
  std::string hostRootReal;  // hostRoot with its links resolved (DosDriveRootReal)
  DosDriveType type = DosDriveType::Fixed;
  bool readOnly = false;
  bool notReady = false;
  uint64_t capacity = 0;  // bytes; 0: the host's own free space
  std::array<DosFaultRule, static_cast<size_t>(DosFaultOp::Count)> faults{};
  std::string currentDirectory;  // below the root, DOS form without drive: "" or "DIR\\SUB"
};

struct DosDisplaySettings {
  int width = 640;
  int height = 480;
  int planes = 1;
  int bitsPerPixel = 8;
  bool mouse = true;
  int scale = 0;            // the sdl window's scale; 0: the largest that fits the host screen
  bool fullScreen = false;  // the sdl window starts full screen
};

struct DosMachine {
  std::string directory;  // host directory of the machine
  std::array<DosDrive, 26> drives{};
  int currentDrive = 2;  // 0 = A:
  DosDisplaySettings display;
  uint16_t windowsVersion = 0x0A03;                           // as GetVersion reports it: minor in the high byte
  std::vector<std::pair<std::string, std::string>> programs;  // [Programs] NAME.EXT=host command
};

// The machine of this process: opened on first use from BRIGHTFELL_MACHINE (or the per-user
// default), made when it does not exist yet.
DosMachine& DosMachineGet();

// Opens (making it when missing or empty) the machine at `hostDirectory` in place of the
// current one. 0, or a DOS error code when the directory cannot be used.
int DosMachineOpen(const std::string& hostDirectory);

// Forgets the open machine (files still open through DOS are closed); the next use opens
// the machine named by the environment again.
void DosMachineClose();

// Called as the open machine is closed or replaced, before it goes, so that what was set up
// from it (the screen in its display mode) is set up again from the next one. One hook;
// nullptr removes it.
using DosMachineClosingHook = void (*)();
void DosMachineSetClosingHook(DosMachineClosingHook hook);

// The drive with number `drive` (0 = A:) when it exists, else nullptr.
DosDrive* DosMachineDrive(int drive);

// 0 when the next operation `op` on `drive` may go ahead, else the DOS error it must fail
// with (fault injection, not ready, write protection for the writing operations).
uint16_t DosDriveCheck(DosDrive& drive, DosFaultOp op);

// As DosDriveCheck, right after a resolve on the drive found its host folder there: the
// folder is not looked at again.
uint16_t DosDriveCheckSeen(DosDrive& drive, DosFaultOp op);

// A DOS path taken apart and found on the host.
struct DosResolvedPath {
  int drive = -1;        // 0 = A:
  std::string dosPath;   // canonical, upper case: "C:\\DIR\\FILE.TXT"; root "C:\\"
  std::string hostPath;  // the host file or folder it names (existing or to be made)
  // hostPath with every link resolved: what a service reads or writes. Always beneath the
  // drive's host folder.
  std::string realPath;
  bool exists = false;
  // The entry's own status (links not followed) as the resolve looked at it, when `looked`.
  struct stat entry {};
  bool looked = false;
  // The folder that holds the entry as the resolve just found it (its device and inode, at
  // least), when `folderFound`: the platform's own change there is noted into its view.
  struct stat folder {};
  bool folderFound = false;
};

// Resolves `path` (absolute or relative to the drive's current directory, with or without a
// drive letter) against the current drive and directories, through the 8.3 view of the
// host folders. ".." at a root stays at the root; nothing resolves outside the drive's host
// directory, symbolic links included: a link that leads out of it gives 5. 0, or 3 (path
// not found), 5, 15 (invalid drive), 21 (not ready), 123/161-style name errors as DOS gives
// them.
int DosResolve(const char* path, DosResolvedPath& out);

// As DosResolve for a service on the entry itself (delete, rename): a link as the last
// component is the entry and is not followed; the folders on the way are. `realPath` is
// then the link's own place.
int DosResolveEntry(const char* path, DosResolvedPath& out);

// The DOS path of a host file or folder that lies on one of the drives; "" when none.
std::string DosPathFromHost(const std::string& hostPath);

// 0 when `drive` answers (not marked not ready, its host folder there), else 21.
uint16_t DosDriveReady(const DosDrive& drive);

// The host directory of the per-user default machine: $XDG_DATA_HOME/brightfell/machine,
// else ~/.local/share/brightfell/machine.
std::string DosMachineDefaultDirectory();

// Installs what the build in `hostBinDir` (its bin/ folder) has into the open machine's
// C: (the program modules, applets, font, help file and progress pictures under their DOS
// names, and the folders every machine has); what the build lacks is skipped and settings
// files are never touched. The number of files copied, or -1 when the machine has no C:
// or a file could not be copied.
int DosMachineInstallPrograms(const std::string& hostBinDir);

// The longest DOS path a service takes or gives, in characters (an 80-byte buffer with its NUL).
constexpr size_t kDosPathMax = 79;
