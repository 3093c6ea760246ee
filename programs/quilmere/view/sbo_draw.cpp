// The scroll bar's pictures: composing a tack of any height from its three pieces, and
// drawing body, arrows, track and tack into a foreign context or the bar's own windows.
#include <initializer_list>

#include "services/bmp_draw.h"
#include "shared/hold_gdi.h"
#include "view/sbo_geometry.h"
#include "view/sbo_internal.h"
#include "view/sbo_scrollbar.h"
#include "win_gdi.h"
#include "win_user.h"

namespace {

void Draw(HDC dc, SboPicture picture, int x, int y) {
  const HBITMAP bitmap = Sbo().pictures[picture];
  if (bitmap != 0) LPOBMPDRAWBITMAP(dc, bitmap, static_cast<WORD>(x), static_cast<WORD>(y), SRCCOPY);
}

// One tack picture: the top piece, the middle piece once for every row between, the bottom
// piece.
HBITMAP ComposeTack(HDC screen, WORD height, SboPicture top, SboPicture middle, SboPicture bottom) {
  const HBITMAP picture = CreateCompatibleBitmap(screen, SBO_TACK_WIDTH, height);
  if (picture == 0) return 0;
  HoldMemoryDC memory(screen);
  if (memory.Get() == 0) {
    DeleteObject(picture);
    return 0;
  }
  HoldSelection held(memory, picture);
  Draw(memory, top, 0, 0);
  for (int row = SBO_TACK_CAP_HEIGHT; row < height - SBO_TACK_CAP_HEIGHT; ++row) Draw(memory, middle, 0, row);
  Draw(memory, bottom, 0, height - SBO_TACK_CAP_HEIGHT);
  return picture;
}

}  // namespace

BOOL SboComposeTackPictures(SBOSlot* slot) {
  SboDeleteTackPictures(slot);
  {
    HoldWindowDC screen(0);
    slot->activePicture =
        ComposeTack(screen, slot->tackHeight, SBO_PIC_TACK_TOP_ON, SBO_PIC_TACK_MIDDLE_ON, SBO_PIC_TACK_BOTTOM_ON);
    slot->inactivePicture =
        ComposeTack(screen, slot->tackHeight, SBO_PIC_TACK_TOP_OFF, SBO_PIC_TACK_MIDDLE_OFF, SBO_PIC_TACK_BOTTOM_OFF);
  }
  if (slot->activePicture != 0 && slot->inactivePicture != 0) return TRUE;
  SboDeleteTackPictures(slot);
  return FALSE;
}

void SboDeleteTackPictures(SBOSlot* slot) {
  for (HBITMAP* picture : {&slot->activePicture, &slot->inactivePicture}) {
    if (*picture != 0) DeleteObject(*picture);
    *picture = 0;
  }
}

void SboDrawBody(HDC dc, int x, int y) { Draw(dc, SBO_PIC_BODY, x, y); }

void SboDrawTrackAt(HDC dc, int x, int y) { Draw(dc, SBO_PIC_TRACK, x + SBO_TRACK_X, y + SBO_TRACK_TOP); }

void SboDrawArrows(HDC dc, int x, int y, const SBOSlot* slot, int heldArrow) {
  const bool upOn = slot->upEnabled && heldArrow != SBO_UP_ARROW;
  const bool downOn = slot->downEnabled && heldArrow != SBO_DOWN_ARROW;
  Draw(dc, upOn ? SBO_PIC_UP_ON : SBO_PIC_UP_OFF, x + SBO_ARROW_X, y + SBO_UP_ARROW_Y);
  Draw(dc, downOn ? SBO_PIC_DOWN_ON : SBO_PIC_DOWN_OFF, x + SBO_ARROW_X, y + SBO_DOWN_ARROW_Y);
}

void SboDrawTackAt(HDC dc, int x, int y, const SBOSlot* slot, BOOL active) {
  const HBITMAP picture = active ? slot->activePicture : slot->inactivePicture;
  if (picture != 0) LPOBMPDRAWBITMAP(dc, picture, static_cast<WORD>(x), static_cast<WORD>(y), SRCCOPY);
}

void SboDrawOwnArrows(const SBOSlot* slot, int heldArrow) {
  HoldWindowDC dc(slot->bar);
  if (dc.Get() == 0) return;
  SboDrawArrows(dc, 0, 0, slot, heldArrow);
}

// The bar window clips its child, so the track is drawn around the tack where it now is.
void SboDrawOwnTrack(SBOSlot* slot) {
  HoldWindowDC dc(slot->bar);
  if (dc.Get() == 0) return;
  slot->painting = TRUE;
  SboDrawTrackAt(dc, 0, 0);
  slot->painting = FALSE;
}

void SboDrawOwnTack(const SBOSlot* slot, BOOL active) {
  HoldWindowDC dc(slot->tack);
  if (dc.Get() == 0) return;
  SboDrawTackAt(dc, 0, 0, slot, active);
}
