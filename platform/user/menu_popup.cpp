// Pop-up menus on the screen: their window (white, black text, the selected item in the
// selection colours, unavailable items grey), the tracking loop that reads the mouse and
// the keyboard (arrows, Home, End, Enter, Escape, the underlined letters) until an item is
// chosen or the menu is cancelled, and TrackPopupMenu.
#include <algorithm>
#include <cstdint>
#include <map>

#include "gdi/gdi_screen.h"
#include "kernel/task.h"
#include "user/menu.h"
#include "user/user_syscolor.h"
#include "user/user_window.h"
#include "win_font.h"
#include "win_gdi.h"

namespace {

constexpr const char* kPopupClassName = "#32768";
constexpr int kBorder = 1;           // black line around the menu
constexpr int kItemPadding = 1;      // pixels above and below an item's text
constexpr int kSeparatorHeight = 8;  // a separator item: a line across its middle
constexpr int kCheckRoom = 16;       // left of the texts: the check mark's column
constexpr int kRightRoom = 16;       // right of the longest text
constexpr int kAcceleratorGap = 16;  // between the labels and the accelerator texts
constexpr int kNoSelection = -1;

struct ItemBox {
  int top = 0;
  int bottom = 0;
};

// A menu on the screen: its window, item positions and the selected item.
struct PopupState {
  Menu* menu = nullptr;
  HWND window = 0;
  int width = 0;
  int height = 0;
  int acceleratorColumn = 0;
  std::vector<ItemBox> boxes;  // window coordinates
  int selected = kNoSelection;
};

std::map<HWND, PopupState*>& Popups() {
  static auto* popups = new std::map<HWND, PopupState*>();
  return *popups;
}

std::string Label(const std::string& text) { return text.substr(0, text.find('\t')); }
std::string Accelerator(const std::string& text) {
  const size_t tab = text.find('\t');
  return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

int TextWidth(HDC dc, const std::string& text) {
  RECT r{0, 0, 0, 0};
  if (text.empty()) return 0;
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  return r.right - r.left;
}

// Item boxes and the menu's size, from the system font.
void Measure(PopupState& p) {
  HDC dc = GetDC(0);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  const int itemHeight = tm.tmHeight + 2 * kItemPadding;
  int labels = 0;
  int accelerators = 0;
  int y = kBorder;
  p.boxes.clear();
  for (const MenuItem& item : p.menu->items) {
    const int h = (item.flags & MF_SEPARATOR) ? kSeparatorHeight : itemHeight;
    p.boxes.push_back(ItemBox{y, y + h});
    y += h;
    if (item.flags & MF_SEPARATOR) continue;
    labels = std::max(labels, TextWidth(dc, Label(item.text)));
    accelerators = std::max(accelerators, TextWidth(dc, Accelerator(item.text)));
  }
  ReleaseDC(0, dc);
  p.acceleratorColumn = kBorder + kCheckRoom + labels + kAcceleratorGap;
  p.width =
      kBorder + kCheckRoom + labels + (accelerators > 0 ? kAcceleratorGap + accelerators : 0) + kRightRoom + kBorder;
  p.height = y + kBorder;
}

bool Selectable(const MenuItem& item) { return !(item.flags & MF_SEPARATOR); }
// Cascading pop-ups are not offered: a pop-up item shows but cannot be chosen.
bool Available(const MenuItem& item) {
  return Selectable(item) && !(item.flags & (MF_GRAYED | MF_DISABLED | MF_POPUP));
}

void DrawCheck(HDC dc, int x, int middle, COLORREF color) {
  // A tick: a short stroke down to the right, then a long one up.
  constexpr int kShort = 3;
  constexpr int kLong = 6;
  for (int i = 0; i < kShort; ++i) {
    SetPixel(dc, x + i, middle + i - 1, color);
    SetPixel(dc, x + i, middle + i, color);
  }
  for (int i = 0; i < kLong; ++i) {
    SetPixel(dc, x + kShort + i, middle + kShort - 2 - i, color);
    SetPixel(dc, x + kShort + i, middle + kShort - 1 - i, color);
  }
}

void DrawItem(HDC dc, const PopupState& p, int index) {
  const MenuItem& item = p.menu->items[static_cast<size_t>(index)];
  const ItemBox& box = p.boxes[static_cast<size_t>(index)];
  RECT r{kBorder, box.top, p.width - kBorder, box.bottom};
  if (item.flags & MF_SEPARATOR) {
    FillRect(dc, &r, UserSysColorBrush(COLOR_MENU));
    const int middle = (box.top + box.bottom) / 2;
    RECT line{kBorder, middle, p.width - kBorder, middle + 1};
    FillRect(dc, &line, UserSysColorBrush(COLOR_MENUTEXT));
    return;
  }
  const bool selected = index == p.selected;
  FillRect(dc, &r, UserSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  COLORREF color = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  if (item.flags & (MF_GRAYED | MF_DISABLED)) color = GetSysColor(COLOR_GRAYTEXT);
  SetTextColor(dc, color);
  if (item.flags & MF_CHECKED) DrawCheck(dc, kBorder + 3, (box.top + box.bottom) / 2, color);
  RECT text{kBorder + kCheckRoom, box.top, p.width - kBorder, box.bottom};
  const std::string label = Label(item.text);
  DrawText(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_SINGLELINE | DT_VCENTER);
  const std::string accelerator = Accelerator(item.text);
  if (!accelerator.empty()) {
    RECT at{p.acceleratorColumn, box.top, p.width - kBorder, box.bottom};
    DrawText(dc, accelerator.c_str(), static_cast<int>(accelerator.size()), &at,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}

void DrawAll(HDC dc, const PopupState& p) {
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  const RECT frame{0, 0, p.width, p.height};
  FrameRect(dc, &frame, UserSysColorBrush(COLOR_WINDOWFRAME));
  for (size_t i = 0; i < p.menu->items.size() && i < p.boxes.size(); ++i) DrawItem(dc, p, static_cast<int>(i));
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Popups().find(hwnd);
  PopupState* p = it != Popups().end() ? it->second : nullptr;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc != 0 && p != nullptr && MenuFromHandle(p->menu->handle) != nullptr) DrawAll(dc, *p);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // every pixel is painted by WM_PAINT
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void EnsureClass() {
  static bool registered = false;
  if (registered) return;
  registered = UserRegisterSystemClass(kPopupClassName, CS_SAVEBITS, PopupProc, 0, 0,
                                       static_cast<HBRUSH>(COLOR_MENU + 1)) != nullptr;
}

// Where the menu goes: at the asked point, moved to stay on the screen; above the anchor
// when it does not fit below it.
POINT Place(const MenuTrackRequest& request, int width, int height, UINT align) {
  const GdiScreenInfo& screen = GdiScreenGetInfo();
  int x = request.at.x;
  if (align & TPM_CENTERALIGN) x -= width / 2;
  if (align & TPM_RIGHTALIGN) x -= width;
  int y = request.at.y;
  if (y + height > screen.height) {
    const bool anchored = !GdiRectEmpty(request.anchor);
    y = anchored ? request.anchor.top - height : screen.height - height;
  }
  x = std::max(0, std::min(x, screen.width - width));
  y = std::max(0, std::min(y, screen.height - height));
  return POINT{x, y};
}

void Redraw(const PopupState& p, int index) {
  if (index < 0) return;
  HDC dc = GetDC(p.window);
  if (dc == 0) return;
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  DrawItem(dc, p, index);
  ReleaseDC(p.window, dc);
}

void Select(PopupState& p, const MenuTrackRequest& request, int index) {
  if (index == p.selected) return;
  const int before = p.selected;
  p.selected = index;
  Redraw(p, before);
  Redraw(p, index);
  UINT id = 0;
  UINT flags = 0;
  if (index >= 0) {
    const MenuItem& item = p.menu->items[static_cast<size_t>(index)];
    id = (item.flags & MF_POPUP) ? item.popup : item.id;
    flags = (item.flags & 0xFF) | MF_HILITE;
  }
  if (request.system) flags |= MF_SYSMENU;
  if (request.byMouse) flags |= MF_MOUSESELECT;
  SendMessage(request.owner, WM_MENUSELECT, id, MAKELPARAM(flags, p.menu->handle));
}

int ItemAt(const PopupState& p, POINT screen) {
  RECT r;
  GetWindowRect(p.window, &r);
  if (!PtInRect(&r, screen)) return kNoSelection;
  const int y = screen.y - r.top;
  for (size_t i = 0; i < p.boxes.size(); ++i)
    if (y >= p.boxes[i].top && y < p.boxes[i].bottom)
      return Selectable(p.menu->items[i]) ? static_cast<int>(i) : kNoSelection;
  return kNoSelection;
}

// The next selectable item from `from` in direction `step` (wrapping); kNoSelection if none.
int Step(const PopupState& p, int from, int step) {
  const int count = static_cast<int>(p.menu->items.size());
  if (count == 0) return kNoSelection;
  int i = from;
  for (int n = 0; n < count; ++n) {
    i = i < 0 ? (step > 0 ? 0 : count - 1) : (i + step + count) % count;
    if (Selectable(p.menu->items[static_cast<size_t>(i)])) return i;
  }
  return kNoSelection;
}

bool IsButtonDown(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
         m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK;
}
bool IsButtonUp(UINT m) { return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP; }

enum class Outcome : uint8_t { Running, Chosen, Cancelled, AnchorDoubleClick };

Outcome MouseEvent(PopupState& p, const MenuTrackRequest& request, const MSG& msg) {
  const int at = ItemAt(p, msg.pt);
  RECT popup;
  GetWindowRect(p.window, &popup);
  const bool inside = PtInRect(&popup, msg.pt) != FALSE;
  const bool onAnchor = PtInRect(&request.anchor, msg.pt) != FALSE;
  const bool rightAllowed = request.rightButton || msg.message < WM_RBUTTONDOWN || msg.message > WM_RBUTTONDBLCLK;
  if (msg.message == WM_MOUSEMOVE) {
    if (inside || (msg.wParam & (MK_LBUTTON | MK_RBUTTON))) Select(p, request, at);
    return Outcome::Running;
  }
  if (IsButtonDown(msg.message)) {
    if (inside) {
      Select(p, request, at);
      return Outcome::Running;
    }
    if (onAnchor && request.opened != 0 && msg.message != WM_RBUTTONDOWN &&
        msg.time - request.opened <= GetDoubleClickTime())
      return Outcome::AnchorDoubleClick;
    return Outcome::Cancelled;  // a click elsewhere (or on the anchor again) closes the menu
  }
  if (IsButtonUp(msg.message) && rightAllowed) {
    if (inside) {
      if (at == kNoSelection) return Outcome::Running;
      Select(p, request, at);
      return Available(p.menu->items[static_cast<size_t>(at)]) ? Outcome::Chosen : Outcome::Running;
    }
    // The button that opened the menu let go elsewhere: on the anchor the menu stays open
    // for the keyboard and a further click.
    if (!onAnchor) Select(p, request, kNoSelection);
  }
  return Outcome::Running;
}

Outcome KeyEvent(PopupState& p, const MenuTrackRequest& request, const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return Outcome::Running;
  const UINT key = static_cast<UINT>(msg.wParam);
  switch (key) {
    case VK_UP:
      Select(p, request, Step(p, p.selected, -1));
      return Outcome::Running;
    case VK_DOWN:
      Select(p, request, Step(p, p.selected, 1));
      return Outcome::Running;
    case VK_HOME:
      Select(p, request, Step(p, kNoSelection, 1));
      return Outcome::Running;
    case VK_END:
      Select(p, request, Step(p, kNoSelection, -1));
      return Outcome::Running;
    case VK_RETURN:
      if (p.selected >= 0 && Available(p.menu->items[static_cast<size_t>(p.selected)])) return Outcome::Chosen;
      MessageBeep(0);
      return Outcome::Running;
    case VK_ESCAPE:
    case VK_MENU:
      return Outcome::Cancelled;
    default:
      break;
  }
  const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  if (!letter) return Outcome::Running;
  for (size_t i = 0; i < p.menu->items.size(); ++i) {
    const MenuItem& item = p.menu->items[i];
    if (!Selectable(item) || MenuMnemonic(item.text) != static_cast<char>(key)) continue;
    Select(p, request, static_cast<int>(i));
    if (Available(item)) return Outcome::Chosen;
    break;
  }
  MessageBeep(0);
  return Outcome::Running;
}

bool IsMouse(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}
bool IsKey(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

// Non-client mouse messages carry screen points, client ones the captured window's; the
// message's own point is the same for both.
MenuTrackResult Track(PopupState& p, const MenuTrackRequest& request) {
  MenuTrackResult result;
  const HWND owner = request.owner;
  SetCapture(p.window);
  if (!request.byMouse) Select(p, request, Step(p, kNoSelection, 1));
  Outcome outcome = Outcome::Running;
  while (outcome == Outcome::Running) {
    if (!IsWindow(p.window) || !IsWindow(owner) || MenuFromHandle(p.menu->handle) == nullptr) {
      outcome = Outcome::Cancelled;
      break;
    }
    if (GetCapture() != p.window) SetCapture(p.window);
    MSG msg;
    if (!GetMessage(&msg, 0, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      outcome = Outcome::Cancelled;
      break;
    }
    if (IsMouse(msg.message)) {
      outcome = MouseEvent(p, request, msg);
    } else if (IsKey(msg.message)) {
      outcome = KeyEvent(p, request, msg);
    } else {
      DispatchMessage(&msg);
    }
  }
  if (GetCapture() == p.window) ReleaseCapture();
  if (outcome == Outcome::Chosen && p.selected >= 0 && MenuFromHandle(p.menu->handle) != nullptr) {
    result.chosen = true;
    result.id = p.menu->items[static_cast<size_t>(p.selected)].id;
  }
  result.anchorDoubleClick = outcome == Outcome::AnchorDoubleClick;
  return result;
}

}  // namespace

SIZE MenuPopupSize(HMENU handle) {
  Menu* menu = MenuFromHandle(handle);
  if (menu == nullptr) return SIZE{0, 0};
  PopupState p;
  p.menu = menu;
  Measure(p);
  return SIZE{p.width, p.height};
}

MenuTrackResult MenuTrack(const MenuTrackRequest& request) { return MenuTrackAligned(request, TPM_LEFTALIGN); }

MenuTrackResult MenuTrackAligned(const MenuTrackRequest& request, UINT align) {
  MenuTrackResult none;
  Menu* menu = MenuFromHandle(request.menu);
  if (menu == nullptr || !IsWindow(request.owner)) return none;
  EnsureClass();
  SendMessage(request.owner, WM_INITMENU, request.menu, 0);
  SendMessage(request.owner, WM_INITMENUPOPUP, request.menu, MAKELPARAM(0, request.system ? TRUE : FALSE));
  if ((menu = MenuFromHandle(request.menu)) == nullptr || !IsWindow(request.owner) || menu->items.empty()) return none;

  PopupState p;
  p.menu = menu;
  Measure(p);
  const POINT at = Place(request, p.width, p.height, align);
  p.window = CreateWindowEx(WS_EX_TOPMOST, kPopupClassName, "", WS_POPUP, at.x, at.y, p.width, p.height, request.owner,
                            0, 0, nullptr);
  if (p.window == 0) return none;
  Popups()[p.window] = &p;
  ShowWindow(p.window, SW_SHOWNA);
  UpdateWindow(p.window);
  const MenuTrackResult result = Track(p, request);
  Popups().erase(p.window);
  DestroyWindow(p.window);
  if (IsWindow(request.owner)) SendMessage(request.owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
  return result;
}

extern "C" {

BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT* rect) {
  TaskCurrent();
  if (MenuFromHandle(menu) == nullptr || !IsWindow(owner)) return FALSE;
  MenuTrackRequest request;
  request.menu = menu;
  request.owner = owner;
  request.at = POINT{x, y};
  if (rect != nullptr) request.anchor = *rect;
  request.byMouse = (GetKeyState((flags & TPM_RIGHTBUTTON) ? VK_RBUTTON : VK_LBUTTON) & 0x8000) != 0;
  request.rightButton = (flags & TPM_RIGHTBUTTON) != 0;
  const MenuTrackResult result = MenuTrackAligned(request, flags & (TPM_CENTERALIGN | TPM_RIGHTALIGN));
  if (result.chosen) PostMessage(owner, WM_COMMAND, result.id, 0);
  return TRUE;
}

}  // extern "C"
