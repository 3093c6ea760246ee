// The decision of dosprobe, apart from the services that feed it: whether Windows runs and
// whether drive C: has room, as the exit code the installation script tests.
#pragma once

#include <cstdint>

// Exit codes.
constexpr int kProbeNoWindowsRoom = 0;  // Windows not running, C: has room
constexpr int kProbeWindowsRoom = 1;    // Windows running, C: has room
constexpr int kProbeNoRoom = 3;         // C: short of room, or its free space unknown

// The room the installation needs on C:, in bytes.
constexpr uint64_t kProbeBytesNeeded = 1500000;

struct ProbeFacts {
  uint16_t enhancedAnswer = 0x1600;  // AX after 2Fh AX=1600h
  uint16_t standardAnswer = 0x4680;  // AX after 2Fh AX=4680h
  bool windirSet = false;            // "WINDIR" or "windir" in the environment
  bool freeSpaceKnown = false;       // 21h 36h for drive C: succeeded
  uint64_t freeBytes = 0;            // clusters x sectors per cluster x bytes per sector
};

// The exit code for `facts`.
int ProbeResult(const ProbeFacts& facts);

// Free bytes from the 36h figures, without the wrap of a 32-bit product.
uint64_t ProbeFreeBytes(uint16_t freeClusters, uint16_t sectorsPerCluster, uint16_t bytesPerSector);
