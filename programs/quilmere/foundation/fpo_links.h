// The seams by which the modules below reach the panels and dialogs above them: the frame's
// services, the rename's name box and held item, the command pad's dialogs, the slate's
// applets and the launcher's group files. Each lower module declares what it needs and
// leaves it empty; start-up fills every seam once, before the first module starts.
#pragma once

// Links every seam to the program's own modules.
void FpoLinkLayers(void);
