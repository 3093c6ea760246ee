// The demo program of the platform: a window with an edit field, buttons that open a dialog
// from a template, a message box, the help viewer and ExitWindows, a timer that counts, and
// a second task ("DEMO.EXE client TEXT") that hands TEXT to the first over DDE. What it does
// goes into DEMO.LOG beside the program, one line per event, for the whole-program tests.
//
// Command line of the first instance: "exitcode=N" makes N its exit code; "corners" makes
// the window cover the screen, with a button in each corner that logs "CLICK NW" (NE, SW, SE)
// when pressed, for tests of where the pointer acts.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "demo_ids.h"
#include "win_dialog.h"
#include "win_dosfile.h"
#include "win_gdi.h"
#include "win_font.h"
#include "win_kernel.h"
#include "win_menu.h"
#include "win_module.h"
#include "win_session.h"
#include "win_user.h"

BRIGHTFELL_MODULE_NAME("Demo");

namespace {

constexpr const char kMainClass[] = "BrightfellDemo";
constexpr const char kClientClass[] = "BrightfellDemoClient";
constexpr const char kDdeApplication[] = "DEMO";
constexpr const char kDdeTopic[] = "SYSTEM";
constexpr UINT kTickTimer = 1;
constexpr UINT kTickMs = 1000;
constexpr WORD kDdeAckPositive = 0x8000;
constexpr int kTextMax = 128;

HINSTANCE gInstance = 0;
HWND gEdit = 0;
int gTicks = 0;
int gExitCode = 0;
std::string gLastText;  // the edit field's text as of its last change

// The DOS path of `name` beside the program.
std::string BesideProgram(const char* name) {
  char path[80] = {};
  GetModuleFileName(gInstance, path, sizeof path);
  std::string folder(path);
  return folder.substr(0, folder.rfind('\\') + 1) + name;
}

void Log(const std::string& line) {
  const std::string path = BesideProgram("DEMO.LOG");
  HFILE file = 0;
  if (DosOpenFile(path.c_str(), 2, &file) != 0 && DosCreateFile(path.c_str(), 0, &file) != 0) return;
  DosSeekFile(file, 0, 2, nullptr);
  const std::string text = line + "\r\n";
  WORD done = 0;
  DosWriteFile(file, text.data(), static_cast<WORD>(text.size()), &done);
  DosCloseFile(file);
}

std::string EditText() {
  char text[kTextMax] = {};
  GetWindowText(gEdit, text, sizeof text);
  return text;
}

BOOL CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemText(dialog, IDC_DIALOG_EDIT, EditText().c_str());
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        char text[kTextMax] = {};
        GetDlgItemText(dialog, IDC_DIALOG_EDIT, text, sizeof text);
        SetWindowText(gEdit, text);
        Log(std::string("DIALOG ") + text);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        Log("DIALOG cancelled");
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

void MakeControls(HWND hwnd) {
  gEdit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 280, 24, hwnd,
                       IDC_DEMO_EDIT, gInstance, nullptr);
  struct Button {
    const char* text;
    int id, x, y, width;
  };
  const Button buttons[] = {
      {"Dialog", IDC_DEMO_DIALOG, 10, 44, 80},
      {"Message", IDC_DEMO_MESSAGE, 100, 44, 80},
      {"Client", IDC_DEMO_CLIENT, 190, 44, 80},
      {"Help", IDC_DEMO_HELP, 280, 44, 60},
      {"Exit Windows", IDC_DEMO_EXITWINDOWS, 10, 76, 120},
      {"Close", IDC_DEMO_CLOSE, 140, 76, 80},
  };
  for (const Button& b : buttons)
    CreateWindow("BUTTON", b.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, b.x, b.y, b.width, 24, hwnd,
                 static_cast<HMENU>(b.id), gInstance, nullptr);
  SetFocus(gEdit);
}

constexpr const char* kCornerNames[] = {"NW", "NE", "SW", "SE"};
constexpr int kCornerSide = 24;  // small: a click a few pixels off lands beside it

// The corner buttons of a window that covers the screen.
void MakeCorners(HWND hwnd) {
  const int right = GetSystemMetrics(SM_CXSCREEN) - kCornerSide;
  const int bottom = GetSystemMetrics(SM_CYSCREEN) - kCornerSide;
  const POINT at[] = {{0, 0}, {right, 0}, {0, bottom}, {right, bottom}};
  for (int i = 0; i < 4; ++i)
    CreateWindow("BUTTON", kCornerNames[i], WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, at[i].x, at[i].y, kCornerSide,
                 kCornerSide, hwnd, static_cast<HMENU>(IDC_DEMO_CORNER + i), gInstance, nullptr);
}

