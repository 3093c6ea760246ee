// The storage slate's window: start-up and shut-down, its links to the drag state and the
// other panels, and `SPOWNDPROC` (painting, a drag from another panel passing over the free
// area or dropped on it, a slate item dragged out to the removal zone, scrolling).
#include <cstring>
#include <initializer_list>

#include "services/fpo_exports.h"
#include "services/fpo_pause.h"
#include "services/fpo_program.h"
#include "services/res_cursor.h"
#include "panels/spo_internal.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_module.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

// Runs the slate's window from creation to destruction and turns its mouse messages into drags,
// drops and scrolling. The slate's functions share gState, which the other slate sources reach
// through Spo(). Two kinds of drag meet here: a foreign one, known through the links, may be
// handed to an item window or dropped on the free area, while an item drag, started by
// SPOM_STARTDRAG, ends in removal or nothing. Links and operations may be set before
// SpoInitialize, which carries them over its reset of the state.
SpoState gState;

constexpr SpoItem kFreeSlot{SPO_TYPE_FREE, 0, 0, 0, 0, 0, 0, 0, 0};

WORD DefaultMerge(LPCPSOURCE source, LPCSTR target) { return CpMergeFiles(source, target); }
WORD NoApplets(void) { return 0; }
const SvcApplet* NoAppletAt(WORD) { return nullptr; }

// Completed reads these two when it runs, so a change reaches gState.operations no sooner than the
// next SpoSetOperations or SpoInitialize.
WORD (*gDefaultAppletCount)(void) = NoApplets;
const SvcApplet* (*gDefaultAppletAt)(WORD index) = NoAppletAt;

// Each missing operation falls back to the program's own.
SpoOperations Completed(const SpoOperations* given) {
  SpoOperations o = given != nullptr ? *given : SpoOperations{};
  if (o.copyFiles == nullptr) o.copyFiles = LPOCPCOPYFILES;
  if (o.moveFiles == nullptr) o.moveFiles = LPOCPMOVEFILES;
  if (o.mergeFiles == nullptr) o.mergeFiles = DefaultMerge;
  if (o.entrySizeTotal == nullptr) o.entrySizeTotal = LPOCPGETENTRYSIZETOTAL;
  if (o.appletCount == nullptr) o.appletCount = gDefaultAppletCount;
  if (o.appletAt == nullptr) o.appletAt = gDefaultAppletAt;
  return o;
}

// The checkpoint number (1 to 3, in order of registration) tells in the error report which class
// failed.
BOOL Register(LPCSTR name, WNDPROC procedure, UINT style, WORD checkpoint) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = procedure;
  wc.hInstance = Fpo().instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = 0;
  wc.lpszClassName = name;
  if (RegisterClass(&wc)) return TRUE;
  ErReport(SPO_UNIT_CLASSES, SPO_FN_CLASSES, checkpoint, 0);
  return FALSE;
}

HWND Child(LPCSTR className, int x, int y, int width, int height, HWND parent) {
  return CreateWindow(className, "", WS_CHILD | WS_VISIBLE, x, y, width, height, parent, 0, Fpo().instance, nullptr);
}

HBITMAP Load(LPCSTR name) { return LoadBitmap(Fpo().instance, name); }

void LoadPictures(void) {
  SpoPictures& p = gState.pictures;
  p.background = Load("SPO");
  p.frame = Load("SPOIW");
  p.lightOn = Load("SPOLITON");
  p.lightRemove = Load("SPOLITON2");
  p.lightOff = Load("SPOLITOFF");
  p.leftOn = Load("SPOPBLEFTON");
  p.leftOff = Load("SPOPBLEFTOFF");
  p.rightOn = Load("SPOPBRIGHTON");
  p.rightOff = Load("SPOPBRIGHTOFF");
  p.pathBox = Load("SPOPATHDB");
}

