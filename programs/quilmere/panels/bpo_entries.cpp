// The five entry windows of the pad: dragging a trail entry's selection out, dropping a
// selection dragged from elsewhere on a drive root or folder of the trail (copy, move or
// merge), and double-clicking an entry to go there.
#include <cstdlib>

#include "filesystem/cu_track.h"
#include "services/fpo_exports.h"
#include "services/fpo_program.h"
#include "services/res_cursor.h"
#include "icons/ae_launch.h"
#include "panels/bpo_internal.h"
#include "services/er_report.h"
#include "view/vpo_drag.h"
#include "view/vpo_messages.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

constexpr int kDragStartDistance = 3;  // pixels a press must move to become a drag
constexpr int kCheckFreeFollower = 1;

// A press that may become a drag, and the entry window a foreign drag hovers over.
struct EntryPress {
  int slot = -1;  // the pressed slot, -1: none
  POINT point{};
  HCURSOR cursor = 0;
  HWND hovered = 0;  // captured while a drag hovers over its target entry
};
EntryPress gPress;

HCURSOR ArrowCursor(void) { return Fpo().arrowCursor != 0 ? Fpo().arrowCursor : LoadCursor(0, IDC_ARROW); }

int IndexOfSlot(int slot) {
  const BpoState& bpo = Bpo();
  if (slot < 0 || bpo.first < 0) return -1;
  const int index = bpo.first + slot;
  return index <= BpoLastIndex() ? index : -1;
}

HWND ViewPanel(void) {
  const HWND view = FpoPanelWindows().viewPanel;
  return view != 0 && IsWindow(view) ? view : 0;
}

void SendToView(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND view = ViewPanel();
  if (view != 0) SendMessage(view, message, wParam, lParam);
}

BOOL IsTarget(const BpoEntry& entry) { return BpoIsRoot(entry) || BpoIsFolder(entry); }

void StopHover(void) {
  if (gPress.hovered == 0) return;
  const HWND window = gPress.hovered;
  gPress.hovered = 0;
  if (GetCapture() == window) ReleaseCapture();
  const int slot = BpoSlotOfWindow(window);
  if (slot >= 0) BpoPaintEntryWindow(window, slot, FALSE);
}

}  // namespace

// Ends a drag released where nothing takes it.
void BpoEndDragWithoutDrop(void) {
  StopHover();
  LPOFPOSETCURSOREVERYWHERE(ArrowCursor());
  LPORESCLIPCURSOR(nullptr);
  BpoEndDrag();
  OdpoEndHeldItemDrag();
}

