// A group window inside the frame: its items as icons with their titles beneath, at the
// places the group file keeps. A click selects an item, the arrow keys move the selection,
// a double click or Enter starts the item, Delete deletes it and Alt+Enter shows its
// properties.
#include <algorithm>

#include "pm_ids.h"
#include "pm_program.h"
#include "shared/hold_gdi.h"

namespace {

constexpr int kIconSide = 32;
constexpr int kTitleWidth = 72;  // a title is centred on its icon over this width
constexpr int kTitleGap = 2;
constexpr int kTitleHeight = 16;
constexpr int kIconTitleWidth = 76;  // the title under a minimised group's icon
constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 170;
constexpr int kCascadeStep = 24;
constexpr DWORD kGroupStyle =
    WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

PmOpenGroup* GroupOf(HWND hwnd) {
  for (auto& open : Pm().groups)
    if (open->window == hwnd) return open.get();
  return nullptr;
}

RECT IconRect(const PmItem& item) {
  const int left = item.x + (kTitleWidth - kIconSide) / 2;
  return RECT{left, item.y, left + kIconSide, item.y + kIconSide};
}
RECT TitleRect(const PmItem& item) {
  const int top = item.y + kIconSide + kTitleGap;
  return RECT{item.x, top, item.x + kTitleWidth, top + kTitleHeight};
}
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

int ItemAt(const PmOpenGroup& open, int x, int y) {
  for (size_t i = open.group.items.size(); i-- > 0;) {
    const PmItem& item = open.group.items[i];
    if (Inside(IconRect(item), x, y) || Inside(TitleRect(item), x, y)) return static_cast<int>(i);
  }
  return -1;
}

void Paint(HWND hwnd, PmOpenGroup& open) {
  HoldPaint dc(hwnd);
  SetBkMode(dc, TRANSPARENT);
  const HICON stock = LoadIcon(0, IDI_APPLICATION);
  const bool focused = GetFocus() == hwnd;
  for (size_t i = 0; i < open.group.items.size(); ++i) {
    const PmItem& item = open.group.items[i];
    const RECT iconRect = IconRect(item);
    const HICON icon = i < open.icons.size() && open.icons[i] != 0 ? open.icons[i] : stock;
    DrawIcon(dc, iconRect.left, iconRect.top, icon);
    RECT title = TitleRect(item);
    const bool selected = static_cast<int>(i) == open.selected;
    // The title's own width, centred on the icon, for the highlight.
    RECT measured = title;
    DrawText(dc, item.name.c_str(), -1, &measured, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    const int width = measured.right - measured.left;
    title.left = item.x + (kTitleWidth - width) / 2;
    title.right = title.left + width;
    title.bottom = title.top + (measured.bottom - measured.top);
    if (selected && focused) {
      const HBRUSH highlight = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
      FillRect(dc, &title, highlight);
      DeleteObject(highlight);
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    }
    DrawText(dc, item.name.c_str(), -1, &title, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  }
}

// The group window with the focus shows an active caption, the others inactive ones, as
// the windows of one frame do.
void ShowActiveCaption(HWND active) {
  for (auto& open : Pm().groups)
    if (open->window != 0) SendMessage(open->window, WM_NCACTIVATE, open->window == active, 0);
}

// The group after `from` in the frame's list that is not minimised, made the active one.
void ActivateNextGroup(const PmOpenGroup& from) {
  auto& groups = Pm().groups;
  const auto at = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.get() == &from; });
  if (at == groups.end()) return;
  for (auto next = std::next(at);; ++next) {
    if (next == groups.end()) next = groups.begin();
    if (next->get() == &from) return;
    PmOpenGroup& group = **next;
    if (group.window == 0 || IsIconic(group.window) || !IsWindowVisible(group.window)) continue;
    BringWindowToTop(group.window);
    SetFocus(group.window);
    return;
  }
}

void Select(HWND hwnd, PmOpenGroup& open, int index) {
  if (open.selected == index) return;
  open.selected = index;
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The nearest item from the selected one in the direction of the arrow key.
int Neighbour(const PmOpenGroup& open, WPARAM key) {
  const auto& items = open.group.items;
  if (items.empty()) return -1;
  if (open.selected < 0) return 0;
  const PmItem& from = items[open.selected];
  int best = -1;
  long bestDistance = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const long dx = items[i].x - from.x;
    const long dy = items[i].y - from.y;
    const bool ahead = (key == VK_RIGHT && dx > 0) || (key == VK_LEFT && dx < 0) || (key == VK_DOWN && dy > 0) ||
                       (key == VK_UP && dy < 0);
    if (!ahead) continue;
    // Along the key's own axis first, then across it.
    const long along = (key == VK_LEFT || key == VK_RIGHT) ? std::labs(dx) : std::labs(dy);
    const long across = (key == VK_LEFT || key == VK_RIGHT) ? std::labs(dy) : std::labs(dx);
    const long distance = along + 4 * across;
    if (best < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best < 0 ? open.selected : best;
}

}  // namespace

UINT PmStartItem(const PmItem& item) {
  // The item starts in its working directory, the program manager's own is kept.
  char before[DOS_CURRENT_DIRECTORY_SIZE] = {};
  const BYTE drive = DosGetCurrentDrive();
  DosGetCurrentDirectory(0, before);
  const std::string& dir = item.directory;
  if (dir.size() >= 2 && dir[1] == ':')
    DosSelectDrive(static_cast<BYTE>(std::toupper(static_cast<unsigned char>(dir[0])) - 'A'));
  if (!dir.empty()) DosChangeDirectory(dir.c_str());
  const UINT result = WinExec(item.command.c_str(), item.minimised ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
  DosSelectDrive(drive);
  const std::string back = std::string(1, static_cast<char>('A' + drive)) + ":\\" + before;
  DosChangeDirectory(back.c_str());
  return result;
}

void PmShowGroupWindow(PmOpenGroup& open, int show) {
  PmState& pm = Pm();
  if (pm.frame == 0) return;
  if (open.window == 0) {
    int x = open.group.normal[0];
    int y = open.group.normal[1];
    int width = open.group.normal[2] - open.group.normal[0];
    int height = open.group.normal[3] - open.group.normal[1];
    if (width <= 0 || height <= 0) {
      const int place = static_cast<int>(
          std::count_if(pm.groups.begin(), pm.groups.end(), [](const auto& g) { return g->window != 0; }));
      x = y = kCascadeStep * (place % 6);
      width = kDefaultWidth;
      height = kDefaultHeight;
    }
    open.window = CreateWindow(PM_GROUP_CLASS, open.group.name.c_str(), kGroupStyle, x, y, width, height, pm.frame, 0,
                               pm.instance, nullptr);
    if (open.window == 0) return;
    PmRefreshGroupWindow(open);
  }
  ShowWindow(open.window, show);
  if (show != SW_SHOWMINIMIZED && show != SW_MINIMIZE && show != SW_SHOWMINNOACTIVE && show != SW_HIDE) {
    BringWindowToTop(open.window);
    SetFocus(open.window);
  }
}

void PmDestroyGroupWindow(PmOpenGroup& open) {
  for (HICON icon : open.icons)
    if (icon != 0) DestroyIcon(icon);
  open.icons.clear();
  if (open.window != 0) {
    const HWND window = open.window;
    open.window = 0;
    DestroyWindow(window);
  }
}

void PmRefreshGroupWindow(PmOpenGroup& open) {
  for (HICON icon : open.icons)
    if (icon != 0) DestroyIcon(icon);
  open.icons.clear();
  for (const PmItem& item : open.group.items) open.icons.push_back(PmIconFromBits(item.icon));
  if (open.selected >= static_cast<int>(open.group.items.size())) open.selected = -1;
  if (open.window != 0) {
    SetWindowText(open.window, open.group.name.c_str());
    InvalidateRect(open.window, nullptr, TRUE);
  }
}

void PmPaintIconTitles(HWND frame, HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  for (const auto& open : Pm().groups) {
    if (open->window == 0 || !IsIconic(open->window) || !IsWindowVisible(open->window)) continue;
    RECT r;
    GetWindowRect(open->window, &r);
    POINT corner = {r.left, r.top};
    ScreenToClient(frame, &corner);
    const int centre = corner.x + (r.right - r.left) / 2;
    RECT title = {centre - kIconTitleWidth / 2, corner.y + (r.bottom - r.top) + kTitleGap, centre + kIconTitleWidth / 2,
                  corner.y + (r.bottom - r.top) + kTitleGap + 2 * kTitleHeight};
    DrawText(dc, open->group.name.c_str(), -1, &title, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  }
}

PmOpenGroup* PmActiveGroup(void) {
  const PmState& pm = Pm();
  if (pm.frame == 0) return nullptr;
  for (HWND child = GetWindow(pm.frame, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT))
    if (PmOpenGroup* open = GroupOf(child)) return IsWindowVisible(child) ? open : nullptr;
  return nullptr;
}

EXPORT LRESULT CALLBACK PMGROUPWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  PmOpenGroup* open = GroupOf(hwnd);
  switch (message) {
    case WM_PAINT:
      // Minimised, the window shows the group icon of its class.
      if (open != nullptr && !IsIconic(hwnd)) {
        Paint(hwnd, *open);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      ShowActiveCaption(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      break;
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, TRUE);
      break;
    case WM_NCLBUTTONDOWN:
      // A press on the caption or the frame makes the group the active one, as a click inside does.
      BringWindowToTop(hwnd);
      if (GetFocus() != hwnd) SetFocus(hwnd);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      BringWindowToTop(hwnd);
      SetFocus(hwnd);
      if (open != nullptr) Select(hwnd, *open, ItemAt(*open, LOWORD(lParam), HIWORD(lParam)));
      return 0;
    case WM_LBUTTONDBLCLK:
      if (open != nullptr) {
        const int index = ItemAt(*open, LOWORD(lParam), HIWORD(lParam));
        Select(hwnd, *open, index);
        if (index >= 0) SendMessage(Pm().frame, WM_COMMAND, IDM_PM_OPEN, 0);
      }
      return 0;
    case WM_RBUTTONUP: {
      POINT p = {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      MapWindowPoints(hwnd, Pm().frame, &p, 1);
      return SendMessage(Pm().frame, WM_RBUTTONUP, wParam, MAKELPARAM(p.x, p.y));
    }
    case WM_KEYDOWN:
      if (open == nullptr) break;
      switch (wParam) {
        case VK_RETURN:
          if (open->selected >= 0) SendMessage(Pm().frame, WM_COMMAND, IDM_PM_OPEN, 0);
          return 0;
        case VK_DELETE:
          SendMessage(Pm().frame, WM_COMMAND, IDM_PM_DELETE, 0);
          return 0;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
          Select(hwnd, *open, Neighbour(*open, wParam));
          return 0;
        case VK_TAB:
        case VK_F6:
          // Ctrl+Tab and Ctrl+F6 go on to the next group.
          if (GetKeyState(VK_CONTROL) < 0) {
            ActivateNextGroup(*open);
            return 0;
          }
          break;
        default:
          break;
      }
      break;
    case WM_SYSKEYDOWN:
      if (wParam == VK_RETURN) {
        SendMessage(Pm().frame, WM_COMMAND, IDM_PM_PROPERTIES, 0);
        return 0;
      }
      break;
    case WM_SYSCOMMAND: {
      // A group restored or maximised from its icon becomes the active one.
      const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
      if (IsWindow(hwnd) && IsWindowVisible(hwnd) && !IsIconic(hwnd)) {
        BringWindowToTop(hwnd);
        SetFocus(hwnd);
      }
      return result;
    }
    case WM_ICONERASEBKGND: {
      // A group's icon stands on the frame's workspace.
      RECT r;
      GetClientRect(hwnd, &r);
      const HBRUSH workspace = CreateSolidBrush(GetSysColor(COLOR_APPWORKSPACE));
      FillRect(static_cast<HDC>(wParam), &r, workspace);
      DeleteObject(workspace);
      return 1;
    }
    case WM_SIZE:
    case WM_MOVE:
      // The frame draws the titles under the icons of minimised groups.
      if (Pm().frame != 0) InvalidateRect(Pm().frame, nullptr, TRUE);
      break;
    case WM_CLOSE:
      // Closing a group window minimises it, as the group stays in the program manager.
      ShowWindow(hwnd, SW_MINIMIZE);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
