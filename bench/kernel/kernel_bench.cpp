// Times the kernel's string order and local heap against the host's strcmp and malloc, and
// prints the ratios: sorting a directory-sized list and the small-item churn of a memory
// pool.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "win_kernel.h"

namespace {

constexpr int kNames = 20000;
constexpr int kRounds = 200000;
constexpr DWORD kPoolBlock = 16352;  // the size of most of the program's pool blocks
constexpr int kLiveItems = 64;

template <typename Work>
double Seconds(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  RandomSeed(7);
  for (int i = 0; i < kNames; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%c%c%05d.%c%c%c", 'A' + RandomNext() % 26, 'a' + RandomNext() % 26,
                  'a' + RandomNext() % 26, RandomNext(), 'T', 'x', 't');
    names.push_back(name);
  }
  return names;
}

void Report(const char* what, double ours, double host) {
  std::printf("%-28s %9.4f s   host %9.4f s   ratio %.2f\n", what, ours, host, ours / host);
}

}  // namespace

int main() {
  const std::vector<std::string> names = Names();
  std::vector<const char*> a, b;
  for (const std::string& n : names) a.push_back(n.c_str());
  b = a;
  const double sortOurs =
      Seconds([&] { std::sort(a.begin(), a.end(), [](const char* x, const char* y) { return lstrcmp(x, y) < 0; }); });
  const double sortHost = Seconds(
      [&] { std::sort(b.begin(), b.end(), [](const char* x, const char* y) { return std::strcmp(x, y) < 0; }); });
  Report("sort 20000 names", sortOurs, sortHost);

  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kPoolBlock);
  if (!block || !LocalInit(block, 0, GlobalSize(block) - 16)) return 1;
  std::vector<HLOCAL> live(kLiveItems, 0);
  std::vector<void*> hostLive(kLiveItems, nullptr);
  const double heapOurs = Seconds([&] {
    for (int i = 0; i < kRounds; ++i) {
      HLOCAL& slot = live[static_cast<size_t>(i % kLiveItems)];
      if (slot) LocalFreeIn(block, slot);
      slot = LocalAllocIn(block, LMEM_MOVEABLE | LMEM_ZEROINIT, static_cast<UINT>(16 + i % 97));
      void* bytes = LocalLockIn(block, slot);
      if (bytes) std::memset(bytes, 1, 16);
      LocalUnlockIn(block, slot);
    }
  });
  const double heapHost = Seconds([&] {
    for (int i = 0; i < kRounds; ++i) {
      void*& slot = hostLive[static_cast<size_t>(i % kLiveItems)];
      std::free(slot);
      slot = std::calloc(static_cast<size_t>(16 + i % 97), 1);
      if (slot) std::memset(slot, 1, 16);
    }
  });
  for (void* p : hostLive) std::free(p);
  GlobalFree(block);
  Report("local heap churn 200000", heapOurs, heapHost);
  return 0;
}
