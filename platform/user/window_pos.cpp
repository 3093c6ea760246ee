// Window positions: frame insets, SetWindowPos with its messages and invalidation, show
// states (minimised as an icon on the desktop, maximised, restored), rectangles and mapping
// between coordinate systems.
#include "kernel/task.h"
#include "user/user_paint.h"
#include "user/user_window.h"
#include "win_gdi.h"

namespace {

constexpr int kIconTitleRoom = 24;  // pixels under an icon kept for its title

RECT ParentRelative(const Window* w) {
  const POINT at = UserParentOrigin(w);
  RECT r = w->rect;
  OffsetRect(&r, -at.x, -at.y);
  return r;
}

// The screen rectangle of icon slot `slot` along the bottom of the parent's client area.
RECT IconSlotRect(const Window* parent, int slot) {
  const int spacing = std::max(GetSystemMetrics(SM_CXICONSPACING), GetSystemMetrics(SM_CXICON));
  const int size = GetSystemMetrics(SM_CXICON);
  const int perRow = std::max(1, (parent->client.right - parent->client.left) / spacing);
  const int row = slot / perRow;
  const int x = parent->client.left + (slot % perRow) * spacing + (spacing - size) / 2;
  const int y = parent->client.bottom - (row + 1) * (size + kIconTitleRoom) + kIconTitleRoom / 4;
  return RECT{x, y, x + size, y + size};
}

RECT FreeIconSlot(const Window* w) {
  for (int slot = 0;; ++slot) {
    const RECT r = IconSlotRect(w->parent, slot);
    bool taken = false;
    for (const Window* other : w->parent->children)
      if (other != w && (other->style & WS_MINIMIZE) && other->rect.left == r.left && other->rect.top == r.top)
        taken = true;
    if (!taken || slot > 256) return r;
  }
}

// The window region of `w` covered by nothing above it, compared with its whole rectangle:
// true when something above hides part of it.
bool PartlyHidden(const Window* w) {
  const GdiRegion visible = UserVisibleRegion(w, false, false);
  GdiRegion whole;
  GdiRegionSetRect(whole, w->rect);
  return !GdiRegionEqual(visible, whole);
}

enum class ShowState { Normal, Minimised, Maximised };

// Moves `w` into `state` (placement, style bits) with SetWindowPos; the caller handles
// visibility and activation flags in `extraFlags`.
void ChangeState(Window* w, ShowState state, UINT extraFlags) {
  const HWND hwnd = w->handle;
  const bool wasMinimised = (w->style & WS_MINIMIZE) != 0;
  const bool wasMaximised = (w->style & WS_MAXIMIZE) != 0;
  if (!wasMinimised && !wasMaximised) w->restored = ParentRelative(w);
  RECT target = w->restored;
  if (state == ShowState::Minimised) {
    if (wasMinimised) {
      target = ParentRelative(w);
    } else {
      target = FreeIconSlot(w);
      const POINT at = UserParentOrigin(w);
      OffsetRect(&target, -at.x, -at.y);
    }
    w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
  } else if (state == ShowState::Maximised) {
    // The frame goes past the parent's edges; the caption stays in view at the top.
    const RECT insets = UserFrameInsets(w->style, w->exStyle, false);
    const int caption =
        (w->style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER) : 0;
    const int frameTop = static_cast<int>(insets.top) - caption;
    const Window* parent = w->parent;
    target = RECT{-insets.left, -frameTop, parent->client.right - parent->client.left + insets.right,
                  parent->client.bottom - parent->client.top + frameTop};
    w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
  } else {
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  }
  // The new state changes the frame; the client area follows from the insets.
  UserSetGeometry(w, w->rect);
  UserSetWindowPos(w, 0, target.left, target.top, target.right - target.left, target.bottom - target.top,
                   SWP_NOZORDER | SWP_FRAMECHANGED | extraFlags);
  if (Window* after = UserLiveWindow(hwnd); after != nullptr && state == ShowState::Minimised)
    if (Window* focus = UserFocusWindow(); focus == after || UserIsDescendant(after, focus)) SetFocus(0);
}

}  // namespace