// Each handle is zeroed after deletion, so a second call finds nothing to delete. The offscreen
// bitmap goes with the loaded pictures.
void DeletePictures(void) {
  SpoPictures& p = gState.pictures;
  for (HBITMAP* bitmap : {&p.background, &p.frame, &p.lightOn, &p.lightRemove, &p.lightOff, &p.leftOn, &p.leftOff,
                          &p.rightOn, &p.rightOff, &p.pathBox}) {
    if (*bitmap != 0) DeleteObject(*bitmap);
    *bitmap = 0;
  }
  if (gState.offscreen != 0) DeleteObject(gState.offscreen);
  gState.offscreen = 0;
}

// Both ends are inclusive: x = 463 is still free area, and 464 is where the removal zone begins.
bool InFreeArea(int x, int y) {
  return x >= SPO_FREE_LEFT && x <= SPO_FREE_RIGHT && y >= SPO_FREE_TOP && y <= SPO_FREE_BOTTOM;
}

// The item window under slate point (x, y), -1 when none.
int SlotAt(int x, int y) {
  // Slot 1 spans x from 13 + 91 = 104 to 141, so x = 110 gives 1, while x = 60 lies in the gap
  // after slot 0 (13 to 50) and gives -1.
  if (y < SPO_SLOT_Y || y >= SPO_SLOT_Y + SPO_ITEM_SIZE) return -1;
  for (int slot = 0; slot < SPO_VISIBLE_SLOTS; ++slot) {
    const int left = SPO_SLOT_X + SPO_SLOT_STEP * slot;
    if (x >= left && x < left + SPO_ITEM_SIZE) return slot;
  }
  return -1;
}

// Whether the item in `slot` takes drops (drives, applets and folders).
bool TakesDrops(int slot) {
  const WORD type = SpoItemAt(SpoItemInSlot(slot)).type;
  return type == SPO_TYPE_DRIVE || type == SPO_TYPE_APPLET || type == SPO_TYPE_FOLDER;
}

// The flag alone is not enough: another window may have taken the capture since, and its capture
// must not be released here. The flag is cleared either way.
void ReleaseSlateCapture(void) {
  if (gState.slateCaptured && GetCapture() == gState.window) ReleaseCapture();
  gState.slateCaptured = FALSE;
}

void CaptureSlate(void) {
  // The capture is taken again when another window, such as an item window, has held it in the
  // meantime.
  if (!gState.slateCaptured || GetCapture() != gState.window) SetCapture(gState.window);
  gState.slateCaptured = TRUE;
}

// The drag goes on outside the slate, so the cursor gets the program's drag rectangle as its limit
// again.
void LeaveSlate(void) {
  ReleaseSlateCapture();
  SpoSetLight(SpoLight::Off);
  LPORESCLIPCURSOR(&Fpo().dragRect);
}

// At the left edge the slate scrolls back one item every SPO_EDGE_SCROLL_MS for as long as
// no message arrives.
void EdgeScroll(void) {
  // With five items or fewer there is nothing to scroll to.
  if (SpoItemCount() <= SPO_VISIBLE_SLOTS) return;
  CaptureSlate();
  // PM_NOREMOVE leaves the message that ends the loop in the queue, so the move or release it
  // carries is still handled in the normal way.
  MSG msg;
  while (!FpoPauseForMessage(0, 0, 0, PM_NOREMOVE, SPO_EDGE_SCROLL_MS, &msg)) SpoScroll(-1);
}

