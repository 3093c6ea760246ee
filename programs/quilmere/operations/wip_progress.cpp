// The work-in-progress dialog's arithmetic: reveal order, tile places, scaling, percentage.
#include "operations/wip_progress.h"

namespace {

constexpr int kRandomRange = 32768;  // the generator gives 0 .. kRandomRange - 1

}  // namespace

void WipShuffle(int (*nextRandom)(void), BYTE order[WIP_TILE_COUNT]) {
  BYTE left[WIP_TILE_COUNT];
  for (int tile = 0; tile < WIP_TILE_COUNT; ++tile) left[tile] = static_cast<BYTE>(tile);
  int count = WIP_TILE_COUNT;
  for (int slot = 0; slot < WIP_LAST_SLOT; ++slot) {
    int r = nextRandom();
    if (r < 0) r = 0;
    if (r >= kRandomRange) r = kRandomRange - 1;
    // An index from 0 to 48 - slot: the list's last element, tile 49, is never taken.
    const int index = r * (WIP_LAST_SLOT - slot) / kRandomRange;
    order[slot] = left[index];
    for (int i = index; i + 1 < count; ++i) left[i] = left[i + 1];
    --count;
  }
  order[WIP_LAST_SLOT] = WIP_LAST_SLOT;
}

POINT WipTileOrigin(int tile) {
  return POINT{WIP_TILE_WIDTH * (tile % WIP_TILE_COLUMNS), WIP_TILE_HEIGHT * (tile / WIP_TILE_COLUMNS)};
}

DWORD WipKeptTotal(DWORD total, BOOL* scaled) {
  *scaled = total >= WIP_SCALE_THRESHOLD ? TRUE : FALSE;
  if (*scaled) return total / WIP_SCALE;
  return total == 0 ? 1 : total;
}

DWORD WipKeptDone(DWORD done, BOOL scaled) { return scaled ? done / WIP_SCALE : done; }

DWORD WipPercentage(DWORD done, DWORD total) {
  if (total == 0) total = 1;
  // 64 bits: a caller may report more than its total, past what done x 100 holds in 32.
  const unsigned long long p = static_cast<unsigned long long>(done) * 100ULL / total;
  return p > 0xFFFFFFFFULL ? 0xFFFFFFFFUL : static_cast<DWORD>(p);
}

int WipLastSlot(DWORD percentage) {
  if (percentage >= 100) return WIP_LAST_SLOT;
  return static_cast<int>(percentage / 2) - 1;
}

BOOL WipSlotsToReveal(const BOOL revealed[WIP_TILE_COUNT], int last, int* first) {
  if (last < 0 || last > WIP_LAST_SLOT || revealed[last]) return FALSE;
  int highest = WIP_NO_SLOT;
  for (int slot = last - 1; slot >= 0; --slot)
    if (revealed[slot]) {
      highest = slot;
      break;
    }
  *first = highest + 1;
  return TRUE;
}