void Command(HWND hwnd, int id) {
  switch (id) {
    case IDC_DEMO_DIALOG:
      DialogBox(gInstance, "DEMODIALOG", hwnd, DialogProc);
      break;
    case IDC_DEMO_MESSAGE: {
      const int answer = MessageBox(hwnd, "Hello from the demo.", "Demo Message", MB_OKCANCEL | MB_ICONASTERISK);
      Log("MESSAGEBOX " + std::to_string(answer));
      break;
    }
    case IDC_DEMO_CLIENT: {
      const std::string command = "DEMO.EXE client " + EditText();
      Log("WINEXEC " + std::to_string(WinExec(command.c_str(), SW_SHOWNORMAL) >= 32 ? 1 : 0));
      break;
    }
    case IDC_DEMO_HELP:
      if (!WinHelp(hwnd, BesideProgram("DEMO.HLP").c_str(), HELP_CONTENTS, 0))
        MessageBox(hwnd, "The help file cannot be read.", "Demo Message", MB_OK | MB_ICONHAND);
      break;
    case IDC_DEMO_EXITWINDOWS:
      if (!ExitWindows(0, 0)) Log("EXITWINDOWS refused");
      break;
    case IDC_DEMO_CLOSE:
      DestroyWindow(hwnd);
      return;
    case IDC_DEMO_CORNER:
    case IDC_DEMO_CORNER + 1:
    case IDC_DEMO_CORNER + 2:
    case IDC_DEMO_CORNER + 3:
      Log(std::string("CLICK ") + kCornerNames[id - IDC_DEMO_CORNER]);
      break;
    default:
      return;  // the edit field's notifications
  }
  SetFocus(gEdit);
}