RECT UserFrameInsets(DWORD style, DWORD exStyle, bool iconic) {
  if (iconic) return RECT{0, 0, 0, 0};
  int x = 0;
  int y = 0;
  if (style & WS_THICKFRAME) {
    x = GetSystemMetrics(SM_CXFRAME);
    y = GetSystemMetrics(SM_CYFRAME);
  } else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME) {
    x = GetSystemMetrics(SM_CXDLGFRAME);
    y = GetSystemMetrics(SM_CYDLGFRAME);
  } else if (style & WS_BORDER) {
    x = GetSystemMetrics(SM_CXBORDER);
    y = GetSystemMetrics(SM_CYBORDER);
  }
  RECT insets{x, y, x, y};
  // The caption's height counts the border line above it.
  if ((style & WS_CAPTION) == WS_CAPTION) insets.top += GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
  if (style & WS_VSCROLL) insets.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return insets;
}

POINT UserParentOrigin(const Window* w) {
  if (w->parent == nullptr) return POINT{0, 0};
  return POINT{w->parent->client.left, w->parent->client.top};
}

void UserOffsetTree(Window* w, int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  OffsetRect(&w->rect, dx, dy);
  OffsetRect(&w->client, dx, dy);
  for (Window* child : w->children) UserOffsetTree(child, dx, dy);
}

void UserSetGeometry(Window* w, const RECT& rect) {
  const RECT insets = UserFrameInsets(w->style, w->exStyle, (w->style & WS_MINIMIZE) != 0);
  RECT client{rect.left + insets.left, rect.top + insets.top, rect.right - insets.right, rect.bottom - insets.bottom};
  if (client.right < client.left) client.right = client.left;
  if (client.bottom < client.top) client.bottom = client.top;
  const int dx = client.left - w->client.left;
  const int dy = client.top - w->client.top;
  for (Window* child : w->children) UserOffsetTree(child, dx, dy);
  w->rect = rect;
  w->client = client;
}

void UserBringToTop(Window* w) {
  UserLinkTop(w);
  if (!UserIsTopLevel(w)) return;
  std::vector<Window*> owned;
  for (Window* s : w->parent->children)
    if (s->owner == w) owned.push_back(s);
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) UserBringToTop(*it);
}

