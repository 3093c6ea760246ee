// WinHelp: the help viewer. A help file of this platform is a text file; the viewer shows it
// in a window of its own task (so it stays usable while its caller sits in a modal loop),
// one viewer per file, scrolled with the arrow keys, Page Up/Down, Home and End.
#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dos/dos_machine.h"
#include "kernel/task.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_session.h"
#include "win_user.h"

namespace {

constexpr const char kViewerClass[] = "BrightfellHelpViewer";
constexpr int kViewerWidth = 480;
constexpr int kViewerHeight = 320;
constexpr int kTextMargin = 4;  // pixels between the client edge and the text
constexpr size_t kMaxHelpFileBytes = 1 << 20;

struct Viewer {
  HWND hwnd = 0;
  HTASK owner = 0;       // the task whose WinHelp opened it
  std::string dosPath;   // canonical
  std::vector<std::string> lines;
  int top = 0;           // first line shown
};

// Every open viewer; used only by tasks holding the session lock.
std::vector<std::shared_ptr<Viewer>>& Viewers() {
  static auto* viewers = new std::vector<std::shared_ptr<Viewer>>();
  return *viewers;
}

std::shared_ptr<Viewer> ViewerOf(HWND hwnd) {
  for (auto& v : Viewers())
    if (v->hwnd == hwnd) return v;
  return nullptr;
}

bool ReadLines(const std::string& hostPath, std::vector<std::string>& lines) {
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return false;
  std::string text(kMaxHelpFileBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c == '\t') {
      line += "    ";
    } else if (c != '\r' && c != '\x1A') {  // CR of CR LF, DOS end-of-file mark
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return true;
}

int LineHeight(HDC dc) {
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  return std::max(1, static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading));
}

int VisibleLines(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  HDC dc = GetDC(hwnd);
  const int height = LineHeight(dc);
  ReleaseDC(hwnd, dc);
  return std::max(1, static_cast<int>((client.bottom - 2 * kTextMargin) / height));
}

void Paint(HWND hwnd, Viewer& viewer) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  const int height = LineHeight(dc);
  RECT client;
  GetClientRect(hwnd, &client);
  SetBkMode(dc, TRANSPARENT);
  int y = kTextMargin;
  for (size_t i = static_cast<size_t>(viewer.top); i < viewer.lines.size() && y < client.bottom; ++i) {
    const std::string& line = viewer.lines[i];
    TextOut(dc, kTextMargin, y, line.c_str(), static_cast<int>(line.size()));
    y += height;
  }
  EndPaint(hwnd, &paint);
}

void ScrollTo(HWND hwnd, Viewer& viewer, int top) {
  const int last = std::max(0, static_cast<int>(viewer.lines.size()) - VisibleLines(hwnd));
  top = std::clamp(top, 0, last);
  if (top == viewer.top) return;
  viewer.top = top;
  InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT CALLBACK ViewerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Viewer> viewer = ViewerOf(hwnd);
  if (viewer == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, *viewer);
      return 0;
    case WM_KEYDOWN: {
      const int page = VisibleLines(hwnd);
      switch (wParam) {
        case VK_UP: ScrollTo(hwnd, *viewer, viewer->top - 1); return 0;
        case VK_DOWN: ScrollTo(hwnd, *viewer, viewer->top + 1); return 0;
        case VK_PRIOR: ScrollTo(hwnd, *viewer, viewer->top - page); return 0;
        case VK_NEXT: ScrollTo(hwnd, *viewer, viewer->top + page); return 0;
        case VK_HOME: ScrollTo(hwnd, *viewer, 0); return 0;
        case VK_END: ScrollTo(hwnd, *viewer, static_cast<int>(viewer->lines.size())); return 0;
        case VK_ESCAPE: DestroyWindow(hwnd); return 0;
        default: break;
      }
      break;
    }
    case WM_DESTROY:
      std::erase(Viewers(), viewer);
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

bool RegisterViewerClass() {
  WNDCLASS existing;
  if (GetClassInfo(0, kViewerClass, &existing)) return true;
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
  wc.lpfnWndProc = ViewerProc;
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kViewerClass;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  return RegisterClass(&wc) != 0;
}

std::string Caption(const std::string& dosPath) {
  return "Help - " + dosPath.substr(dosPath.rfind('\\') + 1);
}

// The viewer task: its window and message loop, until the window goes.
int RunViewer(std::shared_ptr<Viewer> viewer, std::shared_ptr<std::atomic<bool>> ready) {
  HWND hwnd = 0;
  if (RegisterViewerClass()) {
    Viewers().push_back(viewer);
    hwnd = CreateWindow(kViewerClass, Caption(viewer->dosPath).c_str(), WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, kViewerWidth, kViewerHeight, 0, 0, 0,
                        nullptr);
  }
  if (hwnd == 0) {
    std::erase(Viewers(), viewer);
    ready->store(true);
    return 1;
  }
  // The procedure finds the viewer by its window from the first message on; messages
  // before CreateWindow returned went to the default procedure.
  viewer->hwnd = hwnd;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  ready->store(true);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}

BOOL OpenViewer(HWND caller, const char* helpFile) {
  DosResolvedPath resolved;
  if (helpFile == nullptr || DosResolve(helpFile, resolved) != 0 || !resolved.exists) return FALSE;
  for (auto& v : Viewers()) {
    if (v->dosPath == resolved.dosPath && IsWindow(v->hwnd)) {
      ShowWindow(v->hwnd, SW_RESTORE);
      BringWindowToTop(v->hwnd);
      SetActiveWindow(v->hwnd);
      return TRUE;
    }
  }
  auto viewer = std::make_shared<Viewer>();
  viewer->dosPath = resolved.dosPath;
  viewer->owner = caller != 0 ? GetWindowTask(caller) : GetCurrentTask();
  if (!ReadLines(resolved.hostPath, viewer->lines)) return FALSE;
  auto ready = std::make_shared<std::atomic<bool>>(false);
  TaskStartInfo info;
  info.entry = [viewer, ready](HINSTANCE, HINSTANCE, LPSTR, int) { return RunViewer(viewer, ready); };
  const HTASK task = TaskStart(std::move(info));
  if (task == 0) return FALSE;
  // The viewer's window is there (or failed) before WinHelp returns.
  while (!ready->load() && TaskFromHandle(task) != nullptr) {
    TaskYield();
    if (!ready->load()) std::this_thread::yield();
  }
  return viewer->hwnd != 0 ? TRUE : FALSE;
}

}  // namespace

BOOL WINAPI WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD /*data*/) {
  TaskCurrent();
  switch (command) {
    case HELP_QUIT: {
      const HTASK owner = hwnd != 0 ? GetWindowTask(hwnd) : GetCurrentTask();
      for (auto& v : std::vector<std::shared_ptr<Viewer>>(Viewers()))
        if (v->owner == owner && v->hwnd != 0) PostMessage(v->hwnd, WM_CLOSE, 0, 0);
      return TRUE;
    }
    case HELP_CONTENTS:
    case HELP_CONTEXT:
    case HELP_KEY:
    case HELP_HELPONHELP:
    case HELP_SETINDEX:
      return OpenViewer(hwnd, helpFile);
    default:
      return FALSE;
  }
}
