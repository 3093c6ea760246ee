// The DDE client of Ondraset. The server's acknowledgement of the initiate arrives while the
// initiate is being sent; the answers to commands are posted and taken by a wait that looks
// only at DDE messages.
#include "ondraset_dde.h"

#include <cstring>

namespace {

constexpr const char kClientClass[] = "ddeClass";
constexpr const char kServerClass[] = "PROGMAN";
constexpr const char kApplication[] = "PROGMAN";
constexpr const char kTopic[] = "PROGMAN";
constexpr const char kServerProgram[] = "PROGMAN";
constexpr WORD kPositiveAck = 0x8000;
// A server that neither answers nor goes away is given up after this long, in milliseconds.
constexpr DWORD kAnswerWaitMs = 30000;
constexpr int kClassNameSize = 16;
constexpr int kWaitTextSize = 128;
// A wait longer than this, in milliseconds, is shown to the user.
constexpr DWORD kWaitShownAfterMs = 500;
constexpr char kWaitClass[] = "ondrasetWait";
constexpr int kWaitWidth = 420;
constexpr int kWaitHeight = 52;
constexpr int kWaitMargin = 10;

// The line saying what is awaited: a bordered window in the middle of the screen with the
// wait cursor. Painted at once, as the wait dispatches only DDE messages.
struct WaitNotice {
  HWND window = 0;
  HCURSOR previousCursor = 0;
};

LRESULT CALLBACK WaitNoticeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  char text[kWaitTextSize] = {};
  GetWindowText(hwnd, text, sizeof text);
  SetBkMode(dc, TRANSPARENT);
  // The text broken into lines within the margins, and the lines centred up and down.
  RECT lines = {r.left + kWaitMargin, 0, r.right - kWaitMargin, 0};
  DrawText(dc, text, -1, &lines, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
  const int height = lines.bottom - lines.top;
  lines = {r.left + kWaitMargin, (r.bottom - height) / 2, r.right - kWaitMargin, (r.bottom + height) / 2};
  DrawText(dc, text, -1, &lines, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  EndPaint(hwnd, &ps);
  return 0;
}

void ShowWaitNotice(WaitNotice& notice, const char* text) {
  const HCURSOR wait = LoadCursor(0, IDC_WAIT);
  notice.previousCursor = SetCursor(wait);
  if (text == nullptr || *text == '\0') return;
  const HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(OndrasetDde().client, GWW_HINSTANCE));
  WNDCLASS wc = {};
  wc.lpfnWndProc = WaitNoticeProc;
  wc.hInstance = instance;
  wc.hCursor = wait;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = kWaitClass;
  RegisterClass(&wc);
  const int x = (GetSystemMetrics(SM_CXSCREEN) - kWaitWidth) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - kWaitHeight) / 2;
  notice.window =
      CreateWindow(kWaitClass, text, WS_POPUP | WS_BORDER, x, y, kWaitWidth, kWaitHeight, 0, 0, instance, nullptr);
  if (notice.window == 0) return;
  ShowWindow(notice.window, SW_SHOWNOACTIVATE);
  UpdateWindow(notice.window);
}

void HideWaitNotice(WaitNotice& notice) {
  if (notice.window != 0) {
    const HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(notice.window, GWW_HINSTANCE));
    DestroyWindow(notice.window);
    UnregisterClass(kWaitClass, instance);
  }
  SetCursor(notice.previousCursor);
  notice = WaitNotice();
}

bool IsServerClass(HWND window) {
  char name[kClassNameSize] = {};
  return window != 0 && GetClassName(window, name, sizeof name) > 0 && std::strcmp(name, kServerClass) == 0;
}

// Sends the initiate to the window of class "PROGMAN", when there is one.
void Initiate(OndrasetConversation& dde, ATOM application, ATOM topic) {
  HWND target = FindWindow(kServerClass, nullptr);
  if (target == 0) return;
  dde.initiating = true;
  SendMessage(target, WM_DDE_INITIATE, static_cast<WPARAM>(dde.client), MAKELPARAM(application, topic));
  dde.initiating = false;
}

}  // namespace

OndrasetConversation& OndrasetDde() {
  static OndrasetConversation conversation;
  return conversation;
}

