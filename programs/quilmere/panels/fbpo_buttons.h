// The function button panel: the small panel right of the bundle with the slider that rolls
// the command pad out and back, and the Help, Select All and New Folder buttons. The slider
// is also where the program shows that it refuses input (a flash and a beep).
//
// The panel reaches the bundle, the drag state and the commands through `FbpoLinks`; the
// defaults are the program's own (the bundle window of FpoPanelWindows, the view panel's drag
// state, the help call, CreateNewFolder). Without a bundle-state link the bundle counts as
// showing its pad.
#pragma once

#include "win_types.h"
#include "win_user.h"

#define FBPO_CLASS "FBPOWClass"
#define FBPO_SLIDER_CLASS "FBPOPBSliderWClass"
#define FBPO_BUTTON_CLASS "FBPOPBWClass"
#define FBPO_X 523
#define FBPO_Y 80
#define FBPO_WIDTH 115
#define FBPO_HEIGHT 81
#define FBPO_CONTROL_WIDTH 50  // the slider and each button
#define FBPO_CONTROL_HEIGHT 33

// The buttons as bits of FBPOM_ENABLE / FBPOM_DISABLE.
#define FBPO_BUTTON_HELP 2
#define FBPO_BUTTON_SELECT_ALL 4
#define FBPO_BUTTON_NEW_FOLDER 8
#define FBPO_BUTTONS_PAD_ONLY (FBPO_BUTTON_SELECT_ALL | FBPO_BUTTON_NEW_FOLDER)

// The slider's states.
#define FBPO_SLIDER_PAD 100          // the pad is shown (start)
#define FBPO_SLIDER_COMMAND_PAD 101  // the command pad is out

// The bundle state in which Select All and New Folder may be enabled.
#define FBPO_BUNDLE_NORMAL 1

// Help command given to the help call by the Help button: the help file's contents.
#define FBPO_HELP_COMMAND 3

// How long the refusal shows its pressed picture, in milliseconds.
#define FBPO_REFUSE_FLASH_MS 100

// Abnormality numbers of the panel's start-up: checkpoint 1 panel class, 2 slider class,
// 3 button class.
#define FBPO_UNIT 50
#define FBPO_FN_START 501

// --- messages to the panel's windows (WM_USER + 401 to 404) --------------------------------
// The clock panel and the view panel declare fallbacks of these numbers; the token sequences
// of ENABLE and DISABLE match theirs so that either header may come first.

// To any button (or the panel). wParam: bits of the buttons to enable; lParam 0; result 0.
// Help always; Select All and New Folder only while the bundle state is 1. Repaints them.
#define FBPOM_ENABLE (WM_USER + 401)
// To any button (or the panel). wParam: bits of the buttons to disable; lParam 0; result 0.
#define FBPOM_DISABLE (WM_USER + 402)
#ifndef FBPOM_REFUSE
// To the slider (or the panel). wParam 0, lParam 0, result 0: flashes the slider with a beep.
#define FBPOM_REFUSE (WM_USER + 403)
#endif
// To the slider (or the panel). wParam 0, lParam 0, result 0: when the command pad is out it
// is rolled back, as a slider click would.
#define FBPOM_ROLLBACK (WM_USER + 404)

static_assert(FBPOM_ENABLE == 1425 && FBPOM_DISABLE == 1426 && FBPOM_REFUSE == 1427 && FBPOM_ROLLBACK == 1428,
              "the function button panel's message numbers");

// What the panel needs of other panels; a null member falls back to the default.
struct FbpoLinks {
  WORD (*bundleState)(void);     // 1 normal, 2 command pad out (default: always 1)
  HWND (*bundle)(void);          // receives BPOM_ROLLOUT / BPOM_ROLLBACK
  HWND (*viewPanel)(void);       // receives VPOM_SELECTBYNAME
  BOOL (*dragInProgress)(void);  // another panel's drag runs
  void (*endDrag)(void);         // arrow everywhere, held-item drag ended, drag flag cleared
  void (*help)(WORD command, DWORD data);
  void (*newFolder)(void);
};
// Copies `links` (null: the defaults).
void FbpoSetLinks(const FbpoLinks* links);

// Start-up: registers the three classes (failure: abnormality 50/501/1-3) and creates the
// panel with its slider and buttons in `Fpo().frame`. The panel's window, 0 when it could
// not be made.
HWND FbpoInitialize(void);
// Destroys the windows, unregisters the classes and deletes the pictures.
void FbpoTerminate(void);

// After a dialog started from the command pad closes: repaints the view panel, the bundle,
// the storage slate, the clock and the five windows of this panel, then rolls the command
// pad back.
void FbpoRestorePanels(void);

// The windows (0 when they do not exist): the panel, the slider, a button by its bit.
HWND FbpoWindow(void);
HWND FbpoSliderWindow(void);
HWND FbpoButtonWindow(WORD bit);
// The slider's state (FBPO_SLIDER_*) and whether a button shows its ON picture.
WORD FbpoSliderState(void);
BOOL FbpoButtonEnabled(WORD bit);

// For the panels that take no clicks while the command pad is out (slate, clock, information
// panel): TRUE when `message` is a mouse button message and `bundleState` is not
// FBPO_BUNDLE_NORMAL; `slider` (when not 0) has then been sent FBPOM_REFUSE.
BOOL FbpoRefuseClick(UINT message, WORD bundleState, HWND slider);

EXPORT LRESULT CALLBACK FBPOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK FBPOPBWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK FBPOPBSLIDERWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
