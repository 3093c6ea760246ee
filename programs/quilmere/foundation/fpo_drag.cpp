// The shared drag state and the links that tie the panels to it and to each other.
#include "foundation/fpo_drag.h"

#include "panels/bpo_bundle.h"
#include "panels/fbpo_buttons.h"
#include "panels/ipo_info.h"
#include "panels/spo_slate.h"
#include "view/vpo_drag.h"

namespace {

struct DragState {
  BOOL dragging;
  OdpoDragThing thing;
};

DragState gDrag{};

}  // namespace

BOOL FpoDragInProgress(void) {
  // A release over a view ends another panel's drag there by clearing the shared flag.
  if (gDrag.dragging && !VPODragState().panelDrag) gDrag = DragState{};
  return gDrag.dragging;
}

void FpoReadDrag(OdpoDragThing* thing) {
  if (thing != nullptr) *thing = FpoDragInProgress() ? gDrag.thing : OdpoDragThing{};
}

void FpoStartDrag(const OdpoDragThing* thing) {
  gDrag.thing = thing != nullptr ? *thing : OdpoDragThing{};
  gDrag.dragging = TRUE;
  VPODragState().panelDrag = TRUE;
}

void FpoEndDrag(void) {
  gDrag = DragState{};
  VPODragState().panelDrag = FALSE;
}

void FpoLinkPanels(void) {
  const BpoLinks bundle{FpoDragInProgress, FpoReadDrag, FpoStartDrag, FpoEndDrag};
  BPOSetLinks(&bundle);

  OdpoLinks clock{};
  clock.dragInProgress = FpoDragInProgress;
  clock.readDrag = FpoReadDrag;
  clock.startDrag = FpoStartDrag;
  clock.endDrag = FpoEndDrag;
  clock.clearPadMark = BPOClearPadMark;
  clock.bundleState = BPOGetState;
  clock.functionButtons = FbpoWindow;
  clock.slider = FbpoSliderWindow;
  OdpoSetLinks(&clock);

  SpoLinks slate{};
  slate.dragInProgress = FpoDragInProgress;
  slate.readDrag = FpoReadDrag;
  slate.endDrag = FpoEndDrag;
  slate.bundleState = BPOGetState;
  slate.slider = FbpoSliderWindow;
  SpoSetLinks(&slate);

  // A release over these panels ends a drag without a drop: the arrow everywhere, the
  // clock panel told, the state cleared.
  FbpoLinks buttons{};
  buttons.bundleState = BPOGetState;
  buttons.dragInProgress = FpoDragInProgress;
  buttons.endDrag = VpoEndForeignDrag;
  FbpoSetLinks(&buttons);

  IpoLinks information{};
  information.bundleState = BPOGetState;
  information.slider = FbpoSliderWindow;
  information.dragInProgress = FpoDragInProgress;
  information.endDrag = VpoEndForeignDrag;
  IpoSetLinks(&information);

  VPOSetDragFinishProc(OdpoEndHeldItemDrag);
}
