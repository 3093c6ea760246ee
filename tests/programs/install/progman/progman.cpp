// A stand-in Program Manager for the installer's tests: a window of class "PROGMAN" that
// answers the DDE conversation "PROGMAN"/"PROGMAN", writes every event to
// C:\WINDOWS\PROGMAN.LOG (one a line) and acknowledges each command positively, or
// negatively while C:\WINDOWS\PROGMAN.NAK exists; while C:\WINDOWS\PROGMAN.MUT exists it
// answers no command and goes away kMuteLifeMs after the first one. It ends when its client ends the
// conversation. A command line given to it is started once its window is there, so that
// a program can find it running.
#include <cstring>
#include <string>

#include "windows.h"

namespace {

constexpr const char kClass[] = "PROGMAN";
constexpr const char kLog[] = "C:\\WINDOWS\\PROGMAN.LOG";
constexpr const char kRefuse[] = "C:\\WINDOWS\\PROGMAN.NAK";
constexpr const char kMute[] = "C:\\WINDOWS\\PROGMAN.MUT";
constexpr UINT kMuteLifeMs = 2500;
constexpr UINT kMuteTimer = 1;
constexpr WORD kPositiveAck = 0x8000;
constexpr int kAtomNameSize = 32;
constexpr BYTE kOpenReadWrite = 0x02;
constexpr BYTE kSeekEnd = 2;

void Log(const std::string& line) {
  HFILE file = 0;
  if (DosOpenFile(kLog, kOpenReadWrite, &file) != 0 && DosCreateFile(kLog, 0, &file) != 0) return;
  DosSeekFile(file, 0, kSeekEnd, nullptr);
  const std::string text = line + "\n";
  WORD done = 0;
  DosWriteFile(file, text.data(), static_cast<WORD>(text.size()), &done);
  DosCloseFile(file);
}

bool Exists(const char* path) {
  WORD attributes = 0;
  return DosGetAttributes(path, &attributes) == 0;
}

std::string AtomName(ATOM atom) {
  char name[kAtomNameSize] = {};
  GlobalGetAtomName(atom, name, sizeof name);
  return name;
}

LRESULT CALLBACK ProgmanProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND client = static_cast<HWND>(wParam);
  switch (message) {
    case WM_DDE_INITIATE: {
      const std::string application = AtomName(static_cast<ATOM>(LOWORD(lParam)));
      const std::string topic = AtomName(static_cast<ATOM>(HIWORD(lParam)));
      Log("initiate " + application + " " + topic);
      if (application == "PROGMAN" && topic == "PROGMAN")
        SendMessage(client, WM_DDE_ACK, static_cast<WPARAM>(hwnd),
                    MAKELPARAM(GlobalAddAtom("PROGMAN"), GlobalAddAtom("PROGMAN")));
      return 0;
    }
    case WM_DDE_EXECUTE: {
      const auto memory = static_cast<HGLOBAL>(HIWORD(lParam));
      if (const char* text = static_cast<const char*>(GlobalLock(memory))) {
        Log(std::string("execute ") + text);
        GlobalUnlock(memory);
      }
      if (Exists(kMute)) {
        SetTimer(hwnd, kMuteTimer, kMuteLifeMs, nullptr);
        return 0;
      }
      const WORD status = Exists(kRefuse) ? 0 : kPositiveAck;
      PostMessage(client, WM_DDE_ACK, static_cast<WPARAM>(hwnd), MAKELPARAM(status, memory));
      return 0;
    }
    case WM_DDE_TERMINATE:
      Log("terminate");
      PostMessage(client, WM_DDE_TERMINATE, static_cast<WPARAM>(hwnd), 0);
      DestroyWindow(hwnd);
      return 0;
    case WM_TIMER:
      Log("gone");
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
  WNDCLASS wc = {};
  wc.lpfnWndProc = ProgmanProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kClass;
  if (!RegisterClass(&wc)) return 1;
  const HWND window =
      CreateWindow(kClass, "Program Manager", WS_OVERLAPPEDWINDOW, 340, 300, 280, 160, 0, 0, instance, nullptr);
  if (window == 0) return 1;
  Log("started");
  ShowWindow(window, show);
  if (commandLine != nullptr && *commandLine != '\0') WinExec(commandLine, SW_SHOWNORMAL);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}
