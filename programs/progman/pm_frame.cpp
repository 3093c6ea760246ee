// The program manager's frame, window class "PROGMAN" (installers find its DDE server by
// it): the group windows inside it, its menu of commands on the right mouse button, the DDE
// server, and the close, which ends the session when the program manager is the shell.
#include <string>

#include "pm_dialogs.h"
#include "pm_ids.h"
#include "pm_program.h"
#include "shared/hold_gdi.h"

namespace {

constexpr char kFrameTitle[] = "Program Manager";
constexpr char kFrameIcon[] = "PROGMANICO";
constexpr char kGroupIcon[] = "GROUPICO";
constexpr char kSettings[] = "Settings";
constexpr char kWindowKey[] = "Window";
constexpr char kSaveSettingsKey[] = "SaveSettings";  // 0: places are not kept at the close
constexpr char kMinimiseOnRunKey[] = "MinOnRun";     // 1: the frame minimises as it starts an item
constexpr int kWindowTextSize = 64;
constexpr int kMessageSize = 256;

void AppendCommand(HMENU menu, UINT id, const char* text, bool enabled) {
  AppendMenu(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, text);
}

// The greying only guides the user. The choice arrives as WM_COMMAND, where Command looks up the
// active group afresh and makes its own checks.
void ShowCommandMenu(HWND frame, int x, int y) {
  PmOpenGroup* active = PmActiveGroup();
  const bool hasItem = active != nullptr && active->selected >= 0;
  const HMENU menu = CreatePopupMenu();
  AppendCommand(menu, IDM_PM_OPEN, "&Open\tEnter", hasItem);
  AppendCommand(menu, IDM_PM_NEW_GROUP, "New &Group...", true);
  AppendCommand(menu, IDM_PM_NEW_ITEM, "New &Item...", active != nullptr && active->status == PM_GROUP_OK);
  AppendCommand(menu, IDM_PM_PROPERTIES, "&Properties...\tAlt+Enter", active != nullptr);
  AppendCommand(menu, IDM_PM_DELETE, "&Delete\tDel", active != nullptr);
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendCommand(menu, IDM_PM_ARRANGE_ITEMS, "&Arrange Icons", active != nullptr && active->status == PM_GROUP_OK);
  AppendCommand(menu, IDM_PM_ARRANGE_GROUPS, "Arrange &Groups", true);
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendCommand(menu, IDM_PM_EXIT, Pm().isShell ? "E&xit Windows..." : "E&xit", true);
  // The mouse message gives client coordinates, while TrackPopupMenu expects screen coordinates.
  POINT p = {x, y};
  ClientToScreen(frame, &p);
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, p.x, p.y, 0, frame, nullptr);
  DestroyMenu(menu);
}