namespace {

void EndDragWithoutDrop(void) { BpoEndDragWithoutDrop(); }

void StartDrag(int index) {
  const BpoEntry& entry = Bpo().trail[index];
  OdpoDragThing thing{};
  // A path the drag state cannot hold whole is not dragged: a cut path would name another
  // file or folder to whoever takes the drop.
  if (entry.text != nullptr && entry.subKind != BPO_SUB_GROUP &&
      lstrlen(entry.text) >= static_cast<int>(sizeof thing.path)) {
    gPress.slot = -1;
    LPORESCLIPCURSOR(nullptr);
    return;
  }
  LPORESCLIPCURSOR(&Fpo().dragRect);
  LPOFPOSETCURSOREVERYWHERE(gPress.cursor);
  thing.group = entry.subKind == BPO_SUB_GROUP;
  thing.folder = BpoIsFolder(entry);
  lstrcpyn(thing.name, BpoDisplayName(entry), sizeof thing.name);
  if (entry.text != nullptr && !thing.group)
    lstrcpyn(thing.path, entry.text, sizeof thing.path);
  else if (entry.instance != nullptr)
    lstrcpyn(thing.path, entry.instance->path, sizeof thing.path);
  thing.instance = entry.instance;
  thing.icon = entry.icon;
  thing.cursor = entry.cursor;
  Bpo().padMark = TRUE;
  gPress.slot = -1;
  BpoStartDrag(&thing);
}

void Press(HWND window, int slot, LPARAM lParam) {
  const int index = IndexOfSlot(slot);
  if (index < 0 || BpoDragInProgress()) return;
  const BpoEntry& entry = Bpo().trail[index];
  if (BpoIsRoot(entry) || entry.cursor == 0) return;
  RECT rect;
  GetWindowRect(window, &rect);
  LPORESCLIPCURSOR(&rect);
  gPress.slot = slot;
  gPress.point = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  gPress.cursor = entry.cursor;
}

void Move(HWND window, int slot, LPARAM lParam) {
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  if (BpoDragInProgress()) {
    if (Bpo().padMark) return;
    const int index = IndexOfSlot(slot);
    const bool inside = x >= 0 && x < BPO_ENTRY_SIZE && y >= 0 && y < BPO_ENTRY_SIZE;
    if (gPress.hovered == window) {
      if (!inside) StopHover();
    } else if (inside && index >= 0 && IsTarget(Bpo().trail[index])) {
      StopHover();
      gPress.hovered = window;
      SetCapture(window);
      BpoPaintEntryWindow(window, slot, TRUE);
    }
    return;
  }
  if (gPress.slot != slot) return;
  if (std::abs(x - gPress.point.x) < kDragStartDistance && std::abs(y - gPress.point.y) < kDragStartDistance) return;
  if (OdpoHoldsItem()) return;
  const int index = IndexOfSlot(slot);
  if (index >= 0) StartDrag(index);
}

// The keys at the release choose the operation; Shift alone (0) cancels, and a combination
// that names none repeats the one stored before.
WORD OperationOf(WPARAM keys) {
  const BOOL control = (keys & MK_CONTROL) != 0;
  const BOOL shift = (keys & MK_SHIFT) != 0;
  const BOOL other = GetKeyState(VK_MENU) < 0;
  if (other) return Bpo().lastOperation;
  if (control && shift) return ER_CONTEXT_MERGE;
  if (control) return ER_CONTEXT_MOVE;
  if (shift) return 0;
  return ER_CONTEXT_COPY;
}

WORD RunOperation(WORD operation, LPCPSOURCE source, LPCSTR target) {
  const BpoOperations& operations = Bpo().operations;
  switch (operation) {
    case ER_CONTEXT_MOVE:
      return operations.moveFiles != nullptr ? operations.moveFiles(source, target, 1, 0)
                                             : LPOCPMOVEFILES(source, target, 1, 0);
    case ER_CONTEXT_MERGE:
      return operations.mergeFiles != nullptr ? operations.mergeFiles(source, target) : CpMergeFiles(source, target);
    default:
      return operations.copyFiles != nullptr ? operations.copyFiles(source, target) : LPOCPCOPYFILES(source, target);
  }
}

void Drop(HWND window, int slot, WPARAM keys) {
  const int index = IndexOfSlot(slot);
  if (gPress.hovered != window || index < 0 || !IsTarget(Bpo().trail[index])) {
    // Files, groups and free slots take no drop: the drag ends here with nothing done.
    EndDragWithoutDrop();
    return;
  }
  const BpoEntry& entry = Bpo().trail[index];
  char target[FDB_PATH_SIZE + FDB_NAME_SIZE + 1];
  if (BpoIsRoot(entry)) {
    target[0] = entry.driveLetter;
    target[1] = ':';
    target[2] = '\0';
  } else {
    lstrcpyn(target, entry.text != nullptr ? entry.text : "", sizeof target);
  }
  const WORD operation = OperationOf(keys);
  // Shift alone cancels; a folder deeper than any directory an operation can work in takes
  // nothing either.
  if (operation == 0 || lstrlen(target) >= CP_PATH_SIZE) {
    EndDragWithoutDrop();
    return;
  }
  ErSetContextWord(operation);
  Bpo().lastOperation = operation;
  OdpoDragThing thing{};
  BpoReadDrag(&thing);
  CpSource source{CP_SOURCE_SELECTION, thing.instance};

  LPOFPOSETCURSOREVERYWHERE(ArrowCursor());
  if (Fpo().waitCursor != 0) SetCursor(Fpo().waitCursor);
  LPORESCLIPCURSOR(nullptr);
  // A copy or merge leaves the held item's entries where they are; a move may take them.
  CUBegin(operation == ER_CONTEXT_MOVE ? 0 : 1);
  if (thing.instance != nullptr) RunOperation(operation, &source, target);
  StopHover();
  CUEnd();
  OdpoEndHeldItemDrag();
  LPOFPOSETCURSOREVERYWHERE(ArrowCursor());
  BpoEndDrag();
}

void Release(HWND window, int slot, WPARAM keys) {
  if (BpoDragInProgress()) {
    if (Bpo().padMark) {
      // The pad's own drag is not taken by the trail.
      EndDragWithoutDrop();
      return;
    }
    Drop(window, slot, keys);
    return;
  }
  if (gPress.slot >= 0) {
    gPress.slot = -1;
    LPORESCLIPCURSOR(nullptr);
  }
}

void DoubleClick(int slot) {
  BpoState& bpo = Bpo();
  const int index = IndexOfSlot(slot);
  gPress.slot = -1;
  if (index >= 0) {
    const BpoEntry& entry = bpo.trail[index];
    if (entry.kind == BPO_KIND_CURRENT) {
      if (entry.subKind == BPO_SUB_ROOT || entry.subKind == BPO_SUB_FOLDER) {
        SendToView(VPOM_OPENINSTANCE, 0, 0);
      } else if (entry.subKind == BPO_SUB_FILE && entry.text != nullptr) {
        WORD code = 0;
        LPOAEEXECUTE(entry.text, &code);
      }
    } else if (entry.kind == BPO_KIND_PASSED_FOLDER) {
      const BpoEntry& next = bpo.trail[index + 1];
      if (next.kind == BPO_KIND_FREE || next.kind == 0)
        ErReport(BPO_UNIT_ENTRY, BPO_FN_DOUBLE_CLICK, kCheckFreeFollower, static_cast<DWORD>(index + 1));
      const LPFDBINSTANCE contents = next.instance;
      const LPFDBINSTANCE own = entry.instance;
      while (BpoLastIndex() > index) BpoRemove(0, bpo.trail[BpoLastIndex()].instance);
      SendMessage(bpo.window, BPOM_SETCOUNT, 1, reinterpret_cast<LPARAM>(own));
      SendToView(VPOM_OPENINSTANCE, 0, reinterpret_cast<LPARAM>(contents));
    } else if (entry.kind == BPO_KIND_PASSED_ROOT) {
      const LPFDBINSTANCE root = entry.instance;
      SendMessage(bpo.window, BPOM_NEWROOT, static_cast<BYTE>(entry.driveLetter), reinterpret_cast<LPARAM>(root));
      BpoSetArrows(bpo.leftEnabled, FALSE);
      SendToView(VPOM_OPENINSTANCE, 0, reinterpret_cast<LPARAM>(root));
    }
  }
  LPORESCLIPCURSOR(nullptr);
}

}  // namespace

