// Speed of the GDI's hot paths against a plain memcpy of the framebuffer.
//
//   gdi_bench                 times every case (wall clock) and prints the ratios
//   gdi_bench CASE N          runs CASE N times and nothing else (for callgrind; see
//                             run_callgrind.sh, which reports instructions per run)
// Cases: memcpy, bitblt24, bitblt8, bitblt8text (the picture under lines of text), screen24,
// stretch, none.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gdi/gdi_screen.h"
#include "win_font.h"
#include "win_gdi.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kIcon = 32;

struct Setup {
  HDC screen = 0, memory = 0, icon = 0;
  HBITMAP picture = 0, iconBitmap = 0;
  std::vector<uint32_t> from, to;
};

void Open(Setup& s, int bitsPerPixel, bool text = false) {
  DosDisplaySettings display;
  display.width = kWidth;
  display.height = kHeight;
  display.bitsPerPixel = bitsPerPixel;
  GdiScreenOpen(display);
  s.screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  s.memory = CreateCompatibleDC(s.screen);
  s.picture = CreateCompatibleBitmap(s.screen, kWidth, kHeight);
  SelectObject(s.memory, s.picture);
  // A picture of few colours, as composed panels are.
  for (int i = 0; i < 16; ++i) {
    HBRUSH brush = CreateSolidBrush(RGB(i * 16, 255 - i * 16, (i * 40) & 0xFF));
    RECT r{i * 40, 0, i * 40 + 40, kHeight};
    FillRect(s.memory, &r, brush);
    DeleteObject(brush);
  }
  if (text) {
    // Lines of text over it, as a file list shows them: rows differ from the row above
    // where glyphs are, and glyphs make runs of a few pixels.
    SetBkMode(s.memory, TRANSPARENT);
    for (int y = 0; y < kHeight; y += 16) {
      const char line[] = "AUTOEXEC.BAT  CONFIG.SYS  COMMAND.COM  README.TXT  WIN.INI  SYSTEM.INI  PROGMAN.EXE";
      TextOut(s.memory, 4 + (y / 16) % 7, y, line, static_cast<int>(sizeof line - 1));
    }
  }
  s.icon = CreateCompatibleDC(s.screen);
  s.iconBitmap = CreateCompatibleBitmap(s.screen, kIcon, kIcon);
  SelectObject(s.icon, s.iconBitmap);
  s.from.assign(size_t(kWidth) * kHeight, 0x123456);
  s.to.assign(size_t(kWidth) * kHeight, 0);
}

std::function<void()> Case(Setup& s, const std::string& name) {
  if (name == "memcpy") {
    Open(s, 24);
    return [&s] { std::memcpy(s.to.data(), s.from.data(), s.from.size() * 4); };
  }
  if (name == "bitblt24" || name == "bitblt8") {
    Open(s, name == "bitblt8" ? 8 : 24);
    return [&s] { BitBlt(s.screen, 0, 0, kWidth, kHeight, s.memory, 0, 0, SRCCOPY); };
  }
  if (name == "bitblt8text") {
    Open(s, 8, true);
    return [&s] { BitBlt(s.screen, 0, 0, kWidth, kHeight, s.memory, 0, 0, SRCCOPY); };
  }
  if (name == "screen24") {
    Open(s, 24);
    return [&s] { BitBlt(s.memory, 0, 0, kWidth, kHeight, s.screen, 0, 0, SRCCOPY); };
  }
  if (name == "stretch") {
    Open(s, 24);
    return [&s] { StretchBlt(s.screen, 0, 0, kIcon * 2, kIcon * 2, s.icon, 0, 0, kIcon, kIcon, SRCCOPY); };
  }
  if (name == "none") {
    Open(s, 24);
    return [] {};
  }
  return nullptr;
}

double Seconds(const std::function<void()>& run, int times) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < times; ++i) run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) {
    Setup s;
    auto run = Case(s, argv[1]);
    if (!run) {
      std::fprintf(stderr, "unknown case %s\n", argv[1]);
      return 2;
    }
    const int times = std::atoi(argv[2]);
    for (int i = 0; i < times; ++i) run();
    return 0;
  }
  constexpr int kRuns = 200;
  Setup base;
  const double copy = Seconds(Case(base, "memcpy"), kRuns);
  std::printf("memcpy of the framebuffer        %8.1f us\n", copy * 1e6);
  for (const char* name : {"bitblt24", "bitblt8", "bitblt8text", "screen24", "stretch"}) {
    Setup s;
    const double t = Seconds(Case(s, name), kRuns);
    std::printf("%-32s %8.1f us  %5.2f x memcpy\n", name, t * 1e6, t / copy);
  }
  return 0;
}
