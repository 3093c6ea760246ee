// The scroll bar's private messages (WM_USER + 1201 to 1204). All are sent, never posted.
#pragma once

// To the tack window. wParam: the bar's slot; lParam: 0. Recomputes the tack's y from the
// top, moves the tack there and draws it (its active or inactive picture).
#define SBOM_PLACETACK 2225
// To the bar's target window. wParam: the new top; lParam: 0. The user scrolled: the target
// shows its items from the new top (the bar already holds it). One more or one less than the
// target's own top is a one-item scroll, anything else a repaint from the new top.
#define SBOM_SCROLLTO 2226
// To the bar window. wParam: the bar's slot; lParam: 0. Recomputes both arrows' enabled
// states from top, total and page and draws both arrows.
#define SBOM_REFRESHARROWS 2227
// To the bar window, then to the tack window. wParam: the bar's slot; lParam: a device
// context in the low word. Draws the bar's body and arrows (bar window) or the tack (tack
// window) into that context at the bar's place in its parent.
#define SBOM_PAINTTO 2228
