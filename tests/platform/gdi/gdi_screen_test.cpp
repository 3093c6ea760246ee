// The screen belongs to the machine it was opened with: a machine opened after another
// shows the screen in its own display mode, whether the screen was opened from the first
// machine's [Display] or set by hand while it was open.
#include <gtest/gtest.h>

#include <string>

#include "gdi/gdi_screen.h"
#include "support/temp_machine.h"
#include "win_gdi.h"
#include "win_user.h"

namespace {

struct Depth {
  int planes;
  int bitsPerPixel;
  int width;
};

Depth ScreenDepth() {
  const HDC screen = GetDC(0);
  const Depth depth{GetDeviceCaps(screen, PLANES), GetDeviceCaps(screen, BITSPIXEL), GetDeviceCaps(screen, HORZRES)};
  ReleaseDC(0, screen);
  return depth;
}

std::string MachineIni(const char* display) { return std::string("[Drives]\nC=drive_c\n[Display]\n") + display; }

TEST(GdiScreen, EachMachineShowsTheScreenInItsOwnDisplayMode) {
  struct Case {
    const char* display;
    Depth expected;
  } cases[] = {
      {"Planes=4\nBitsPerPixel=1\nWidth=640\nHeight=480\n", {4, 1, 640}},
      {"Planes=1\nBitsPerPixel=8\nWidth=800\nHeight=600\n", {1, 8, 800}},
      {"Planes=1\nBitsPerPixel=1\nWidth=640\nHeight=480\n", {1, 1, 640}},
      {"Planes=1\nBitsPerPixel=24\nWidth=1024\nHeight=768\n", {1, 24, 1024}},
  };
  for (const Case& c : cases) {
    TempMachine machine(MachineIni(c.display));
    const Depth depth = ScreenDepth();
    EXPECT_EQ(depth.planes, c.expected.planes) << c.display;
    EXPECT_EQ(depth.bitsPerPixel, c.expected.bitsPerPixel) << c.display;
    EXPECT_EQ(depth.width, c.expected.width) << c.display;
  }
}

TEST(GdiScreen, AScreenSetByHandGoesWithItsMachine) {
  {
    TempMachine first(MachineIni("Planes=4\nBitsPerPixel=1\n"));
    GdiScreenOpen(DosDisplaySettings{640, 480, 1, 24, true, 1});
    EXPECT_EQ(ScreenDepth().bitsPerPixel, 24);
  }
  TempMachine second(MachineIni("Planes=4\nBitsPerPixel=1\n"));
  EXPECT_EQ(ScreenDepth().planes, 4);
  EXPECT_EQ(ScreenDepth().bitsPerPixel, 1);
}

}  // namespace
