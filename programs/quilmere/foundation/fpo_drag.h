// The program's one drag state: what the storage slate, the bundle's pad or the clock panel
// is dragging, read by whichever panel the drag is released over. The view panel's shared
// flag (view/vpo_drag.h) says whether such a drag runs; a release over a view clears that
// flag, and with it this drag.
#pragma once

#include "panels/odpo_clock.h"
#include "win_types.h"

// Whether a panel's drag is in progress.
BOOL FpoDragInProgress(void);
// The dragged thing (all zero when none is).
void FpoReadDrag(OdpoDragThing* thing);
// Starts a drag of `thing`.
void FpoStartDrag(const OdpoDragThing* thing);
// Forgets the drag (after a drop, or when it ends without one).
void FpoEndDrag(void);

// Points every panel that starts or takes a drag at this state, and ties the panels' other
// links together (bundle state, slider, function buttons). Called once all panels exist.
void FpoLinkPanels(void);
