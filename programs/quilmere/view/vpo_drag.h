// The drag state the panels share: whether another panel's drag is in progress and whether
// the active view runs a selection drag of its own. A left-button release over a view while
// only another panel's drag runs ends that drag without a drop.
#pragma once

#include "win_types.h"

struct VpoDragState {
  BOOL panelDrag;      // a drag of the storage slate, bundle or clock panel is in progress
  BOOL selectionDrag;  // the view's own selection drag is running
};

VpoDragState& VPODragState(void);

// The clock panel's end of its own drag, called when a release over a view ends a drag
// (null: none).
void VPOSetDragFinishProc(void (*finish)(void));

// Ends another panel's drag without a drop: the arrow on all panels, the clock panel told,
// the flags cleared.
void VpoEndForeignDrag(void);
