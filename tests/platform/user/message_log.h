// Test helpers for the window system: a window class that records every message its windows
// get, and a fixture that gives each test a fresh screen and input queue and removes the
// windows it leaves.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gdi/gdi_screen.h"
#include "support/message_table.h"
#include "user/user_input.h"
#include "win_gdi.h"
#include "win_user.h"

struct LoggedMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Messages the logging procedure records; `Filtered` drops the noisy ones.
inline std::vector<LoggedMessage>& MessageLog() {
  static std::vector<LoggedMessage> log;
  return log;
}

// Per-window reactions: a test sets what a window does with a message (after logging).
using Reaction = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
inline std::map<HWND, Reaction>& Reactions() {
  static std::map<HWND, Reaction> reactions;
  return reactions;
}

inline LRESULT CALLBACK LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MessageLog().push_back(LoggedMessage{hwnd, message, wParam, lParam});
  if (auto it = Reactions().find(hwnd); it != Reactions().end()) {
    LRESULT result = 0;
    if (it->second(hwnd, message, wParam, lParam, &result)) return result;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The messages of `hwnd` (0: every window) in the log, without those in `ignore`.
inline std::vector<UINT> MessagesOf(HWND hwnd, std::vector<UINT> ignore = {WM_NCHITTEST, WM_SETCURSOR}) {
  std::vector<UINT> out;
  for (const LoggedMessage& m : MessageLog()) {
    if (hwnd != 0 && m.hwnd != hwnd) continue;
    bool skip = false;
    for (UINT i : ignore) skip = skip || i == m.message;
    if (!skip) out.push_back(m.message);
  }
  return out;
}

// Whether the messages of `hwnd` (0: every window) in the log, without those in `ignore`,
// are `expected` line by line (see support/message_table.h).
inline ::testing::AssertionResult SequenceIs(HWND hwnd, const std::vector<ExpectedMessage>& expected,
                                             std::vector<UINT> ignore = {WM_NCHITTEST, WM_SETCURSOR}) {
  std::vector<SeenMessage> got;
  for (const LoggedMessage& m : MessageLog()) {
    if (hwnd != 0 && m.hwnd != hwnd) continue;
    if (std::find(ignore.begin(), ignore.end(), m.message) == ignore.end())
      got.push_back(SeenMessage{m.message, m.wParam, m.lParam});
  }
  return MessagesMatchTable(got, expected);
}

inline int CountOf(HWND hwnd, UINT message) {
  int n = 0;
  for (const LoggedMessage& m : MessageLog())
    if (m.message == message && (hwnd == 0 || m.hwnd == hwnd)) ++n;
  return n;
}

constexpr HINSTANCE kTestInstance = 0x1234;

class UserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GdiScreenOpen(DosDisplaySettings{});
    UserInputReset();
    MessageLog().clear();
    Reactions().clear();
    RegisterLogClass("LogWnd", 0);
    RegisterLogClass("LogDblWnd", CS_DBLCLKS);
  }

  void TearDown() override {
    std::vector<HWND> tops;
    EnumWindows(
        [](HWND h, LPARAM l) {
          reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&tops));
    for (HWND h : tops)
      if (GetWindowTask(h) == GetCurrentTask()) DestroyWindow(h);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
    }
    UnregisterClass("LogWnd", kTestInstance);
    UnregisterClass("LogDblWnd", kTestInstance);
    Reactions().clear();
  }

  static void RegisterLogClass(const char* name, UINT style, HBRUSH background = 0) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = LoggingProc;
    wc.hInstance = kTestInstance;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    wc.cbWndExtra = 8;
    RegisterClass(&wc);
  }

  static HWND Overlapped(int x = 10, int y = 10, int w = 200, int h = 150, DWORD extra = 0) {
    return CreateWindow("LogWnd", "Top", WS_OVERLAPPED | WS_SYSMENU | extra, x, y, w, h, 0, 0, kTestInstance, nullptr);
  }

  static HWND Child(HWND parent, int x, int y, int w, int h, DWORD extra = WS_VISIBLE, const char* cls = "LogWnd",
                    int id = 1) {
    return CreateWindow(cls, "", WS_CHILD | extra, x, y, w, h, parent, static_cast<HMENU>(id), kTestInstance, nullptr);
  }

  // Dispatches every message waiting now (posted, input, paint, timers that are due).
  static int Pump() {
    MSG msg;
    int n = 0;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      ++n;
    }
    return n;
  }
};
