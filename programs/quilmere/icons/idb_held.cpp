// The held-icon table: how many holders each icon handed out under a count has. Counting
// per handle (not per association) keeps an icon alive while anyone still draws it, however
// often its association changed since it was handed out.
#include <unordered_map>

#include "icons/idb_internal.h"
#include "win_icon.h"

namespace {

struct HeldIcon {
  HCURSOR cursor;
  WORD holders;
};

std::unordered_map<HICON, HeldIcon>& Held() {
  static std::unordered_map<HICON, HeldIcon> held;
  return held;
}

}  // namespace

void IdbHoldIcon(HICON icon, HCURSOR cursor) {
  auto [at, added] = Held().try_emplace(icon, HeldIcon{cursor, 0});
  if (!added && at->second.cursor == 0) at->second.cursor = cursor;
  ++at->second.holders;
}

BOOL IdbDropHeldIcon(HICON icon, BOOL* destroyed) {
  *destroyed = FALSE;
  auto at = Held().find(icon);
  if (at == Held().end()) return FALSE;
  if (--at->second.holders == 0) {
    HCURSOR cursor = at->second.cursor;
    Held().erase(at);
    DestroyIcon(icon);
    if (cursor != 0) DestroyCursor(cursor);
    *destroyed = TRUE;
  }
  return TRUE;
}

WORD IdbHeldCount(HICON icon) {
  auto at = Held().find(icon);
  return at == Held().end() ? 0 : at->second.holders;
}

void IdbDestroyHeldIcons(void) {
  for (auto& [icon, held] : Held()) {
    DestroyIcon(icon);
    if (held.cursor != 0) DestroyCursor(held.cursor);
  }
  Held().clear();
}
