// Drive pictures: the icon at rest, the icon while selected or worked on and the drag
// cursor of each drive letter, by drive type, loaded once at start-up.
#pragma once

#include "win_types.h"

// Drive type codes beyond the system's 2 removable, 3 fixed and 4 network.
#define DRV_RAMDISK 16
#define DRV_FIVEINCH 17
#define DRV_THREEINCH 18
#define DRV_UNLISTED 19
#define DRV_CDROM 20

// The drive type of `letter` ('A'-'Z'), as the file layer answers it.
typedef WORD (*DriveTypeQuery)(char letter);

// Start-up: asks the type of every drive and loads the pictures of each type present from
// the program's resources. FALSE when a picture cannot be loaded.
BOOL DriveInitializePictures(HINSTANCE instance, DriveTypeQuery driveType);
// Shut-down: forgets the table (the pictures belong to the program's resources).
void DriveTerminatePictures(void);
// 0 with all four filled when `letter` has a usable drive; 1 with nothing filled when not
// (no drive, an unknown or unlisted type, or a letter outside A-Z).
WORD DriveGetPictures(char letter, WORD* type, HICON* regularIcon, HICON* animatedIcon, HCURSOR* cursor);
