// The window procedures of the bar and of its tack. Neither paints when the system asks: the
// owner draws them through LPOSBOPAINT, and their own mouse handling draws into them.
#include "view/sbo_geometry.h"
#include "view/sbo_internal.h"
#include "view/sbo_messages.h"
#include "view/sbo_scrollbar.h"
#include "win_user.h"

namespace {

POINT PointOf(LPARAM lParam) { return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))}; }

HDC ContextOf(LPARAM lParam) { return static_cast<HDC>(LOWORD(lParam)); }

void ValidateOnly(HWND window) {
  PAINTSTRUCT paint;
  BeginPaint(window, &paint);
  EndPaint(window, &paint);
}

// A release that ends none of the bar's own loops: the end of another panel's drag.
void EndPanelDrag(void) {
  if (Sbo().endPanelDrag != nullptr) Sbo().endPanelDrag();
}

void PressOnBar(SBOSlot* slot, POINT point) {
  if (point.y < SBO_DOWN_ZONE_TOP) {
    if (slot->upEnabled) SboArrowPress(slot, SBO_UP_ARROW);
  } else if (point.y < SBO_TRACK_TOP) {
    if (slot->downEnabled) SboArrowPress(slot, SBO_DOWN_ARROW);
  } else {
    SboTrackPress(slot, point.y);
  }
}

}  // namespace

LRESULT CALLBACK SBOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      if (SBOSlot* slot = SboSlotOfWindow(window)) PressOnBar(slot, PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      EndPanelDrag();
      return 0;
    case SBOM_REFRESHARROWS:
      if (SBOSlot* slot = SboSlotOfMessage(wParam, window)) {
        SboRefreshEnabled(slot);
        SboDrawOwnArrows(slot, SBO_NO_ARROW);
      }
      return 0;
    case SBOM_PAINTTO:
      if (SBOSlot* slot = SboSlotOfMessage(wParam, window)) {
        const HDC dc = ContextOf(lParam);
        // The track over the body, so that it looks the same as after the bar drew it itself.
        SboDrawBody(dc, slot->x, slot->y);
        SboDrawTrackAt(dc, slot->x, slot->y);
        SboDrawArrows(dc, slot->x, slot->y, slot, SBO_NO_ARROW);
      }
      return 0;
    case WM_PAINT:
      ValidateOnly(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK SBOTACKWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      if (SBOSlot* slot = SboSlotOfWindow(window)) SboTackDrag(slot, PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      EndPanelDrag();
      return 0;
    case SBOM_PLACETACK:
      if (SBOSlot* slot = SboSlotOfMessage(wParam, window)) {
        SboPlaceTack(slot);
        SboDrawOwnTack(slot, slot->tackActive);
      }
      return 0;
    case SBOM_PAINTTO:
      if (SBOSlot* slot = SboSlotOfMessage(wParam, window))
        SboDrawTackAt(ContextOf(lParam), slot->x + SBO_TACK_X, slot->y + slot->tackY, slot, slot->tackActive);
      return 0;
    case WM_PAINT:
      ValidateOnly(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
