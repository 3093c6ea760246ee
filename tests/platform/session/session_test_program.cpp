// A program module for the session tests: WinMain makes one window titled with its command
// line and runs the message loop. Its first word picks a behaviour:
//   refuse  - answers WM_QUERYENDSESSION with 0
//   server  - a DDE server: acknowledges WM_DDE_INITIATE for ("TESTAPP", "TESTTOPIC") and
//             records the text of each WM_DDE_EXECUTE before it acknowledges it
//   exit    - calls ExitWindows(7, 0) when it gets WM_USER
// What happened is kept in the exported record the tests read.
#include <cstring>

#include "win_kernel.h"
#include "win_session.h"
#include "win_user.h"

#include "session_test_record.h"

EXPORT SessionTestRecord SessionTestRecordData;
SessionTestRecord SessionTestRecordData;

namespace {

constexpr const char kClassName[] = "SessionTestWindow";

bool Mode(HWND hwnd, const char* mode) {
  char title[128] = {};
  GetWindowText(hwnd, title, sizeof title);
  return std::strncmp(title, mode, std::strlen(mode)) == 0;
}

LRESULT DdeServer(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  SessionTestRecord& r = SessionTestRecordData;
  switch (message) {
    case WM_DDE_INITIATE: {
      char app[32] = {}, topic[32] = {};
      GlobalGetAtomName(static_cast<ATOM>(LOWORD(lParam)), app, sizeof app);
      GlobalGetAtomName(static_cast<ATOM>(HIWORD(lParam)), topic, sizeof topic);
      if (std::strcmp(app, "TESTAPP") || std::strcmp(topic, "TESTTOPIC")) return 0;
      r.initiateFrom = static_cast<HWND>(wParam);
      SendMessage(static_cast<HWND>(wParam), WM_DDE_ACK, hwnd, MAKELONG(GlobalAddAtom(app), GlobalAddAtom(topic)));
      return 0;
    }
    case WM_DDE_EXECUTE: {
      const HGLOBAL memory = static_cast<HGLOBAL>(HIWORD(lParam));
      const char* text = static_cast<const char*>(GlobalLock(memory));
      if (text != nullptr) {
        std::strncat(r.executed, text, sizeof r.executed - std::strlen(r.executed) - 1);
        GlobalUnlock(memory);
      }
      PostMessage(static_cast<HWND>(wParam), WM_DDE_ACK, hwnd, MAKELONG(0x8000, memory));
      return 0;
    }
    case WM_DDE_TERMINATE:
      PostMessage(static_cast<HWND>(wParam), WM_DDE_TERMINATE, hwnd, 0);
      return 0;
    default:
      return -1;
  }
}

LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  SessionTestRecord& r = SessionTestRecordData;
  if (message >= WM_DDE_FIRST && message <= WM_DDE_LAST && Mode(hwnd, "server")) {
    const LRESULT result = DdeServer(hwnd, message, wParam, lParam);
    if (result != -1) return result;
  }
  switch (message) {
    case WM_QUERYENDSESSION:
      ++r.queryEndSession;
      return Mode(hwnd, "refuse") ? 0 : 1;
    case WM_ENDSESSION:
      ++(wParam ? r.endSessionTrue : r.endSessionFalse);
      return 0;
    case WM_USER:
      if (Mode(hwnd, "exit")) ExitWindows(7, 0);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR commandLine, int showCommand) {
  SessionTestRecord& r = SessionTestRecordData;
  ++r.runs;
  r.lastInstance = instance;
  r.lastPrevInstance = prevInstance;
  std::strncpy(r.lastCommandLine, commandLine, sizeof r.lastCommandLine - 1);
  if (prevInstance == 0) {
    WNDCLASS wc{};
    wc.lpfnWndProc = TestWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    if (!RegisterClass(&wc)) return 2;
  }
  HWND hwnd = CreateWindow(kClassName, commandLine, WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, 0, 0, instance, nullptr);
  if (hwnd == 0) return 3;
  ShowWindow(hwnd, showCommand);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
  return static_cast<int>(msg.wParam);
}
