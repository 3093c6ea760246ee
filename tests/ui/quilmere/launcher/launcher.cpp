// A test program that starts Quilmere twice: once when it starts, and again when a key is
// pressed in its own window, which it has brought to the front meanwhile. It writes to
// C:\LAUNCH.LOG what it saw: the WinExec results, and a moment after the second start the
// number of Quilmere frames and the class of the active window. Then it ends.
#include <string>

#include "win_dosfile.h"
#include "win_session.h"
#include "win_user.h"

namespace {

constexpr char kClass[] = "QuilmereLauncher";
constexpr char kQuilmere[] = "C:\\QUILMERE\\QUILMERE.EXE";
constexpr char kLogFile[] = "C:\\LAUNCH.LOG";
constexpr UINT kLookTimer = 1;
constexpr UINT kLookDelayMs = 200;

void Log(const std::string& line) {
  HFILE file = 0;
  if (DosOpenFile(kLogFile, 2, &file) != 0 && DosCreateFile(kLogFile, 0, &file) != 0) return;
  DosSeekFile(file, 0, 2, nullptr);
  const std::string text = line + "\r\n";
  WORD done = 0;
  DosWriteFile(file, text.data(), static_cast<WORD>(text.size()), &done);
  DosCloseFile(file);
}

BOOL CALLBACK CountFrames(HWND window, LPARAM count) {
  char name[32] = {};
  GetClassName(window, name, sizeof name);
  if (std::string(name) == "FPOWClass") ++*reinterpret_cast<int*>(count);
  return TRUE;
}

LRESULT CALLBACK LauncherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      Log("SECOND " + std::to_string(WinExec(kQuilmere, SW_SHOWNORMAL) >= 32));
      SetTimer(window, kLookTimer, kLookDelayMs, nullptr);
      return 0;
    case WM_TIMER: {
      // Looked at once the second start has ended and every activation has been handled.
      KillTimer(window, kLookTimer);
      int frames = 0;
      EnumWindows(CountFrames, reinterpret_cast<LPARAM>(&frames));
      char active[32] = {};
      GetClassName(GetActiveWindow(), active, sizeof active);
      Log("FRAMES " + std::to_string(frames) + " ACTIVE " + active);
      DestroyWindow(window);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

EXPORT int PASCAL WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  Log("FIRST " + std::to_string(WinExec(kQuilmere, SW_SHOWNORMAL) >= 32));
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = LauncherProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kClass;
  RegisterClass(&windowClass);
  const HWND window =
      CreateWindow(kClass, "Launcher", WS_OVERLAPPEDWINDOW, 300, 300, 200, 120, 0, 0, instance, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  SetActiveWindow(window);
  MSG message;
  while (GetMessage(&message, 0, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return 0;
}
