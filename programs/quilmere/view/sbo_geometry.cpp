// The scroll bar's tack and paging arithmetic.
#include "view/sbo_geometry.h"

namespace {

DWORD EffectiveTotal(WORD total) { return total == 0 ? 1u : total; }

}  // namespace

WORD SboTackHeight(WORD total, WORD page) {
  DWORD height = static_cast<DWORD>(page) * SBO_TRACK_HEIGHT / EffectiveTotal(total);
  if (height > SBO_TRACK_HEIGHT) height = SBO_TRACK_HEIGHT;
  if (height < SBO_TACK_MIN_HEIGHT) height = SBO_TACK_MIN_HEIGHT;
  return static_cast<WORD>(height);
}

BOOL SboTackActive(WORD tackHeight) { return tackHeight < SBO_TRACK_HEIGHT; }

WORD SboLastTop(WORD total, WORD page) {
  const DWORD items = EffectiveTotal(total);
  return page < items ? static_cast<WORD>(items - page) : 0;
}

WORD SboTackY(WORD total, WORD top, WORD page, WORD tackHeight) {
  const WORD lastTop = SboLastTop(total, page);
  if (lastTop == 0 || tackHeight >= SBO_TRACK_HEIGHT) return SBO_TRACK_TOP;
  const DWORD shown = top < lastTop ? top : lastTop;
  const DWORD room = SBO_TRACK_HEIGHT - tackHeight;
  return static_cast<WORD>(SBO_TRACK_TOP + room * shown / lastTop);
}

WORD SboTopFromTackY(WORD total, WORD page, WORD tackHeight, WORD tackY) {
  const WORD lastTop = SboLastTop(total, page);
  if (lastTop == 0 || tackHeight >= SBO_TRACK_HEIGHT) return 0;
  const DWORD room = SBO_TRACK_HEIGHT - tackHeight;
  DWORD offset = tackY < SBO_TRACK_TOP ? 0 : static_cast<DWORD>(tackY - SBO_TRACK_TOP);
  if (offset > room) offset = room;
  return static_cast<WORD>(static_cast<DWORD>(lastTop) * offset / room);
}

namespace {

WORD PageStep(WORD page) { return page > 1 ? static_cast<WORD>(page - 1) : 1; }

}  // namespace

WORD SboPageUp(WORD top, WORD page) {
  const WORD step = PageStep(page);
  return top < step ? 0 : static_cast<WORD>(top - step);
}

WORD SboPageDown(WORD total, WORD top, WORD page) {
  const DWORD next = static_cast<DWORD>(top) + PageStep(page);
  const WORD lastTop = SboLastTop(total, page);
  return next < lastTop ? static_cast<WORD>(next) : lastTop;
}

BOOL SboUpEnabled(WORD top) { return top != 0; }

BOOL SboDownEnabled(WORD total, WORD top, WORD page) {
  const DWORD items = EffectiveTotal(total);
  return page < items && static_cast<DWORD>(top) + page < items;
}
