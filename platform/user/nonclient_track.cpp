// The loops of the frame: moving a window by its caption or icon (an outline follows the
// pointer or the arrow keys; the window moves when the drag ends) and pressing the minimise
// and maximise buttons. Each loop holds the capture and reads the task's messages itself,
// dispatching those that are not input.
#include <algorithm>

#include "gdi/gdi_screen.h"
#include "kernel/task.h"
#include "user/nonclient.h"
#include "win_gdi.h"

namespace {

constexpr int kKeyMoveStep = 8;  // pixels an arrow key moves the outline
constexpr WORD kHalftoneRows[8] = {0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555};

// The dotted outline drawn over the screen. The pixels under it are kept and put back, so
// that it leaves nothing behind in any colour mode.
struct Outline {
  HDC screen = 0;
  HDC saved = 0;
  HBITMAP bitmap = 0;
  HGDIOBJ oldBitmap = 0;
  HBRUSH brush = 0;
  RECT shown{0, 0, 0, 0};  // screen part under the outline now (empty: not drawn)
  int width = 0;
};

void OutlineOpen(Outline& o) {
  o.screen = GetDC(0);
  o.saved = CreateCompatibleDC(o.screen);
  const GdiScreenInfo& info = GdiScreenGetInfo();
  o.bitmap = CreateCompatibleBitmap(o.screen, info.width, info.height);
  if (o.saved != 0 && o.bitmap != 0) o.oldBitmap = SelectObject(o.saved, o.bitmap);
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, kHalftoneRows);
  o.brush = CreatePatternBrush(pattern);
  DeleteObject(pattern);
  o.width = GetSystemMetrics(SM_CXFRAME);
}

void OutlineHide(Outline& o) {
  if (GdiRectEmpty(o.shown)) return;
  const RECT& r = o.shown;
  BitBlt(o.screen, r.left, r.top, r.right - r.left, r.bottom - r.top, o.saved, r.left, r.top, SRCCOPY);
  o.shown = RECT{0, 0, 0, 0};
}

void OutlineShow(Outline& o, const RECT& rect) {
  OutlineHide(o);
  const GdiScreenInfo& info = GdiScreenGetInfo();
  const RECT area = GdiRectIntersect(rect, RECT{0, 0, info.width, info.height});
  if (GdiRectEmpty(area)) return;
  BitBlt(o.saved, area.left, area.top, area.right - area.left, area.bottom - area.top, o.screen, area.left, area.top,
         SRCCOPY);
  o.shown = area;
  const int t =
      std::min({o.width, static_cast<int>(rect.right - rect.left) / 2, static_cast<int>(rect.bottom - rect.top) / 2});
  HGDIOBJ old = SelectObject(o.screen, o.brush);
  const int w = rect.right - rect.left;
  const int h = rect.bottom - rect.top;
  PatBlt(o.screen, rect.left, rect.top, w, t, PATINVERT);
  PatBlt(o.screen, rect.left, rect.bottom - t, w, t, PATINVERT);
  PatBlt(o.screen, rect.left, rect.top + t, t, h - 2 * t, PATINVERT);
  PatBlt(o.screen, rect.right - t, rect.top + t, t, h - 2 * t, PATINVERT);
  SelectObject(o.screen, old);
}

void OutlineClose(Outline& o) {
  OutlineHide(o);
  if (o.oldBitmap != 0) SelectObject(o.saved, o.oldBitmap);
  if (o.bitmap != 0) DeleteObject(o.bitmap);
  if (o.saved != 0) DeleteDC(o.saved);
  if (o.brush != 0) DeleteObject(o.brush);
  ReleaseDC(0, o.screen);
}

bool IsMouse(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}
bool IsKey(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

// Takes the next message for a frame loop; false (the quit message put back) on WM_QUIT.
bool NextMessage(MSG* msg) {
  if (GetMessage(msg, 0, 0, 0)) return true;
  PostQuitMessage(static_cast<int>(msg->wParam));
  return false;
}

RECT ScreenBox(const Window* w, int hit) {
  const NonClientLayout layout = NonClientLayoutOf(w);
  RECT r = hit == HTMINBUTTON ? layout.minBox : hit == HTMAXBUTTON ? layout.maxBox : layout.sysBox;
  OffsetRect(&r, w->rect.left, w->rect.top);
  return r;
}

enum class MoveEnd : uint8_t { Running, Accepted, Cancelled };

}  // namespace

