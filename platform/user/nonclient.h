// Non-client internals: where a window's frame parts lie, how they are drawn, and the state
// the non-client module keeps per window (the active look of the frame, the system menu).
#pragma once

#include "user/user_window.h"
#include "win_menu.h"

// The parts of a window's frame, in window coordinates (0, 0 = the window's top-left pixel).
// Empty rectangles for the parts the window has not.
struct NonClientLayout {
  bool caption = false;
  RECT bar{0, 0, 0, 0};     // the caption bar between the frame and the line under it
  RECT sysBox{0, 0, 0, 0};  // the system-menu box at the bar's left end
  RECT minBox{0, 0, 0, 0};  // the minimise button
  RECT maxBox{0, 0, 0, 0};  // the maximise (or restore) button at the bar's right end
  RECT title{0, 0, 0, 0};   // where the title text goes
  int frame = 0;            // thickness of the frame around everything
};
NonClientLayout NonClientLayoutOf(const Window* w);

// Whether the frame shows the active look (set by WM_NCACTIVATE).
bool NonClientIsActive(const Window* w);
void NonClientSetActive(HWND hwnd, bool active);

// Draws the whole frame, or only the caption bar (for a new title), through a window DC.
void NonClientPaintFrame(HWND hwnd);
void NonClientPaintCaption(HWND hwnd);
// The minimise / maximise button `hit` (HTMINBUTTON, HTMAXBUTTON) pressed in or out; the
// system-menu box (HTSYSMENU) inverted while its menu is open.
void NonClientPaintBox(HWND hwnd, int hit, bool pressed);

// The window's system menu (made on first use unless `create` is false); 0 when it has none.
HMENU NonClientSystemMenu(HWND hwnd, bool create);
// A new copy of the standard system menu for `w` (sysmenu.cpp).
HMENU NonClientMakeSystemMenu(const Window* w);
// Forgets the window's non-client state (the system menu is destroyed).
void NonClientForget(HWND hwnd);

// The system menu, opened below the system-menu box (or above an icon) and tracked; a chosen
// command is posted as WM_SYSCOMMAND. `byMouse`: opened by a click, so a release chooses;
// `opened` the time of that click (a second click on the box within the double-click time
// closes the window, on an icon restores it).
void NonClientTrackSystemMenu(HWND hwnd, bool byMouse, DWORD opened);

// Moves the window by dragging its caption (or icon) or by the arrow keys: an outline
// follows the pointer and the window moves (WM_MOVE) when the drag ends. `byMouse`: the left
// button is down at screen point `start`. True when the window moved; `*clicked` is set when
// a mouse drag ended without the pointer having moved.
bool NonClientMoveLoop(HWND hwnd, bool byMouse, POINT start, bool* clicked);
// Tracks a press on the minimise or maximise button; true when it was released over it.
bool NonClientTrackBox(HWND hwnd, int hit);
