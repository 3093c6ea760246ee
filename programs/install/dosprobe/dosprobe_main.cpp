// dosprobe: a DOS program for installation scripts. It prints nothing and takes no
// arguments; its exit code tells whether Windows runs and whether drive C: has room.
#include <cstdlib>

#include "dosprobe_probe.h"
#include "win_dosfile.h"

namespace {

constexpr BYTE kDriveC = 3;  // 36h numbering: 1 = A:

}  // namespace

int main() {
  // A probe looks and changes nothing: without a machine, drive C: does not answer.
  DosUseExistingMachineOnly();
  ProbeFacts facts;
  facts.enhancedAnswer = DosMultiplexEnhancedWindows();
  facts.standardAnswer = DosMultiplexStandardWindows();
  facts.windirSet = std::getenv("WINDIR") != nullptr || std::getenv("windir") != nullptr;
  DOSFREESPACE space = {};
  if (DosGetFreeSpace(kDriveC, &space) == 0) {
    facts.freeSpaceKnown = true;
    facts.freeBytes = ProbeFreeBytes(space.freeClusters, space.sectorsPerCluster, space.bytesPerSector);
  }
  return ProbeResult(facts);
}
