// Drives: their types (CD-ROM, network, RAM disk, both floppy sizes, unlisted), free space
// and writability.
#include <algorithm>

#include "filesystem/file_internal.h"
#include "filesystem/rm_bridge.h"
#include "services/drv_pictures.h"
#include "win_dosfile.h"

namespace {

constexpr BYTE kSingleFat = 1;
constexpr char kProbePrefix[] = "BFW";  // names of the writability probe files
constexpr uint64_t kMaxDword = 0xFFFFFFFFu;

constexpr int kProbeTries = 2;  // a single failing create or delete is no verdict on the drive

// Writable when a new, uniquely named file can be made in the root; it is removed at once.
// No existing file is ever opened, truncated or removed. A probe file that will not go is
// put to the user by name (the delete's Retry/Stop message), so that none is left unseen.
bool ProbeWritable(char letter) {
  char name[FILE_PATH_SIZE] = {};
  bool made = false;
  for (int attempt = 0; attempt < kProbeTries && !made; ++attempt)
    made = GetTempFileName(static_cast<BYTE>(letter | TF_FORCEDRIVE), kProbePrefix, 0, name) != 0;
  if (!made) return false;
  bool removed = false;
  for (int attempt = 0; attempt < kProbeTries && !removed; ++attempt) removed = DosDelete(name) == 0;
  if (!removed) LPOFILEDELETE(name);
  return true;
}

}  // namespace

WORD LPOFILEGETDRIVETYPE(char driveLetter) {
  int number = FileDriveNumber(driveLetter);
  if (number < 0) return 0;
  const FileState& state = FileGetState();
  auto cdroms = state.cdromDrives.begin();
  if (std::find(cdroms, cdroms + state.cdromCount, number) != cdroms + state.cdromCount) return DRV_CDROM;
  int system = GetDriveType(number);
  if (system == DRIVE_FIXED) {
    BYTE fats = RealModeDriveFatCount(number);
    if (fats == 0) return DRV_UNLISTED;
    return fats == kSingleFat ? DRV_RAMDISK : DRIVE_FIXED;
  }
  if (system == DRIVE_REMOVABLE && number <= 1) {
    BYTE deviceType = 0;
    if (!RealModeFloppyDeviceType(number, &deviceType)) return DRIVE_REMOVABLE;
    return deviceType == DOS_DEVICE_525_360K || deviceType == DOS_DEVICE_525_1200K ? DRV_FIVEINCH : DRV_THREEINCH;
  }
  return static_cast<WORD>(system);
}

WORD LPOFILEGETFREEDISKSPACE(char driveLetter, DWORD* freeBytes, WORD* writable) {
  if (!freeBytes) FsAbnormality(FILE_UNIT_DIRECTORIES, 305, 1);
  int number = FileDriveNumber(driveLetter);
  if (number < 0) return FILE_ERROR_INVALID_DRIVE;
  // The extended figures: 36h's 16-bit cluster counts stop at 2 GB.
  DOSEXTFREESPACE space{};
  WORD code = DosGetExtendedFreeSpace(static_cast<BYTE>(number + 1), &space);
  if (code != 0) return code;
  FileState& state = FileGetState();
  state.bytesPerSector = space.bytesPerSector;
  state.freeSectors = static_cast<uint64_t>(space.freeClusters) * space.sectorsPerCluster;
  state.freeBytes = state.freeSectors * space.bytesPerSector;
  *freeBytes = static_cast<DWORD>(std::min(state.freeBytes, kMaxDword));
  if (writable) {
    char letter = static_cast<char>('A' + number);
    *writable = LPOFILEGETDRIVETYPE(letter) == DRIVE_REMOTE || ProbeWritable(letter) ? 1 : 0;
  }
  return 0;
}

WORD FileGetLastBytesPerSector(void) { return FileGetState().bytesPerSector; }
uint64_t FileGetLastFreeSectors(void) { return FileGetState().freeSectors; }
uint64_t FileGetLastFreeBytes(void) { return FileGetState().freeBytes; }
