// Whether the machine can run the program: the screen, a pointing device and the Windows
// version, checked in that order once the frame exists.
#pragma once

#include "win_types.h"

// The messages of the failing checks.
#define IDS_FPO_NEEDS_VGA 90      // "Brightfell requires a VGA 16-color graphics adapter or better."
#define IDS_FPO_NEEDS_WINDOWS 91  // "Brightfell requires Windows 3.0 or later."
#define IDS_FPO_NEEDS_MOUSE 93    // "Brightfell requires a pointing device."

#define FPO_MIN_WINDOWS_MAJOR 3
// A 16-colour screen must be at least this large; deeper screens pass at any size.
#define FPO_VGA_DEPTH 4
#define FPO_VGA_WIDTH 640
#define FPO_VGA_HEIGHT 480

struct FpoMachineFacts {
  int planes;
  int bitsPerPixel;
  int screenWidth;
  int screenHeight;
  BOOL mousePresent;
  int windowsMajor;
};

// What the system reports now.
FpoMachineFacts FpoGatherMachineFacts(void);
// The string of the first failing check, 0 when all pass.
UINT FpoFirstFailingCheck(const FpoMachineFacts& facts);
// Runs the checks; on a failure shows its message in a system-modal box owned by `frame`
// and returns FALSE.
BOOL FpoCheckMachine(HWND frame);
