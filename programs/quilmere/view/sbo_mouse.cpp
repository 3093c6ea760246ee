// The scroll bar's modal mouse handling: holding an arrow, paging on the track and dragging
// the tack. Each loop runs inside the button-down message until the left button comes up,
// polling the queue without yielding; the target hears of every step through SBOM_SCROLLTO.
#include "services/fpo_pause.h"
#include "services/res_cursor.h"
#include "view/sbo_geometry.h"
#include "view/sbo_internal.h"
#include "view/sbo_messages.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

// Milliseconds from a press to the first step: a click scrolls exactly once.
constexpr DWORD kFirstStepDelay = 200;
// Milliseconds between the steps of a held arrow or track, so that the eye can follow them:
// stepping as fast as the machine can, a held arrow would reach the end at once.
constexpr DWORD kRepeatInterval = 50;

// Holds the mouse for a scope; gives it back when the scope is left unless someone else
// took it meanwhile.
struct CaptureHold {
  HWND window;
  explicit CaptureHold(HWND held) : window(held) { SetCapture(held); }
  CaptureHold(const CaptureHold&) = delete;
  CaptureHold& operator=(const CaptureHold&) = delete;
  ~CaptureHold() {
    if (GetCapture() == window) ReleaseCapture();
  }
};

// The delay before the first step, which takes no message.
void WaitFirstStep(HWND bar) {
  MSG msg;
  PeekMessage(&msg, bar, 0, 0, PM_NOREMOVE | PM_NOYIELD);
  FpoPause(kFirstStepDelay);
}

// Waits out the pause between two steps; TRUE when the button came up meanwhile.
BOOL WaitNextStep(HWND bar) {
  MSG msg;
  if (FpoPauseForMessage(bar, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE, kRepeatInterval, &msg, FpoCaptureLost))
    return TRUE;
  return FpoCaptureLost(bar);
}

RECT BarScreenRect(HWND bar) {
  RECT rect{};
  GetWindowRect(bar, &rect);
  return rect;
}

// Tells the target the new top; FALSE when the target freed the bar meanwhile.
BOOL TellTarget(SBOSlot* slot, HWND bar) {
  SendMessage(slot->target, SBOM_SCROLLTO, slot->top, 0);
  return SboSlotHolds(slot, bar);
}

// One item up or down; the pictures are left as they are while the arrow is held.
BOOL StepArrow(SBOSlot* slot, int arrow, HWND bar) {
  const WORD lastTop = SboLastTop(slot->total, slot->page);
  if (arrow == SBO_UP_ARROW) {
    if (slot->top == 0) return TRUE;
    --slot->top;
    if (!TellTarget(slot, bar)) return FALSE;
    slot->downEnabled = SboDownEnabled(slot->total, slot->top, slot->page);
    if (slot->top == 0) slot->upEnabled = FALSE;
    return TRUE;
  }
  if (slot->top >= lastTop) return TRUE;
  ++slot->top;
  if (!TellTarget(slot, bar)) return FALSE;
  slot->upEnabled = TRUE;
  if (slot->top == lastTop) slot->downEnabled = FALSE;
  return TRUE;
}

// Whether the tack has come to the press point: its top at or above it going up, its last
// row at or below it going down.
bool TackReached(const SBOSlot* slot, bool up, int pressY) {
  if (up) return slot->tackY <= pressY;
  return slot->tackY + slot->tackHeight - 1 >= pressY;
}

}  // namespace

void SboArrowPress(SBOSlot* slot, int arrow) {
  const HWND bar = slot->bar;
  const WPARAM number = SboSlotNumber(slot);
  const RECT barRect = BarScreenRect(bar);
  const int bandTop = arrow == SBO_UP_ARROW ? 0 : SBO_DOWN_ZONE_TOP;
  const int bandEnd = arrow == SBO_UP_ARROW ? SBO_DOWN_ZONE_TOP : SBO_TRACK_TOP;
  CaptureHold capture(bar);
  ResCursorConfinement confined(RECT{barRect.left, barRect.top + bandTop, barRect.right, barRect.top + bandEnd});
  SboDrawOwnArrows(slot, arrow);
  WaitFirstStep(bar);

  MSG msg;
  for (;;) {
    if (!StepArrow(slot, arrow, bar)) return;
    if (GetCapture() != bar) break;  // taken away: no release will come
    if (PeekMessage(&msg, bar, 0, 0, PM_REMOVE | PM_NOYIELD) && msg.message == WM_LBUTTONUP) break;
    if (WaitNextStep(bar)) break;
  }
  SendMessage(slot->tack, SBOM_PLACETACK, number, 0);
  SboDrawOwnTrack(slot);
  SboDrawOwnArrows(slot, SBO_NO_ARROW);
}

