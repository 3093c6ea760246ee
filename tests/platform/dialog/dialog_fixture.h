// Test helpers for dialogs and controls: a fresh true-colour screen and input queue per test,
// an owner window whose procedure records the notifications it gets and answers
// WM_CTLCOLOR as a test asks, keyboard helpers and screen pixels.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gdi/gdi_screen.h"
#include "user/user_input.h"
#include "win_dialog.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_module.h"
#include "win_user.h"

struct Notification {
  WORD id;
  WORD code;
  HWND control;
};

struct DialogTestState {
  std::vector<Notification> notifications;
  // WM_CTLCOLOR of the owner: answers the brush when set (and sets colours / mode).
  std::function<HBRUSH(HDC hdc, int type)> ctlColor;
};

inline DialogTestState& TestState() {
  static DialogTestState state;
  return state;
}

inline LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    TestState().notifications.push_back(
        Notification{static_cast<WORD>(wParam), HIWORD(lParam), static_cast<HWND>(LOWORD(lParam))});
    return 0;
  }
  if (message == WM_CTLCOLOR && TestState().ctlColor)
    if (HBRUSH brush = TestState().ctlColor(static_cast<HDC>(wParam), HIWORD(lParam))) return brush;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

inline HINSTANCE TestInstance() { return GetModuleHandle(nullptr); }

class DialogTest : public ::testing::Test {
 protected:
  HWND owner = 0;

  void SetUp() override {
    GdiScreenOpen(DosDisplaySettings{640, 480, 1, 24, true, 1});
    UserInputReset();
    TestState() = DialogTestState{};
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = TestInstance();
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "DialogTestOwner";
    RegisterClass(&wc);
    owner = CreateWindow("DialogTestOwner", "Owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 600, 400, 0, 0, TestInstance(),
                         nullptr);
    ASSERT_NE(owner, 0);
    Pump();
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
    Pump();
    UnregisterClass("DialogTestOwner", TestInstance());
    TestState() = DialogTestState{};
  }

  // Dispatches every message waiting now; with `dialog`, through IsDialogMessage.
  static int Pump(HWND dialog = 0) {
    MSG msg;
    int n = 0;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
      ++n;
      if (dialog != 0 && IsDialogMessage(dialog, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    return n;
  }

  // A key pressed and released (with Shift or Control held when asked).
  static void Key(UINT vk, bool shift = false, bool control = false) {
    if (shift) UserInputKey(VK_SHIFT, true);
    if (control) UserInputKey(VK_CONTROL, true);
    UserInputKey(vk, true);
    UserInputKey(vk, false);
    if (control) UserInputKey(VK_CONTROL, false);
    if (shift) UserInputKey(VK_SHIFT, false);
  }

  // Letters, digits and spaces typed on the keyboard.
  static void Type(const std::string& text) {
    for (char c : text) {
      if (c >= 'a' && c <= 'z') {
        Key(static_cast<UINT>(c - 'a' + 'A'));
      } else if (c >= 'A' && c <= 'Z') {
        Key(static_cast<UINT>(c), true);
      } else if (c >= '0' && c <= '9') {
        Key(static_cast<UINT>(c));
      } else if (c == ' ') {
        Key(VK_SPACE);
      } else {
        ADD_FAILURE() << "cannot type " << c;
      }
    }
  }

  // The screen pixel at (x, y) (screen coordinates).
  static COLORREF ScreenPixel(int x, int y) {
    HDC dc = GetDC(0);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(0, dc);
    return c;
  }

  // The pixel at client point (x, y) of `hwnd`.
  static COLORREF Pixel(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return ScreenPixel(p.x, p.y);
  }

  // How many pixels of the client rectangle `r` of `hwnd` have colour `color`.
  static int CountPixels(HWND hwnd, RECT r, COLORREF color) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += Pixel(hwnd, x, y) == color ? 1 : 0;
    return n;
  }

  static std::string Text(HWND hwnd) {
    char buffer[1024];
    GetWindowText(hwnd, buffer, sizeof buffer);
    return buffer;
  }

  static std::pair<int, int> Selection(HWND edit) {
    const auto sel = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
    return {LOWORD(sel), HIWORD(sel)};
  }

  static int CountNotifications(WORD code) {
    int n = 0;
    for (const Notification& note : TestState().notifications) n += note.code == code ? 1 : 0;
    return n;
  }
};
