// Free space (service 36h) and the capacity of capacity-limited drives.
#include "dos/dos_space.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <filesystem>

#include "dos/dos_error.h"
#include "win_dosfile.h"

namespace {

// The smallest cluster (a power of two sectors, at most 64) that keeps the disk's cluster
// count within 16 bits, as FAT formatters chose it.
uint16_t SectorsPerClusterFor(uint64_t totalBytes) {
  uint16_t sectors = 1;
  while (sectors < kDosMaxSectorsPerCluster && totalBytes / (uint64_t{sectors} * kDosBytesPerSector) > kDosMaxClusters)
    sectors *= 2;
  return sectors;
}

uint64_t RoundUp(uint64_t bytes, uint64_t unit) { return (bytes + unit - 1) / unit * unit; }

// The bytes the files of `hostRoot` take on a FAT disk of `clusterBytes` clusters.
uint64_t UsedBytes(const std::string& hostRoot, uint64_t clusterBytes) {
  namespace fs = std::filesystem;
  uint64_t used = 0;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(hostRoot, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    struct stat st;
    if (lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
      used += RoundUp(static_cast<uint64_t>(st.st_size), clusterBytes);
  }
  return used;
}

bool HostSpace(const std::string& hostRoot, uint64_t& totalBytes, uint64_t& freeBytes) {
  struct statvfs fs;
  if (statvfs(hostRoot.c_str(), &fs) != 0) return false;
  totalBytes = uint64_t{fs.f_blocks} * fs.f_frsize;
  freeBytes = uint64_t{fs.f_bavail} * fs.f_frsize;
  return true;
}

}  // namespace

uint16_t DosSpaceMeasure(const DosDrive& drive, DosDriveSpace& out) {
  if (drive.notReady) return kDosNotReady;
  uint64_t hostTotal = 0, hostFree = 0;
  if (!HostSpace(drive.hostRoot, hostTotal, hostFree)) return kDosNotReady;
  uint64_t totalBytes = drive.capacity ? drive.capacity : hostTotal;
  out.sectorsPerCluster = SectorsPerClusterFor(totalBytes);
  out.clusterBytes = uint64_t{out.sectorsPerCluster} * kDosBytesPerSector;
  out.totalClusters = totalBytes / out.clusterBytes;
  uint64_t freeBytes = hostFree;
  if (drive.capacity) {
    uint64_t usable = out.totalClusters * out.clusterBytes;
    uint64_t used = UsedBytes(drive.hostRoot, out.clusterBytes);
    freeBytes = std::min(usable > used ? usable - used : 0, hostFree);
  }
  out.freeClusters = std::min(freeBytes / out.clusterBytes, out.totalClusters);
  // A CD-ROM takes nothing more, whatever room its host folder's disk has.
  if (drive.type == DosDriveType::CdRom) out.freeClusters = 0;
  return kDosOk;
}

uint64_t DosSpaceWritableBytes(const DosDrive& drive, uint64_t fileSize, uint64_t position, uint64_t count) {
  if (!drive.capacity || count == 0) return count;
  DosDriveSpace space;
  if (DosSpaceMeasure(drive, space) != kDosOk) return 0;
  // The file may grow into the slack of its last cluster and into the free clusters.
  uint64_t allocated = RoundUp(fileSize, space.clusterBytes);
  uint64_t limit = allocated + space.freeClusters * space.clusterBytes;
  if (position >= limit) return 0;
  return std::min(count, limit - position);
}

namespace {

// The space of drive `driveNumber` (0 = the current drive, 1 = A:): 0, or the DOS error.
uint16_t MeasureDriveNumber(BYTE driveNumber, DosDriveSpace& measured) {
  int index = driveNumber == 0 ? DosMachineGet().currentDrive : driveNumber - 1;
  DosDrive* drive = DosMachineDrive(index);
  if (!drive) return kDosInvalidDrive;
  return DosSpaceMeasure(*drive, measured);
}

}  // namespace

WORD DosGetFreeSpace(BYTE driveNumber, DOSFREESPACE* space) {
  if (!space) return DosFail(kDosInvalidParameter);
  DosDriveSpace measured;
  if (uint16_t code = MeasureDriveNumber(driveNumber, measured)) return DosFail(code);
  space->sectorsPerCluster = measured.sectorsPerCluster;
  space->bytesPerSector = kDosBytesPerSector;
  space->totalClusters = static_cast<WORD>(std::min<uint64_t>(measured.totalClusters, kDosMaxClusters));
  space->freeClusters = static_cast<WORD>(std::min<uint64_t>(measured.freeClusters, kDosMaxClusters));
  return kDosOk;
}

WORD DosGetExtendedFreeSpace(BYTE driveNumber, DOSEXTFREESPACE* space) {
  if (!space) return DosFail(kDosInvalidParameter);
  DosDriveSpace measured;
  if (uint16_t code = MeasureDriveNumber(driveNumber, measured)) return DosFail(code);
  space->sectorsPerCluster = measured.sectorsPerCluster;
  space->bytesPerSector = kDosBytesPerSector;
  space->totalClusters = measured.totalClusters;
  space->freeClusters = measured.freeClusters;
  return kDosOk;
}
