// The decision of dosprobe.
#include "dosprobe_probe.h"

namespace {

constexpr uint8_t kNoEnhancedWindows = 0x00;
constexpr uint8_t kNoEnhancedWindowsToo = 0x80;
constexpr uint8_t kNobodyAnswered = 0x80;

uint8_t Low(uint16_t ax) { return static_cast<uint8_t>(ax & 0xFF); }

bool WindowsRuns(const ProbeFacts& facts) {
  const uint8_t enhanced = Low(facts.enhancedAnswer);
  // Any other AL is a running enhanced-mode Windows (01h and FFh for the old 386 version).
  if (enhanced != kNoEnhancedWindows && enhanced != kNoEnhancedWindowsToo) return true;
  if (Low(facts.standardAnswer) == kNobodyAnswered) return false;
  // Something answered the real and standard mode check: it is Windows only when Windows
  // left its directory in the environment.
  return facts.windirSet;
}

}  // namespace

uint64_t ProbeFreeBytes(uint16_t freeClusters, uint16_t sectorsPerCluster, uint16_t bytesPerSector) {
  return static_cast<uint64_t>(freeClusters) * sectorsPerCluster * bytesPerSector;
}

int ProbeResult(const ProbeFacts& facts) {
  if (!facts.freeSpaceKnown || facts.freeBytes < kProbeBytesNeeded) return kProbeNoRoom;
  return WindowsRuns(facts) ? kProbeWindowsRoom : kProbeNoWindowsRoom;
}
