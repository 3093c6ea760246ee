// System colours: the default colour scheme and a brush for each colour.
#include <array>

#include "kernel/task.h"
#include "user/user_syscolor.h"
#include "win_gdi.h"

namespace {

constexpr int kColorCount = COLOR_ENDCOLORS + 1;

struct SysColors {
  std::array<COLORREF, kColorCount> colors = {
      RGB(192, 192, 192),  // scroll bar
      RGB(192, 192, 192),  // desktop
      RGB(0, 0, 128),      // active caption
      RGB(255, 255, 255),  // inactive caption
      RGB(255, 255, 255),  // menu
      RGB(255, 255, 255),  // window
      RGB(0, 0, 0),        // window frame
      RGB(0, 0, 0),        // menu text
      RGB(0, 0, 0),        // window text
      RGB(255, 255, 255),  // caption text
      RGB(192, 192, 192),  // active border
      RGB(192, 192, 192),  // inactive border
      RGB(255, 255, 255),  // application workspace
      RGB(0, 0, 128),      // highlight
      RGB(255, 255, 255),  // highlight text
      RGB(192, 192, 192),  // button face
      RGB(128, 128, 128),  // button shadow
      RGB(128, 128, 128),  // grey text
      RGB(0, 0, 0),        // button text
      RGB(0, 0, 0),        // inactive caption text
      RGB(255, 255, 255),  // button highlight
  };
  std::array<HBRUSH, kColorCount> brushes{};
};

SysColors& Colors() {
  static SysColors colors;
  return colors;
}

}  // namespace

HBRUSH UserSysColorBrush(int index) {
  if (index < 0 || index >= kColorCount) return 0;
  SysColors& c = Colors();
  if (c.brushes[index] == 0) c.brushes[index] = CreateSolidBrush(c.colors[index]);
  return c.brushes[index];
}

HBRUSH UserBackgroundBrush(HBRUSH background) {
  if (background >= 1 && background <= kColorCount) return UserSysColorBrush(background - 1);
  return background;
}

extern "C" {

DWORD WINAPI GetSysColor(int index) {
  if (index < 0 || index >= kColorCount) return 0;
  return Colors().colors[index];
}

void WINAPI SetSysColors(int count, const int* indices, const COLORREF* colors) {
  TaskCurrent();
  if (indices == nullptr || colors == nullptr) return;
  SysColors& c = Colors();
  for (int i = 0; i < count; ++i) {
    const int index = indices[i];
    if (index < 0 || index >= kColorCount) continue;
    c.colors[index] = colors[i];
    if (c.brushes[index] != 0) {
      DeleteObject(c.brushes[index]);
      c.brushes[index] = 0;
    }
  }
  SendMessage(0xFFFF, WM_SYSCOLORCHANGE, 0, 0);
  InvalidateRect(0, nullptr, TRUE);
}

}  // extern "C"