bool UserSetWindowPos(Window* w, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  const HWND hwnd = w->handle;
  const RECT current = ParentRelative(w);
  WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
  if (flags & SWP_NOMOVE) {
    pos.x = current.left;
    pos.y = current.top;
  }
  if (flags & SWP_NOSIZE) {
    pos.cx = current.right - current.left;
    pos.cy = current.bottom - current.top;
  }
  if (pos.cx < 0) pos.cx = 0;
  if (pos.cy < 0) pos.cy = 0;
  UserSendHandle(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  if ((w = UserWindow(hwnd)) == nullptr) return false;
  flags = pos.flags;

  const bool wasShown = UserIsShown(w);
  const RECT oldRect = w->rect;
  const bool wasHidden = wasShown && PartlyHidden(w);
  const bool moved = pos.x != current.left || pos.y != current.top;
  const bool sized = pos.cx != current.right - current.left || pos.cy != current.bottom - current.top;

  // Apply: geometry, Z order, visibility.
  if (moved || sized || (flags & SWP_FRAMECHANGED)) {
    const POINT at = UserParentOrigin(w);
    UserSetGeometry(w, RECT{at.x + pos.x, at.y + pos.y, at.x + pos.x + pos.cx, at.y + pos.y + pos.cy});
  }
  bool raised = false;
  if (!(flags & SWP_NOZORDER)) {
    if (pos.hwndInsertAfter == HWND_TOP || pos.hwndInsertAfter == HWND_TOPMOST ||
        pos.hwndInsertAfter == HWND_NOTOPMOST) {
      if (pos.hwndInsertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
      if (pos.hwndInsertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
      raised = !w->parent->children.empty() && w->parent->children.front() != w;
      UserBringToTop(w);
    } else if (pos.hwndInsertAfter == HWND_BOTTOM) {
      UserLinkBottom(w);
    } else if (Window* after = UserLiveWindow(pos.hwndInsertAfter);
               after != nullptr && after->parent == w->parent && after != w) {
      UserLinkAfter(w, after);
    }
  }
  if ((flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) w->style |= WS_VISIBLE;
  if ((flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) w->style &= ~WS_VISIBLE;
  const bool nowShown = UserIsShown(w);
  UserRefreshDCs();

  // What changed on the screen.
  const bool redraw = !(flags & SWP_NOREDRAW);
  if (redraw && wasShown) {
    RECT keep{0, 0, 0, 0};
    if (nowShown) keep = w->rect;
    GdiRegion exposed;
    GdiRegionSetRect(exposed, oldRect);
    GdiRegion kept;
    GdiRegionSetRect(kept, keep);
    GdiRegionCombine(exposed, exposed, kept, GdiRegionOp::Diff);
    for (const RECT& r : exposed.rects) UserInvalidateScreenArea(r, w);
  }
  if (redraw && nowShown && (!wasShown || moved || sized || (flags & SWP_FRAMECHANGED) || (raised && wasHidden)))
    UserInvalidateWindowAll(w);

  // A top-level window that appears or comes to the top is activated.
  if (UserIsTopLevel(w) && !(flags & SWP_NOACTIVATE) && nowShown &&
      ((flags & SWP_SHOWWINDOW) || !(flags & SWP_NOZORDER)) && UserActiveWindow() != w)
    UserActivate(w, WA_ACTIVE);
  if ((w = UserWindow(hwnd)) == nullptr) return false;
  if (wasShown && !nowShown) UserWindowLeaving(w, false);
  if ((w = UserWindow(hwnd)) == nullptr) return false;
  if (nowShown) UserSyncPaint(hwnd);
  if ((w = UserWindow(hwnd)) == nullptr) return false;

  WINDOWPOS done = pos;
  const RECT now = ParentRelative(w);
  done.x = now.left;
  done.y = now.top;
  done.cx = now.right - now.left;
  done.cy = now.bottom - now.top;
  if (!moved) done.flags |= SWP_NOMOVE;
  if (!sized) done.flags |= SWP_NOSIZE;
  UserSendHandle(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
  return true;
}

extern "C" {

BOOL WINAPI SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr || w == UserDesktop()) return FALSE;
  return UserSetWindowPos(w, insertAfter, x, y, cx, cy, flags) ? TRUE : FALSE;
}

void WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void WINAPI BringWindowToTop(HWND hwnd) { SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL WINAPI ShowWindow(HWND hwnd, int command) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr || w == UserDesktop()) return FALSE;
  const bool wasVisible = (w->style & WS_VISIBLE) != 0;
  const bool child = (w->style & WS_CHILD) != 0;
  const UINT noActivate = SWP_NOACTIVATE | SWP_NOZORDER;

  if (command == SW_HIDE) {
    if (!wasVisible) return FALSE;
    UserSendHandle(hwnd, WM_SHOWWINDOW, FALSE, 0);
    if ((w = UserLiveWindow(hwnd)) == nullptr) return TRUE;
    UserSetWindowPos(w, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | noActivate);
    return TRUE;
  }
  if (!wasVisible) {
    UserSendHandle(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if ((w = UserLiveWindow(hwnd)) == nullptr) return FALSE;
  }
  UINT flags = SWP_SHOWWINDOW;
  switch (command) {
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
    case SW_SHOWMINNOACTIVE:
      flags |= noActivate;
      break;
    case SW_MINIMIZE:
      flags |= noActivate;
      break;
    default:
      if (child) flags |= noActivate;
      break;
  }
  const bool minimised = (w->style & WS_MINIMIZE) != 0;
  const bool maximised = (w->style & WS_MAXIMIZE) != 0;
  switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      if (!minimised) {
        ChangeState(w, ShowState::Minimised, flags);
      } else {
        UserSetWindowPos(w, 0, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
      }
      if (command == SW_MINIMIZE)
        if (Window* after = UserLiveWindow(hwnd); after != nullptr && after == UserActiveWindow())
          UserActivate(UserNextToActivate(after), WA_ACTIVE);
      break;
    case SW_SHOWMAXIMIZED:
      if (!maximised) {
        ChangeState(w, ShowState::Maximised, flags);
      } else {
        UserSetWindowPos(w, 0, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
      }
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
      if (minimised || maximised) {
        ChangeState(w, ShowState::Normal, flags);
      } else {
        UserSetWindowPos(w, 0, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
      }
      break;
    default:  // SW_SHOW, SW_SHOWNA and unknown commands show the window as it is
      UserSetWindowPos(w, 0, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
      break;
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL WINAPI OpenIcon(HWND hwnd) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr || !(w->style & WS_MINIMIZE)) return FALSE;
  if (UserSendHandle(hwnd, WM_QUERYOPEN, 0, 0) == 0) return FALSE;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  return TRUE;
}

void WINAPI CloseWindow(HWND hwnd) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr || (w->style & WS_CHILD)) return;
  ShowWindow(hwnd, SW_MINIMIZE);
}

UINT WINAPI ArrangeIconicWindows(HWND parentHandle) {
  TaskCurrent();
  Window* parent = parentHandle == 0 ? UserDesktop() : UserLiveWindow(parentHandle);
  if (parent == nullptr) return 0;
  int slot = 0;
  UINT height = 0;
  std::vector<HWND> icons;
  for (Window* w : parent->children)
    if ((w->style & WS_MINIMIZE) && (w->style & WS_VISIBLE)) icons.push_back(w->handle);
  for (HWND h : icons) {
    Window* w = UserLiveWindow(h);
    if (w == nullptr) continue;
    RECT r = IconSlotRect(parent, slot++);
    height = static_cast<UINT>(parent->client.bottom - r.top);
    const POINT at = UserParentOrigin(w);
    UserSetWindowPos(w, 0, r.left - at.x, r.top - at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return height;
}

void WINAPI SwitchToThisWindow(HWND hwnd, BOOL altTab) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr || !UserIsTopLevel(w)) return;
  if ((w->style & WS_MINIMIZE) && altTab) {
    ShowWindow(hwnd, SW_RESTORE);
  } else if (!(w->style & WS_VISIBLE)) {
    ShowWindow(hwnd, SW_SHOW);
  }
  if ((w = UserLiveWindow(hwnd)) == nullptr) return;
  UserSetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if ((w = UserLiveWindow(hwnd)) != nullptr && UserActiveWindow() != w) UserActivate(w, WA_ACTIVE);
}

void WINAPI GetWindowRect(HWND hwnd, RECT* rect) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr || rect == nullptr) return;
  *rect = w->rect;
}

BOOL WINAPI GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr || placement == nullptr) return FALSE;
  const bool minimised = (w->style & WS_MINIMIZE) != 0, maximised = (w->style & WS_MAXIMIZE) != 0;
  const RECT now = ParentRelative(w);
  placement->flags = 0;
  placement->showCmd = minimised ? SW_SHOWMINIMIZED : maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  placement->ptMinPosition = minimised ? POINT{now.left, now.top} : POINT{-1, -1};
  placement->ptMaxPosition = maximised ? POINT{now.left, now.top} : POINT{-1, -1};
  placement->rcNormalPosition = minimised || maximised ? w->restored : now;
  return TRUE;
}

void WINAPI GetClientRect(HWND hwnd, RECT* rect) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr || rect == nullptr) return;
  *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
}

void WINAPI ClientToScreen(HWND hwnd, POINT* point) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr || point == nullptr) return;
  point->x += w->client.left;
  point->y += w->client.top;
}

void WINAPI ScreenToClient(HWND hwnd, POINT* point) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr || point == nullptr) return;
  point->x -= w->client.left;
  point->y -= w->client.top;
}

void WINAPI MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  TaskCurrent();
  Window* a = from == 0 ? UserDesktop() : UserLiveWindow(from);
  Window* b = to == 0 ? UserDesktop() : UserLiveWindow(to);
  if (a == nullptr || b == nullptr || points == nullptr) return;
  const int dx = a->client.left - b->client.left;
  const int dy = a->client.top - b->client.top;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
}

void WINAPI AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (rect == nullptr) return;
  if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION;
  const RECT insets = UserFrameInsets(style, exStyle, false);
  rect->left -= insets.left;
  rect->top -= insets.top;
  rect->right += insets.right;
  rect->bottom += insets.bottom;
  if (menu) rect->top -= GetSystemMetrics(SM_CYMENU);
}

void WINAPI AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { AdjustWindowRectEx(rect, style, menu, 0); }

}  // extern "C"