void SboTrackPress(SBOSlot* slot, int pressY) {
  const bool up = pressY < slot->tackY;
  if (!up && pressY < slot->tackY + slot->tackHeight) return;  // on the tack itself
  const HWND bar = slot->bar;
  const WPARAM number = SboSlotNumber(slot);
  const RECT barRect = BarScreenRect(bar);
  const int partTop = up ? SBO_TRACK_TOP : slot->tackY + slot->tackHeight;
  const int partEnd = up ? slot->tackY : SBO_BAR_HEIGHT;
  CaptureHold capture(bar);
  ResCursorConfinement confined(RECT{barRect.left + SBO_TRACK_X, barRect.top + partTop,
                                     barRect.left + SBO_TRACK_X + SBO_TACK_WIDTH, barRect.top + partEnd});
  WaitFirstStep(bar);

  bool reached = false;
  bool released = false;
  MSG msg;
  while (!released) {
    if (!reached) {
      const WORD next = up ? SboPageUp(slot->top, slot->page) : SboPageDown(slot->total, slot->top, slot->page);
      // At either end of the list paging stops even where the tack cannot cover the point.
      reached = next == slot->top;
      if (!reached) {
        slot->top = next;
        if (!TellTarget(slot, bar)) return;
        SendMessage(slot->tack, SBOM_PLACETACK, number, 0);
        SboDrawOwnTrack(slot);
        reached = TackReached(slot, up, pressY);
        if (!reached && WaitNextStep(bar)) released = true;
      }
    }
    while (PeekMessage(&msg, bar, 0, 0, PM_REMOVE | PM_NOYIELD))
      if (msg.message == WM_LBUTTONUP) released = true;
    if (GetCapture() != bar) break;
  }
  SboDrawOwnTrack(slot);
  SendMessage(bar, SBOM_REFRESHARROWS, number, 0);
}

void SboTackDrag(SBOSlot* slot, POINT pressInTack) {
  if (slot->page >= slot->total) return;  // nothing to scroll: the tack stays
  const HWND bar = slot->bar;
  const HWND tack = slot->tack;
  const WPARAM number = SboSlotNumber(slot);
  const int grab = pressInTack.y;
  const int lowestY = SBO_TRACK_END - slot->tackHeight;
  const WORD startY = slot->tackY;
  POINT press = pressInTack;
  ClientToScreen(tack, &press);
  const RECT barRect = BarScreenRect(bar);

  CaptureHold capture(tack);
  // A one-pixel-wide line through the press point, from where the tack's top is at the
  // track's top to where it is at its lowest place.
  ResCursorConfinement confined(
      RECT{press.x, press.y - (startY - SBO_TRACK_TOP), press.x + 1, press.y + (lowestY - startY) + 1});
  SetCursorPos(press.x, press.y);
  slot->tackActive = FALSE;
  SboDrawOwnTack(slot, FALSE);

  MSG msg;
  for (;;) {
    if (GetCapture() != tack) break;
    if (!PeekMessage(&msg, tack, 0, 0, PM_REMOVE | PM_NOYIELD)) continue;
    if (msg.message == WM_LBUTTONUP) break;
    if (msg.message != WM_MOUSEMOVE) continue;
    int y = msg.pt.y - barRect.top - grab;
    if (y < SBO_TRACK_TOP) y = SBO_TRACK_TOP;
    if (y > lowestY) y = lowestY;
    if (y != slot->tackY) {
      slot->tackY = static_cast<WORD>(y);
      MoveWindow(tack, SBO_TACK_X, slot->tackY, SBO_TACK_WIDTH, slot->tackHeight, FALSE);
      SboDrawOwnTrack(slot);
      SboDrawOwnTack(slot, FALSE);
    }
    if (Sbo().checkCursor != nullptr) Sbo().checkCursor();
  }

  if (slot->tackY != startY) {
    slot->top = SboTopFromTackY(slot->total, slot->page, slot->tackHeight, slot->tackY);
    if (!TellTarget(slot, bar)) return;
    SendMessage(bar, SBOM_REFRESHARROWS, number, 0);
  }
  SboDrawOwnTack(slot, TRUE);
  slot->tackActive = TRUE;
}
