// Painting internals shared by the window system: visible regions on the one shared screen,
// invalidation after windows move, hide or show, the synchronous erase of a window that
// appears, and the DCs handed out for windows.
#pragma once

#include "gdi/gdi_region.h"
#include "user/user_window.h"

// The screen pixels where `w` may draw: its window (or client) rectangle clipped by its
// ancestors' client areas, minus the siblings above it that clip it (always for top-level
// windows, for child windows with WS_CLIPSIBLINGS at each level), minus its visible children
// when `clipChildren`. Empty when the window is not shown.
GdiRegion UserVisibleRegion(const Window* w, bool clientOnly, bool clipChildren);

// Adds `area` (client coordinates of `w`) to the update region; with `children` (or when
// `w` lacks WS_CLIPCHILDREN) the shown children that `area` covers are invalidated too,
// frames included.
void UserInvalidateClient(Window* w, const GdiRegion& area, bool erase, bool children);
// The whole window: frame, client area and every shown descendant, with erase.
void UserInvalidateWindowAll(Window* w);
// Screen pixels that `leaving` no longer covers (it moved or hid): every other shown window
// whose visible part they touch gets them invalidated with erase, and what is left of the
// desktop is painted at once. `leaving` and its descendants are skipped (may be nullptr).
void UserInvalidateScreenArea(const RECT& area, const Window* leaving);

// Sends the pending WM_NCPAINT and WM_ERASEBKGND to `w` and its shown descendants that
// belong to the running task (what the original did while a window appeared).
void UserSyncPaint(HWND hwnd);

// The window that needs WM_PAINT first among those of `task` (parents before children);
// `filter` 0 or the only window to look at. nullptr when none.
Window* UserNextPaintWindow(Task* task, HWND filter);
bool UserTaskNeedsPaint(Task* task);

// Geometry changed: every DC handed out for a window gets its origin and visible region
// again.
void UserRefreshDCs();
// A window is freed: its DCs end and its update region goes.
void UserPaintWindowGone(Window* w);
// The desktop's part of `area` (screen pixels not covered by any shown top-level window) is
// painted with the desktop colour.
void UserPaintDesktop(const RECT& area);
