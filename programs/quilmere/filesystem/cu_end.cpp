// The end of a change-tracking bracket: what the operation changed is brought to the screen
// in one step (tree changes, a reopen of the view, the drive's figures and slate items, the
// clock panel's held item).
#include "filesystem/cu_internal.h"

namespace {

void Reopen(CuState& state) {
  const CuLinks& links = state.links;
  if (links.setViewSavedTop != nullptr) links.setViewSavedTop(state.savedTop);
  if (links.reopenView != nullptr) links.reopenView(state.directoryTouched ? FALSE : TRUE, state.currentPath);
  const char drive = state.currentPath[0];
  if (links.updateInformationDrive != nullptr) links.updateInformationDrive(drive);
  if (links.refreshSlateDrive != nullptr) links.refreshSlateDrive(drive);
}

}  // namespace

void CUEnd(void) {
  CuState& state = Cu();
  state.spanned = FALSE;
  if (!state.active) return;
  state.active = FALSE;
  const CuLinks& links = state.links;

  if (state.treeMode && state.first != nullptr && links.treeChanges != nullptr) links.treeChanges(state.first);
  if ((state.driveTouched || state.directoryTouched) && state.reopenAllowed) Reopen(state);
  if (state.changed) {
    if (state.keepHeldItem == 0 && links.markHeldItemForRelease != nullptr) links.markHeldItemForRelease();
    if (links.finishHeldItemDrag != nullptr) links.finishHeldItemDrag();
  }
  if (state.treeMode) CuDropChangeList();
  state.treeMode = FALSE;
}
