// The function button panel itself: start-up and shut-down of its three classes and five
// windows, its links to the other panels, its background, and restoring every panel after a
// dialog of the command pad.
#include <cstring>
#include <initializer_list>

#include "services/bmp_draw.h"
#include "services/fpo_exports.h"
#include "services/fpo_program.h"
#include "services/res_cursor.h"
#include "operations/rn_rename.h"
#include "panels/fbpo_internal.h"
#include "panels/odpo_clock.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "view/vpo_drag.h"
#include "view/vpo_panel.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_user.h"

namespace {

// Checkpoints of the class registrations.
constexpr WORD kCheckpointPanelClass = 1;
constexpr WORD kCheckpointSliderClass = 2;
constexpr WORD kCheckpointButtonClass = 3;

constexpr FbpoButton kButtons[FBPO_BUTTON_COUNT] = {
    {FBPO_BUTTON_HELP, FBPO_RIGHT_COLUMN_X, FBPO_TOP_ROW_Y, "HEPBON", "HEPBOF", 0, 0, 0, TRUE},
    {FBPO_BUTTON_SELECT_ALL, FBPO_LEFT_COLUMN_X, FBPO_BOTTOM_ROW_Y, "SAPBON", "SAPBOF", 0, 0, 0, TRUE},
    {FBPO_BUTTON_NEW_FOLDER, FBPO_RIGHT_COLUMN_X, FBPO_BOTTOM_ROW_Y, "NFPBON", "NFPBOF", 0, 0, 0, TRUE},
};

FbpoState gState;

HBITMAP Load(LPCSTR name) { return LoadBitmap(Fpo().instance, name); }

void Delete(HBITMAP& bitmap) {
  if (bitmap != 0) DeleteObject(bitmap);
  bitmap = 0;
}

void LoadPictures(void) {
  gState.background = Load("FBPO");
  gState.sliderOn[0] = Load("SLPBON1");
  gState.sliderOff[0] = Load("SLPBOF1");
  gState.sliderOn[1] = Load("SLPBON2");
  gState.sliderOff[1] = Load("SLPBOF2");
  for (FbpoButton& button : gState.buttons) {
    button.on = Load(button.onName);
    button.off = Load(button.offName);
  }
}

void DeletePictures(void) {
  Delete(gState.background);
  for (int i = 0; i < 2; ++i) {
    Delete(gState.sliderOn[i]);
    Delete(gState.sliderOff[i]);
  }
  for (FbpoButton& button : gState.buttons) {
    Delete(button.on);
    Delete(button.off);
  }
}

BOOL Register(LPCSTR name, WNDPROC procedure, WORD checkpoint, BOOL& registered) {
  WNDCLASS wc{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = procedure;
  wc.hInstance = Fpo().instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = 0;
  wc.lpszClassName = name;
  registered = RegisterClass(&wc) != 0;
  if (!registered) ErReport(FBPO_UNIT, FBPO_FN_START, checkpoint, 0);
  return registered;
}

HWND CreateControl(LPCSTR className, int x, int y) {
  return CreateWindow(className, "", WS_CHILD | WS_VISIBLE, x, y, FBPO_CONTROL_WIDTH, FBPO_CONTROL_HEIGHT, gState.panel,
                      0, Fpo().instance, nullptr);
}

void PaintPanel(void) {
  HoldWindowDC dc(gState.panel);
  if (gState.background != 0) LPOBMPDRAWBITMAP(dc, gState.background, 0, 0, SRCCOPY);
}

// Without a link to the bundle its state follows the slider: the command pad is out exactly
// while the slider says so.
WORD StateFromSlider(void) {
  return gState.sliderState == FBPO_SLIDER_COMMAND_PAD ? static_cast<WORD>(FBPO_BUNDLE_NORMAL + 1)
                                                       : static_cast<WORD>(FBPO_BUNDLE_NORMAL);
}

void DefaultEndDrag(void) {
  const HCURSOR arrow = Fpo().arrowCursor;
  LPOFPOSETCURSOREVERYWHERE(arrow != 0 ? arrow : LoadCursor(0, IDC_ARROW));
  OdpoEndHeldItemDrag();
  VPODragState().panelDrag = FALSE;
}

void Repaint(HWND window) {
  if (window != 0 && IsWindow(window)) SendMessage(window, WM_PAINT, 0, 0);
}

}  // namespace

FbpoState& Fbpo(void) { return gState; }

void FbpoSetLinks(const FbpoLinks* links) { gState.links = links != nullptr ? *links : FbpoLinks{}; }

WORD FbpoBundleState(void) {
  return gState.links.bundleState != nullptr ? gState.links.bundleState() : StateFromSlider();
}
HWND FbpoBundleWindow(void) {
  return gState.links.bundle != nullptr ? gState.links.bundle() : FpoPanelWindows().bundle;
}
HWND FbpoViewPanelWindow(void) { return gState.links.viewPanel != nullptr ? gState.links.viewPanel() : VPOGetWindow(); }
BOOL FbpoDragInProgress(void) {
  return gState.links.dragInProgress != nullptr ? gState.links.dragInProgress() : VPODragState().panelDrag;
}
void FbpoEndDrag(void) {
  if (gState.links.endDrag != nullptr)
    gState.links.endDrag();
  else
    DefaultEndDrag();
}
void FbpoCallHelpLink(WORD command, DWORD data) {
  if (gState.links.help != nullptr)
    gState.links.help(command, data);
  else
    FpoCallHelp(command, data);
}
void FbpoNewFolderLink(void) {
  if (gState.links.newFolder != nullptr)
    gState.links.newFolder();
  else
    CreateNewFolder();
}

FbpoButton* FbpoFindButton(HWND window) {
  for (FbpoButton& button : gState.buttons)
    if (window != 0 && button.window == window) return &button;
  return nullptr;
}

FbpoButton* FbpoFindButtonBit(WORD bit) {
  for (FbpoButton& button : gState.buttons)
    if (button.bit == bit) return &button;
  return nullptr;
}

void FbpoShowPicture(HWND window, HBITMAP bitmap) {
  if (window == 0 || bitmap == 0) return;
  HoldWindowDC dc(window);
  LPOBMPDRAWBITMAP(dc, bitmap, 0, 0, SRCCOPY);
}

void FbpoEndDragRelease(void) {
  if (FbpoDragInProgress()) FbpoEndDrag();
  gState.pressed = 0;
  LPORESCLIPCURSOR(nullptr);
}

HWND FbpoInitialize(void) {
  const FbpoLinks links = gState.links;
  gState = FbpoState{};
  gState.links = links;
  gState.sliderState = FBPO_SLIDER_PAD;
  gState.sliderReleased = TRUE;
  std::memcpy(gState.buttons, kButtons, sizeof kButtons);

  if (!Register(FBPO_CLASS, FBPOWNDPROC, kCheckpointPanelClass, gState.registeredPanel)) return 0;
  if (!Register(FBPO_SLIDER_CLASS, FBPOPBSLIDERWNDPROC, kCheckpointSliderClass, gState.registeredSlider)) return 0;
  if (!Register(FBPO_BUTTON_CLASS, FBPOPBWNDPROC, kCheckpointButtonClass, gState.registeredButton)) return 0;
  LoadPictures();

  const FpoProgram& program = Fpo();
  gState.panel = CreateWindow(FBPO_CLASS, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, FBPO_X, FBPO_Y, FBPO_WIDTH,
                              FBPO_HEIGHT, program.frame, 0, program.instance, nullptr);
  if (gState.panel == 0) return 0;
  gState.slider = CreateControl(FBPO_SLIDER_CLASS, FBPO_LEFT_COLUMN_X, FBPO_TOP_ROW_Y);
  for (FbpoButton& button : gState.buttons) button.window = CreateControl(FBPO_BUTTON_CLASS, button.x, button.y);
  return gState.panel;
}

void FbpoTerminate(void) {
  if (gState.pressed != 0) LPORESCLIPCURSOR(nullptr);
  if (gState.panel != 0 && IsWindow(gState.panel)) DestroyWindow(gState.panel);
  gState.panel = 0;
  gState.slider = 0;
  gState.pressed = 0;
  for (FbpoButton& button : gState.buttons) button.window = 0;
  const HINSTANCE instance = Fpo().instance;
  if (gState.registeredButton) UnregisterClass(FBPO_BUTTON_CLASS, instance);
  if (gState.registeredSlider) UnregisterClass(FBPO_SLIDER_CLASS, instance);
  if (gState.registeredPanel) UnregisterClass(FBPO_CLASS, instance);
  gState.registeredButton = gState.registeredSlider = gState.registeredPanel = FALSE;
  DeletePictures();
}

void FbpoRestorePanels(void) {
  const FpoPanels& panels = FpoPanelWindows();
  for (HWND window : {panels.viewPanel, panels.bundle, panels.storageSlate, panels.clock}) Repaint(window);
  Repaint(gState.panel);
  Repaint(gState.slider);
  for (const FbpoButton& button : gState.buttons) Repaint(button.window);
  if (gState.slider != 0) SendMessage(gState.slider, FBPOM_ROLLBACK, 0, 0);
}

HWND FbpoWindow(void) { return gState.panel; }
HWND FbpoSliderWindow(void) { return gState.slider; }
HWND FbpoButtonWindow(WORD bit) {
  const FbpoButton* button = FbpoFindButtonBit(bit);
  return button != nullptr ? button->window : 0;
}
WORD FbpoSliderState(void) { return gState.sliderState; }
BOOL FbpoButtonEnabled(WORD bit) {
  const FbpoButton* button = FbpoFindButtonBit(bit);
  return button != nullptr && button->flag;
}

BOOL FbpoSharedMessage(UINT message, WPARAM wParam, LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_ERASEBKGND:
      *result = 1;  // every window paints all of itself
      return TRUE;
    case FBPOM_ENABLE:
      FbpoEnableButtons(static_cast<WORD>(wParam));
      return TRUE;
    case FBPOM_DISABLE:
      FbpoDisableButtons(static_cast<WORD>(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT CALLBACK FBPOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT shared = 0;
  if (FbpoSharedMessage(message, wParam, &shared)) return shared;
  switch (message) {
    case WM_PAINT:
      // Through the panel's own DC: FbpoRestorePanels sends WM_PAINT with nothing invalid.
      PaintPanel();
      ValidateRect(window, nullptr);
      return 0;
    case WM_LBUTTONUP:
      FbpoEndDragRelease();
      return 0;
    // Senders that only know the panel reach the slider through it.
    case FBPOM_REFUSE:
    case FBPOM_ROLLBACK:
      if (gState.slider != 0) SendMessage(gState.slider, message, wParam, lParam);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