// The tests run from the outside in: off the slate, the left edge, an item that takes drops, then
// the rest of the slate. The edge strip wins over the whole height, and an item that takes no
// drops, such as a file, is treated like the area around it.
void ForeignDragMoves(WPARAM keys, int x, int y) {
  const bool inSlate = x >= 0 && x < SPO_WIDTH && y >= 0 && y < SPO_HEIGHT;
  if (!inSlate) {
    LeaveSlate();
    return;
  }
  if (x <= SPO_EDGE_X) {
    EdgeScroll();
    return;
  }
  const int slot = SlotAt(x, y);
  if (slot >= 0 && TakesDrops(slot)) {
    // The item window takes over: it captures the mouse while the pointer is over it.
    ReleaseSlateCapture();
    // The item window expects its own coordinates: slate point (120, 20) over slot 1 becomes (120
    // - 104, 20 - 13) = (16, 7).
    SendMessage(gState.itemWindows[slot], WM_MOUSEMOVE, keys,
                MAKELPARAM(x - (SPO_SLOT_X + SPO_SLOT_STEP * slot), y - SPO_SLOT_Y));
    return;
  }
  CaptureSlate();
  if (!InFreeArea(x, y)) {
    SpoSetLight(SpoLight::Off);
    return;
  }
  // A dragged group leaves the light off even over the free area.
  SpoSetLight(SpoReadDrag().group ? SpoLight::Off : SpoLight::On);
}

void ForeignDragReleased(int x, int y) {
  ReleaseSlateCapture();
  SpoSetLight(SpoLight::Off);
  // The drop has to come before SpoFinishForeignDrag, which calls endDrag and so clears the drag
  // state the drop works from. The drag is finished even when the release misses the free area.
  if (InFreeArea(x, y)) SpoDropOnSlate();
  SpoFinishForeignDrag();
}

// The clip rectangle is in screen coordinates, hence GetWindowRect. Confining the pointer to the
// slate still lets it reach the removal zone, x = 464 to 523.
void StartItemDrag(int index) {
  RECT slate{};
  GetWindowRect(gState.window, &slate);
  LPORESCLIPCURSOR(&slate);
  SetCapture(gState.window);
  gState.itemDrag = TRUE;
  gState.draggedIndex = index;
}

void ItemDragReleased(int x) {
  gState.itemDrag = FALSE;
  if (GetCapture() == gState.window) ReleaseCapture();
  LPORESCLIPCURSOR(nullptr);
  const HCURSOR arrow = Fpo().arrowCursor != 0 ? Fpo().arrowCursor : LoadCursor(0, IDC_ARROW);
  LPOFPOSETCURSOREVERYWHERE(arrow);
  gState.light = SpoLight::Off;
  if (x >= SPO_REMOVAL_X) {
    const SpoItem& item = SpoItemAt(gState.draggedIndex);
    if (item.type != SPO_TYPE_FOLDER && item.type != SPO_TYPE_FILE)
      ErReport(SPO_UNIT_DRAG, SPO_FN_START, SPO_CHECK_DRAG_TYPE, item.type);
    SpoRemoveItem(gState.draggedIndex);
  }
  // The index is given up only now because the removal above needs it.
  gState.draggedIndex = -1;
  // Every used item is cleared, not just the dragged one, because after a removal the old index
  // may name another item. An empty table has lastIndex -1 and skips the loop.
  for (int i = 0; i <= gState.lastIndex; ++i) gState.items[i].highlight = 0;
  SpoPaintNow();
}

void MouseMoves(WPARAM keys, LPARAM lParam) {
  // Coordinates are signed 16-bit values: with the mouse captured, a pointer two pixels left of
  // the slate sends 0xFFFE, which must read as -2 and not 65534 for the tests on x to work.
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  if (gState.itemDrag) {
    SpoSetLight(x >= SPO_REMOVAL_X ? SpoLight::Remove : SpoLight::Off);
    return;
  }
  if (SpoDragInProgress()) ForeignDragMoves(keys, x, y);
}

void LeftButtonUp(LPARAM lParam) {
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  if (gState.itemDrag) {
    ItemDragReleased(x);
    return;
  }
  if (SpoDragInProgress()) ForeignDragReleased(x, y);
}

}  // namespace

SpoState& Spo(void) { return gState; }

// Null resets every link to absent.
void SpoSetLinks(const SpoLinks* links) { gState.links = links != nullptr ? *links : SpoLinks{}; }
void SpoSetOperations(const SpoOperations* operations) { gState.operations = Completed(operations); }

