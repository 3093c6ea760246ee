// The tree view's mouse: tree clicks (expand, collapse, open on a double click), and the
// file list's press and drag selection, auto-scroll, release, opening and note dialog.
#include "view/vpto_internal.h"

#include <cstring>

#include "filesystem/cu_track.h"
#include "filesystem/file_layer.h"
#include "services/fpo_pause.h"
#include "services/fpo_program.h"
#include "services/str_format.h"
#include "icons/ae_launch.h"
#include "services/er_report.h"
#include "view/sbo_messages.h"
#include "view/sbo_scrollbar.h"
#include "view/vplbo_internal.h"
#include "view/vpo_chain.h"
#include "view/vpo_drag.h"
#include "view/vpo_draw.h"
#include "view/vpo_internal.h"
#include "view/vpo_keys.h"
#include "view/vpo_messages.h"
#include "view/vpto_files.h"
#include "view/vpto_tree.h"
#include "win_gdi.h"
#include "win_kernel.h"
#include "win_profile.h"
#include "windows.h"

namespace {

// The entry under file-list y, -1 when none.
int FileEntryAt(int y) {
  if (y < 0 || y >= kWindowHeight) return -1;
  // With top 10, a y in the third visible row gives 2 + 10 = 12. A row past the last entry gives
  // -1 below.
  const int entry = y / VPTO_ROW_HEIGHT + Vpto().current.top;
  return entry < VptoFileTotal() ? entry : -1;
}

bool EntrySelected(int entry) {
  BYTE attribute = 0;
  WORD selection = 0;
  LPOFDBGETENTRYATTRIBUTES(Vpto().current.instance, static_cast<WORD>(entry), &attribute, &selection);
  return selection != 0;
}

void SetSelection(int entry, bool selected) {
  // Skipping entries already in the wanted state lets callers sweep whole ranges while only the
  // changed rows are redrawn.
  if (EntrySelected(entry) == selected) return;
  LPOFDBSELECTBYINDEX(Vpto().current.instance, static_cast<WORD>(entry), selected ? 1 : 0);
  VptoDrawFileRow(entry);
}

void Toggle(int entry) { SetSelection(entry, !EntrySelected(entry)); }

bool InRange(int entry, int anchor, int pointer) {
  // The drag may run either way from the anchor: anchor 5 and pointer 2 cover rows 2 to 5, both
  // ends included.
  return (entry >= anchor && entry <= pointer) || (entry <= anchor && entry >= pointer);
}

void FilePress(HWND window, WPARAM keys, int entry) {
  VptoFileStartSelection(keys, entry);
  VPODragState().selectionDrag = TRUE;
  // Capture brings moves and the release here even when the pointer is outside the list.
  // VptoFileRelease undoes it, together with the clip and the drag flag.
  SetCapture(window);
  RECT confine;
  GetWindowRect(window, &confine);
  // The margin lets the pointer leave the list by ten pixels above or below, which is what starts
  // the auto-scroll. The sides get none.
  confine.top -= kConfineMargin;
  confine.bottom += kConfineMargin;
  ClipCursor(&confine);
}

void FileMoveInside(int y) {
  const int entry = FileEntryAt(y);
  // Skips blank space and moves within one row, so a row is not handled twice in toggle mode.
  if (entry < 0 || entry == Vpto().drag.lastRow) return;
  VptoBringInLine(entry);
}

// The pointer left the file list above (up) or below: one row at a time while the queue
// holds nothing that ends it.
void FileAutoScroll(HWND window, bool up) {
  VptoState& view = Vpto();
  VptoFileDrag& drag = view.drag;
  const int total = VptoFileTotal();
  if (total == 0) return;
  // The list may be shorter than a page: with 5 entries and top 0 the last visible row is 4.
  const int lastVisible =
      view.current.top + VPTO_PAGE_ROWS - 1 < total - 1 ? view.current.top + VPTO_PAGE_ROWS - 1 : total - 1;
  // A quick move can skip rows, so the selection is first carried to the edge the pointer crossed.
  VptoBringInLine(up ? view.current.top : lastVisible);
  for (;;) {
    const bool canScroll = up ? view.current.top > 0 : view.current.top + VPTO_PAGE_ROWS < total;
    if (!canScroll) return;
    const WORD newTop = static_cast<WORD>(up ? view.current.top - 1 : view.current.top + 1);
    // The bar learns the top first: the paint that follows draws its arrows and tack.
    LPOSBOCHANGEITEMTOP(view.files, newTop);
    VptoFileScrollTo(newTop);
    drag.autoScrolled = TRUE;
    // The row the scroll has just brought into view: the first one when going up, the last one
    // when going down.
    const int fresh = up ? newTop : newTop + VPTO_PAGE_ROWS - 1;
    if (drag.toggleMode) {
      Toggle(fresh);
      drag.lastRow = fresh;
    } else {
      VptoBringInLine(fresh);
    }
    MSG message;
    // The loop keeps control from the window procedure, so it must take the mouse messages itself.
    // Those other than a move or the left release are discarded.
    while (PeekMessage(&message, window, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
      if (message.message == WM_LBUTTONUP) {
        // The release has been removed from the queue and will not arrive again, so the drag must
        // end here.
        VptoFileRelease();
        return;
      }
      if (message.message != WM_MOUSEMOVE) continue;
      // The coordinate is signed: 5 pixels above the list is -5, which without the cast would read
      // as 65531 and scroll down.
      const int y = static_cast<SHORT>(HIWORD(message.lParam));
      if (y >= 0 && y <= kInsideLastY) {
        FileMoveInside(y);
        return;
      }
      // The pointer may have crossed to the other side, so the next turn scrolls that way.
      up = y < 0;
    }
  }
}

void FileRightRelease(int entry) {
  VptoState& view = Vpto();
  // The list view's dialog hook is the program's; the tree view may have its own.
  VptoNoteDialogProc dialog = VptoNoteDialog() != nullptr ? VptoNoteDialog() : Vplbo().noteDialog;
  if (dialog == nullptr) return;
  const LPFDBINSTANCE instance = view.current.instance;
  const WORD position = static_cast<WORD>(entry);
  const WORD before = LPOFDBGETNOTESTATE(instance, position);
  WORD after = before;
  if (!VpoRunNoteDialog(dialog, instance, position, &view.current.instance, &after)) return;
  // A different entry count means the list changed while the dialog was open, and `position` could
  // now name another entry.
  if (static_cast<WORD>(instance->lastPosition + 1) != view.current.total) return;
  // Saving or deleting a note stamps the entry's date even when its note state stays: the
  // row shows the entry's date as it is now.
  LPOFDBREFRESHENTRY(instance, position);
  if (after != before) LPOFDBSETNOTESTATE(instance, position, after);
  VptoDrawFileRow(entry);
  if (after == before) return;
  // The bundle is told anew only when this entry is the whole selection.
  if (view.current.singleSelection == entry) {
    VpoBatchRenewSingle(instance);
    VpoBatchSend();
  }
}

// Opens a directory entry of the file list as the new current directory, or launches a file.
void FileOpen(WORD position) {
  VptoState& view = Vpto();
  const LPFDBINSTANCE instance = view.current.instance;
  const FdbEntry& entry = instance->entries[instance->order[position]];
  char name[FDB_NAME_SIZE];
  // The name is raised in a copy, leaving the stored entry as it was read.
  lstrcpy(name, entry.name);
  AnsiUpperBuff(name, static_cast<UINT>(lstrlen(name)));
  char path[FDB_PATH_SIZE];
  const size_t directoryLength = std::strlen(instance->path);
  // A root path already ends in a backslash: "C:\" and "X" give "C:\X", while "C:\A" gets a
  // separator and gives "C:\A\X".
  const bool root = directoryLength > 0 && instance->path[directoryLength - 1] == '\\';
  if (directoryLength + 1 + std::strlen(name) >= sizeof path) {
    VpoTellNotOpened(instance->path, FILE_ERROR_PATH_TOO_LONG);
    return;
  }
  wsprintf(path, root ? "%s%s" : "%s\\%s", instance->path, name);
  VpoBatchClear();
  if ((entry.attribute & DOS_ATTR_DIRECTORY) == 0) {
    WORD code = 0;
    LPOAEEXECUTE(path, &code);
    return;
  }
  // Marks the row as open before the directory is read; the failure branch takes the mark back.
  view.current.openEntry = static_cast<SHORT>(position);
  VptoDrawFileRow(position);
  WORD code = 0;
  LPFDBINSTANCE opened = nullptr;
  {
    // The block ends the wait before a failure is reported, so the message appears under the
    // previous cursor.
    VpoWaitCursor wait(path[0]);
    opened = LPOFDBCREATEINSTANCE(path, "*.*", &code);
  }
  if (opened == nullptr) {
    view.current.openEntry = VPO_NO_ENTRY;
    VptoDrawFileRow(position);
    // These two codes mean the directory is gone and lead to the tree being reset below. Other
    // failures are reported and leave the view where it was.
    if (code != FILE_ERROR_PATH_NOT_FOUND && code != FILE_ERROR_NOTHING_FOUND) {
      VpoTellNotOpened(path, code);
      return;
    }
    char shown[kShownPathLength + 1];
    LPOSTRFORMATPATH(path, shown, kShownPathLength);
    VpoShowMessage(IDS_VPO_PROBLEM_TITLE, kMessageNoPath, shown);
    const char rootPath[] = {instance->path[0], ':', '\0'};
    // The tree still shows a directory that is no longer there, so it is reset and the root of the
    // same drive is opened.
    VptoResetTree(instance->path[0]);
    VptoOpenNodePath(rootPath);
    return;
  }
  // The old descendants hang below the directory being left and are closed first. The current link
  // must be pushed, open entry included, before the next line overwrites it.
  VpoCloseList(VPO_DESCENDANTS, TRUE);
  VpoPushLink(VPO_ANCESTORS, &view.current);
  view.current = VpoStateOf(opened, 0, VPO_NO_ENTRY);
  VptoSyncTree();
  VptoPaintPanel();
  FileSetDriveDirectory(path);
  VpoBatchSend();
}

}  // namespace

void VptoTreeRelease(HWND window, int x, int y) {
  VptoState& view = Vpto();
  if (view.releaseEndsDoubleClick) {
    view.releaseEndsDoubleClick = FALSE;
    return;
  }
  MSG waiting;
  // Waits for a possible second click. PM_NOREMOVE leaves that click in the queue for the
  // double-click handler, and this release then does nothing.
  if (FpoPauseForMessage(window, WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK, PM_NOREMOVE, view.doubleClickTime, &waiting))
    return;
  if (PeekMessage(&waiting, window, WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK, PM_NOREMOVE | PM_NOYIELD)) return;
  VptoDriveTree* tree = VptoTree(view.treeDrive);
  if (tree == nullptr || y < 0) return;
  const size_t row = static_cast<size_t>(y / VPTO_ROW_HEIGHT) + tree->top;
  if (row >= tree->rows.size()) return;
  TreeNode* node = tree->rows[row];
  // A click in the indentation stands for the ancestor whose level it hits: on a node of depth 3,
  // a click in column 1 climbs to the ancestor of depth 1 and collapses that.
  if (node->depth > 0 && x < node->depth * VPTO_LEVEL_WIDTH) {
    TreeNode* ancestor = node;
    const int column = x < 0 ? 0 : x / VPTO_LEVEL_WIDTH;
    while (ancestor->depth > column && ancestor->parent != nullptr) ancestor = ancestor->parent;
    VptoCollapse(ancestor);
    VptoBuildRows(view.treeDrive);
    // If the collapsed ancestor lies above the visible rows, the tree scrolls to the row before
    // it: found at 7 with top 12, top becomes 6. Row 0 stays 0.
    for (size_t i = 0; i < tree->rows.size(); ++i)
      if (tree->rows[i] == ancestor && i < tree->top) tree->top = static_cast<WORD>(i == 0 ? 0 : i - 1);
  } else if (node->expanded) {
    VptoCollapse(node);
    VptoBuildRows(view.treeDrive);
  } else if (node->childrenCount != 0) {
    // When the expansion fails, the drive's tree is built again and its root becomes current, with
    // `currentNode` and the node's own flag set together.
    if (!VptoExpand(node)) {
      VptoBuildTree(view.treeDrive);
      tree->currentNode = tree->root.get();
      tree->root->current = TRUE;
    }
    VptoBuildRows(view.treeDrive);
  }
  // Collapsing leaves fewer rows, so the old top may now lie too far down.
  tree->top = VptoPullBackTop(tree->top, static_cast<WORD>(tree->rows.size()));
  VptoUpdateTreeBar(TRUE);
  VptoPaintPanel();
}

void VptoTreeDoubleClick(int x, int y) {
  VptoState& view = Vpto();
  VptoDriveTree* tree = VptoTree(view.treeDrive);
  if (tree == nullptr || y < 0) return;
  const size_t row = static_cast<size_t>(y / VPTO_ROW_HEIGHT) + tree->top;
  if (row >= tree->rows.size()) return;
  TreeNode* node = tree->rows[row];
  // The indentation belongs to the ancestors, so a double click there does not open this node.
  if (x < node->depth * VPTO_LEVEL_WIDTH) return;
  char path[VPTO_PATH_SIZE];
  if (!VptoNodePath(node, path)) return;
  VptoOpenNodePath(path);
}

WORD VptoFileTotal(void) {
  const VptoState& view = Vpto();
  if (!view.hasCurrent || view.current.instance == nullptr) return 0;
  return static_cast<WORD>(view.current.instance->fileCount + view.current.instance->directoryCount);
}

// Brings the rows from the last row touched to `pointer` into line with the anchor.
void VptoBringInLine(int pointer) {
  VptoFileDrag& drag = Vpto().drag;
  const int from = drag.lastRow;
  if (pointer == from) return;
  const int step = pointer > from ? 1 : -1;
  if (drag.toggleMode) {
    // Starts beyond the last row, which was flipped when it was reached: from 3 to 6 flips 4, 5
    // and 6.
    for (int entry = from + step; entry != pointer + step; entry += step) Toggle(entry);
  } else {
    const int low = from < pointer ? from : pointer;
    const int high = from < pointer ? pointer : from;
    // With anchor 5, moving from 8 back to 6 checks rows 6 to 8: 6 stays selected, 7 and 8 are
    // cleared. Crossing to 3 selects 3 to 5 and clears the rest.
    for (int entry = low; entry <= high; ++entry) SetSelection(entry, InRange(entry, drag.anchor, pointer));
    SetSelection(drag.anchor, true);
  }
  drag.lastRow = pointer;
}

// The selection a press on `entry` starts: that entry alone, or toggled with Shift.
void VptoFileStartSelection(WPARAM keys, int entry) {
  VptoFileDrag& drag = Vpto().drag;
  VpoBatchClear();
  drag.dragging = TRUE;
  drag.autoScrolled = FALSE;
  // Shift counts at the press and holds for the whole drag, whatever the key does later.
  drag.toggleMode = (keys & MK_SHIFT) != 0;
  if (drag.toggleMode) {
    Toggle(entry);
  } else {
    const WORD total = VptoFileTotal();
    for (int other = 0; other < total; ++other)
      if (other != entry) SetSelection(other, false);
    SetSelection(entry, true);
  }
  drag.anchor = entry;
  drag.lastRow = entry;
}

void VptoFileRelease(void) {
  VptoState& view = Vpto();
  VptoFileDrag& drag = view.drag;
  drag.dragging = FALSE;
  drag.anchor = -1;
  drag.lastRow = -1;
  // Recounted in a copy, so view.current keeps the old count for VpoTellSelection to compare with
  // before it stores the new one.
  VpoLinkState now = view.current;
  VpoRecount(&now);
  bool cleared = false;
  // The open mark survives only while its entry is the whole selection; otherwise the child
  // directories shown from it are closed below.
  if (view.current.openEntry != VPO_NO_ENTRY &&
      !(now.selectionCount == 1 && now.singleSelection == view.current.openEntry)) {
    const int open = view.current.openEntry;
    view.current.openEntry = VPO_NO_ENTRY;
    VptoDrawFileRow(open);
    cleared = true;
  }
  if (cleared || drag.autoScrolled) {
    if (drag.autoScrolled) LPOSBOCHANGEITEMTOP(view.files, view.current.top);
    // There are no panes to the right: only the descendants are closed.
    VpoCloseList(VPO_DESCENDANTS, TRUE);
    FileSetDriveDirectory(view.current.instance->path);
  }
  VpoTellSelection(&view.current, now);
  ClipCursor(nullptr);
  ReleaseCapture();
  VPODragState().selectionDrag = FALSE;
}

void VptoFileScrollTo(WORD top) {
  VptoState& view = Vpto();
  view.current.top = top;
  VptoPaintPanel();
}

VptoNoteDialogProc& VptoNoteDialog() {
  static VptoNoteDialogProc proc = nullptr;
  return proc;
}

LRESULT VptoFileMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  VptoState& view = Vpto();
  VptoFileDrag& drag = view.drag;
  if (!view.hasCurrent || view.current.instance == nullptr) return 0;
  const int y = static_cast<SHORT>(HIWORD(lParam));
  // May be -1, so the cases that use a row test it first; moves and releases work without one.
  const int entry = FileEntryAt(y);
  switch (message) {
    case WM_LBUTTONDOWN:
      if (!drag.dragging && entry >= 0) FilePress(window, wParam, entry);
      return 0;
    case WM_MOUSEMOVE:
      if (!drag.dragging) return 0;
      if (y < 0 || y > kInsideLastY)
        FileAutoScroll(window, y < 0);
      else
        FileMoveInside(y);
      return 0;
    case WM_LBUTTONUP:
      if (drag.dragging) VptoFileRelease();
      return 0;
    case WM_LBUTTONDBLCLK:
      if ((wParam & MK_SHIFT) != 0 || drag.dragging || entry < 0) return 0;
      // Unless this entry is already the whole selection, the second click acts as a plain press,
      // with a drag that the coming release ends.
      if (view.current.selectionCount != 1 || view.current.singleSelection != entry) {
        FilePress(window, wParam, entry);
        return 0;
      }
      FileOpen(static_cast<WORD>(entry));
      return 0;
    case WM_RBUTTONUP:
      if (!drag.dragging && entry >= 0) FileRightRelease(entry);
      return 0;
    default:
      return 0;
  }
}