bool NonClientMoveLoop(HWND hwnd, bool byMouse, POINT start, bool* clicked) {
  *clicked = false;
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr || !UserIsShown(w)) return false;
  const RECT origin = w->rect;
  POINT anchor = start;
  if (!byMouse) {
    // By keyboard the pointer goes to the caption's middle (an icon's middle) and drags it.
    const NonClientLayout layout = NonClientLayoutOf(w);
    anchor = layout.caption ? POINT{origin.left + (layout.bar.left + layout.bar.right) / 2,
                                    origin.top + (layout.bar.top + layout.bar.bottom) / 2}
                            : POINT{(origin.left + origin.right) / 2, (origin.top + origin.bottom) / 2};
    SetCursorPos(anchor.x, anchor.y);
  }
  SetCapture(hwnd);
  Outline outline;
  OutlineOpen(outline);
  OutlineShow(outline, origin);
  POINT offset{0, 0};
  bool pointerMoved = false;
  MoveEnd end = MoveEnd::Running;
  while (end == MoveEnd::Running) {
    MSG msg;
    if (!IsWindow(hwnd) || !NextMessage(&msg)) {
      end = MoveEnd::Cancelled;
      break;
    }
    POINT next = offset;
    if (IsMouse(msg.message)) {
      if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE || msg.message == WM_LBUTTONUP) {
        next = POINT{msg.pt.x - anchor.x, msg.pt.y - anchor.y};
        if (msg.pt.x != start.x || msg.pt.y != start.y) pointerMoved = true;
      }
      if (msg.message == WM_LBUTTONUP || (!byMouse && msg.message == WM_LBUTTONDOWN)) end = MoveEnd::Accepted;
    } else if (IsKey(msg.message)) {
      if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        switch (msg.wParam) {
          case VK_LEFT:
            next.x -= kKeyMoveStep;
            break;
          case VK_RIGHT:
            next.x += kKeyMoveStep;
            break;
          case VK_UP:
            next.y -= kKeyMoveStep;
            break;
          case VK_DOWN:
            next.y += kKeyMoveStep;
            break;
          case VK_RETURN:
            end = MoveEnd::Accepted;
            break;
          case VK_ESCAPE:
            end = MoveEnd::Cancelled;
            break;
          default:
            break;
        }
        if ((next.x != offset.x || next.y != offset.y) && end == MoveEnd::Running) {
          SetCursorPos(anchor.x + next.x, anchor.y + next.y);
          pointerMoved = true;
        }
      }
    } else {
      // Painting and the rest go on; the outline steps aside meanwhile.
      OutlineHide(outline);
      DispatchMessage(&msg);
      RECT r = origin;
      OffsetRect(&r, offset.x, offset.y);
      OutlineShow(outline, r);
      continue;
    }
    if (end == MoveEnd::Running && (next.x != offset.x || next.y != offset.y)) {
      offset = next;
      RECT r = origin;
      OffsetRect(&r, offset.x, offset.y);
      OutlineShow(outline, r);
    } else if (end == MoveEnd::Accepted) {
      offset = next;
    }
  }
  OutlineClose(outline);
  if (GetCapture() == hwnd) ReleaseCapture();
  if (end != MoveEnd::Accepted) return false;
  *clicked = byMouse && !pointerMoved;
  if (offset.x == 0 && offset.y == 0) return false;
  if ((w = UserLiveWindow(hwnd)) == nullptr) return false;
  const POINT at = UserParentOrigin(w);
  SetWindowPos(hwnd, 0, origin.left + offset.x - at.x, origin.top + offset.y - at.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

bool NonClientTrackBox(HWND hwnd, int hit) {
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return false;
  const RECT box = ScreenBox(w, hit);
  if (GdiRectEmpty(box)) return false;
  SetCapture(hwnd);
  bool pressed = true;
  NonClientPaintBox(hwnd, hit, true);
  bool released = false;
  while (!released) {
    MSG msg;
    if (!IsWindow(hwnd) || !NextMessage(&msg)) break;
    if (IsMouse(msg.message)) {
      const bool inside = PtInRect(&box, msg.pt) != FALSE;
      if (inside != pressed) {
        pressed = inside;
        NonClientPaintBox(hwnd, hit, pressed);
      }
      released = msg.message == WM_LBUTTONUP;
    } else if (!IsKey(msg.message)) {
      DispatchMessage(&msg);
    }
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!IsWindow(hwnd)) return false;
  if (pressed) NonClientPaintBox(hwnd, hit, false);
  return released && pressed;
}
