// The change-update tracker's links to the panels it refreshes at the end of a bracket.
#include "foundation/cu_links.h"
#include "panels/odpo_clock.h"
#include "view/vpo_messages.h"
#include "view/vpo_panel.h"
#include "win_user.h"

namespace {

// wParam of VPOM_REOPEN: the current directory's instance is kept (only its drive changed)
// or it is read again.
constexpr WPARAM kReopenKeepCurrent = 1;
constexpr WPARAM kReopenRereadCurrent = 0;

LRESULT SendToViewPanel(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND panel = VPOGetWindow();
  return panel != 0 ? SendMessage(panel, message, wParam, lParam) : 0;
}

LPFDBINSTANCE ViewInstance(void) { return reinterpret_cast<LPFDBINSTANCE>(SendToViewPanel(VPOM_GETINSTANCE, 0, 0)); }
WORD ViewTop(void) { return static_cast<WORD>(SendToViewPanel(VPOM_GETTOP, 0, 0)); }
BOOL ViewShowsTree(void) { return VPOGetViewMode() == VPO_MODE_TREE; }

void ReopenView(BOOL keepCurrent, LPCSTR path) {
  SendToViewPanel(VPOM_REOPEN, keepCurrent ? kReopenKeepCurrent : kReopenRereadCurrent, reinterpret_cast<LPARAM>(path));
}

void TreeChanges(const CUChangeRecord* first) { SendToViewPanel(VPOM_TREECHANGES, 0, reinterpret_cast<LPARAM>(first)); }

}  // namespace

CuLinks CUDefaultLinks(void) {
  CuLinks links{};
  links.viewInstance = ViewInstance;
  links.viewTop = ViewTop;
  links.viewShowsTree = ViewShowsTree;
  links.setViewSavedTop = VPOSetSavedTop;
  links.reopenView = ReopenView;
  links.treeChanges = TreeChanges;
  links.finishHeldItemDrag = OdpoEndHeldItemDrag;
  return links;
}
