// The work-in-progress dialog: the modeless progress window of every long file operation.
// It uncovers a picture tile by tile as the work advances, shows the percentage done and
// offers one button, Stop. The operation opens it with LPOWIPNEW, reports after each step
// with LPOWIPUPDATE (which answers whether Stop was pressed) and closes it with LPOWIPFREE;
// applets use the same three calls. Only one dialog exists at a time. The dialog runs no
// message loop of its own: everything it shows is drawn while the operation reports, and
// the only input it takes is a press on Stop, picked from the queue.
#pragma once

#include "win_types.h"

#define WIP_BUTTON_CLASS "WIPPBWClass"
#define WIP_DIALOG_TEMPLATE "EEErrorDialogBox"
#define WIP_TITLE_MAX 30  // characters of a title that are drawn

// Opens the dialog for `total` units of work (0 counts as 1) under `title`, which must stay
// valid until LPOWIPFREE (null: no title). A dialog still open is closed first. 0 on
// success, nonzero when the dialog could not be made (the operation then runs without it).
EXPORT WORD LPOWIPNEW(DWORD total, LPCSTR title);
// Reports `done` units so far and draws the progress. Nonzero when the user pressed Stop
// since the last report; at the total it shows the finished picture for one second and
// answers 0. 0 when no dialog is open.
EXPORT WORD LPOWIPUPDATE(DWORD done);
// Closes the dialog, frees and puts back the cursor and gives the focus to the frame. 0.
EXPORT WORD LPOWIPFREE(void);

EXPORT BOOL CALLBACK WIPDBDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK WIPPBWNDPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam);

// Once per run, after the random generator is seeded and the file layer and message dialog
// are started: draws the reveal order, chooses the picture (a random *.bmp of
// wip\bmp256 below the program directory on screens of more than 16 colours, else of
// wip\bmp16, or "WIPDEFAULTPICTURE") and loads "WIPDB". TRUE on success (FALSE when the
// program's own pictures are missing).
BOOL WipInitialize(void);
// Closes a dialog still open and deletes the pictures, palette and procedure instance.
void WipTerminate(void);
