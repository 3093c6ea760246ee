// The slate's five item windows (`SPOIWWNDPROC`): the hover picture and the drop while a
// drag passes over a drive, applet or folder item; pressing and dragging a folder or file
// item out; double-clicks; the path box on the right button.
#include <cstdlib>

#include "services/fpo_exports.h"
#include "services/fpo_program.h"
#include "icons/ae_launch.h"
#include "panels/spo_internal.h"
#include "view/vpo_messages.h"
#include "win_icon.h"
#include "win_user.h"

namespace {

// A window not held in itemWindows gives -1, which the mouse cases below test for before they use
// the slot.
int SlotOf(HWND window) {
  for (int slot = 0; slot < SPO_VISIBLE_SLOTS; ++slot)
    if (Spo().itemWindows[slot] == window) return slot;
  return -1;
}

bool TakesDrops(WORD type) { return type == SPO_TYPE_DRIVE || type == SPO_TYPE_APPLET || type == SPO_TYPE_FOLDER; }
bool Parked(WORD type) { return type == SPO_TYPE_FOLDER || type == SPO_TYPE_FILE; }
bool Inside(int x, int y) { return x >= 0 && x < SPO_ITEM_SIZE && y >= 0 && y < SPO_ITEM_SIZE; }

// The point in the slate's terms, as an lParam.
LPARAM ToSlate(HWND window, int x, int y) {
  POINT point{x, y};
  MapWindowPoints(window, Spo().window, &point, 1);
  // Only the low 16 bits of each coordinate are kept, so a negative one survives if it is read
  // back as a signed short.
  return MAKELPARAM(point.x, point.y);
}

// Does nothing unless this very slot shows the hover, so callers need not test first and cannot
// end another slot's hover.
void EndHover(int slot) {
  SpoState& s = Spo();
  if (s.hoverSlot != slot) return;
  s.hoverSlot = -1;
  if (GetCapture() == s.itemWindows[slot]) ReleaseCapture();
  SpoPaintItemIcon(slot, FALSE);
}

void DragMoves(HWND window, int slot, WPARAM keys, int x, int y) {
  SpoState& s = Spo();
  if (Inside(x, y) && TakesDrops(SpoItemAt(SpoItemInSlot(slot)).type)) {
    if (s.hoverSlot != slot) {
      // With the capture held, moves outside the item still arrive here; that is how leaving it is
      // noticed and the hover icon taken back.
      SetCapture(window);
      s.hoverSlot = slot;
      SpoSetLight(SpoLight::Off);
      SpoPaintItemIcon(slot, TRUE);
    }
    return;
  }
  // Left the item, or the item takes no drops: the slate follows the drag again.
  EndHover(slot);
  SendMessage(s.window, WM_MOUSEMOVE, keys, ToSlate(window, x, y));
}

// The item takes the drop only if an earlier move made it the hovering one and the pointer is
// still inside; any other release is passed to the slate in its own coordinates.
void DragReleased(HWND window, int slot, WPARAM keys, int x, int y) {
  SpoState& s = Spo();
  if (s.hoverSlot != slot || !Inside(x, y)) {
    EndHover(slot);
    SendMessage(s.window, WM_LBUTTONUP, keys, ToSlate(window, x, y));
    return;
  }
  // The mouse is let go before the operation: its dialogs and messages need it.
  EndHover(slot);
  SpoDropOnItem(SpoItemInSlot(slot), static_cast<WORD>(keys));
  // Clears the drag state, so it has to come after the drop.
  SpoFinishForeignDrag();
}

// Only notes the press; PressMoves decides later whether it becomes a drag. Drives and applets are
// left out, so they cannot be dragged away.
void Pressed(HWND window, int slot, int x, int y) {
  SpoState& s = Spo();
  if (!Parked(SpoItemAt(SpoItemInSlot(slot)).type)) return;
  s.pressed = TRUE;
  s.pressedSlot = slot;
  s.pressPoint = POINT{x, y};
  SetCapture(window);
}

void PressMoves(HWND window, int x, int y) {
  SpoState& s = Spo();
  // Reaching the distance on one axis is enough. The capture lets x and y go negative, hence the
  // absolute values.
  if (std::abs(x - s.pressPoint.x) < SPO_DRAG_START_DISTANCE && std::abs(y - s.pressPoint.y) < SPO_DRAG_START_DISTANCE)
    return;
  const int index = SpoItemInSlot(s.pressedSlot);
  // The press and the capture end before the slate is told, so later moves no longer count as a
  // press and the mouse is free for the drag.
  s.pressed = FALSE;
  if (GetCapture() == window) ReleaseCapture();
  SpoHighlight(index);
  const HCURSOR cursor = SpoItemAt(index).cursor;
  if (cursor != 0) LPOFPOSETCURSOREVERYWHERE(cursor);
  SendMessage(Spo().window, SPOM_STARTDRAG, static_cast<WPARAM>(index), 0);
}

void ShowWait(void) {
  if (Fpo().waitCursor != 0) SetCursor(Fpo().waitCursor);
}

void DoubleClicked(int slot) {
  const SpoState& s = Spo();
  const int index = SpoItemInSlot(slot);
  if (index < 0) return;
  // A copy, because SpoItemAt returns a reference into the table, where entries shift when items
  // are added or removed during the calls below.
  const SpoItem item = SpoItemAt(index);
  SpoHighlight(index);
  const HWND view = FpoPanelWindows().viewPanel;
  char path[SPO_PATH_SIZE];
  SpoItemText(index, path, sizeof path);
  switch (item.type) {
    case SPO_TYPE_DRIVE:
      ShowWait();
      // Going through BYTE keeps the drive letter from being sign-extended in the wider WPARAM.
      if (view != 0) SendMessage(view, VPOM_SELECTDRIVE, static_cast<WPARAM>(static_cast<BYTE>(item.driveLetter)), 0);
      break;
    case SPO_TYPE_APPLET: {
      const SvcApplet* applet = s.operations.appletAt(item.appletIndex);
      if (applet != nullptr && applet->doubleClick != nullptr) SpoTracked([&] { applet->doubleClick(); });
      break;
    }
    case SPO_TYPE_FOLDER:
      ShowWait();
      if (view != 0) SendMessage(view, VPOM_OPENPATH, 0, reinterpret_cast<LPARAM>(path));
      break;
    case SPO_TYPE_FILE: {
      WORD code = 0;
      LPOAEEXECUTE(path, &code);
      break;
    }
    default:
      break;
  }
  SpoHighlight(-1);
}

}  // namespace

