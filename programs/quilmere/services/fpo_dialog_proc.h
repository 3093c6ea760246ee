// The dialog procedure every painted dialog of the program shares: its picture covers the
// whole client area, so it paints itself and never has its background erased.
#pragma once

#include "win_types.h"

// WM_INITDIALOG calls `init` and answers `initResult` (FALSE when `init` set the focus
// itself), WM_PAINT calls `paint`, WM_ERASEBKGND is answered without erasing. Every other
// message is left to the dialog manager (so Escape and the cancel command do nothing).
BOOL FpoPaintedDialogProc(HWND dialog, UINT message, void (*init)(HWND), void (*paint)(HWND), BOOL initResult);

// The font a painted dialog draws with: `font`, or the system font when the program's own
// could not be made.
HFONT FpoDialogFont(HFONT font);
