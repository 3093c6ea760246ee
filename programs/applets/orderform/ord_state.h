// Orderly's state: what LPOINITIALIZE hands it, its two slate icons, and the picture and
// shadow strips while the order-form box is open.
#pragma once

#include "applets/applet_interface.h"
#include "win_types.h"

// The name the storage slate shows for the applet.
#define ORD_APPLET_NAME "Devud Ur!"
#define ORD_PICTURE_NAME "DEVUDURBITMAP"
#define ORD_ICON_NAME "lpoReg"
#define ORD_HOVER_ICON_NAME "lpoAni"
// The host's borderless popup template the box is made from.
#define ORD_BOX_TEMPLATE "EEErrorDialogBox"

struct OrdState {
  LPLPOSERVICES table;
  LpoSharedRecord* record;
  HINSTANCE instance;  // the applet's own module
  HICON icon;
  HICON hoverIcon;
  // While the box is open.
  HBITMAP picture;
  int width;
  int height;
  HBITMAP rightStrip;
  HBITMAP bottomStrip;
};

OrdState& Ord(void);

// Shows the order form as a modal box over the frame until it is clicked. Nothing when the
// picture cannot be loaded.
void OrdShowBox(void);

// The box's dialog procedure.
EXPORT BOOL CALLBACK LPODOUBLECLICKDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