EXPORT LRESULT CALLBACK DDEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  OndrasetConversation& dde = OndrasetDde();
  const HWND sender = static_cast<HWND>(wParam);
  switch (message) {
    case WM_DDE_ACK:
      if (dde.initiating) {
        if (dde.server == 0 && IsServerClass(sender)) dde.server = sender;
        GlobalDeleteAtom(static_cast<ATOM>(LOWORD(lParam)));
        GlobalDeleteAtom(static_cast<ATOM>(HIWORD(lParam)));
      } else {
        // The high word is the command's memory, which the sending step frees.
        dde.lastAckStatus = LOWORD(lParam);
      }
      return 0;
    case WM_DDE_TERMINATE:
      PostMessage(sender, WM_DDE_TERMINATE, static_cast<WPARAM>(hwnd), 0);
      if (sender == dde.server) dde.server = 0;
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool OndrasetDdeOpen(HINSTANCE instance) {
  OndrasetConversation& dde = OndrasetDde();
  dde = OndrasetConversation();
  WNDCLASS wc = {};
  wc.lpfnWndProc = DDEWNDPROC;
  wc.hInstance = instance;
  wc.lpszClassName = kClientClass;
  if (!RegisterClass(&wc)) return false;
  dde.client = CreateWindow(kClientClass, "", 0, 0, 0, 0, 0, 0, 0, instance, nullptr);
  return dde.client != 0;
}

bool OndrasetDdeConnect() {
  OndrasetConversation& dde = OndrasetDde();
  if (dde.client == 0) return false;
  const ATOM application = GlobalAddAtom(kApplication);
  const ATOM topic = GlobalAddAtom(kTopic);
  Initiate(dde, application, topic);
  if (dde.server == 0 && WinExec(kServerProgram, SW_SHOWNORMAL) != 0) Initiate(dde, application, topic);
  GlobalDeleteAtom(application);
  GlobalDeleteAtom(topic);
  return dde.server != 0;
}

OndrasetCommandResult OndrasetDdeExecute(const char* command, const char* waitingFor) {
  OndrasetConversation& dde = OndrasetDde();
  if (dde.server == 0) return OndrasetCommandResult::Unanswered;
  const size_t length = std::strlen(command);
  HGLOBAL memory = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, length + 1);
  if (memory == 0) return OndrasetCommandResult::NoMemory;
  char* text = static_cast<char*>(GlobalLock(memory));
  if (text == nullptr) {
    GlobalFree(memory);
    return OndrasetCommandResult::NoMemory;
  }
  std::memcpy(text, command, length + 1);
  GlobalUnlock(memory);

  dde.lastAckStatus = 0;
  dde.answered = false;
  const HWND server = dde.server;
  if (!PostMessage(server, WM_DDE_EXECUTE, static_cast<WPARAM>(dde.client), MAKELPARAM(0, memory))) {
    GlobalFree(memory);
    return OndrasetCommandResult::Unanswered;
  }
  LockData(0);
  const DWORD started = GetTickCount();
  WaitNotice notice;
  bool shown = false;
  MSG msg;
  while (!dde.answered) {
    if (!shown && GetTickCount() - started > kWaitShownAfterMs) {
      ShowWaitNotice(notice, waitingFor);
      shown = true;
    }
    if (PeekMessage(&msg, 0, WM_DDE_FIRST, WM_DDE_LAST, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      if ((msg.message == WM_DDE_ACK || msg.message == WM_DDE_DATA) && static_cast<HWND>(msg.wParam) == server)
        dde.answered = true;
      continue;
    }
    // A server that ended the conversation or vanished will not answer any more.
    if (dde.server != server || !IsWindow(server) || GetTickCount() - started > kAnswerWaitMs) break;
    Yield();
  }
  if (shown) HideWaitNotice(notice);
  UnlockData(0);
  GlobalFree(memory);
  if (!dde.answered) return dde.server == server ? OndrasetCommandResult::Unanswered : OndrasetCommandResult::Refused;
  return (dde.lastAckStatus & kPositiveAck) ? OndrasetCommandResult::Accepted : OndrasetCommandResult::Refused;
}

void OndrasetDdeClose(HINSTANCE instance) {
  OndrasetConversation& dde = OndrasetDde();
  if (dde.server != 0) PostMessage(dde.server, WM_DDE_TERMINATE, static_cast<WPARAM>(dde.client), 0);
  dde.server = 0;
  if (dde.client != 0) DestroyWindow(dde.client);
  dde.client = 0;
  UnregisterClass(kClientClass, instance);
}
