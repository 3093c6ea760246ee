// The system menu: the standard items in the original's order (Restore, Move, Size,
// Minimize, Maximize, separator, Close, separator, Switch To...), GetSystemMenu, the item
// states that follow the window's state, and opening it from the box, an icon or Alt+Space.
#include "kernel/task.h"
#include "user/menu.h"
#include "user/nonclient.h"

namespace {

struct StandardItem {
  UINT id;  // 0: a separator
  const char* text;
};

constexpr StandardItem kOverlappedItems[] = {
    {SC_RESTORE, "&Restore"},
    {SC_MOVE, "&Move"},
    {SC_SIZE, "&Size"},
    {SC_MINIMIZE, "Mi&nimize"},
    {SC_MAXIMIZE, "Ma&ximize"},
    {0, nullptr},
    {SC_CLOSE, "&Close\tAlt+F4"},
    {0, nullptr},
    {SC_TASKLIST, "S&witch To...\tCtrl+Esc"},
};

// Dialog-framed windows can only be moved and closed.
constexpr StandardItem kDialogItems[] = {
    {SC_MOVE, "&Move"},
    {SC_CLOSE, "&Close\tAlt+F4"},
    {0, nullptr},
    {SC_TASKLIST, "S&witch To...\tCtrl+Esc"},
};

bool DialogFramed(const Window* w) {
  return !(w->style & WS_THICKFRAME) && ((w->exStyle & WS_EX_DLGMODALFRAME) || (w->style & WS_POPUP));
}

template <size_t N>
void AddItems(HMENU menu, const StandardItem (&items)[N]) {
  for (const StandardItem& item : items) {
    if (item.id == 0) {
      AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenu(menu, MF_STRING, item.id, item.text);
    }
  }
}

void Enable(HMENU menu, UINT id, bool enabled) {
  EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

// Greys what the window's state does not allow, as the menu opens.
void UpdateStates(HMENU menu, const Window* w) {
  const bool iconic = (w->style & WS_MINIMIZE) != 0;
  const bool zoomed = (w->style & WS_MAXIMIZE) != 0;
  const bool normal = !iconic && !zoomed;
  Enable(menu, SC_RESTORE, !normal);
  Enable(menu, SC_MOVE, !zoomed);
  Enable(menu, SC_SIZE, normal && (w->style & WS_THICKFRAME));
  Enable(menu, SC_MINIMIZE, !iconic && (w->style & WS_MINIMIZEBOX));
  Enable(menu, SC_MAXIMIZE, !zoomed && (w->style & WS_MAXIMIZEBOX));
  Enable(menu, SC_CLOSE, !(w->windowClass->style & CS_NOCLOSE));
}

}  // namespace

HMENU NonClientMakeSystemMenu(const Window* w) {
  HMENU menu = CreatePopupMenu();
  if (menu == 0) return 0;
  if (DialogFramed(w)) {
    AddItems(menu, kDialogItems);
  } else {
    AddItems(menu, kOverlappedItems);
  }
  return menu;
}

void NonClientTrackSystemMenu(HWND hwnd, bool byMouse, DWORD opened) {
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr || !UserIsShown(w)) return;
  const HMENU menu = NonClientSystemMenu(hwnd, true);
  if (menu == 0) return;
  UpdateStates(menu, w);

  MenuTrackRequest request;
  request.menu = menu;
  request.owner = hwnd;
  request.system = true;
  request.byMouse = byMouse;
  request.opened = opened;
  const bool iconic = (w->style & WS_MINIMIZE) != 0;
  const NonClientLayout layout = NonClientLayoutOf(w);
  if (iconic || !layout.caption || GdiRectEmpty(layout.sysBox)) {
    // Icons (and windows without a box) open it above (or below) themselves.
    request.anchor = w->rect;
    request.at = POINT{w->rect.left, w->rect.bottom};
  } else {
    request.anchor = layout.sysBox;
    OffsetRect(&request.anchor, w->rect.left, w->rect.top);
    request.at = POINT{w->rect.left + layout.sysBox.left, w->rect.top + layout.bar.bottom + 1};
    NonClientPaintBox(hwnd, HTSYSMENU, true);
  }
  const MenuTrackResult result = MenuTrack(request);
  if (!iconic) NonClientPaintBox(hwnd, HTSYSMENU, false);
  if ((w = UserLiveWindow(hwnd)) == nullptr) return;
  if (result.anchorDoubleClick) {
    PostMessage(hwnd, WM_SYSCOMMAND, iconic ? SC_RESTORE : SC_CLOSE, 0);
  } else if (result.chosen) {
    PostMessage(hwnd, WM_SYSCOMMAND, result.id, 0);
  }
}

extern "C" {

HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL revert) {
  TaskCurrent();
  if (revert) {
    NonClientForget(hwnd);  // destroys the copy; the next call makes a fresh one
    return 0;
  }
  return NonClientSystemMenu(hwnd, true);
}

}  // extern "C"
