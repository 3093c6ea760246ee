// The frame: its two window classes, its window procedure and the pieces of start-up and
// shut-down that belong to it.
#pragma once

#include "win_types.h"

// The system menu's Close item as the program shows it.
#define IDS_FPO_CLOSE_PROGRAM 1500  // "&Close Brightfell"
#define IDS_FPO_CLOSE_WINDOWS 1501  // "&Exit Windows"
#define FPO_SYSMENU_CLOSE_POSITION 6
#define FPO_SYSMENU_SIZE_POSITION 2
// The system command that closes a window, without the system's own low four bits.
#define FPO_SYSCOMMAND_MASK 0xFFF0

// Registers FPOWClass and FPODLGClass (and loads the arrow cursor and the frame icon).
// FALSE when a class cannot be registered.
BOOL FpoRegisterClasses(HINSTANCE instance);
void FpoUnregisterClasses(HINSTANCE instance);

// Creates the frame at `position`, 640 x (caption height + 401); 0 on failure.
HWND FpoCreateFrame(POINT position);

// The system menu: the Close item carries the program's own text (or "&Exit Windows" as
// the shell) and the Size item goes.
void FpoAdjustSystemMenu(HWND frame);

// The drag rectangles from the storage slate's and the function buttons' windows, once both
// exist (until then the rectangles stay empty).
void FpoComputeDragRectangles(void);

EXPORT LRESULT CALLBACK FPOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