LRESULT CALLBACK SPOIWWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (SpoRefuseClick(message)) return 0;
  SpoState& s = Spo();
  const int slot = SlotOf(window);
  // The signed cast matters while the mouse is captured: 0xFFFF must read as -1, left of the
  // window, not as 65535.
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  switch (message) {
    case WM_PAINT:
      SpoPaintItemIcon(slot, slot >= 0 && s.hoverSlot == slot);
      // The icon is drawn without BeginPaint, so the update region must be cleared by hand or
      // WM_PAINT would keep coming.
      ValidateRect(window, nullptr);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEMOVE:
      if (slot < 0) return 0;
      // A drag from another panel comes first, then an undecided press, then a running item drag,
      // whose moves the slate handles.
      if (SpoDragInProgress()) {
        DragMoves(window, slot, wParam, x, y);
      } else if (s.pressed && s.pressedSlot == slot) {
        PressMoves(window, x, y);
      } else if (s.itemDrag) {
        SendMessage(s.window, WM_MOUSEMOVE, wParam, ToSlate(window, x, y));
      }
      return 0;
    case WM_LBUTTONDOWN:
      if (slot >= 0 && !SpoDragInProgress()) Pressed(window, slot, x, y);
      return 0;
    case WM_LBUTTONUP:
      if (slot < 0) return 0;
      if (SpoDragInProgress()) {
        DragReleased(window, slot, wParam, x, y);
      } else if (s.pressed) {
        // Released before the drag distance was reached: a plain click, so the press is simply
        // forgotten.
        s.pressed = FALSE;
        if (GetCapture() == window) ReleaseCapture();
      } else if (s.itemDrag) {
        SendMessage(s.window, WM_LBUTTONUP, wParam, ToSlate(window, x, y));
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      if (slot >= 0 && !SpoDragInProgress()) DoubleClicked(slot);
      return 0;
    case WM_RBUTTONDOWN: {
      const int index = SpoItemInSlot(slot);
      // For slot -1 the index is -1 too, and SpoItemAt answers that with the free item, so the
      // lookup stays within the table.
      if (slot < 0 || !Parked(SpoItemAt(index).type) || SpoDragInProgress()) return 0;
      POINT click{x, y};
      ClientToScreen(window, &click);
      SpoShowPathBox(index, click);
      return 0;
    }
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