bool Confirm(HWND frame, const std::string& text) {
  return MessageBox(frame, text.c_str(), "Delete", MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

// PM_DONE returns without a message, so callers can hand over any result untested.
void Tell(HWND frame, PmResult result) {
  const char* text = nullptr;
  switch (result) {
    case PM_DONE:
      return;
    case PM_GROUP_FULL:
      text = "The group is full: it holds no more items.";
      break;
    case PM_GROUP_IS_DAMAGED:
      text = "The group file is damaged and is kept as it is: nothing is changed in it.";
      break;
    case PM_WRITE_FAILED:
      text = "The group file could not be written. The group stays as it was.";
      break;
    case PM_TOO_MANY_GROUPS:
      text = "No more groups can be made.";
      break;
    default:
      text = "The command could not be carried out.";
      break;
  }
  MessageBox(frame, text, kFrameTitle, MB_OK | MB_ICONEXCLAMATION);
}

void DeleteSelection(HWND frame) {
  PmOpenGroup* active = PmActiveGroup();
  if (active == nullptr) return;
  char text[kMessageSize];
  // A selected item takes precedence; the whole group is deleted only when no item in it is
  // selected.
  if (active->selected >= 0) {
    // The name is copied because PmDeleteItem replaces the group's items, including the string a
    // reference would point to.
    const std::string name = active->group.items[active->selected].name;
    wsprintf(text, "Are you sure you want to delete the item '%s'?", name.c_str());
    if (!Confirm(frame, text)) return;
    // PmDeleteItem searches the current group, which may differ from the active one.
    Pm().current = active;
    Tell(frame, PmDeleteItem(name));
  } else {
    const std::string name = active->group.name;
    wsprintf(text, "Are you sure you want to delete the group '%s'?", name.c_str());
    if (!Confirm(frame, text)) return;
    Tell(frame, PmDeleteGroup(name));
  }
}

void ArrangeItems(PmOpenGroup& open) {
  RECT client;
  GetClientRect(open.window, &client);
  Tell(Pm().frame, PmArrangeItems(open, client.right - client.left));
}

// Every group's window place and state, kept in its file when it changed.
void KeepWindowPlaces(void) {
  for (auto& open : Pm().groups) {
    // A group that failed to load holds an empty PmGroup; writing it here would overwrite the file
    // that is to be kept.
    if (open->window == 0 || open->status != PM_GROUP_OK) continue;
    // Changes go into a copy that replaces the group only after the file is written, so a failed
    // write leaves the difference to be found at the next call.
    PmGroup kept = open->group;
    RECT r;
    GetWindowRect(open->window, &r);
    // Places are kept relative to the frame's client area. With that area's corner at (100, 50), a
    // window at (130, 90) to (330, 240) is kept as 30, 40, 230, 190.
    POINT corner = {r.left, r.top};
    ScreenToClient(Pm().frame, &corner);
    // An icon's rectangle says nothing about the opened window, so a minimised group keeps the
    // normal place it had.
    if (!IsIconic(open->window)) {
      const int16_t normal[4] = {static_cast<int16_t>(corner.x), static_cast<int16_t>(corner.y),
                                 static_cast<int16_t>(corner.x + r.right - r.left),
                                 static_cast<int16_t>(corner.y + r.bottom - r.top)};
      std::copy(normal, normal + 4, kept.normal);
    }
    kept.showCommand = IsIconic(open->window)   ? SW_SHOWMINIMIZED
                       : IsZoomed(open->window) ? SW_SHOWMAXIMIZED
                                                : SW_SHOWNORMAL;
    // Groups that were not moved or resized are skipped, which spares rewriting their files at
    // each close.
    if (std::equal(kept.normal, kept.normal + 4, open->group.normal) && kept.showCommand == open->group.showCommand)
      continue;
    if (PmWriteGroupFile(open->path, kept) == 0) open->group = std::move(kept);
  }
}

void SaveFrameSettings(HWND frame) {
  // A missing key counts as 1. An explicit 0 skips the group windows' places as well as the
  // frame's.
  if (GetPrivateProfileInt(kSettings, kSaveSettingsKey, 1, Pm().iniPath.c_str()) == 0) return;
  RECT r;
  GetWindowRect(frame, &r);
  char text[kWindowTextSize];
  // ReadFramePlace reads the numbers back in this same order.
  wsprintf(text, "%d %d %d %d %d", r.left, r.top, r.right, r.bottom, IsZoomed(frame) ? 1 : 0);
  WritePrivateProfileString(kSettings, kWindowKey, text, Pm().iniPath.c_str());
  KeepWindowPlaces();
}

void Command(HWND frame, WPARAM id) {
  PmOpenGroup* active = PmActiveGroup();
  switch (id) {
    case IDM_PM_OPEN:
      if (active != nullptr && active->selected >= 0) {
        const UINT started = PmStartItem(active->group.items[active->selected]);
        // Results below 32 are error codes, as with WinExec. The frame minimises only after a
        // successful start.
        if (started < 32) {
          char text[kMessageSize];
          wsprintf(text, "Cannot run '%s' (error %u).", active->group.items[active->selected].command.c_str(), started);
          MessageBox(frame, text, kFrameTitle, MB_OK | MB_ICONEXCLAMATION);
        } else if (GetPrivateProfileInt(kSettings, kMinimiseOnRunKey, 0, Pm().iniPath.c_str()) != 0) {
          ShowWindow(frame, SW_MINIMIZE);
        }
      }
      break;
    case IDM_PM_NEW_GROUP:
      PmGroupDialog(frame, nullptr);
      break;
    case IDM_PM_NEW_ITEM:
      if (active != nullptr) PmItemDialog(frame, *active, -1);
      break;
    case IDM_PM_PROPERTIES:
      // As with deleting, a selected item comes first, and the group's own properties are shown
      // only when none is selected.
      if (active != nullptr && active->selected >= 0)
        PmItemDialog(frame, *active, active->selected);
      else if (active != nullptr)
        PmGroupDialog(frame, active);
      break;
    case IDM_PM_DELETE:
      DeleteSelection(frame);
      break;
    case IDM_PM_ARRANGE_ITEMS:
      if (active != nullptr) ArrangeItems(*active);
      break;
    case IDM_PM_ARRANGE_GROUPS:
      ArrangeIconicWindows(frame);
      break;
    case IDM_PM_EXIT:
      // Leaving by the menu takes the same path as closing the window, so the question and the
      // saving in WM_CLOSE apply to both.
      PostMessage(frame, WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
}

// The arguments are changed only when the saved text passes the test, so the caller's values serve
// as defaults.
void ReadFramePlace(int& x, int& y, int& width, int& height, bool& maximised) {
  char text[kWindowTextSize] = {};
  GetPrivateProfileString(kSettings, kWindowKey, "", text, sizeof text, Pm().iniPath.c_str());
  int left = 0, top = 0, right = 0, bottom = 0, zoomed = 0;
  // Four numbers are enough, since the maximised mark may be missing. "10 20 110 80" just passes
  // with a width of 100 and a height of 60; an empty or garbled text, or a smaller window, is
  // ignored.
  if (std::sscanf(text, "%d %d %d %d %d", &left, &top, &right, &bottom, &zoomed) >= 4 && right - left >= 100 &&
      bottom - top >= 60) {
    x = left, y = top, width = right - left, height = bottom - top;
    maximised = zoomed != 0;
  }
}

}  // namespace

void PmReportResult(HWND frame, PmResult result) { Tell(frame, result); }

BOOL PmRegisterClasses(HINSTANCE instance) {
  WNDCLASS frame = {};
  frame.lpfnWndProc = PROGMANWNDPROC;
  frame.hInstance = instance;
  frame.hIcon = LoadIcon(instance, kFrameIcon);
  frame.hCursor = LoadCursor(0, IDC_ARROW);
  // Windows takes a system colour index plus one in place of a brush handle.
  frame.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  frame.lpszClassName = PM_FRAME_CLASS;
  WNDCLASS group = {};
  // Without this style a group window would receive no double-click messages.
  group.style = CS_DBLCLKS;
  group.lpfnWndProc = PMGROUPWNDPROC;
  group.hInstance = instance;
  group.hIcon = LoadIcon(instance, kGroupIcon);
  group.hCursor = LoadCursor(0, IDC_ARROW);
  group.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  group.lpszClassName = PM_GROUP_CLASS;
  return RegisterClass(&frame) && RegisterClass(&group);
}

HWND PmCreateFrame(int show) {
  int x = 0, y = 0;
  int width = GetSystemMetrics(SM_CXSCREEN);
  int height = GetSystemMetrics(SM_CYSCREEN);
  bool maximised = false;
  ReadFramePlace(x, y, width, height, maximised);
  PmState& pm = Pm();
  pm.frame = CreateWindow(PM_FRAME_CLASS, kFrameTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, width, height, 0, 0,
                          pm.instance, nullptr);
  // The saved maximised state counts only for a normal start; a request to start as an icon, for
  // example, is carried out as given.
  if (pm.frame != 0) ShowWindow(pm.frame, maximised && show == SW_SHOWNORMAL ? SW_SHOWMAXIMIZED : show);
  return pm.frame;
}

EXPORT LRESULT CALLBACK PROGMANWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // The DDE server sees each message first, and what it handles never reaches the switch below.
  if (PmDdeMessage(hwnd, message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_COMMAND:
      Command(hwnd, wParam);
      return 0;
    case WM_PAINT: {
      HoldPaint dc(hwnd);
      PmPaintIconTitles(hwnd, dc);
      return 0;
    }
    case WM_RBUTTONUP:
      // LOWORD and HIWORD are unsigned; the casts restore negative coordinates.
      ShowCommandMenu(hwnd, static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
      return 0;
    case WM_SETFOCUS:
      if (PmOpenGroup* active = PmActiveGroup()) SetFocus(active->window);
      return 0;
    case WM_CLOSE:
      // Only the shell asks and ends the session. With `quitting` set, even the shell closes like
      // an ordinary window.
      if (Pm().isShell && !Pm().quitting) {
        if (MessageBox(hwnd, "This will end your Windows session.", "Exit Windows", MB_OKCANCEL | MB_ICONEXCLAMATION) !=
            IDOK)
          return 0;
        SaveFrameSettings(hwnd);
        ExitWindows(0, 0);
        // The frame is not destroyed here, because ExitWindows returns when another program
        // refuses to end, and the shell must then go on running.
        return 0;
      }
      // Places are saved before DestroyWindow, while the group windows still exist to be measured.
      SaveFrameSettings(hwnd);
      DestroyWindow(hwnd);
      return 0;
    case WM_ENDSESSION:
      // wParam is zero when the session does not end after all, and then nothing is saved.
      if (wParam) SaveFrameSettings(hwnd);
      return 0;
    case WM_DESTROY:
      // A parent gets WM_DESTROY before its children are destroyed, so the group windows are still
      // there for PmFreeGroups to take down.
      PmFreeGroups();
      Pm().frame = 0;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