// The DDE server side: one conversation per client, each command text shown in the edit.
LRESULT ServeDde(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND client = static_cast<HWND>(wParam);
  switch (message) {
    case WM_DDE_INITIATE: {
      char application[32] = {}, topic[32] = {};
      GlobalGetAtomName(static_cast<ATOM>(LOWORD(lParam)), application, sizeof application);
      GlobalGetAtomName(static_cast<ATOM>(HIWORD(lParam)), topic, sizeof topic);
      if (lstrcmpi(application, kDdeApplication) != 0 || lstrcmpi(topic, kDdeTopic) != 0) return 0;
      SendMessage(client, WM_DDE_ACK, hwnd, MAKELPARAM(GlobalAddAtom(kDdeApplication), GlobalAddAtom(kDdeTopic)));
      return 0;
    }
    case WM_DDE_EXECUTE: {
      const HGLOBAL memory = static_cast<HGLOBAL>(HIWORD(lParam));
      WORD status = 0;
      if (const char* text = static_cast<const char*>(GlobalLock(memory))) {
        SetWindowText(gEdit, text);
        Log(std::string("EXECUTE ") + text);
        GlobalUnlock(memory);
        status = kDdeAckPositive;
      }
      PostMessage(client, WM_DDE_ACK, hwnd, MAKELPARAM(status, memory));
      return 0;
    }
    case WM_DDE_TERMINATE:
      PostMessage(client, WM_DDE_TERMINATE, hwnd, 0);
      return 0;
    default:
      return 0;
  }
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_DDE_FIRST && message <= WM_DDE_LAST) return ServeDde(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      MakeControls(hwnd);
      SetTimer(hwnd, kTickTimer, kTickMs, nullptr);
      return 0;
    case WM_COMMAND:
      if (wParam == IDC_DEMO_EDIT) {
        if (HIWORD(lParam) == EN_CHANGE) gLastText = EditText();
        return 0;
      }
      Command(hwnd, static_cast<int>(wParam));
      return 0;
    case WM_TIMER: {
      ++gTicks;
      RECT area = {10, 110, 200, 130};
      InvalidateRect(hwnd, &area, TRUE);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      const std::string text = "Ticks: " + std::to_string(gTicks);
      SetBkMode(dc, TRANSPARENT);
      TextOut(dc, 10, 110, text.c_str(), static_cast<int>(text.size()));
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_SETFOCUS:
      SetFocus(gEdit);
      return 0;
    case WM_QUERYENDSESSION:
      Log("QUERYENDSESSION");
      return EditText() == "keep" ? 0 : 1;
    case WM_ENDSESSION:
      Log(wParam ? "ENDSESSION 1" : "ENDSESSION 0");
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd, kTickTimer);
      Log("EXIT " + gLastText);
      PostQuitMessage(gExitCode);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// ---- The client: one DDE conversation with the first instance -----------------------------
HWND gServer = 0;
bool gInitiating = false;

LRESULT CALLBACK ClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DDE_ACK:
      if (gInitiating) {
        gServer = static_cast<HWND>(wParam);
        GlobalDeleteAtom(static_cast<ATOM>(LOWORD(lParam)));
        GlobalDeleteAtom(static_cast<ATOM>(HIWORD(lParam)));
      }
      return 0;
    case WM_DDE_TERMINATE:
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Waits for the server's answer of `kind`, taking only DDE messages; its lParam.
bool WaitForDde(HWND client, UINT kind, LPARAM* lParam) {
  MSG msg;
  while (GetMessage(&msg, client, WM_DDE_FIRST, WM_DDE_LAST)) {
    if (msg.message == kind && static_cast<HWND>(msg.wParam) == gServer) {
      if (lParam != nullptr) *lParam = msg.lParam;
      return true;
    }
    DispatchMessage(&msg);
  }
  return false;
}

int RunClient(const char* text) {
  WNDCLASS wc{};
  wc.lpfnWndProc = ClientProc;
  wc.hInstance = gInstance;
  wc.lpszClassName = kClientClass;
  RegisterClass(&wc);
  HWND client = CreateWindow(kClientClass, "", 0, 0, 0, 0, 0, 0, 0, gInstance, nullptr);
  if (client == 0) return 1;
  const ATOM application = GlobalAddAtom(kDdeApplication);
  const ATOM topic = GlobalAddAtom(kDdeTopic);
  gInitiating = true;
  SendMessage(static_cast<HWND>(0xFFFF), WM_DDE_INITIATE, client, MAKELPARAM(application, topic));
  gInitiating = false;
  GlobalDeleteAtom(application);
  GlobalDeleteAtom(topic);
  if (gServer == 0) {
    Log("CLIENT no server");
    DestroyWindow(client);
    return 1;
  }
  // The command as a DDE server expects it: in square brackets.
  const std::string command = std::string("[") + text + "]";
  HGLOBAL memory = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, command.size() + 1);
  if (char* copy = static_cast<char*>(GlobalLock(memory))) {
    std::memcpy(copy, command.c_str(), command.size() + 1);
    GlobalUnlock(memory);
  }
  PostMessage(gServer, WM_DDE_EXECUTE, client, MAKELPARAM(0, memory));
  LPARAM ack = 0;
  const bool answered = WaitForDde(client, WM_DDE_ACK, &ack);
  GlobalFree(memory);
  char line[64];
  std::snprintf(line, sizeof line, "CLIENT ACK %04X", answered ? LOWORD(ack) : 0);
  Log(line);
  PostMessage(gServer, WM_DDE_TERMINATE, client, 0);
  WaitForDde(client, WM_DDE_TERMINATE, nullptr);
  DestroyWindow(client);
  return 0;
}

}  // namespace

EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR commandLine, int showCommand) {
  gInstance = instance;
  if (std::strncmp(commandLine, "client", 6) == 0) {
    const char* text = commandLine + 6;
    while (*text == ' ') ++text;
    return RunClient(text);
  }
  if (prevInstance != 0) {
    Log("SECOND INSTANCE");
    return 0;
  }
  if (std::strncmp(commandLine, "exitcode=", 9) == 0) gExitCode = std::atoi(commandLine + 9);
  WNDCLASS wc{};
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kMainClass;
  if (!RegisterClass(&wc)) return 1;
  char title[64] = {};
  LoadString(instance, IDS_DEMO_TITLE, title, sizeof title);
  const bool corners = std::strncmp(commandLine, "corners", 7) == 0;
  HWND hwnd = corners ? CreateWindow(kMainClass, title, WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                     GetSystemMetrics(SM_CYSCREEN), 0, 0, instance, nullptr)
                      : CreateWindow(kMainClass, title, WS_OVERLAPPEDWINDOW, 40, 40, 400, 300, 0, 0, instance, nullptr);
  if (hwnd == 0) return 1;
  if (corners) MakeCorners(hwnd);
  ShowWindow(hwnd, showCommand);
  UpdateWindow(hwnd);
  Log("START");
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}
