// The run time's pseudo-random generator: a linear congruential sequence of 0-32767.
#include <atomic>

#include "win_kernel.h"

namespace {

constexpr uint32_t kMultiplier = 214013;
constexpr uint32_t kIncrement = 2531011;
constexpr int kResultShift = 16;

std::atomic<uint32_t> state{1};

}  // namespace

void RandomSeed(UINT seed) { state.store(seed); }

int RandomNext(void) {
  uint32_t current = state.load();
  uint32_t next = 0;
  do {
    next = current * kMultiplier + kIncrement;
  } while (!state.compare_exchange_weak(current, next));
  return static_cast<int>((next >> kResultShift) & RANDOM_MAX);
}
