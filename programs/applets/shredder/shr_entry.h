// What the entry points of the shredder and the eraser do alike: keeping the program's
// table, record and instance with the slate pictures at LPOINITIALIZE, answering
// LPOGETINFO, and starting the drop at LPOLBUTTONUP. Each applet keeps its own entry
// points, its name and its profile.
#pragma once

#include "applets/shredder/shr_drop.h"

// Starts `applet` afresh for the module `self`: the program's service table and shared
// record, and the slate item's icon and hover icon from the module's own pictures.
void ShrStartApplet(ShrApplet* applet, LPLPOSERVICES table, LPLPOSHAREDRECORD record, HINSTANCE self);

// LPOGETINFO: the slate item's name `appletName` and the applet's icons, each only where
// asked for. Always 0.
WORD ShrGetInfo(const ShrApplet& applet, LPCSTR appletName, LPSTR name, HICON* icon, HICON* hoverIcon);

// LPOLBUTTONUP: ends the drag's cursor confinement, so that the pointer reaches the
// questions, and runs the drop operation. Always 0.
WORD ShrDropped(const ShrApplet& applet, const ShrProfile& profile, LPCPSOURCE source, DWORD entryCount,
                DWORD totalSize);