void SpoSetDefaultApplets(WORD (*count)(void), const SvcApplet* (*at)(WORD index)) {
  gDefaultAppletCount = count != nullptr ? count : NoApplets;
  gDefaultAppletAt = at != nullptr ? at : NoAppletAt;
}

BOOL SpoDragInProgress(void) { return gState.links.dragInProgress != nullptr && gState.links.dragInProgress(); }

// With no drag in progress or no reader linked, the result is all zeros, so callers need no
// separate check for a missing link.
OdpoDragThing SpoReadDrag(void) {
  OdpoDragThing thing{};
  if (SpoDragInProgress() && gState.links.readDrag != nullptr) gState.links.readDrag(&thing);
  return thing;
}

void SpoFinishForeignDrag(void) {
  const HCURSOR arrow = Fpo().arrowCursor != 0 ? Fpo().arrowCursor : LoadCursor(0, IDC_ARROW);
  LPOFPOSETCURSOREVERYWHERE(arrow);
  LPORESCLIPCURSOR(nullptr);
  if (gState.links.endDrag != nullptr) gState.links.endDrag();
  OdpoEndHeldItemDrag();
}

WORD SpoShowMessage(UINT titleId, UINT messageId, LPCSTR argument) {
  return EEShowMessage(titleId, messageId, argument != nullptr ? argument : "");
}

// Without links the bundle counts as normal and the slider as 0. A nonzero result makes SPOWNDPROC
// drop the message before any other handling.
BOOL SpoRefuseClick(UINT message) {
  const WORD state = gState.links.bundleState != nullptr ? gState.links.bundleState() : SPO_BUNDLE_NORMAL;
  return FbpoRefuseClick(message, state, gState.links.slider != nullptr ? gState.links.slider() : 0);
}

HWND SpoWindow(void) { return gState.window; }
HWND SpoItemWindow(int slot) { return slot >= 0 && slot < SPO_VISIBLE_SLOTS ? gState.itemWindows[slot] : 0; }
HWND SpoButtonWindow(BOOL right) { return gState.buttons[right ? 1 : 0]; }

HWND SpoInitialize(void) {
  const FpoProgram& program = Fpo();
  // Both are copied out first because the assignment of a fresh SpoState below would wipe what
  // callers set before start-up.
  const SpoLinks links = gState.links;
  const SpoOperations operations = gState.operations;
  gState = SpoState{};
  gState.links = links;
  gState.operations = Completed(&operations);
  gState.lastIndex = -1;
  gState.firstVisible = SPO_NO_FIRST_VISIBLE;
  gState.hoverSlot = -1;
  gState.pressedSlot = -1;
  gState.draggedIndex = -1;
  gState.pathBoxIndex = -1;
  for (SpoItem& item : gState.items) item = kFreeSlot;

  gState.lake = LPOMEMCREATELAKE(SPO_LAKE_NAME, SPO_LAKE_FLAGS, SPO_LAKE_DROP_FLAGS, SPO_LAKE_BLOCK_SIZE);
  gState.registered[0] = Register(SPO_CLASS, SPOWNDPROC, CS_SAVEBITS, 1);
  gState.registered[1] = Register(SPO_BUTTON_CLASS, SPOPBWNDPROC, CS_SAVEBITS, 2);
  gState.registered[2] = Register(SPO_ITEM_CLASS, SPOIWWNDPROC, CS_DBLCLKS, 3);
  // On this and the next failure, what was already created stays recorded in gState, where
  // SpoTerminate tests each piece before releasing it.
  if (!gState.registered[0] || !gState.registered[1] || !gState.registered[2]) return 0;

  gState.window = Child(SPO_CLASS, SPO_X, SPO_Y, SPO_WIDTH, SPO_HEIGHT, program.frame);
  if (gState.window == 0) return 0;
  gState.buttons[0] =
      Child(SPO_BUTTON_CLASS, SPO_BUTTON_LEFT_X, SPO_BUTTON_Y, SPO_BUTTON_WIDTH, SPO_BUTTON_HEIGHT, gState.window);
  gState.buttons[1] =
      Child(SPO_BUTTON_CLASS, SPO_BUTTON_RIGHT_X, SPO_BUTTON_Y, SPO_BUTTON_WIDTH, SPO_BUTTON_HEIGHT, gState.window);
  for (int slot = 0; slot < SPO_VISIBLE_SLOTS; ++slot)
    gState.itemWindows[slot] = Child(SPO_ITEM_CLASS, SPO_SLOT_X + SPO_SLOT_STEP * slot, SPO_SLOT_Y, SPO_ITEM_SIZE,
                                     SPO_ITEM_SIZE, gState.window);

  gState.pathBoxProc = MakeProcInstance(reinterpret_cast<FARPROC>(SPOPATHDBWNDPROC), program.instance);
  // A missing procedure instance is reported but does not stop the start-up; SpoShowPathBox then
  // returns without showing a box.
  if (gState.pathBoxProc == nullptr) ErReport(SPO_UNIT_START, SPO_FN_START, SPO_CHECK_PROC_INSTANCE, 0);

  LoadPictures();
  {
    // The bitmap must match the window's display format, so it is made from the window's DC; the
    // block gives that DC back before the table is filled.
    HoldWindowDC dc(gState.window);
    gState.offscreen = CreateCompatibleBitmap(dc, SPO_WIDTH, SPO_HEIGHT);
  }
  SpoFillTable();
  return gState.window;
}

