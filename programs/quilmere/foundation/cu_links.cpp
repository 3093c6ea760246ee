// The change-update tracker's links to the panels it refreshes at the end of a bracket.
#include "filesystem/cu_internal.h"
#include "panels/odpo_clock.h"
#include "view/vpo_panel.h"
#include "win_user.h"

namespace {

LRESULT SendToViewPanel(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND panel = VPOGetWindow();
  return panel != 0 ? SendMessage(panel, message, wParam, lParam) : 0;
}

}  // namespace

CuLinks CUDefaultLinks(void) {
  CuLinks links{};
  links.sendToView = SendToViewPanel;
  links.viewMode = VPOGetViewMode;
  links.setViewSavedTop = VPOSetSavedTop;
  links.finishHeldItemDrag = OdpoEndHeldItemDrag;
  return links;
}

void CUSetLinks(const CuLinks* links) { Cu().links = links != nullptr ? *links : CUDefaultLinks(); }
