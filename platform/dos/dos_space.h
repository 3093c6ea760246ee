// Disk space of the machine's drives in DOS's geometry: 512-byte sectors, clusters of a
// power of two sectors, and the 16-bit figures of service 36h. Internal to the platform.
//
// A drive with a `Capacity` is a disk of that size: the files of its host tree, each taking
// whole clusters as on a FAT disk, count against it (and the host's own free space still
// bounds it). A drive without one reports the host file system's figures. Either way the
// 36h figures are clamped to 16 bits as DOS did for old programs: at most 65535 clusters of
// 64 sectors, just under 2 GB, so that their product stays within 32 bits.
#pragma once

#include <cstdint>

#include "dos/dos_machine.h"

constexpr uint16_t kDosBytesPerSector = 512;
constexpr uint16_t kDosMaxSectorsPerCluster = 64;
constexpr uint32_t kDosMaxClusters = 65535;

struct DosDriveSpace {
  uint16_t sectorsPerCluster = 1;
  uint64_t clusterBytes = kDosBytesPerSector;
  uint64_t totalClusters = 0;  // true counts, not yet clamped
  uint64_t freeClusters = 0;
};

// The space of `drive`: 0, or 21 when the drive does not answer.
uint16_t DosSpaceMeasure(const DosDrive& drive, DosDriveSpace& out);

// How many of `count` bytes a write at `position` into a file now `fileSize` bytes long
// may store on `drive` before its capacity is used up (all of them on a drive without one).
uint64_t DosSpaceWritableBytes(const DosDrive& drive, uint64_t fileSize, uint64_t position, uint64_t count);
