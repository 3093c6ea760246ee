// The window system's records: window classes and windows, and the tree they form.
//
// Invariants: every window but the desktop has a parent (top-level windows are children of
// the desktop); `children` lists a window's children in Z order, the topmost first; owned
// top-level windows lie above their owners. Rectangles are kept in screen coordinates.
// A window's update region is kept in client coordinates.
#pragma once

#include <string>
#include <vector>

#include "gdi/gdi_region.h"
#include "win_user.h"

struct Task;

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int classExtraBytes = 0;
  int windowExtraBytes = 0;
  HINSTANCE instance = 0;
  HICON icon = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  LPCSTR menuName = nullptr;  // as registered: an integer resource or `menuNameText`
  std::string menuNameText;
  std::vector<BYTE> extra;
  int windowCount = 0;        // live windows of the class
  bool system = false;        // the platform's own classes: every instance may use them
  bool unregistered = false;  // kept until its last window goes
};

struct Window {
  HWND handle = 0;
  WindowClass* windowClass = nullptr;
  Task* task = nullptr;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = 0;
  WORD id = 0;  // child windows: the control id; others: the menu
  Window* parent = nullptr;
  Window* owner = nullptr;
  std::vector<Window*> children;  // Z order, topmost first
  RECT rect{0, 0, 0, 0};          // screen coordinates, non-client area included
  RECT client{0, 0, 0, 0};        // screen coordinates
  RECT restored{0, 0, 0, 0};      // parent's client coordinates while minimised or maximised
  std::vector<BYTE> extra;

  // Painting state.
  GdiRegion update;           // client coordinates
  bool erasePending = false;  // WM_ERASEBKGND still to be sent
  bool eraseLeft = false;     // it was answered 0: BeginPaint reports fErase
  bool frameDirty = false;    // the non-client area needs WM_NCPAINT
  bool redrawOff = false;     // WM_SETREDRAW FALSE

  // Life.
  bool created = false;     // WM_NCCREATE answered
  bool destroying = false;  // DestroyWindow has begun
};

// ---- Lookup -----------------------------------------------------------------------------------
// The live window behind `hwnd` (the desktop included); nullptr for anything else.
Window* UserWindow(HWND hwnd);
// The live window when it is not being destroyed.
Window* UserLiveWindow(HWND hwnd);
Window* UserDesktop();
inline HWND UserHandle(const Window* w) { return w != nullptr ? w->handle : 0; }

// ---- Classes ----------------------------------------------------------------------------------
// The class `name` (or class atom) that `instance` may create windows of: its own classes
// first, then global ones, then the system's.
WindowClass* UserFindClass(LPCSTR name, HINSTANCE instance);
// Registers a class of the platform (controls, dialogs, the desktop).
WindowClass* UserRegisterSystemClass(const char* name, UINT style, WNDPROC proc, int windowExtraBytes, HCURSOR cursor,
                                     HBRUSH background);
void UserClassWindowGone(WindowClass* windowClass);
// The classes `instance` registered go, as when the last task of a program ends: the program
// started again registers them anew (its hPrevInstance is 0). A class with windows left
// goes with its last window.
void UserForgetInstanceClasses(HINSTANCE instance);

// ---- Tree -------------------------------------------------------------------------------------
bool UserIsTopLevel(const Window* w);                            // a child of the desktop
Window* UserTopLevelOf(Window* w);                               // w itself for top-level windows
bool UserIsDescendant(const Window* ancestor, const Window* w);  // w below ancestor
// Visible with every ancestor up to the desktop, and no ancestor minimised.
bool UserIsShown(const Window* w);
// Takes `w` out of its parent's Z order / inserts it (at the top when `after` is null).
void UserUnlink(Window* w);
void UserLinkAfter(Window* w, Window* after);
void UserLinkTop(Window* w);
void UserLinkBottom(Window* w);
// Every live window of the tree below `root` (root excluded), parents before children.
std::vector<Window*> UserDescendants(Window* root);
// All windows of `task`.
std::vector<Window*> UserTaskWindows(Task* task);

// ---- Geometry ---------------------------------------------------------------------------------
// The non-client widths of a window of `style` (left, top, right, bottom edges).
RECT UserFrameInsets(DWORD style, DWORD exStyle, bool iconic);
// Origin of the parent's client area (screen coordinates) that `w`'s position is relative to.
POINT UserParentOrigin(const Window* w);
// Moves `w` and its descendants so that its window rectangle is `rect` (screen); the client
// rectangle is derived from the frame insets.
void UserSetGeometry(Window* w, const RECT& rect);
// Offsets `w` and every descendant by (dx, dy).
void UserOffsetTree(Window* w, int dx, int dy);

// ---- Messages ---------------------------------------------------------------------------------
// Sends `message` to `w`, across tasks when needed. 0 when the window is gone.
LRESULT UserSend(Window* w, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT UserSendHandle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Activation and focus (focus.cpp) ----------------------------------------------------------
Window* UserActiveWindow();
Window* UserFocusWindow();
// Activates the top-level window `w` (nullptr: none); `how` is the WA_* code.
void UserActivate(Window* w, int how);
// A window is going away or hiding: hands activation, focus and capture elsewhere.
void UserWindowLeaving(Window* w, bool destroying);
// The top-level window to activate when `leaving` stops being active.
Window* UserNextToActivate(Window* leaving);
// The window that had the focus is going: forgets it without messages.
void UserForgetFocus(Window* w);

// ---- Window positions (window_pos.cpp) ---------------------------------------------------------
bool UserSetWindowPos(Window* w, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// Brings `w` (a top-level window) and the windows it owns to the top of the Z order.
void UserBringToTop(Window* w);
