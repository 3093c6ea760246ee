// What a view tells the bundle when the selection of the link it shows has changed: the
// bundle lists the selected entries of every link, so it hears the new count, or, when the
// one selected entry is another one, that entry anew.
#include "view/vpo_chain.h"
#include "view/vpo_internal.h"
#include "view/vpo_messages.h"

void VpoBatchRenewSingle(LPFDBINSTANCE instance) {
  const LPARAM link = reinterpret_cast<LPARAM>(instance);
  VpoBatchAppend(BPOM_REMOVE, 1, link);
  VpoBatchAppend(BPOM_SETCOUNT, 1, link);
}

void VpoTellSelection(VpoLinkState* shown, const VpoLinkState& now) {
  const LPARAM instance = reinterpret_cast<LPARAM>(shown->instance);
  if (now.selectionCount > shown->selectionCount) {
    VpoBatchAppend(BPOM_SETCOUNT, now.selectionCount, instance);
  } else if (now.selectionCount < shown->selectionCount) {
    VpoBatchAppend(BPOM_REMOVE, now.selectionCount, instance);
  } else if (now.selectionCount == 1 && now.singleSelection != shown->singleSelection) {
    VpoBatchRenewSingle(shown->instance);
  }
  shown->total = now.total;
  shown->selectionCount = now.selectionCount;
  shown->singleSelection = now.singleSelection;
  VpoBatchSend();
}
