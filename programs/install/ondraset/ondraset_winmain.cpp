// Ondraset, the Windows part: asks the Program Manager for the "Fernwick Demo" group and its
// "Brightfell Demo" item, then shows the completion window until OK or Close. When the group
// could not be made, the window says so and the exit code is kExitGroupNotCreated.
#include <cstring>
#include <string>

#include "ondraset_dde.h"
#include "ondraset_ids.h"
#include "ondraset_text.h"
#include "windows.h"

namespace {

constexpr const char kMainClass[] = "MainWClass";
constexpr const char kMainTitle[] = "Brightfell Demo Install";
constexpr const char kMainIcon[] = "mainICO";
constexpr const char kMainDialog[] = "MAINDIALOG";
constexpr int kExitInstalled = 0;
constexpr int kExitGroupNotCreated = 1;
constexpr int kMessageTextSize = 128;

HINSTANCE gInstance = 0;
HBRUSH gLightGrey = 0;
bool gGroupCreated = false;

std::string WaitingText(UINT id) {
  char text[kMessageTextSize] = {};
  return LoadString(gInstance, id, text, sizeof text) > 0 ? text : "";
}

// Both commands, in order; true when the server accepted both.
bool CreateProgramGroup() {
  OndrasetConversation& dde = OndrasetDde();
  bool created = false;
  if (OndrasetDdeConnect()) {
    BringWindowToTop(dde.server);
    ShowWindow(dde.server, SW_RESTORE);
    char windows[kOndrasetWindowsDirectoryMax + 1] = {};
    const UINT length = GetWindowsDirectory(windows, sizeof windows);
    // A directory that does not fit is not cut short into a wrong group file path.
    const std::string group = length < sizeof windows ? OndrasetCreateGroupCommand(windows) : "";
    created = !group.empty() && OndrasetDdeExecute(group.c_str(), WaitingText(IDS_WAITING_FOR_GROUP).c_str()) ==
                                    OndrasetCommandResult::Accepted;
  }
  if (dde.server != 0) {
    const std::string item = OndrasetAddItemCommand();
    created = OndrasetDdeExecute(item.c_str(), WaitingText(IDS_WAITING_FOR_ITEM).c_str()) ==
                  OndrasetCommandResult::Accepted &&
              created;
  }
  return created;
}

}  // namespace

EXPORT LRESULT CALLBACK MAINWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
    case WM_COMMAND:
      PostQuitMessage(0);
      return 0;
    case WM_ERASEBKGND:
      return 0;
    case WM_CTLCOLOR:
      SetBkMode(static_cast<HDC>(wParam), TRANSPARENT);
      return static_cast<LRESULT>(gLightGrey);
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

EXPORT BOOL CALLBACK MAINDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG: {
      const HWND main = GetParent(dialog);
      RECT dialogRect, mainRect;
      GetWindowRect(dialog, &dialogRect);
      GetWindowRect(main, &mainRect);
      const int width = dialogRect.right - dialogRect.left;
      const int height = dialogRect.bottom - dialogRect.top;
      SetWindowPos(dialog, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      SetWindowPos(main, 0, 0, 0, width, height + GetSystemMetrics(SM_CYCAPTION), SWP_NOMOVE | SWP_NOZORDER);
      if (!gGroupCreated) {
        char text[kMessageTextSize] = {};
        if (LoadString(gInstance, IDS_GROUP_NOT_CREATED, text, sizeof text) > 0)
          SetDlgItemText(dialog, IDC_MAIN_COMPLETE, text);
      }
      return TRUE;
    }
    case WM_CTLCOLOR:
      SetBkMode(static_cast<HDC>(wParam), TRANSPARENT);
      return static_cast<BOOL>(gLightGrey);
    case WM_COMMAND:
      PostQuitMessage(0);
      return TRUE;
    default:
      return FALSE;
  }
}

EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE /*prevInstance*/, LPSTR /*commandLine*/, int /*show*/) {
  gInstance = instance;
  if (OndrasetDdeOpen(instance)) gGroupCreated = CreateProgramGroup();
  OndrasetDdeClose(instance);

  WNDCLASS wc = {};
  wc.lpfnWndProc = MAINWNDPROC;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, kMainIcon);
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kMainClass;
  if (!RegisterClass(&wc)) {
    PostQuitMessage(0);
    return gGroupCreated ? kExitInstalled : kExitGroupNotCreated;
  }
  gLightGrey = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  const HWND main = CreateWindow(kMainClass, kMainTitle, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, instance, nullptr);
  if (main != 0) {
    const HWND dialog = CreateDialog(instance, kMainDialog, main, MAINDLGPROC);
    ShowWindow(main, SW_SHOWNORMAL);
    // The OK button takes the keyboard, so that Enter ends the program as a click does.
    if (dialog != 0) SetFocus(GetDlgItem(dialog, IDC_MAIN_OK));
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
      // Enter, Space and Tab work on the completion dialog as on any dialog.
      if (dialog != 0 && IsDialogMessage(dialog, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  UnregisterClass(kMainClass, instance);
  return gGroupCreated ? kExitInstalled : kExitGroupNotCreated;
}
