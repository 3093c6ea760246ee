// Painting on the one shared screen, which keeps no pixels per window: what lies under a
// window stays on the screen until the window paints. Update regions, invalidation and
// validation, WM_PAINT for the queue, BeginPaint / EndPaint with WM_NCPAINT and
// WM_ERASEBKGND, window DCs with their visible regions, and ScrollWindow.
//
// A WM_PAINT that a program sends itself finds no update region; BeginPaint then gives a DC
// for the whole client area (instead of an empty one), so that "send WM_PAINT to repaint"
// repaints.
#include <algorithm>

#include "gdi/gdi_dc.h"
#include "gdi/gdi_screen.h"
#include "kernel/handle_table.h"
#include "kernel/task.h"
#include "kernel/trace.h"
#include "user/user_caret.h"
#include "user/user_paint.h"
#include "user/user_syscolor.h"
#include "user/user_window.h"
#include "win_gdi.h"

namespace {

enum class DcKind : uint8_t { Client, Window, Paint, Screen };

struct TrackedDc {
  HDC dc = 0;
  HWND window = 0;
  DcKind kind = DcKind::Client;
  GdiRegion paintArea;  // Paint DCs: client coordinates
};

std::vector<TrackedDc>& Dcs() {
  static std::vector<TrackedDc>* dcs = new std::vector<TrackedDc>();
  return *dcs;
}

GdiRegion RegionOf(const RECT& r) {
  GdiRegion region;
  GdiRegionSetRect(region, r);
  return region;
}

RECT ClientBox(const Window* w) {
  return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
}

// Origin and visible region (screen) of a tracked DC as the window stands now.
void PlaceDc(const TrackedDc& t) {
  Window* w = UserWindow(t.window);
  if (t.kind == DcKind::Screen || w == nullptr) return;
  const bool clipChildren = (w->style & WS_CLIPCHILDREN) != 0;
  POINT origin{w->client.left, w->client.top};
  GdiRegion visible;
  if (t.kind == DcKind::Window) {
    origin = POINT{w->rect.left, w->rect.top};
    visible = UserVisibleRegion(w, false, clipChildren);
  } else {
    visible = UserVisibleRegion(w, true, clipChildren);
    if (t.kind == DcKind::Paint) {
      GdiRegion area = t.paintArea;
      GdiRegionOffset(area, w->client.left, w->client.top);
      GdiRegionCombine(visible, visible, area, GdiRegionOp::And);
    }
  }
  GdiDcSetOrigin(t.dc, origin);
  GdiDcSetVisible(t.dc, visible);
}

HDC MakeDc(Window* w, DcKind kind, const GdiRegion& paintArea) {
  TrackedDc t;
  t.window = w != nullptr ? w->handle : 0;
  t.kind = kind;
  t.paintArea = paintArea;
  if (kind == DcKind::Screen) {
    const GdiScreenInfo& screen = GdiScreenGetInfo();
    t.dc = GdiDcCreateWindow(0, POINT{0, 0}, RegionOf(RECT{0, 0, screen.width, screen.height}));
  } else {
    t.dc = GdiDcCreateWindow(t.window, POINT{0, 0}, GdiRegion{});
  }
  if (t.dc == 0) return 0;
  PlaceDc(t);
  Dcs().push_back(t);
  return t.dc;
}

bool FreeDc(HDC dc) {
  auto& dcs = Dcs();
  auto it = std::find_if(dcs.begin(), dcs.end(), [&](const TrackedDc& t) { return t.dc == dc; });
  if (it == dcs.end()) return false;
  dcs.erase(it);
  GdiDcFree(dc);
  return true;
}

bool NeedsPaint(const Window* w) {
  return !w->destroying && !w->redrawOff && !w->update.rects.empty() && UserIsShown(w);
}

// Sends WM_ERASEBKGND (WM_ICONERASEBKGND for an icon) through a DC clipped to the update
// region; remembers an unanswered erase for BeginPaint's fErase.
void SendErase(HWND hwnd, const GdiRegion& area) {
  Window* w = UserWindow(hwnd);
  if (w == nullptr) return;
  HDC dc = MakeDc(w, DcKind::Paint, area);
  const UINT message = (w->style & WS_MINIMIZE) ? WM_ICONERASEBKGND : WM_ERASEBKGND;
  const LRESULT erased = UserSendHandle(hwnd, message, dc, 0);
  if (dc != 0) FreeDc(dc);
  if (Window* after = UserWindow(hwnd)) after->eraseLeft = erased == 0;
}

void InvalidateExposed(Window* w, const RECT& area, const Window* leaving) {
  if (w == leaving || !UserIsShown(w)) return;
  GdiRegion visible = UserVisibleRegion(w, false, false);
  GdiRegionIntersectRect(visible, area);
  if (visible.rects.empty()) return;
  GdiRegion inClient = visible;
  GdiRegionIntersectRect(inClient, w->client);
  if (!GdiRegionEqual(inClient, visible)) w->frameDirty = true;
  if (!inClient.rects.empty()) {
    GdiRegionOffset(inClient, -w->client.left, -w->client.top);
    GdiRegionCombine(w->update, w->update, inClient, GdiRegionOp::Or);
    w->erasePending = true;
  }
  for (Window* child : w->children) InvalidateExposed(child, area, leaving);
}

void ValidateArea(Window* w, const GdiRegion* area) {
  if (area == nullptr) {
    GdiRegionSetEmpty(w->update);
  } else {
    GdiRegionCombine(w->update, w->update, *area, GdiRegionOp::Diff);
  }
  if (w->update.rects.empty()) w->erasePending = false;
}

GdiRegion* RegionObject(HRGN region) { return HandleGet<GdiRegion>(region, HandleKind::Region); }

}  // namespace

