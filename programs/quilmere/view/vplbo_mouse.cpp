// The list view's mouse: selection by press and drag (Shift toggles), the auto-scroll past
// the pane's edges, the release that tells the bundle, the double-click that opens, and the
// right-button release that opens an entry's note.
#include "filesystem/file_layer.h"
#include "view/sbo_scrollbar.h"
#include "view/vplbo_internal.h"
#include "view/vpo_drag.h"
#include "view/vpo_keys.h"
#include "view/vpo_internal.h"
#include "win_user.h"

namespace {

// The y travels in the high word; the SHORT cast keeps its sign, so a captured pointer above the
// pane gives a negative y (0xFFFB becomes -5), which the drag code reads as "left at the top".
int PointerY(LPARAM lParam) { return static_cast<SHORT>((lParam >> 16) & 0xFFFF); }

ListPane& Pane(int index) { return Vplbo().panes[index]; }

// Changes the instance's entry but not the counts in the pane's link; those are recounted in
// Release. An entry already in the wanted state is neither written nor redrawn, so callers can
// sweep long ranges without flicker.
void SetSelection(int index, int entry, bool selected) {
  const LPFDBINSTANCE instance = Pane(index).link.instance;
  const WORD position = static_cast<WORD>(entry);
  if ((VplboIsSelected(instance, position) != FALSE) == selected) return;
  LPOFDBSELECTBYINDEX(instance, position, selected ? 1 : 0);
  VplboDrawRowDirect(index, entry);
}

void Toggle(int index, int entry) {
  SetSelection(index, entry, VplboIsSelected(Pane(index).link.instance, static_cast<WORD>(entry)) == FALSE);
}

// The selection an entry gets while the pointer rests on `pointer`: inside the range from the
// anchor to the pointer.
bool InRange(int entry, int anchor, int pointer) {
  return (entry >= anchor && entry <= pointer) || (entry <= anchor && entry >= pointer);
}

// Brings the rows from the last row touched to `pointer` into line with the anchor.
void BringInLine(int index, int pointer) {
  // Walks just the strip between the last row touched and the new one, since rows outside it
  // already have their right state. With anchor 5, last row 8 and pointer 3, it visits 3 to 8: 3,
  // 4 and 5 end selected, 6, 7 and 8 deselected.
  VplboDrag& drag = Vplbo().drag;
  const int from = drag.lastRow;
  if (pointer == from) return;
  const int step = pointer > from ? 1 : -1;
  if (drag.toggleMode) {
    // The last row touched was toggled when it was reached, so the walk starts one past it: from 5
    // to 8 it toggles 6, 7 and 8.
    for (int entry = from + step; entry != pointer + step; entry += step) Toggle(index, entry);
  } else {
    const int low = from < pointer ? from : pointer;
    const int high = from < pointer ? pointer : from;
    for (int entry = low; entry <= high; ++entry) SetSelection(index, entry, InRange(entry, drag.anchor, pointer));
    SetSelection(index, drag.anchor, true);
  }
  drag.lastRow = pointer;
}

// The selection a press on `entry` of pane `index` starts: the entry alone, or toggled
// with Shift.
void StartSelection(int index, WPARAM keys, int entry) {
  VplboDrag& drag = Vplbo().drag;
  const ListPane& pane = Pane(index);
  // The batch is emptied first, so that what is sent after this selection holds nothing from an
  // earlier one.
  VpoBatchClear();
  drag.dragging = TRUE;
  drag.autoScrolled = FALSE;
  drag.toggleMode = (keys & MK_SHIFT) != 0;
  drag.pane = index;
  Vplbo().keyPane = index;
  if (drag.toggleMode) {
    Toggle(index, entry);
  } else {
    // Every entry of the directory is visited, including rows scrolled out of sight;
    // VplboDrawRowDirect ignores those, so they change without drawing.
    for (int other = 0; other < pane.link.total; ++other)
      if (other != entry) SetSelection(index, other, false);
    SetSelection(index, entry, true);
  }
  drag.anchor = entry;
  drag.lastRow = entry;
}

void Press(int index, HWND window, WPARAM keys, int entry) {
  StartSelection(index, keys, entry);
  VPODragState().selectionDrag = TRUE;
  // With the capture, moves and the button release reach this pane even when the pointer is
  // outside it; Release gives it back.
  SetCapture(window);
  RECT confine;
  GetWindowRect(window, &confine);
  // The pointer may leave the pane by ten pixels above and below but not sideways. With a
  // 195-pixel window that leaves y from -10 to 204, so -10 to -1 and 202 to 204 are the zones that
  // start the auto-scroll.
  confine.top -= VPLBO_CONFINE_MARGIN;
  confine.bottom += VPLBO_CONFINE_MARGIN;
  ClipCursor(&confine);
}

void Release(int index) {
  VplboDrag& drag = Vplbo().drag;
  ListPane& pane = Pane(index);
  drag.dragging = FALSE;
  drag.anchor = -1;
  drag.lastRow = -1;
  // The recount goes into a copy, so VpoTellSelection below receives both the link as it was
  // before the drag and the new counts.
  VpoLinkState now = pane.link;
  VpoRecount(&now);
  bool cleared = false;
  // A folder stays marked open while it is the sole selected entry. Any other selection clears the
  // mark, redraws its row, and leads to the panes on its right being closed.
  if (pane.link.openEntry != VPO_NO_ENTRY && !(now.selectionCount == 1 && now.singleSelection == pane.link.openEntry)) {
    const int open = pane.link.openEntry;
    pane.link.openEntry = VPO_NO_ENTRY;
    VplboDrawRowDirect(index, open);
    cleared = true;
  }
  if (cleared || drag.autoScrolled) {
    // Auto-scrolling moved the pane's top without telling the scroll bar, so the bar catches up
    // here, before the repaint that draws it.
    if (drag.autoScrolled) LPOSBOCHANGEITEMTOP(pane.window, pane.link.top);
    const int lastClosed = VplboCloseRightOf(index);
    // VplboCloseRightOf returns `index` when it closed nothing. Without auto-scroll the strip
    // starts one further right, so in that case nothing is repainted.
    const int first = drag.autoScrolled ? index : index + 1;
    if (lastClosed >= first) VplboRepaintPanes(first, lastClosed);
    // The panes to the right are gone, so the drive's current directory goes back to the one this
    // pane shows.
    FileSetDriveDirectory(pane.link.instance->path);
  }
  VpoTellSelection(&pane.link, now);
  ClipCursor(nullptr);
  ReleaseCapture();
  VPODragState().selectionDrag = FALSE;
}

void MoveInside(int index, int y) {
  const ListPane& pane = Pane(index);
  // Rows are 13 pixels, so y 195 to 201 still counts as inside the pane but gives row 15, which is
  // no entry; the selection then stays as it is.
  const int entry = VplboHitEntry(y, pane.link.top, pane.link.total);
  if (entry < 0 || entry == Vplbo().drag.lastRow) return;
  BringInLine(index, entry);
}

// The pointer left the pane above (up) or below: scroll one row at a time while the queue
// holds nothing that ends it.
void AutoScroll(int index, HWND window, bool up) {
  ListPane& pane = Pane(index);
  VplboDrag& drag = Vplbo().drag;
  // The last row on screen that holds an entry: with top 3 and 10 entries it is 9, not 17.
  const int lastVisible =
      pane.link.top + VPLBO_ROWS - 1 < pane.link.total - 1 ? pane.link.top + VPLBO_ROWS - 1 : pane.link.total - 1;
  // A fast pointer can skip rows on its way out, so the selection is first brought up to the
  // pane's edge, even when there is nothing left to scroll.
  BringInLine(index, up ? pane.link.top : lastVisible);
  for (;;) {
    const bool canScroll = up ? pane.link.top > 0 : pane.link.top + VPLBO_ROWS < pane.link.total;
    if (!canScroll) return;
    const WORD newTop = static_cast<WORD>(up ? pane.link.top - 1 : pane.link.top + 1);
    VplboScrollPane(index, newTop);
    drag.autoScrolled = TRUE;
    // The entry that has just come into view: scrolling down from top 0 to 1 uncovers entry 15,
    // scrolling up uncovers the new top itself.
    const int fresh = up ? newTop : newTop + VPLBO_ROWS - 1;
    if (drag.toggleMode) {
      Toggle(index, fresh);
      drag.lastRow = fresh;
    } else {
      BringInLine(index, fresh);
    }
    MSG message;
    // Messages are taken from the queue here, inside the handler of the move that left the pane,
    // so the button release has to be acted on in this loop. With no message waiting, the next
    // pass scrolls another row.
    while (PeekMessage(&message, window, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
      if (message.message == WM_LBUTTONUP) {
        Release(index);
        return;
      }
      if (message.message != WM_MOUSEMOVE) continue;
      const int y = PointerY(message.lParam);
      if (y >= 0 && y <= VPLBO_PANE_INSIDE_LAST_Y) {
        MoveInside(index, y);
        return;
      }
      // The pointer can cross to the other side of the pane between two messages, and the scroll
      // then turns round.
      up = y < 0;
    }
  }
}

void RightRelease(int index, int entry) {
  const VplboNoteDialogProc dialog = Vplbo().noteDialog;
  if (dialog == nullptr) return;
  ListPane& pane = Pane(index);
  const LPFDBINSTANCE instance = pane.link.instance;
  const WORD position = static_cast<WORD>(entry);
  const WORD before = LPOFDBGETNOTESTATE(instance, position);
  WORD after = before;
  if (!VpoRunNoteDialog(dialog, instance, position, &pane.link.instance, &after)) return;
  // lastPosition is an index, so one more is the entry count, and the WORD cast turns 0xFFFF into
  // 0. If the count no longer matches the pane's total, `position` may name another entry, and
  // nothing is stored or drawn.
  if (static_cast<WORD>(instance->lastPosition + 1) != pane.link.total) return;
  // Saving or deleting a note stamps the entry's date even when its note state stays: the
  // row shows the entry as it is now.
  LPOFDBREFRESHENTRY(instance, position);
  if (after != before) LPOFDBSETNOTESTATE(instance, position, after);
  VplboDrawRowDirect(index, entry);
  if (after == before) return;
  // The batch is renewed just for an entry that is the pane's single selection and has no open
  // folder beside it.
  if (pane.link.singleSelection == entry && pane.link.openEntry == VPO_NO_ENTRY) {
    VpoBatchRenewSingle(instance);
    VpoBatchSend();
  }
}

}  // namespace

LRESULT VplboPaneMouse(int index, UINT message, WPARAM wParam, LPARAM lParam) {
  ListPane& pane = Pane(index);
  const HWND window = pane.window;
  VplboDrag& drag = Vplbo().drag;
  if (pane.link.instance == nullptr) return 0;
  const int y = PointerY(lParam);
  const int entry = VplboHitEntry(y, pane.link.top, pane.link.total);
  switch (message) {
    case WM_LBUTTONDOWN:
      if (drag.dragging || entry < 0) return 0;
      Press(index, window, wParam, entry);
      return 0;
    case WM_MOUSEMOVE:
      if (!drag.dragging || drag.pane != index) return 0;
      if (y < 0 || y > VPLBO_PANE_INSIDE_LAST_Y)
        AutoScroll(index, window, y < 0);
      else
        MoveInside(index, y);
      return 0;
    case WM_LBUTTONUP:
      if (drag.dragging && drag.pane == index) Release(index);
      return 0;
    case WM_LBUTTONDBLCLK:
      if ((wParam & MK_SHIFT) != 0 || drag.dragging || entry < 0) return 0;
      // A double-click opens only the entry that is already the sole selection. On any other entry
      // it counts as a plain press and starts a drag, which the following button-up ends.
      if (pane.link.selectionCount != 1 || pane.link.singleSelection != entry) {
        Press(index, window, wParam, entry);
        return 0;
      }
      VplboOpenEntry(index, static_cast<WORD>(entry));
      return 0;
    case WM_RBUTTONUP:
      if (!drag.dragging && entry >= 0) RightRelease(index, entry);
      return 0;
    default:
      return 0;
  }
}

void VplboKey(WPARAM key) {
  VplboState& state = Vplbo();
  if (state.drag.dragging) return;
  int index = state.keyPane;
  // Without a usable key pane the keys go to the deepest filled one; the loop runs left to right
  // and keeps the last match.
  if (index < 0 || index >= VPLBO_PANE_COUNT || Pane(index).link.instance == nullptr) {
    index = -1;
    for (int i = 0; i < VPLBO_PANE_COUNT; ++i)
      if (Pane(i).link.instance != nullptr) index = i;
  }
  if (index < 0) return;
  ListPane& pane = Pane(index);
  if (VpoKeyFolder(key, pane.link.instance)) return;
  // The focus and anchor are entry indexes of one directory. When the pane shows another instance
  // they mean nothing, so both restart from its single selection.
  if (state.keyInstance != pane.link.instance) {
    state.keyInstance = pane.link.instance;
    state.keyFocus = state.keyAnchor = pane.link.singleSelection;
  }
  const int total = pane.link.total;
  const int target = VpoKeyMove(key, state.keyFocus, total, 1, VPLBO_ROWS);
  if (target == VPO_KEY_NO_MOVE) return;
  const WORD top = VpoKeyTopFor(target, pane.link.top, VPLBO_ROWS, total);
  // The new top is set and painted before the selection changes, because single-row drawing places
  // rows relative to the top.
  if (top != pane.link.top) {
    pane.link.top = top;
    LPOSBOCHANGEITEMTOP(pane.window, top);
    VplboRepaintPanes(index, index);
  }
  // As a press on the anchor and a drag to the target would select, without the pointer.
  const bool extend = VpoKeyExtends() && state.keyAnchor >= 0 && state.keyAnchor < total;
  // Passing no keys forces range mode, although Shift may be down. With anchor 4 and target 7,
  // this selects 4 alone and BringInLine extends it to 4 through 7.
  StartSelection(index, 0, extend ? state.keyAnchor : target);
  if (extend) BringInLine(index, target);
  Release(index);
  // An extended selection keeps its anchor, so the next Shift move grows or shrinks it from the
  // same entry.
  if (!extend) state.keyAnchor = target;
  state.keyFocus = target;
}