// --- the drag state ---------------------------------------------------------------------------

// The pad's own drag also ends when the view panel clears the shared flag (a release over a
// view ends another panel's drag there).
BOOL BPODragInProgress(void) {
  BpoState& bpo = Bpo();
  if (bpo.ownDragging && !VPODragState().panelDrag) {
    bpo.ownDragging = FALSE;
    bpo.ownThing = OdpoDragThing{};
  }
  return bpo.ownDragging;
}
void BPOReadDrag(OdpoDragThing* thing) {
  if (thing != nullptr) *thing = Bpo().ownThing;
}
BOOL BPODragStartedInPad(void) { return Bpo().padMark; }
void BPOClearPadMark(void) { Bpo().padMark = FALSE; }

BOOL BpoDragInProgress(void) {
  const BpoLinks& links = Bpo().links;
  return links.dragInProgress != nullptr ? links.dragInProgress() : BPODragInProgress();
}

void BpoReadDrag(OdpoDragThing* thing) {
  const BpoLinks& links = Bpo().links;
  if (links.readDrag != nullptr)
    links.readDrag(thing);
  else
    BPOReadDrag(thing);
}

void BpoStartDrag(const OdpoDragThing* thing) {
  BpoState& bpo = Bpo();
  if (bpo.links.startDrag != nullptr) {
    bpo.links.startDrag(thing);
    return;
  }
  bpo.ownThing = *thing;
  bpo.ownDragging = TRUE;
  VPODragState().panelDrag = TRUE;
}

void BpoEndDrag(void) {
  BpoState& bpo = Bpo();
  bpo.padMark = FALSE;
  if (bpo.links.endDrag != nullptr) {
    bpo.links.endDrag();
    return;
  }
  bpo.ownThing = OdpoDragThing{};
  bpo.ownDragging = FALSE;
  VPODragState().panelDrag = FALSE;
}

LRESULT CALLBACK PPOIWWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const int slot = BpoSlotOfWindow(window);
  if (slot < 0) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      BpoPaintEntryWindow(window, slot, gPress.hovered == window);
      ValidateRect(window, nullptr);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      Press(window, slot, lParam);
      return 0;
    case WM_MOUSEMOVE:
      Move(window, slot, lParam);
      return 0;
    case WM_LBUTTONUP:
      Release(window, slot, wParam);
      return 0;
    case WM_LBUTTONDBLCLK:
      DoubleClick(slot);
      return 0;
    case WM_DESTROY:
      if (gPress.hovered == window) {
        gPress.hovered = 0;
        if (GetCapture() == window) ReleaseCapture();
      }
      if (gPress.slot == slot) gPress.slot = -1;
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
