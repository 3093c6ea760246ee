// 1,000 TextOut calls of a 40-character line in the shell's normal font on a 640 x 480
// colour memory DC, the text transparent and black.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "windows.h"

namespace {

constexpr int kCalls = 1000;
constexpr char kLine[] = "C:\\QUILMERE\\ICONS\\PROGRAMS.ICO 12,345 KB";  // 40 characters
static_assert(sizeof kLine - 1 == 40);

struct Scene {
  HDC dc = 0;
  HBITMAP bitmap = 0;
  HFONT font = 0;
  Scene() {
    dc = CreateCompatibleDC(0);
    bitmap = CreateBitmap(640, 480, 1, 32, nullptr);
    SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 640, 480, WHITENESS);
    font = CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS,
                      "MS Sans Serif");
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
  }
};

}  // namespace

// The measured calls, kept out of line so that callgrind can count them by name.
__attribute__((noinline)) void TextOutBenchRun(HDC dc) {
  for (int i = 0; i < kCalls; ++i) TextOut(dc, 4, (i * 13) % 467, kLine, 40);
}

namespace {

// The benchmark needs a machine of its own: a fresh one in a temporary folder.
std::string MakeMachine() {
  char pattern[] = "/tmp/brightfell-bench-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (dir) setenv("BRIGHTFELL_MACHINE", dir, 1);
  setenv("BRIGHTFELL_DISPLAY", "headless", 1);
  return dir ? dir : "";
}

void BM_TextOut1000Lines(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) TextOutBenchRun(scene.dc);
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_TextOut1000Lines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const std::string machine = MakeMachine();
  int status = 0;
  if (argc > 1 && std::strcmp(argv[1], "--once") == 0) {
    TextOutBenchRun(Scene().dc);
  } else {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  if (!machine.empty()) std::filesystem::remove_all(machine);
  return status;
}
