// The pending bundle batch: what a change of the chain tells the bundle, sent as one
// BPOM_BATCH so that the bundle repaints once.
#include "services/fpo_program.h"
#include "view/vpo_internal.h"
#include "win_user.h"

namespace {

// A rebuilt chain closes at most one path's links and opens another's: 41 links each for an
// 80-character path. A fuller batch is sent early.
constexpr WORD kBatchCapacity = 128;

struct Batch {
  VpoBundleRecord records[kBatchCapacity];
  WORD count;
};

Batch gBatch;

HWND Bundle(void) {
  const HWND bundle = FpoPanelWindows().bundle;
  return bundle != 0 && IsWindow(bundle) ? bundle : 0;
}

}  // namespace

void VpoBatchAppend(WORD message, WORD wParam, LPARAM lParam) {
  if (gBatch.count == kBatchCapacity) VpoBatchSend();
  gBatch.records[gBatch.count++] = VpoBundleRecord{0, message, wParam, lParam};
}

void VpoBatchSend(void) {
  if (gBatch.count == 0) return;
  // The records are the bundle's to read only while it handles the message; a new batch
  // may be started from inside that handling.
  Batch sending = gBatch;
  gBatch.count = 0;
  const HWND bundle = Bundle();
  if (bundle != 0) SendMessage(bundle, BPOM_BATCH, sending.count, reinterpret_cast<LPARAM>(sending.records));
}

void VpoBatchClear(void) { gBatch.count = 0; }

WORD VpoBatchCount(void) { return gBatch.count; }

void VpoTellBundle(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND bundle = Bundle();
  if (bundle != 0) SendMessage(bundle, message, wParam, lParam);
}
