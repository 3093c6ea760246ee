// Drive and device queries that DOS and its extensions answer: the system's drive type, the
// device parameters of 440Dh (0860h), the drive parameter block's FAT count, the CD-ROM
// extensions (2Fh 1500h/150Dh), the DPMI CPU-mode query (2Fh 1686h), the DOS version (30h)
// and the date and time (2Ah, 2Ch) from the platform clock. All answered from the machine's
// drive table.
#include <cstring>

#include "dos/dos_error.h"
#include "dos/dos_machine.h"
#include "dos/dos_space.h"
#include "kernel/clock.h"
#include "win_dosfile.h"

namespace {

constexpr WORD kDosVersion = 0x0005;  // 5.0: AL major, AH minor
constexpr int kDriveCount = 26;

// Offsets in the device parameter block of 440Dh CX=0860h.
constexpr size_t kDeviceTypeOffset = 1;
constexpr size_t kDeviceAttributesOffset = 2;
constexpr size_t kCylindersOffset = 4;
constexpr size_t kMediaTypeOffset = 6;
constexpr size_t kBpbOffset = 7;
constexpr WORD kAttributeNonRemovable = 0x0001;

// A BIOS parameter block as FORMAT writes it.
struct Geometry {
  BYTE deviceType;
  WORD cylinders;
  BYTE sectorsPerCluster;
  WORD rootEntries;
  WORD totalSectors;
  BYTE mediaDescriptor;
  WORD sectorsPerFat;
  WORD sectorsPerTrack;
  WORD heads;
};

constexpr Geometry kFloppy35 = {DOS_DEVICE_35_1440K, 80, 1, 224, 2880, 0xF0, 9, 18, 2};
constexpr Geometry kFloppy525 = {DOS_DEVICE_525_1200K, 80, 1, 224, 2400, 0xF9, 7, 15, 2};
constexpr BYTE kFixedMediaDescriptor = 0xF8;
constexpr WORD kFixedSectorsPerTrack = 63;
constexpr WORD kFixedHeads = 16;

void PutWord(BYTE* at, WORD value) {
  at[0] = static_cast<BYTE>(value & 0xFF);
  at[1] = static_cast<BYTE>(value >> 8);
}

void FillBlock(BYTE* block, const Geometry& g, bool removable) {
  std::memset(block + kDeviceTypeOffset, 0, DOS_DEVICE_PARAMETERS_SIZE - kDeviceTypeOffset);
  block[kDeviceTypeOffset] = g.deviceType;
  PutWord(block + kDeviceAttributesOffset, removable ? 0 : kAttributeNonRemovable);
  PutWord(block + kCylindersOffset, g.cylinders);
  block[kMediaTypeOffset] = 0;
  BYTE* bpb = block + kBpbOffset;
  PutWord(bpb + 0, kDosBytesPerSector);
  bpb[2] = g.sectorsPerCluster;
  PutWord(bpb + 3, 1);  // reserved (boot) sectors
  bpb[5] = 2;           // FATs
  PutWord(bpb + 6, g.rootEntries);
  PutWord(bpb + 8, g.totalSectors);
  bpb[10] = g.mediaDescriptor;
  PutWord(bpb + 11, g.sectorsPerFat);
  PutWord(bpb + 13, g.sectorsPerTrack);
  PutWord(bpb + 15, g.heads);
  // hidden sectors and the 32-bit sector count (offsets 17-24) stay 0
}

Geometry FixedGeometry(const DosDrive& drive) {
  DosDriveSpace space;
  if (DosSpaceMeasure(drive, space) != kDosOk) space = DosDriveSpace{};
  uint64_t sectors = space.totalClusters * space.sectorsPerCluster;
  uint64_t cylinders = sectors / (uint64_t{kFixedSectorsPerTrack} * kFixedHeads);
  return {DOS_DEVICE_FIXED,
          static_cast<WORD>(cylinders > 0xFFFF ? 0xFFFF : cylinders),
          static_cast<BYTE>(space.sectorsPerCluster),
          512,
          0,
          kFixedMediaDescriptor,
          0,
          kFixedSectorsPerTrack,
          kFixedHeads};
}

}  // namespace

int GetDriveType(int drive) {
  const DosDrive* found = DosMachineDrive(drive);
  if (!found) return 0;
  switch (found->type) {
    case DosDriveType::Floppy35:
    case DosDriveType::Floppy525:
    case DosDriveType::Removable:
      return DRIVE_REMOVABLE;
    case DosDriveType::Fixed:
    case DosDriveType::RamDisk:
      return DRIVE_FIXED;
    case DosDriveType::Network:
    case DosDriveType::CdRom:
      return DRIVE_REMOTE;
  }
  return 0;
}

WORD DosGetDeviceParameters(BYTE driveNumber, BYTE* block) {
  if (!block) return DosFail(kDosInvalidParameter);
  int index = driveNumber == 0 ? DosMachineGet().currentDrive : driveNumber - 1;
  const DosDrive* drive = DosMachineDrive(index);
  if (!drive) return DosFail(kDosInvalidDrive);
  switch (drive->type) {
    case DosDriveType::Floppy525:
      FillBlock(block, kFloppy525, true);
      return kDosOk;
    case DosDriveType::Floppy35:
    case DosDriveType::Removable:
      FillBlock(block, kFloppy35, true);
      return kDosOk;
    case DosDriveType::Fixed:
    case DosDriveType::RamDisk:
      FillBlock(block, FixedGeometry(*drive), false);
      return kDosOk;
    case DosDriveType::Network:
    case DosDriveType::CdRom:
      break;
  }
  return DosFail(kDosInvalidFunction);
}

BYTE DosGetDriveFatCount(int drive) {
  const DosDrive* found = DosMachineDrive(drive);
  if (!found) return 0;
  switch (found->type) {
    case DosDriveType::RamDisk:
      return 1;
    case DosDriveType::Network:
    case DosDriveType::CdRom:
      return 0;
    default:
      return 2;
  }
}

WORD DosCdromDriveLetters(BYTE* letters) {
  BYTE found[kDriveCount] = {};
  WORD count = 0;
  for (int drive = 0; drive < kDriveCount; ++drive) {
    const DosDrive* d = DosMachineDrive(drive);
    if (d && d->type == DosDriveType::CdRom) found[count++] = static_cast<BYTE>(drive);
  }
  if (letters) std::memcpy(letters, found, sizeof found);
  return count;
}

WORD DosCdromInstallCheck(WORD* firstDrive) {
  BYTE letters[kDriveCount];
  WORD count = DosCdromDriveLetters(letters);
  if (firstDrive) *firstDrive = count ? letters[0] : 0;
  return count;
}

WORD DosGetCpuMode(void) { return 0; }

WORD DosGetVersion(void) { return kDosVersion; }

void DosGetDate(WORD* year, BYTE* month, BYTE* day, BYTE* weekday) {
  ClockTime now = ClockNow();
  if (year) *year = static_cast<WORD>(now.year);
  if (month) *month = static_cast<BYTE>(now.month);
  if (day) *day = static_cast<BYTE>(now.day);
  if (weekday) *weekday = static_cast<BYTE>(now.weekday);
}

void DosGetTime(BYTE* hour, BYTE* minute, BYTE* second, BYTE* hundredths) {
  ClockTime now = ClockNow();
  if (hour) *hour = static_cast<BYTE>(now.hour);
  if (minute) *minute = static_cast<BYTE>(now.minute);
  if (second) *second = static_cast<BYTE>(now.second);
  if (hundredths) *hundredths = static_cast<BYTE>(now.millisecond / 10);
}
