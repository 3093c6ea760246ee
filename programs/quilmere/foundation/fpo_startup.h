// Start-up and shut-down of the program: the fixed sequence that makes the frame, checks the
// machine and starts every module, and the fixed order in which they are ended.
#pragma once

#include "win_types.h"

// Runs the whole start-up sequence. FALSE when any step failed (its module has shown why);
// when an abnormality was reported during start-up the modules started so far have been
// shut down and the frame destroyed.
BOOL FpoStartUp(HINSTANCE instance, LPSTR commandLine, int showCommand);

// TRUE while the start-up sequence runs.
BOOL FpoStartupInProgress(void);
// Start-up is to be given up after its current step (the frame was told to close while the
// sequence ran: an abnormality report during start-up).
void FpoAbandonStartup(void);

// Ends every module that was started, in the fixed shut-down order. Runs once; later calls
// do nothing.
void FpoShutDown(void);
BOOL FpoHasShutDown(void);

// Back to the state before start-up (for a fresh start in one process).
void FpoResetStartup(void);