GdiRegion UserVisibleRegion(const Window* w, bool clientOnly, bool clipChildren) {
  GdiRegion region;
  if (w == nullptr || !UserIsShown(w)) return region;
  GdiRegionSetRect(region, clientOnly ? w->client : w->rect);
  for (const Window* p = w->parent; p != nullptr; p = p->parent) GdiRegionIntersectRect(region, p->client);
  for (const Window* c = w; c->parent != nullptr; c = c->parent) {
    if (!UserIsTopLevel(c) && !(c->style & WS_CLIPSIBLINGS)) continue;
    for (const Window* s : c->parent->children) {
      if (s == c) break;
      if (!(s->style & WS_VISIBLE)) continue;
      GdiRegionCombine(region, region, RegionOf(s->rect), GdiRegionOp::Diff);
    }
  }
  // An icon shows none of its children (UserIsShown), wherever they lie.
  if (clipChildren && !(w->style & WS_MINIMIZE))
    for (const Window* child : w->children)
      if (child->style & WS_VISIBLE) GdiRegionCombine(region, region, RegionOf(child->rect), GdiRegionOp::Diff);
  return region;
}

void UserInvalidateClient(Window* w, const GdiRegion& area, bool erase, bool children) {
  if (!UserIsShown(w) || w == UserDesktop()) return;
  GdiRegion clipped = area;
  GdiRegionIntersectRect(clipped, ClientBox(w));
  if (clipped.rects.empty()) return;
  GdiRegionCombine(w->update, w->update, clipped, GdiRegionOp::Or);
  if (erase) w->erasePending = true;
  if (w->task != TaskCurrentIfAny()) SessionWake();
  if (!children && (w->style & WS_CLIPCHILDREN)) return;
  for (Window* child : w->children) {
    if (!UserIsShown(child)) continue;
    GdiRegion onScreen = clipped;
    GdiRegionOffset(onScreen, w->client.left, w->client.top);
    GdiRegion inChild = onScreen;
    GdiRegionIntersectRect(inChild, child->rect);
    if (inChild.rects.empty()) continue;
    GdiRegion inClient = inChild;
    GdiRegionIntersectRect(inClient, child->client);
    if (!GdiRegionEqual(inClient, inChild)) child->frameDirty = true;
    GdiRegionOffset(inClient, -child->client.left, -child->client.top);
    UserInvalidateClient(child, inClient, erase, children);
  }
}

