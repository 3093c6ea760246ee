// The function button panel's own state, shared by the panel, slider and button procedures.
#pragma once

#include "panels/fbpo_buttons.h"

// Messages to the bundle (declared by the bundle's own header once it is included first).
#ifndef BPOM_ROLLOUT
#define BPOM_ROLLOUT 1125  // wParam 0, lParam 0: roll the command pad out
#endif
#ifndef BPOM_ROLLBACK
#define BPOM_ROLLBACK 1126  // wParam 0, lParam 0: roll the pad back in
#endif

#define FBPO_BUTTON_COUNT 3

// Where each control lies in the panel.
#define FBPO_LEFT_COLUMN_X 7
#define FBPO_RIGHT_COLUMN_X 59
#define FBPO_TOP_ROW_Y 6
#define FBPO_BOTTOM_ROW_Y 41

struct FbpoButton {
  WORD bit;        // FBPO_BUTTON_*
  int x, y;        // in the panel
  LPCSTR onName;   // released and enabled
  LPCSTR offName;  // pressed or disabled
  HWND window;
  HBITMAP on, off;
  BOOL flag;  // 1 = enabled and released (ON), 0 = disabled or pressed (OF)
};

struct FbpoState {
  HWND panel;
  HWND slider;
  BOOL registeredPanel, registeredSlider, registeredButton;
  HBITMAP background;                 // "FBPO"
  HBITMAP sliderOn[2], sliderOff[2];  // index 0 pad shown, 1 command pad out
  FbpoButton buttons[FBPO_BUTTON_COUNT];
  WORD sliderState;  // FBPO_SLIDER_*
  BOOL sliderReleased;
  HWND pressed;      // the slider or button that is held down, 0 for none
  POINT pressPoint;  // screen position of the slider press
  FbpoLinks links;
};
FbpoState& Fbpo(void);

// The button of `window` or of `bit` (null when none).
FbpoButton* FbpoFindButton(HWND window);
FbpoButton* FbpoFindButtonBit(WORD bit);

// The links with the defaults filled in.
WORD FbpoBundleState(void);
HWND FbpoBundleWindow(void);
HWND FbpoViewPanelWindow(void);
BOOL FbpoDragInProgress(void);
void FbpoEndDrag(void);
void FbpoCallHelpLink(WORD command, DWORD data);
void FbpoNewFolderLink(void);

// Draws `bitmap` over the whole of `window` through the window's own DC.
void FbpoShowPicture(HWND window, HBITMAP bitmap);
// A left-button release that ends another panel's drag over the panel: the drag ends, the
// press is forgotten and the cursor freed.
void FbpoEndDragRelease(void);
// What the panel, the slider and the buttons answer alike: WM_ERASEBKGND (nothing to erase),
// FBPOM_ENABLE and FBPOM_DISABLE. TRUE with `*result` set when `message` was one of them.
BOOL FbpoSharedMessage(UINT message, WPARAM wParam, LRESULT* result);
// Enables or disables the buttons of `bits` and repaints them.
void FbpoEnableButtons(WORD bits);
void FbpoDisableButtons(WORD bits);
// Sends BPOM_ROLLOUT or BPOM_ROLLBACK, switches the state and the pad-only buttons, shows
// the new state's ON picture.
void FbpoSwitchPads(void);
// The slider's FBPOM_REFUSE.
void FbpoRefuse(void);
// Paints the slider or a button in its current picture.
void FbpoPaintSlider(void);
void FbpoPaintButton(const FbpoButton& button);
