// The copy engine's state, its start-up and shut-down, and where its messages go.
#include "filesystem/fs_abnormal.h"
#include "operations/cp_internal.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "win_kernel.h"

namespace {

// These numbers tell the failed start-up steps apart in the error report, since all three share
// one unit and function code.
constexpr WORD kCheckLake = 1;
constexpr WORD kCheckWalkDrop = 2;
constexpr WORD kCheckBufferDrop = 3;
constexpr WORD kWindows30Major = 3;
constexpr WORD kWindows30Minor = 0;

}  // namespace

// The state is zeroed on first use, so a lake of 0 means the engine is not started.
CpState& CpGetState(void) {
  static CpState state{};
  return state;
}

// A failure after the lake is made leaves it in the state, where CpTerminate still finds and
// destroys it.
BOOL CpInitialize(void) {
  CpState& state = CpGetState();
  state.lake = LPOMEMCREATELAKE(CP_LAKE_NAME, CP_LAKE_FLAGS, CP_LAKE_DROP_FLAGS, CP_LAKE_BLOCK_SIZE);
  if (state.lake == 0) {
    ErReport(CP_UNIT_STARTUP, CP_FN_STARTUP, kCheckLake, 0);
    return FALSE;
  }
  state.walkDrop = LPOMEMALLOCDROP(state.lake, sizeof(CpWalk));
  if (state.walkDrop == 0) {
    ErReport(CP_UNIT_STARTUP, CP_FN_STARTUP, kCheckWalkDrop, 0);
    return FALSE;
  }
  state.bufferDrop = LPOMEMALLOCDROP(state.lake, CP_BUFFER_SIZE);
  if (state.bufferDrop == 0) {
    ErReport(CP_UNIT_STARTUP, CP_FN_STARTUP, kCheckBufferDrop, 0);
    return FALSE;
  }
  state.walk = nullptr;
  state.operation = CpOperation{};
  const DWORD version = GetVersion();
  // The major version is in the low byte: 3.0 reads as 0x0003 and matches, 3.10 as 0x0A03 and does
  // not.
  state.windows30 = LOBYTE(LOWORD(version)) == kWindows30Major && HIBYTE(LOWORD(version)) == kWindows30Minor;
  return TRUE;
}

void CpTerminate(void) {
  CpState& state = CpGetState();
  if (state.lake == 0) return;
  CpWalkAbandon();
  // A non-null buffer pointer marks the drop as still locked, so test it before the operation is
  // cleared.
  if (state.operation.buffer != nullptr) MemUnlockDropQuiet(state.bufferDrop);
  state.operation = CpOperation{};
  LPOMEMDESTROYLAKE(state.lake);
  state.lake = 0;
  state.walkDrop = 0;
  state.bufferDrop = 0;
}