void UserInvalidateWindowAll(Window* w) {
  if (!UserIsShown(w)) return;
  w->frameDirty = true;
  UserInvalidateClient(w, RegionOf(ClientBox(w)), true, true);
  for (Window* child : w->children)
    if (UserIsShown(child)) UserInvalidateWindowAll(child);
}

void UserInvalidateScreenArea(const RECT& area, const Window* leaving) {
  if (GdiRectEmpty(area)) return;
  for (Window* top : std::vector<Window*>(UserDesktop()->children)) InvalidateExposed(top, area, leaving);
  UserPaintDesktop(area);
  SessionWake();
}

void UserPaintDesktop(const RECT& area) {
  Window* desktop = UserDesktop();
  GdiRegion region = RegionOf(area);
  GdiRegionIntersectRect(region, desktop->rect);
  for (Window* top : desktop->children)
    if (top->style & WS_VISIBLE) GdiRegionCombine(region, region, RegionOf(top->rect), GdiRegionOp::Diff);
  if (region.rects.empty()) return;
  HDC dc = GdiDcCreateWindow(desktop->handle, POINT{0, 0}, region);
  if (dc == 0) return;
  const RECT box = GdiRegionBox(region);
  FillRect(dc, &box, UserSysColorBrush(COLOR_BACKGROUND));
  GdiDcFree(dc);
}

void UserSyncPaint(HWND hwnd) {
  std::vector<HWND> windows{hwnd};
  if (Window* w = UserWindow(hwnd))
    for (Window* d : UserDescendants(w)) windows.push_back(d->handle);
  Task* self = TaskCurrentIfAny();
  for (HWND h : windows) {
    Window* w = UserLiveWindow(h);
    if (w == nullptr || w->task != self || !UserIsShown(w)) continue;
    if (w->frameDirty) {
      w->frameDirty = false;
      UserSendHandle(h, WM_NCPAINT, 1, 0);
      if ((w = UserLiveWindow(h)) == nullptr) continue;
    }
    if (w->erasePending && !w->update.rects.empty()) {
      w->erasePending = false;
      SendErase(h, w->update);
    }
  }
}

Window* UserNextPaintWindow(Task* task, HWND filter) {
  for (Window* w : UserDescendants(UserDesktop())) {
    if (w->task != task || !NeedsPaint(w)) continue;
    if (filter != 0 && w->handle != filter && !IsChild(filter, w->handle)) continue;
    return w;
  }
  return nullptr;
}

bool UserTaskNeedsPaint(Task* task) { return UserNextPaintWindow(task, 0) != nullptr; }

void UserRefreshDCs() {
  for (const TrackedDc& t : Dcs()) PlaceDc(t);
}

void UserPaintWindowGone(Window* w) {
  std::vector<HDC> gone;
  for (const TrackedDc& t : Dcs())
    if (t.window == w->handle) gone.push_back(t.dc);
  for (HDC dc : gone) FreeDc(dc);
  GdiRegionSetEmpty(w->update);
}

extern "C" {

HDC WINAPI BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr || paint == nullptr) return 0;
  UserCaretHideFor(hwnd);
  if (w->frameDirty) {
    w->frameDirty = false;
    UserSendHandle(hwnd, WM_NCPAINT, 1, 0);
    if ((w = UserLiveWindow(hwnd)) == nullptr) return 0;
  }
  GdiRegion area = w->update;
  if (area.rects.empty()) GdiRegionSetRect(area, ClientBox(w));
  const bool erase = w->erasePending;
  // The window is valid before the erase is sent: an erase handler that invalidates and
  // updates again starts a fresh round instead of recursing into this one.
  GdiRegionSetEmpty(w->update);
  w->erasePending = false;
  *paint = PAINTSTRUCT{};
  paint->rcPaint = GdiRegionBox(area);
  if (TraceOn(TRACE_PAINT)) TracePaint(hwnd, paint->rcPaint);
  if (erase) {
    SendErase(hwnd, area);
    if ((w = UserLiveWindow(hwnd)) == nullptr) return 0;
  }
  paint->fErase = w->eraseLeft ? TRUE : FALSE;
  w->eraseLeft = false;
  paint->hdc = MakeDc(w, DcKind::Paint, area);
  return paint->hdc;
}

void WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  TaskCurrent();
  if (paint != nullptr && paint->hdc != 0) FreeDc(paint->hdc);
  UserCaretShowFor(hwnd);
}

HDC WINAPI GetDC(HWND hwnd) {
  TaskCurrent();
  if (hwnd == 0) return MakeDc(nullptr, DcKind::Screen, GdiRegion{});
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return 0;
  if (w == UserDesktop()) return MakeDc(nullptr, DcKind::Screen, GdiRegion{});
  return MakeDc(w, DcKind::Client, GdiRegion{});
}

HDC WINAPI GetWindowDC(HWND hwnd) {
  TaskCurrent();
  if (hwnd == 0) return MakeDc(nullptr, DcKind::Screen, GdiRegion{});
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return 0;
  if (w == UserDesktop()) return MakeDc(nullptr, DcKind::Screen, GdiRegion{});
  return MakeDc(w, DcKind::Window, GdiRegion{});
}

int WINAPI ReleaseDC(HWND, HDC hdc) {
  TaskCurrent();
  return FreeDc(hdc) ? 1 : 0;
}

void WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  TaskCurrent();
  if (hwnd == 0) {
    for (Window* top : std::vector<Window*>(UserDesktop()->children)) UserInvalidateWindowAll(top);
    UserPaintDesktop(UserDesktop()->rect);
    return;
  }
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return;
  UserInvalidateClient(w, RegionOf(rect != nullptr ? *rect : ClientBox(w)), erase != FALSE, false);
}

void WINAPI InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return;
  if (region == 0) {
    InvalidateRect(hwnd, nullptr, erase);
    return;
  }
  if (GdiRegion* r = RegionObject(region)) UserInvalidateClient(w, *r, erase != FALSE, false);
}

void WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return;
  if (rect == nullptr) {
    ValidateArea(w, nullptr);
  } else {
    const GdiRegion area = RegionOf(*rect);
    ValidateArea(w, &area);
  }
}

void WINAPI ValidateRgn(HWND hwnd, HRGN region) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return;
  if (region == 0) {
    ValidateArea(w, nullptr);
  } else if (GdiRegion* r = RegionObject(region)) {
    ValidateArea(w, r);
  }
}

void WINAPI UpdateWindow(HWND hwnd) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return;
  std::vector<HWND> windows{hwnd};
  for (Window* d : UserDescendants(w)) windows.push_back(d->handle);
  for (HWND h : windows) {
    Window* d = UserLiveWindow(h);
    if (d == nullptr) continue;
    if (d->frameDirty && UserIsShown(d) && d->update.rects.empty()) {
      d->frameDirty = false;
      UserSendHandle(h, WM_NCPAINT, 1, 0);
      if ((d = UserLiveWindow(h)) == nullptr) continue;
    }
    if (NeedsPaint(d)) UserSendHandle(h, WM_PAINT, 0, 0);
  }
}

BOOL WINAPI GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return FALSE;
  const RECT box = GdiRegionBox(w->update);
  if (rect != nullptr) *rect = box;
  if (erase && w->erasePending && !w->update.rects.empty()) {
    w->erasePending = false;
    SendErase(hwnd, w->update);
  }
  return GdiRectEmpty(box) ? FALSE : TRUE;
}

