// Test helpers for frames, menus and message boxes: the window system's logging fixture with
// a fixed input clock, a watchdog (a loop that waits for input that never comes fails the
// test instead of hanging it), input helpers and screen pixels.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/user/message_log.h"
#include "win_icon.h"
#include "win_menu.h"

constexpr unsigned kWatchdogSeconds = 20;
constexpr DWORD kClockStart = 100000;

inline DWORD& FakeNow() {
  static DWORD now = kClockStart;
  return now;
}

class NonClientTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    alarm(kWatchdogSeconds);
    FakeNow() = kClockStart;
    UserInputSetClock([] { return FakeNow(); });
  }
  void TearDown() override {
    UserInputSetClock(nullptr);
    UserTest::TearDown();
    alarm(0);
  }

  // The frame of the system: overlapped, system menu and minimise box, 640 x (20 + 401).
  static HWND Frame(int x = 0, int y = 0, DWORD extra = 0) {
    return CreateWindow("LogWnd", "Fernwick Brightfell Demo",
                        WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN | extra, x, y, 640,
                        GetSystemMetrics(SM_CYCAPTION) + 401, 0, 0, kTestInstance, nullptr);
  }
  static HWND Small(int x, int y, const char* title = "Small", DWORD extra = 0) {
    return CreateWindow("LogWnd", title, WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX | extra, x, y, 200, 120, 0, 0,
                        kTestInstance, nullptr);
  }

  static void Key(UINT vk) {
    UserInputKey(vk, true);
    UserInputKey(vk, false);
  }
  static void AltKey(UINT vk) {
    UserInputKey(VK_MENU, true);
    Key(vk);
    UserInputKey(VK_MENU, false);
  }
  static void Press(int x, int y) {
    UserInputMouseMove(x, y);
    UserInputMouseButton(UserMouseButton::Left, true);
  }
  static void Release() { UserInputMouseButton(UserMouseButton::Left, false); }
  static void Click(int x, int y) {
    Press(x, y);
    Release();
  }
  static void Later(DWORD ms) { FakeNow() += ms; }

  static COLORREF Pixel(int x, int y) {
    HDC dc = GetDC(0);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(0, dc);
    return c;
  }
  // How many pixels of the screen rectangle have colour `c`.
  static int CountColor(const RECT& r, COLORREF c) {
    HDC dc = GetDC(0);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += GetPixel(dc, x, y) == c ? 1 : 0;
    ReleaseDC(0, dc);
    return n;
  }
  // Saves the screen when BRIGHTFELL_SCREENSHOT_DIR names a folder (for looking at it).
  static void Screenshot(const char* name) {
    const char* dir = std::getenv("BRIGHTFELL_SCREENSHOT_DIR");
    if (dir != nullptr) GdiScreenshot(std::string(dir) + "/" + name, nullptr);
  }
  // The WM_SYSCOMMAND commands the log holds for `hwnd` (low four bits dropped).
  static std::vector<WPARAM> SysCommands(HWND hwnd) {
    std::vector<WPARAM> out;
    for (const LoggedMessage& m : MessageLog())
      if (m.hwnd == hwnd && m.message == WM_SYSCOMMAND) out.push_back(m.wParam & 0xFFF0);
    return out;
  }
};

constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(192, 192, 192);
