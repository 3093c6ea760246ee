// The icon view's mouse: a press on an icon selects it (Shift toggles), a press elsewhere
// starts the rubber band with its auto-scroll past the area's edges, the release selects
// what the band covers and tells the bundle, the double-click opens, and the right-button
// release opens an entry's note.
#include "filesystem/file_layer.h"
#include "view/sbo_scrollbar.h"
#include "view/vpio_internal.h"
#include "view/vpo_drag.h"
#include "view/vpo_keys.h"
#include "view/vpo_internal.h"
#include "win_user.h"

namespace {

constexpr int kConfineMargin = 10;
constexpr int kIconSquare = 35;
constexpr int kHitOrigin = 6;
constexpr int kBandInsideLastY = 201;

int PointerX(LPARAM lParam) { return static_cast<SHORT>(lParam & 0xFFFF); }
int PointerY(LPARAM lParam) { return static_cast<SHORT>((lParam >> 16) & 0xFFFF); }

// The entry under a point of the icon window when it lies on an existing entry's icon, else -1.
int IconEntryAt(int x, int y) {
  const VpioState& view = Vpio();
  if (!view.hasCurrent) return -1;
  const VpioHit hit = VpioHitTest(x, y);
  if (!hit.onIcon) return -1;
  const int entry = (view.current.top + hit.row) * VPIO_COLUMNS + hit.column;
  return entry < view.current.total ? entry : -1;
}

// Redraws the visible rows that hold entries first..last (any order).
void RedrawEntries(int first, int last) {
  if (first > last) {
    const int swap = first;
    first = last;
    last = swap;
  }
  const int top = Vpio().current.top;
  int firstRow = first / VPIO_COLUMNS - top;
  int lastRow = last / VPIO_COLUMNS - top;
  if (firstRow < 0) firstRow = 0;
  if (lastRow > VPIO_ROWS - 1) lastRow = VPIO_ROWS - 1;
  if (firstRow <= lastRow) VpioDrawRows(firstRow, lastRow - firstRow + 1);
}

void IconPress(HWND window, WPARAM keys, int entry) {
  VpioState& view = Vpio();
  const LPFDBINSTANCE instance = view.current.instance;
  VpoBatchClear();
  if ((keys & MK_SHIFT) != 0) {
    LPOFDBSELECTBYINDEX(instance, static_cast<WORD>(entry), VpioIsSelected(instance, static_cast<WORD>(entry)) ? 0 : 1);
    RedrawEntries(entry, entry);
  } else {
    int low = entry;
    int high = entry;
    for (int other = 0; other < view.current.total; ++other)
      if (other != entry && VpioIsSelected(instance, static_cast<WORD>(other))) {
        LPOFDBSELECTBYINDEX(instance, static_cast<WORD>(other), 0);
        if (other < low) low = other;
        if (other > high) high = other;
      }
    LPOFDBSELECTBYINDEX(instance, static_cast<WORD>(entry), 1);
    RedrawEntries(low, high);
  }
  const int column = entry % VPIO_COLUMNS;
  const int row = entry / VPIO_COLUMNS - view.current.top;
  POINT corner = {column * VPIO_CELL_WIDTH + kHitOrigin, row * VPIO_CELL_HEIGHT + kHitOrigin};
  ClientToScreen(window, &corner);
  const RECT square = {corner.x, corner.y, corner.x + kIconSquare, corner.y + kIconSquare};
  ClipCursor(&square);
  view.iconPress = TRUE;
  VPODragState().selectionDrag = TRUE;
}

void BandPress(HWND window, WPARAM keys, int x, int y) {
  VpioState& view = Vpio();
  VpoBatchClear();
  view.band = VpioBand{TRUE, (keys & MK_SHIFT) != 0, FALSE, x, y, view.current.top};
  VpioCacheArea();
  SetCapture(window);
  RECT confine;
  GetWindowRect(window, &confine);
  confine.top -= kConfineMargin;
  confine.bottom += kConfineMargin;
  ClipCursor(&confine);
  VPODragState().selectionDrag = TRUE;
}

void ClearSelection(LPFDBINSTANCE instance, WORD total) {
  for (WORD position = 0; position < total; ++position)
    if (VpioIsSelected(instance, position)) LPOFDBSELECTBYINDEX(instance, position, 0);
}

// Selects what the band from its start to (x, y) covers; TRUE when it touched an icon.
bool SelectBand(int x, int y) {
  VpioState& view = Vpio();
  const VpioBand& band = view.band;
  const LPFDBINSTANCE instance = view.current.instance;
  const VpioBandCells cells = VpioBandCover(band.startX, band.startY, view.current.top, x, y, view.current.top);
  bool reached = false;
  for (int row = cells.firstRow; row <= cells.lastRow; ++row)
    for (int column = cells.firstColumn; column <= cells.lastColumn; ++column) {
      const int entry = row * VPIO_COLUMNS + column;
      if (entry >= view.current.total) continue;
      const WORD position = static_cast<WORD>(entry);
      if (band.toggleMode) {
        LPOFDBSELECTBYINDEX(instance, position, VpioIsSelected(instance, position) ? 0 : 1);
      } else {
        if (!reached) ClearSelection(instance, view.current.total);
        LPOFDBSELECTBYINDEX(instance, position, 1);
      }
      reached = true;
    }
  return reached;
}

// Tells the bundle how the selection changed, in one batch with the closed descendants.
void TellBundle(void) {
  VpioState& view = Vpio();
  VpoLinkState& link = view.current;
  VpoCloseList(VPO_DESCENDANTS, TRUE);
  FileSetDriveDirectory(link.instance->path);
  VpoLinkState now = link;
  VpoRecount(&now);
  link.openEntry = VPO_NO_ENTRY;
  VpoTellSelection(&link, now);
}

void Release(int x, int y) {
  VpioState& view = Vpio();
  ClipCursor(nullptr);
  if (view.band.active) {
    ReleaseCapture();
    view.band.active = FALSE;
    SelectBand(x, y);
    if (view.band.autoScrolled) {
      LPOSBOCHANGEITEMTOP(view.window, view.current.top);
      VpioPaintPanel();
    } else {
      VpioDrawRows(0, VPIO_ROWS);
    }
  }
  view.iconPress = FALSE;
  VPODragState().selectionDrag = FALSE;
  TellBundle();
}

// The pointer left the area above (up) or below: one row at a time while nothing in the
// queue ends it.
void AutoScroll(HWND window, int x, int y) {
  VpioState& view = Vpio();
  bool up = y < 0;
  for (;;) {
    const bool canScroll = up ? view.current.top > 0 : view.current.top < VpioLastTop(view.current.total);
    if (!canScroll) break;
    const WORD newTop = static_cast<WORD>(up ? view.current.top - 1 : view.current.top + 1);
    VpioScrollTo(newTop);
    view.band.startY += up ? VPIO_CELL_HEIGHT : -VPIO_CELL_HEIGHT;
    view.band.autoScrolled = TRUE;
    VpioCacheArea();
    VpioDrawBand(view.band.startX, view.band.startY, x, y);
    MSG message;
    bool back = false;
    while (PeekMessage(&message, window, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
      if (message.message == WM_LBUTTONUP) {
        Release(PointerX(message.lParam), PointerY(message.lParam));
        return;
      }
      if (message.message != WM_MOUSEMOVE) continue;
      x = PointerX(message.lParam);
      y = PointerY(message.lParam);
      if (y >= 0 && y <= kBandInsideLastY)
        back = true;
      else
        up = y < 0;
    }
    if (back) break;
  }
  VpioDrawBand(view.band.startX, view.band.startY, x, y);
}

void RightRelease(int entry) {
  VpioState& view = Vpio();
  if (view.noteDialog == nullptr) return;
  const LPFDBINSTANCE instance = view.current.instance;
  const WORD position = static_cast<WORD>(entry);
  const WORD before = LPOFDBGETNOTESTATE(instance, position);
  WORD after = before;
  if (!VpoRunNoteDialog(view.noteDialog, instance, position, &view.current.instance, &after)) return;
  if (static_cast<WORD>(instance->lastPosition + 1) != view.current.total) return;
  // Saving or deleting a note stamps the entry's date even when its note state stays.
  LPOFDBREFRESHENTRY(instance, position);
  if (after == before) return;
  LPOFDBSETNOTESTATE(instance, position, after);
  RedrawEntries(entry, entry);
  if (view.current.singleSelection == entry) {
    VpoBatchRenewSingle(instance);
    VpoBatchSend();
  }
}

}  // namespace

LRESULT VpioMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  VpioState& view = Vpio();
  const int x = PointerX(lParam);
  const int y = PointerY(lParam);
  const bool busy = view.band.active || view.iconPress;
  switch (message) {
    case WM_LBUTTONDOWN: {
      if (busy || !view.hasCurrent) return 0;
      const int entry = IconEntryAt(x, y);
      if (entry >= 0)
        IconPress(window, wParam, entry);
      else
        BandPress(window, wParam, x, y);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (!view.band.active) return 0;
      if (y < 0 || y > kBandInsideLastY)
        AutoScroll(window, x, y);
      else
        VpioDrawBand(view.band.startX, view.band.startY, x, y);
      return 0;
    case WM_LBUTTONUP:
      if (busy)
        Release(x, y);
      else if (VPODragState().panelDrag)
        VpoEndForeignDrag();
      return 0;
    case WM_LBUTTONDBLCLK: {
      if ((wParam & MK_SHIFT) != 0 || busy || !view.hasCurrent) return 0;
      const int entry = IconEntryAt(x, y);
      if (entry >= 0) VpioOpenEntry(static_cast<WORD>(entry));
      return 0;
    }
    case WM_RBUTTONUP: {
      if (busy || !view.hasCurrent) return 0;
      const int entry = IconEntryAt(x, y);
      if (entry >= 0) RightRelease(entry);
      return 0;
    }
    default:
      return 0;
  }
}

void VpioKey(WPARAM key) {
  VpioState& view = Vpio();
  if (!view.hasCurrent || view.current.instance == nullptr || view.band.active || view.iconPress) return;
  const LPFDBINSTANCE instance = view.current.instance;
  if (VpoKeyFolder(key, instance)) return;
  if (view.keyInstance != instance) {
    view.keyInstance = instance;
    view.keyFocus = view.keyAnchor = view.current.singleSelection;
  }
  const int total = view.current.total;
  const int target = VpoKeyMove(key, view.keyFocus, total, VPIO_COLUMNS, VPIO_ROWS);
  if (target == VPO_KEY_NO_MOVE) return;
  const bool extend = VpoKeyExtends() && view.keyAnchor >= 0 && view.keyAnchor < total;
  const int from = extend ? view.keyAnchor : target;
  const int low = from < target ? from : target;
  const int high = from < target ? target : from;
  VpoBatchClear();
  for (int entry = 0; entry < total; ++entry) {
    const bool wanted = entry >= low && entry <= high;
    if ((VpioIsSelected(instance, static_cast<WORD>(entry)) != FALSE) != wanted)
      LPOFDBSELECTBYINDEX(instance, static_cast<WORD>(entry), wanted ? 1 : 0);
  }
  const WORD top =
      VpoKeyTopFor(target / VPIO_COLUMNS, view.current.top, VPIO_ROWS, VpioRowTotal(static_cast<WORD>(total)));
  if (top != view.current.top) {
    view.current.top = top;
    LPOSBOCHANGEITEMTOP(view.window, top);
    VpioPaintPanel();
  } else {
    VpioDrawRows(0, VPIO_ROWS);
  }
  TellBundle();
  if (!extend) view.keyAnchor = target;
  view.keyFocus = target;
}