int WINAPI GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  GdiRegion* out = RegionObject(region);
  if (w == nullptr || out == nullptr) return ERROR;
  *out = w->update;
  if (erase && w->erasePending && !w->update.rects.empty()) {
    w->erasePending = false;
    SendErase(hwnd, w->update);
  }
  return GdiRegionKind(*out);
}

BOOL WINAPI RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
  TaskCurrent();
  Window* w = hwnd == 0 ? UserDesktop() : UserLiveWindow(hwnd);
  if (w == nullptr) return FALSE;
  GdiRegion area;
  if (GdiRegion* r = RegionObject(region)) {
    area = *r;
  } else {
    area = RegionOf(rect != nullptr ? *rect : ClientBox(w));
  }
  const bool children = (flags & RDW_ALLCHILDREN) != 0 || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
  if (flags & RDW_INVALIDATE) {
    if (flags & RDW_FRAME) w->frameDirty = true;
    UserInvalidateClient(w, area, (flags & RDW_ERASE) != 0, children);
  }
  if (flags & RDW_VALIDATE) {
    ValidateArea(w, &area);
    if (flags & RDW_NOFRAME) w->frameDirty = false;
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    if (flags & RDW_UPDATENOW) {
      UpdateWindow(w->handle);
    } else {
      UserSyncPaint(w->handle);
    }
  }
  return TRUE;
}

void WINAPI ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr || (dx == 0 && dy == 0)) return;
  const RECT clientBox = ClientBox(w);
  RECT bounds = clip != nullptr ? GdiRectIntersect(*clip, clientBox) : clientBox;
  const RECT source = GdiRectIntersect(scroll != nullptr ? *scroll : clientBox, bounds);
  // Pixels move where both their old and their new place are visible on the screen.
  GdiRegion visible = UserVisibleRegion(w, true, (w->style & WS_CLIPCHILDREN) != 0);
  GdiRegionOffset(visible, -w->client.left, -w->client.top);
  GdiRegion dest = RegionOf(source);
  GdiRegionCombine(dest, dest, visible, GdiRegionOp::And);
  GdiRegionOffset(dest, dx, dy);
  GdiRegionCombine(dest, dest, visible, GdiRegionOp::And);
  GdiRegionIntersectRect(dest, bounds);
  if (!dest.rects.empty()) {
    HDC dc = MakeDc(w, DcKind::Paint, dest);
    if (dc != 0) {
      const RECT box = GdiRegionBox(dest);
      BitBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, dc, box.left - dx, box.top - dy,
             SRCCOPY);
      FreeDc(dc);
    }
  }
  // Everything the scroll touched that got no moved pixels is repainted; the pending update
  // region inside the scrolled area moves with the pixels.
  GdiRegion target = RegionOf(source);
  GdiRegionOffset(target, dx, dy);
  GdiRegionIntersectRect(target, bounds);
  GdiRegion invalid = RegionOf(source);
  GdiRegionCombine(invalid, invalid, target, GdiRegionOp::Or);
  GdiRegionCombine(invalid, invalid, dest, GdiRegionOp::Diff);
  GdiRegion movedUpdate = w->update;
  GdiRegionIntersectRect(movedUpdate, source);
  GdiRegionOffset(movedUpdate, dx, dy);
  GdiRegionIntersectRect(movedUpdate, bounds);
  GdiRegionCombine(w->update, w->update, RegionOf(source), GdiRegionOp::Diff);
  GdiRegionCombine(w->update, w->update, movedUpdate, GdiRegionOp::Or);
  UserInvalidateClient(w, invalid, true, false);
  if (scroll == nullptr)
    for (Window* child : w->children) UserOffsetTree(child, dx, dy);
  if (scroll == nullptr && !w->children.empty()) {
    UserRefreshDCs();
    for (Window* child : w->children)
      if (UserIsShown(child)) UserInvalidateWindowAll(child);
  }
}

BOOL WINAPI LockWindowUpdate(HWND) {
  TaskCurrent();
  return TRUE;
}

}  // extern "C"
