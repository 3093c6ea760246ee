// The real-mode bridge, answered from the DOS machine.
#include "filesystem/rm_bridge.h"

#include <cstring>

#include "filesystem/fs_abnormal.h"
#include "win_dosfile.h"
#include "win_kernel.h"
#include "win_module.h"

namespace {

// Answers real-mode questions through DOS services, with one shared state deciding whether it may.
// RealModeInitialize has to run first: while the enabled flag is unset, lookups return zero, null
// or FALSE. The CD-ROM lookup goes through RealModeInterrupt and its register structure, while the
// floppy and FAT lookups call DOS directly.
constexpr WORD kUnitInterrupt = 172;
constexpr WORD kFunctionInterrupt = 1703;
constexpr WORD kUnitPointers = 173;
constexpr WORD kFunctionUnmap = 1706;
constexpr DWORD kParagraph = 16;

struct BridgeState {
  bool enabled = false;
  BYTE* lowMemory = nullptr;  // the system's image of the first 64 KB ("__0000H")
};

BridgeState& State() {
  static BridgeState state;
  return state;
}

}  // namespace

BOOL RealModeInitialize(void) {
  BridgeState& state = State();
  state.enabled = DosGetCpuMode() == 0;
  // The image pointer outlives RealModeTerminate, so a later start reuses it. If it can't be found
  // the bridge stays enabled and only mapping fails.
  if (state.enabled && !state.lowMemory) {
    HMODULE kernel = GetModuleHandle("KERNEL");
    state.lowMemory = kernel ? reinterpret_cast<BYTE*>(GetProcAddress(kernel, KERNEL_LOW_MEMORY_ENTRY)) : nullptr;
  }
  return state.enabled;
}

int RealModeTerminate(void) {
  State().enabled = false;
  return 1;
}

int RealModeInterrupt(BYTE number, RealModeCall* call) {
  if (!State().enabled) return 0;
  // Tested after the flag, so a disabled bridge returns 0 even for a null call.
  if (!call) FsAbnormality(kUnitInterrupt, kFunctionInterrupt, 1);
  if (number != RM_INTERRUPT_MULTIPLEX) return 0;
  switch (LOWORD(call->eax)) {
    case RM_CDROM_INSTALL_CHECK: {
      WORD first = 0;
      WORD count = DosCdromInstallCheck(&first);
      // Only the low word carries the answer; the caller's high half is kept.
      call->ebx = (call->ebx & 0xFFFF0000u) | count;
      call->ecx = (call->ecx & 0xFFFF0000u) | first;
      return 1;
    }
    case RM_CPU_MODE_QUERY:
      call->eax = (call->eax & 0xFFFF0000u) | DosGetCpuMode();
      return 1;
    default:
      return 0;
  }
}

LPVOID RealModeMapPointer(WORD segment, WORD offset, DWORD size) {
  BridgeState& state = State();
  if (!state.enabled) return nullptr;
  DWORD linear = segment * kParagraph + offset;
  // Both tests matter: 0FFFh:0010h passes the segment limit, yet its linear address is 10000h, so
  // even one byte is refused.
  if (segment >= RM_LOW_MEMORY_SEGMENT_LIMIT || linear + size > RM_LOW_MEMORY_SIZE || !state.lowMemory) return nullptr;
  return state.lowMemory + linear;
}

int RealModeUnmapPointer(LPVOID pointer) {
  if (!State().enabled) return 0;
  if (!pointer) FsAbnormality(kUnitPointers, kFunctionUnmap, 1);
  return 1;
}

WORD RealModeCdromDrives(BYTE* drives) {
  // Cleared first, so a return of 0 leaves no stale drive numbers.
  std::memset(drives, 0, 26);
  RealModeCall call{};
  call.eax = RM_CDROM_INSTALL_CHECK;
  if (!RealModeInterrupt(RM_INTERRUPT_MULTIPLEX, &call) || LOWORD(call.ebx) == 0) return 0;
  WORD count = LOWORD(call.ebx);
  DosCdromDriveLetters(drives);
  return count;
}

BOOL RealModeFloppyDeviceType(int drive, BYTE* deviceType) {
  if (!State().enabled) return FALSE;
  BYTE block[DOS_DEVICE_PARAMETERS_SIZE] = {};  // special-functions byte 0: the default
  // DOS counts drives from 1 here, 0 meaning the default drive, so A: (0) is passed as 1.
  if (DosGetDeviceParameters(static_cast<BYTE>(drive + 1), block) != 0) return FALSE;
  *deviceType = block[1];
  return TRUE;
}

BYTE RealModeDriveFatCount(int drive) {
  if (!State().enabled) return 0;
  return DosGetDriveFatCount(drive);
}
