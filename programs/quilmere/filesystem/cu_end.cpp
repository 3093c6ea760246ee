// The end of a change-tracking bracket: what the operation changed is brought to the screen
// in one step (tree changes, a reopen of the view, the drive's figures and slate items, the
// clock panel's held item).
#include "filesystem/cu_internal.h"
#include "view/vpo_messages.h"

namespace {

// wParam of VPOM_REOPEN: the current directory's instance is kept (only its drive changed)
// or it is read again.
constexpr WPARAM kReopenKeepCurrent = 1;
constexpr WPARAM kReopenRereadCurrent = 0;

void Reopen(CuState& state) {
  const CuLinks& links = state.links;
  if (links.setViewSavedTop != nullptr) links.setViewSavedTop(state.savedTop);
  if (links.sendToView != nullptr) {
    const WPARAM keep = state.directoryTouched ? kReopenRereadCurrent : kReopenKeepCurrent;
    links.sendToView(VPOM_REOPEN, keep, reinterpret_cast<LPARAM>(state.currentPath));
  }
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

  if (state.treeMode && state.first != nullptr && links.sendToView != nullptr)
    links.sendToView(VPOM_TREECHANGES, 0, reinterpret_cast<LPARAM>(state.first));
  if ((state.driveTouched || state.directoryTouched) && state.reopenAllowed) Reopen(state);
  if (state.changed) {
    if (state.keepHeldItem == 0 && links.markHeldItemForRelease != nullptr) links.markHeldItemForRelease();
    if (links.finishHeldItemDrag != nullptr) links.finishHeldItemDrag();
  }
  if (state.treeMode) CuDropChangeList();
  state.treeMode = FALSE;
}
