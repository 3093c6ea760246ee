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

OndrasetCommandResult OndrasetDdeExecute(const char* command) {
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
  MSG msg;
  while (!dde.answered) {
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
