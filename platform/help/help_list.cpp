// The search box's list (see help_list.h).
#include "help/help_list.h"
#include "help/help_scrollbar.h"

#include <algorithm>

#include "user/control_internal.h"
#include "user/user_syscolor.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_user.h"

namespace {

constexpr int kTextMargin = 2;  // pixels between the border and an item's text

// What one list window keeps between messages. The selection and the scroll position are separate:
// the scroll bar moves `top` and leaves `selected` alone, perhaps out of view, until SelectIn
// brings the selection back.
struct ListState {
  std::vector<std::string> items;
  // -1 when there are no items; HelpListSetItems selects item 0 otherwise.
  int selected = -1;
  int top = 0;  // first item shown
  HFONT font = 0;
  HelpScrollPart held = HelpScrollPart::None;  // the scroll bar part the mouse holds
  int thumbGrab = 0;                           // pixels from the thumb's top to the grab
};

// Made on first use and not freed, so no destructor at program end can take the states from a
// window that still gets messages.
ControlStates<ListState>& States() {
  static auto* states = new ControlStates<ListState>();
  return *states;
}

// Measures the font at each call, so WM_SETFONT has no stored height to refresh. Paint works out
// its line height in the same way; the two must agree, or a click would select another line than
// the one drawn under it. At least 1, since callers divide by it.
int ItemHeight(HWND hwnd, const ListState& s) {
  HDC dc = GetDC(hwnd);
  const HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return std::max(1, static_cast<int>(metrics.tmHeight));
}

// Counts whole lines: 50 pixels with lines of 16 give 3, though Paint also draws the part of a
// fourth. At least 1, so that the page keys still move in a very low window.
int VisibleItems(HWND hwnd, const ListState& s) {
  RECT client;
  GetClientRect(hwnd, &client);
  return std::max(1, static_cast<int>(client.bottom) / ItemHeight(hwnd, s));
}

bool HasBar(HWND hwnd, const ListState& s) { return static_cast<int>(s.items.size()) > VisibleItems(hwnd, s); }

// Built anew from the current items and `top` for painting, hit testing and dragging, so the three
// agree on where the thumb is.
HelpScrollBar BarOf(HWND hwnd, const ListState& s) {
  RECT client;
  GetClientRect(hwnd, &client);
  const RECT bar{client.right - GetSystemMetrics(SM_CXVSCROLL), 0, client.right, client.bottom};
  return HelpScrollLayout(bar, static_cast<int>(s.items.size()), VisibleItems(hwnd, s), s.top);
}

// Keeps the last page full: 10 items with 3 in view scroll to 7 at most. Callers may pass any
// position, such as top - page below zero.
void ScrollTo(HWND hwnd, ListState& s, int top) {
  const int last = std::max(0, static_cast<int>(s.items.size()) - VisibleItems(hwnd, s));
  top = std::clamp(top, 0, last);
  if (top == s.top) return;
  s.top = top;
  InvalidateRect(hwnd, nullptr, TRUE);
}

void Paint(HWND hwnd, ListState& s) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  RECT client;
  GetClientRect(hwnd, &client);
  const HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  const int height = std::max(1, static_cast<int>(metrics.tmHeight));
  FillRect(dc, &client, UserSysColorBrush(COLOR_WINDOW));
  const bool bar = HasBar(hwnd, s);
  if (bar) {
    HelpScrollPaint(dc, BarOf(hwnd, s));
    // From here on the lines end at the scroll bar, so the selection's fill does not paint over
    // it.
    client.right -= GetSystemMetrics(SM_CXVSCROLL);
  }
  SetBkMode(dc, TRANSPARENT);
  const bool focused = GetFocus() == hwnd;
  // Goes on while a line's top is in view, so the last line may show in part.
  for (int i = s.top, y = 0; i < static_cast<int>(s.items.size()) && y < client.bottom; ++i, y += height) {
    RECT line{0, y, client.right, y + height};
    const bool selected = i == s.selected;
    // Without the focus the selection stays visible in the button colour, with ordinary text and
    // no focus rectangle.
    if (selected) FillRect(dc, &line, UserSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(selected && focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::string& text = s.items[static_cast<size_t>(i)];
    TextOut(dc, kTextMargin, y, text.c_str(), static_cast<int>(text.size()));
    if (selected && focused) DrawFocusRect(dc, &line);
  }
  SelectObject(dc, old);
  EndPaint(hwnd, &paint);
}

// Clamps the index, which lets the key handlers pass selected - 1 or selected + page unchecked. It
// scrolls just far enough to show the item: with 3 lines in view from item 0, item 5 makes item 3
// the top. An empty list is left as it is.
void SelectIn(HWND hwnd, ListState& s, int index, bool notify) {
  if (s.items.empty()) return;
  index = std::clamp(index, 0, static_cast<int>(s.items.size()) - 1);
  const int visible = VisibleItems(hwnd, s);
  if (index < s.top) s.top = index;
  if (index >= s.top + visible) s.top = index - visible + 1;
  const bool changed = index != s.selected;
  s.selected = index;
  InvalidateRect(hwnd, nullptr, TRUE);
  // Told after the state is updated, so a parent that calls HelpListSelection in answer gets the
  // new item.
  if (changed && notify) ControlNotify(hwnd, HELP_LIST_SELCHANGE);
}

LRESULT CALLBACK HelpListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The state exists from WM_NCCREATE to WM_NCDESTROY; messages outside that span get the default
  // handling.
  if (message == WM_NCCREATE) States().Create(hwnd);
  ListState* s = States().Get(hwnd);
  if (s == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY:
      // `s` points to nothing after this, so the case leaves straight for DefWindowProc.
      States().Erase(hwnd);
      break;
    case WM_GETDLGCODE:
      // Without this the dialog box would take the arrow keys to move between its controls.
      return DLGC_WANTARROWS;
    case WM_SETFONT:
      s->font = static_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return s->font;
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The selection's colours and focus rectangle depend on the focus.
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click. Handling it with the plain press
    // keeps fast clicks on a scroll arrow stepping one item each.
    case WM_LBUTTONDBLCLK: {
      SetFocus(hwnd);
      const POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      if (HasBar(hwnd, *s)) {
        const HelpScrollBar bar = BarOf(hwnd, *s);
        const int page = VisibleItems(hwnd, *s);
        switch (HelpScrollHit(bar, p)) {
          case HelpScrollPart::None:
            break;
          case HelpScrollPart::Up:
            ScrollTo(hwnd, *s, s->top - 1);
            return 0;
          case HelpScrollPart::Down:
            ScrollTo(hwnd, *s, s->top + 1);
            return 0;
          case HelpScrollPart::PageUp:
            ScrollTo(hwnd, *s, s->top - page);
            return 0;
          case HelpScrollPart::PageDown:
            ScrollTo(hwnd, *s, s->top + page);
            return 0;
          case HelpScrollPart::Thumb:
            s->held = HelpScrollPart::Thumb;
            // Dragging keeps this distance, so the thumb does not jump to put its top under the
            // mouse.
            s->thumbGrab = p.y - bar.thumb.top;
            SetCapture(hwnd);
            return 0;
        }
      }
      // With item 4 at the top and lines of 16 pixels, a click at y 35 means item 6. A click below
      // the last item changes nothing.
      const int index = s->top + p.y / ItemHeight(hwnd, *s);
      if (index < static_cast<int>(s->items.size())) {
        SelectIn(hwnd, *s, index, true);
        // Sent after SelectIn, so the clicked item is already the selection when the parent hears
        // of the double click.
        if (message == WM_LBUTTONDBLCLK) ControlNotify(hwnd, HELP_LIST_DBLCLK);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      // The capture lets the drag go on outside the window, where y can be negative; hence the
      // cast to a signed SHORT.
      if (s->held == HelpScrollPart::Thumb)
        ScrollTo(hwnd, *s, HelpScrollPositionFor(BarOf(hwnd, *s), static_cast<SHORT>(HIWORD(lParam)) - s->thumbGrab));
      return 0;
    case WM_LBUTTONUP:
      if (s->held != HelpScrollPart::None) {
        s->held = HelpScrollPart::None;
        ReleaseCapture();
      }
      return 0;
    case WM_KEYDOWN: {
      const int page = VisibleItems(hwnd, *s);
      switch (wParam) {
        case VK_UP:
          SelectIn(hwnd, *s, s->selected - 1, true);
          return 0;
        case VK_DOWN:
          SelectIn(hwnd, *s, s->selected + 1, true);
          return 0;
        case VK_PRIOR:
          SelectIn(hwnd, *s, s->selected - page, true);
          return 0;
        case VK_NEXT:
          SelectIn(hwnd, *s, s->selected + page, true);
          return 0;
        case VK_HOME:
          SelectIn(hwnd, *s, 0, true);
          return 0;
        case VK_END:
          SelectIn(hwnd, *s, static_cast<int>(s->items.size()) - 1, true);
          return 0;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

bool HelpListRegister() {
  WNDCLASS existing;
  if (GetClassInfo(0, kHelpListClass, &existing)) return true;
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
  wc.lpfnWndProc = HelpListProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kHelpListClass;
  return RegisterClass(&wc) != 0;
}

// Sends no HELP_LIST_SELCHANGE, even though the selection changes: a parent that shows something
// for the selected item must update that itself, as the search box does when it opens.
void HelpListSetItems(HWND list, std::vector<std::string> items) {
  ListState* s = States().Get(list);
  if (s == nullptr) return;
  s->items = std::move(items);
  s->top = 0;
  s->selected = s->items.empty() ? -1 : 0;
  InvalidateRect(list, nullptr, TRUE);
}

// Notifies the parent just as a click does. The search box relies on this: typing selects a word
// here, and the notice then fills the topic list.
void HelpListSelect(HWND list, int index) {
  if (ListState* s = States().Get(list)) SelectIn(list, *s, index, true);
}

// Also -1 for a window that has no list state.
int HelpListSelection(HWND list) {
  const ListState* s = States().Get(list);
  return s != nullptr ? s->selected : -1;
}
