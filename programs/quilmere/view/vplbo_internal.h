// The list view's state and the helpers its files share.
#pragma once

#include "view/vplbo_list.h"
#include "win_gdi.h"

struct VplboDrag {
  BOOL dragging;
  BOOL toggleMode;
  BOOL autoScrolled;
  int anchor;   // entry index, -1 none
  int lastRow;  // entry index last touched, -1 none
  int pane;     // the pane the drag runs in
};

struct VplboState {
  BOOL active;
  BOOL classRegistered;
  ListPane panes[VPLBO_PANE_COUNT];
  int rowHeight;  // drawing row height, from the bold font
  VplboDrag drag;
  VplboNoteDialogProc noteDialog;
  // The keys: the pane they move in (the last one pressed in; -1 the deepest), and its focus
  // entry and the start of a Shift-extended selection, for the directory they were taken in.
  int keyPane;
  LPFDBINSTANCE keyInstance;
  int keyFocus;
  int keyAnchor;
};
VplboState& Vplbo(void);

// The pane whose window is `window`, -1 when none.
int VplboPaneOf(HWND window);
// The entry's selection and kind.
BOOL VplboIsSelected(LPFDBINSTANCE instance, WORD position);
BOOL VplboIsDirectory(LPFDBINSTANCE instance, WORD position);

// Painting (vplbo_paint.cpp).
void VplboPaintPanel(void);                    // the whole panel through the image
void VplboRepaintPanes(int first, int last);   // a strip of panes through the image
void VplboPaintPaneAlone(int pane);            // one pane's rows into its window
void VplboDrawRowDirect(int pane, int entry);  // one row straight into the pane window
void VplboScrollPane(int pane, WORD newTop);   // SBOM_SCROLLTO
void VplboResetScrollBar(int pane);

// Chain work (vplbo_view.cpp).
void VplboRestLinks(void);  // panes to the ancestors list
void VplboTakeLinks(void);  // up to four links back from the ancestors list
// Closes every pane right of `pane` and the descendants list; the last pane closed (or
// `pane` when none).
int VplboCloseRightOf(int pane);
// Opens directory entry `entry` of `pane` as a double-click does.
void VplboOpenEntry(int pane, WORD entry);

// Mouse (vplbo_mouse.cpp).
LRESULT VplboPaneMouse(int pane, UINT message, WPARAM wParam, LPARAM lParam);
// A key of the view (vpo_keys.h): the selection in the key pane, its parent, reading it again.
void VplboKey(WPARAM key);
