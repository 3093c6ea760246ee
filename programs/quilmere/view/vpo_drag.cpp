// The shared drag state and the end of a drag released over a view.
#include "view/vpo_drag.h"

#include "services/fpo_exports.h"
#include "services/fpo_program.h"
#include "win_icon.h"

namespace {

VpoDragState gDrag;
void (*gFinish)(void) = nullptr;

}  // namespace

VpoDragState& VPODragState(void) { return gDrag; }

void VPOSetDragFinishProc(void (*finish)(void)) { gFinish = finish; }

void VpoEndForeignDrag(void) {
  const HCURSOR arrow = Fpo().arrowCursor;
  LPOFPOSETCURSOREVERYWHERE(arrow != 0 ? arrow : LoadCursor(0, IDC_ARROW));
  if (gFinish != nullptr) gFinish();
  gDrag = VpoDragState{};
}