void SpoTerminate(void) {
  // The order matters: the settings are written from the table, whose texts are Drops in the Lake,
  // so the table is saved, then freed, and the Lake destroyed last.
  if (gState.lake != 0) {
    SpoWriteSettings();
    SpoFreeTable();
    LPOMEMDESTROYLAKE(gState.lake);
  }
  gState.lake = 0;
  if (gState.window != 0) {
    ReleaseSlateCapture();
    DestroyWindow(gState.window);  // the buttons and item windows with it
  }
  gState.window = 0;
  for (HWND& button : gState.buttons) button = 0;
  for (HWND& item : gState.itemWindows) item = 0;
  // Same order as gState.registered. Windows refuses to unregister a class that still has windows,
  // so this follows DestroyWindow.
  const LPCSTR classes[] = {SPO_CLASS, SPO_BUTTON_CLASS, SPO_ITEM_CLASS};
  for (int i = 0; i < 3; ++i) {
    if (gState.registered[i]) UnregisterClass(classes[i], Fpo().instance);
    gState.registered[i] = FALSE;
  }
  if (gState.pathBoxProc != nullptr) FreeProcInstance(gState.pathBoxProc);
  gState.pathBoxProc = nullptr;
  DeletePictures();
  gState.paintEnabled = FALSE;
}

LRESULT CALLBACK SPOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (SpoRefuseClick(message)) return 0;
  switch (message) {
    case WM_PAINT:
      // Drawn through the slate's own DC: the slate is also sent WM_PAINT with nothing to
      // update when the frame restores its panels.
      if (gState.window == window) {
        HoldWindowDC dc(window);
        SpoPaintAll(dc);
      }
      // No BeginPaint is used, so the update region must be cleared by hand; otherwise Windows
      // would keep sending WM_PAINT.
      ValidateRect(window, nullptr);
      return 0;
    case WM_ERASEBKGND:
      // Claims the erase as done, since the class has no background brush and the painting covers
      // the slate.
      return 1;
    case WM_MOUSEMOVE:
      MouseMoves(wParam, lParam);
      return 0;
    case WM_LBUTTONUP:
      LeftButtonUp(lParam);
      return 0;
    case SPOM_SCROLLNEXT:
      SpoScroll(1);
      return 0;
    case SPOM_SCROLLPREV:
      SpoScroll(-1);
      return 0;
    case SPOM_STARTDRAG:
      StartItemDrag(static_cast<int>(wParam));
      return 0;
    case SPOM_REDRAW:
      SpoPaintNow();
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
