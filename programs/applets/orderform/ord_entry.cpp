// Orderly's library routines and the entry points the program calls: a slate item named
// "Devud Ur!" that shows the order form on a double-click or a drop.

#include "applets/applet_interface.h"
#include "applets/orderform/ord_state.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

BRIGHTFELL_MODULE_NAME("Orderly");

namespace {

OrdState gState;

}  // namespace

OrdState& Ord(void) { return gState; }

EXPORT int FAR PASCAL LibMain(HINSTANCE, WORD, WORD, LPSTR) { return 1; }
EXPORT int FAR PASCAL WEP(int) { return 1; }

EXPORT WORD FAR PASCAL LPOVERSION(WORD) { return LPO_APPLET_VERSION; }

EXPORT WORD FAR PASCAL LPOINITIALIZE(LPLPOSERVICES table, LPLPOSHAREDRECORD record, HINSTANCE self) {
  gState = OrdState{};
  gState.table = table;
  gState.record = record;
  gState.instance = self;
  gState.icon = LoadIcon(self, ORD_ICON_NAME);
  gState.hoverIcon = LoadIcon(self, ORD_HOVER_ICON_NAME);
  return 0;
}

EXPORT WORD FAR PASCAL LPOTERMINATE(void) { return 0; }

EXPORT WORD FAR PASCAL LPOGETINFO(LPSTR name, HICON* icon, HICON* hoverIcon) {
  if (name != nullptr) lstrcpyn(name, ORD_APPLET_NAME, LPO_APPLET_NAME_SIZE);
  if (icon != nullptr) *icon = gState.icon;
  if (hoverIcon != nullptr) *hoverIcon = gState.hoverIcon;
  return 0;
}

EXPORT WORD FAR PASCAL LPOINVOKEWINHELP(void) { return 0; }

EXPORT WORD FAR PASCAL LPOLDOUBLECLICK(void) {
  OrdShowBox();
  return 0;
}

// A drop shows the form too; the drag's cursor confinement goes first, so the pointer can
// reach the box.
EXPORT WORD FAR PASCAL LPOLBUTTONUP(CpSource*, DWORD, DWORD, DWORD) {
  ClipCursor(nullptr);
  OrdShowBox();
  return 0;
}

// The entry points are typed as the program calls them.
LPO_CHECK_ENTRY_POINTS();
