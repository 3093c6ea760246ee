// The program's own vertical scroll bar, drawn from bitmaps to match the skinned panels.
//
// A client creates one for a window that shows a list (its target), tells it the item
// total, the first visible item (the top) and how many items fit on a page, and is sent
// SBOM_SCROLLTO (view/sbo_messages.h) whenever the user scrolls. The bar is two windows: the
// bar ("SBOWClass") and inside it the tack ("SBOTackWClass"), the thumb. Neither repaints on
// its own: the owner draws the bar with LPOSBOPAINT whenever it paints, typically into its
// off-screen image; the bar draws into its own windows only while the user works it. At most
// five bars exist at a time; every operation finds its bar by the target window.
#pragma once

#include "win_types.h"

#define SBO_CLASS "SBOWClass"
#define SBO_TACK_CLASS "SBOTackWClass"
#define SBO_SLOT_COUNT 5

// Takes a free slot and makes the bar at (x, y) in `parent` (21 x 201) for `target`, with
// its tack placed for `top`. 0 on success; nonzero, with nothing made, when all five bars
// exist, the target is 0, the module is not started or a window cannot be made.
EXPORT WORD LPOSBONEW(HWND parent, WORD x, WORD y, HWND target, WORD total, WORD top, WORD page);
// Frees the target's bar: its tack pictures and both windows. Nonzero when the bar window
// was destroyed (0 also when the target has no bar).
EXPORT WORD LPOSBOFREE(HWND target);
// Draws the bar (body, arrows in their states, tack) into `dc` at the bar's place in its
// parent. 0.
EXPORT WORD LPOSBOPAINT(HWND target, HDC dc);
// A new item total (0 counts as 1) and top: the tack's size, pictures and place and both
// arrows' states follow; nothing is drawn. 0 on success; nonzero when the target has no bar
// or the pictures cannot be made.
EXPORT WORD LPOSBOCHANGEITEMTOTAL(HWND target, WORD total, WORD top);
// A new top: the arrows' states and the tack's place follow; nothing is drawn. Nonzero when
// the tack window was moved, 0 when the target has no bar.
EXPORT WORD LPOSBOCHANGEITEMTOP(HWND target, WORD top);

// Start-up: the module's Lake and slot table, both window classes, the twelve pictures and
// the display driver's cursor check. TRUE on success (FALSE when a picture is missing; the
// bars then draw without it). Failing to register a class is abnormality 180/1801/3 (bar)
// or 4 (tack), extra 33.
BOOL SBOInitialize(void);
// Shut-down: frees the bars still made, the table and the Lake, unregisters both classes and
// deletes the pictures.
void SBOTerminate(void);
// Moves the target's bar to (x, y) in its parent without repainting.
void SBOMoveBar(HWND target, WORD x, WORD y);
// Makes `cursor` the class cursor of both classes (the program-wide cursor switch).
void SBOSetCursor(HCURSOR cursor);
// What ends the panels' drag-and-drop when the left button is released over a bar outside
// the bar's own mouse handling (restores the normal cursor everywhere, clears the drag
// state); set by the module that owns the drag state. Null: nothing.
void SBOSetPanelDragEnd(void (*endDrag)(void));
// The display driver's cursor check, called after each move of a dragged tack so that the
// cursor is redrawn. Start-up looks it up in "DISPLAY"; whoever looked it up already may
// hand it over here. Null: none.
void SBOSetCheckCursor(FARPROC checkCursor);

EXPORT LRESULT CALLBACK SBOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK SBOTACKWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
