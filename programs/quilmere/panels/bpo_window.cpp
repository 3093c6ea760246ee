// The bundle window: start-up and shut-down, its pictures, the windows of the face shown,
// and BPOWNDPROC, which takes the views' trail messages, the arrows' scrolling and the
// slider's roll out and roll back.
#include <cstring>
#include <initializer_list>

#include "services/fpo_program.h"
#include "panels/bpo_internal.h"
#include "panels/fbpo_buttons.h"
#include "panels/ipo_info.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_user.h"

namespace {

constexpr int kCheckLake = 1;
constexpr int kCheckClass = 2;

// The one state the bundle's painting, rolling and trail code reach through Bpo(). BPOInitialize
// clears it, so a value that must outlive a restart has to be carried across there.
BpoState gState;

HBITMAP Load(LPCSTR name) { return LoadBitmap(Fpo().instance, name); }

// Takes the handle by reference and zeroes it, so a second call on the same picture does nothing.
void Delete(HBITMAP& bitmap) {
  if (bitmap != 0) DeleteObject(bitmap);
  bitmap = 0;
}

// A picture that fails to load stays 0, which the pad's Draw skips, so one missing bitmap costs
// only its own mark or frame.
void LoadPictures(void) {
  BpoPictures& pictures = gState.pictures;
  pictures.pad = Load("PPO");
  pictures.leftOn = Load("PPOLEFTON");
  pictures.leftOff = Load("PPOLEFTOF");
  pictures.rightOn = Load("PPORIGHTON");
  pictures.rightOff = Load("PPORIGHTOF");
  pictures.well = Load("SPOIW");
  pictures.passedArrow = Load("PPOARROW");
  pictures.noteMark = Load("VPOSFANOTEOF");
  pictures.readOnlyMark = Load("VPOSFAROOF");
  pictures.hiddenMark = Load("VPOSFAHIDOF");
  pictures.systemMark = Load("VPOSFASYSOF");
  for (int i = 0; i < BPO_COMMAND_BUTTONS; ++i) {
    pictures.commandOn[i] = Load(kBpoCommands[i].on);
    pictures.commandOff[i] = Load(kBpoCommands[i].off);
  }
}

// The command pad picture, composed once: "CBPO" in a bitmap of the bundle's size.
void ComposeCommandPad(void) {
  const HBITMAP source = Load("CBPO");
  {
    HoldWindowDC screen(gState.window);
    // Made compatible with the window's DC, since a fresh memory DC would yield a monochrome
    // bitmap.
    gState.pictures.commandPad = CreateCompatibleBitmap(screen, BPO_WIDTH, BPO_HEIGHT);
    HoldMemoryDC target(screen);
    HoldMemoryDC from(screen);
    HoldSelection targetPicture(target, gState.pictures.commandPad);
    const RECT all = {0, 0, BPO_WIDTH, BPO_HEIGHT};
    // Gives the picture defined contents even when "CBPO" could not be loaded and the copy below
    // is skipped.
    FillRect(target, &all, Fpo().navyBrush);
    HoldSelection fromPicture(from, source);
    if (source != 0) BitBlt(target, 0, 0, BPO_WIDTH, BPO_HEIGHT, from, 0, 0, SRCCOPY);
  }
  // The inner block has ended the selections by now; GDI does not delete a bitmap that is still
  // selected into a DC.
  if (source != 0) DeleteObject(source);
}

void DeletePictures(void) {
  BpoPictures& pictures = gState.pictures;
  for (HBITMAP* bitmap : {&pictures.pad, &pictures.commandPad, &pictures.leftOn, &pictures.leftOff, &pictures.rightOn,
                          &pictures.rightOff, &pictures.well, &pictures.passedArrow, &pictures.noteMark,
                          &pictures.readOnlyMark, &pictures.hiddenMark, &pictures.systemMark})
    Delete(*bitmap);
  for (int i = 0; i < BPO_COMMAND_BUTTONS; ++i) {
    Delete(pictures.commandOn[i]);
    Delete(pictures.commandOff[i]);
  }
  // Non-zero when the bundle shuts down while the command pad is out, as BpoRollBack is what
  // normally frees it.
  Delete(gState.savedPad);
}

BOOL RegisterOne(LPCSTR name, WNDPROC procedure, UINT style) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = procedure;
  wc.hInstance = Fpo().instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  // No class brush, so Windows does not fill the windows before their own painting and they do not
  // flash.
  wc.hbrBackground = 0;
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

HWND MakeChild(LPCSTR className, int x, int y, int width, int height) {
  const HWND child = CreateWindow(className, "", WS_CHILD | WS_VISIBLE, x, y, width, height, gState.window, 0,
                                  Fpo().instance, nullptr);
  // The command button class is registered at the first roll out with the plain arrow, so a cursor
  // chosen earlier through BPOSetCursor has to be applied once a window exists.
  if (child != 0 && gState.classCursor != 0) SetClassWord(child, GCW_HCURSOR, gState.classCursor);
  return child;
}

void Paint(HWND window) {
  if (gState.state == BPO_STATE_COMMANDS) {
    HoldWindowDC dc(window);
    HoldMemoryDC memory(dc);
    HoldSelection picture(memory, gState.pictures.commandPad);
    BitBlt(dc, 0, 0, BPO_WIDTH, BPO_HEIGHT, memory, 0, 0, SRCCOPY);
  } else {
    BpoPaintFull();
  }
  // Painting goes without BeginPaint, so the update region must be cleared here; otherwise Windows
  // would keep sending WM_PAINT.
  ValidateRect(window, nullptr);
}

}  // namespace

BpoState& Bpo(void) { return gState; }

// A state of 0, as before start-up, counts as the pad.
WORD BPOGetState(void) { return gState.state != 0 ? gState.state : static_cast<WORD>(BPO_STATE_PAD); }
BOOL BPOIsNormal(void) { return BPOGetState() == BPO_STATE_PAD; }
HWND BPOGetWindow(void) { return gState.window; }

HWND BpoInformationPanel(void) {
  const HWND panel = FpoPanelWindows().informationPanel;
  // The stored handle may outlive its window; returning 0 then lets BpoTellInformation skip the
  // send.
  return panel != 0 && IsWindow(panel) ? panel : 0;
}

HWND BpoFunctionButtons(void) {
  const HWND buttons = FpoPanelWindows().functionButtons;
  return buttons != 0 && IsWindow(buttons) ? buttons : 0;
}

// Keeps a copy, and null resets to empty links. May be called before BPOInitialize, which
// preserves them.
void BPOSetLinks(const BpoLinks* links) { gState.links = links != nullptr ? *links : BpoLinks{}; }
void BPOSetOperations(const BpoOperations* operations) {
  gState.operations = operations != nullptr ? *operations : BpoOperations{};
}

// Expects a real window: 0 would match a slot whose window does not exist.
int BpoSlotOfWindow(HWND window) {
  for (int slot = 0; slot < BPO_VISIBLE_SLOTS; ++slot)
    if (gState.entries[slot] == window) return slot;
  return -1;
}

void BPOSetCursor(HCURSOR cursor) {
  gState.classCursor = cursor;
  if (gState.window != 0) SetClassWord(gState.window, GCW_HCURSOR, cursor);
  for (HWND arrow : {gState.leftArrow, gState.rightArrow})
    if (arrow != 0) SetClassWord(arrow, GCW_HCURSOR, cursor);
  // A class word is shared by every window of the class, so setting it through the first window
  // covers its siblings.
  if (gState.entries[0] != 0) SetClassWord(gState.entries[0], GCW_HCURSOR, cursor);
  if (gState.commands[0] != 0) SetClassWord(gState.commands[0], GCW_HCURSOR, cursor);
}

void BpoCreatePadWindows(void) {
  if (!gState.padRegistered) return;
  gState.leftArrow = MakeChild(PPO_ARROW_CLASS, BPO_LEFT_ARROW_X, BPO_ARROW_Y, BPO_ARROW_WIDTH, BPO_ARROW_HEIGHT);
  gState.rightArrow = MakeChild(PPO_ARROW_CLASS, BPO_RIGHT_ARROW_X, BPO_ARROW_Y, BPO_ARROW_WIDTH, BPO_ARROW_HEIGHT);
  // Must match the position DrawEntryAt uses, because BpoPaintEntryWindow subtracts the same
  // offset to draw the slot's entry at the window's origin.
  for (int slot = 0; slot < BPO_VISIBLE_SLOTS; ++slot)
    gState.entries[slot] =
        MakeChild(PPO_ENTRY_CLASS, BPO_SLOT_X + BPO_SLOT_STEP * slot, BPO_SLOT_Y, BPO_ENTRY_SIZE, BPO_ENTRY_SIZE);
}

// The handles are zeroed because painting and BpoSetArrows test them before sending; trail
// messages that arrive while the command pad is out then find no windows to address.
void BpoDestroyPadWindows(void) {
  for (HWND* window : {&gState.leftArrow, &gState.rightArrow}) {
    if (*window != 0) DestroyWindow(*window);
    *window = 0;
  }
  for (HWND& entry : gState.entries) {
    if (entry != 0) DestroyWindow(entry);
    entry = 0;
  }
}

void BpoCreateCommandButtons(void) {
  // Registered on first use and remembered, so later roll outs only create windows. After a
  // failure the next roll out tries again.
  if (!gState.commandsRegistered) {
    gState.commandsRegistered = RegisterOne(CBPO_BUTTON_CLASS, CBPOPBWNDPROC, CS_SAVEBITS);
    if (!gState.commandsRegistered) return;
  }
  for (int i = 0; i < BPO_COMMAND_BUTTONS; ++i)
    gState.commands[i] =
        MakeChild(CBPO_BUTTON_CLASS, kBpoCommands[i].x, kBpoCommands[i].y, BPO_COMMAND_WIDTH, BPO_COMMAND_HEIGHT);
}

void BpoDestroyCommandButtons(void) {
  for (HWND& button : gState.commands) {
    if (button != 0) DestroyWindow(button);
    button = 0;
  }
}

HWND BPOInitialize(void) {
  const FpoProgram& program = Fpo();
  // Set from outside, possibly before start-up, so these are saved around the reset of the state.
  const BpoLinks links = gState.links;
  const BpoOperations operations = gState.operations;
  const BpoCommands commands = gState.commandProcs;
  gState = BpoState{};
  gState.links = links;
  gState.operations = operations;
  gState.commandProcs = commands;
  gState.state = BPO_STATE_PAD;
  // No first entry yet: DrawVisible draws nothing and the entry windows paint plain navy until
  // BpoNewRoot sets it to 0.
  gState.first = -1;
  gState.lastOperation = ER_CONTEXT_COPY;
  gState.lake = LPOMEMCREATELAKE(BPO_LAKE_NAME, BPO_LAKE_FLAGS, BPO_LAKE_DROP_FLAGS, BPO_LAKE_BLOCK_SIZE);
  if (gState.lake == 0) {
    ErReport(BPO_UNIT_START, BPO_FN_START, kCheckLake, 0);
    return 0;
  }
  if (!RegisterOne(BPO_CLASS, BPOWNDPROC, 0)) {
    ErReport(BPO_UNIT_START, BPO_FN_START, kCheckClass, 0);
    return 0;
  }
  gState.registered = TRUE;
  gState.window = CreateWindow(BPO_CLASS, "", WS_CHILD | WS_VISIBLE, BPO_X, BPO_Y, BPO_WIDTH, BPO_HEIGHT, program.frame,
                               0, program.instance, nullptr);
  if (gState.window == 0) return 0;
  // Needs the window already created, as ComposeCommandPad takes its DC from it.
  LoadPictures();
  ComposeCommandPad();
  // Both classes are needed; otherwise BpoCreatePadWindows makes no children. CS_DBLCLKS lets the
  // entry windows receive double-clicks.
  gState.padRegistered =
      RegisterOne(PPO_ARROW_CLASS, PPOPBWNDPROC, 0) && RegisterOne(PPO_ENTRY_CLASS, PPOIWWNDPROC, CS_DBLCLKS);
  for (BpoEntry& entry : gState.trail) entry.kind = BPO_KIND_FREE;
  BpoCreatePadWindows();
  return gState.window;
}

void BPOTerminate(void) {
  const HINSTANCE instance = Fpo().instance;
  // Must come before the Lake goes: the entries' texts are locked Drops in it, and releasing a
  // file's icon still reads its text.
  BpoClearTrail();
  if (gState.lake != 0) LPOMEMDESTROYLAKE(gState.lake);
  gState.lake = 0;
  BpoDestroyPadWindows();
  BpoDestroyCommandButtons();
  if (gState.window != 0) DestroyWindow(gState.window);
  // Compared before the handle is zeroed, and cleared only when it names this window.
  if (FpoPanelWindows().bundle == gState.window) FpoPanelWindows().bundle = 0;
  gState.window = 0;
  // The windows are destroyed first, since UnregisterClass fails while a window of the class
  // exists.
  if (gState.registered) UnregisterClass(BPO_CLASS, instance);
  if (gState.padRegistered) {
    UnregisterClass(PPO_ARROW_CLASS, instance);
    UnregisterClass(PPO_ENTRY_CLASS, instance);
  }
  if (gState.commandsRegistered) UnregisterClass(CBPO_BUTTON_CLASS, instance);
  gState.registered = gState.padRegistered = gState.commandsRegistered = FALSE;
  DeletePictures();
  gState.state = BPO_STATE_PAD;
}

LRESULT CALLBACK BPOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Meaningful only for the set-count, remove and new-root messages; BPOM_BATCH reads lParam as
  // its array of records.
  const LPFDBINSTANCE instance = reinterpret_cast<LPFDBINSTANCE>(lParam);
  switch (message) {
    case WM_PAINT:
      // Drawn through the bundle's own DC: the frame also sends WM_PAINT with nothing to
      // update when it restores its panels.
      Paint(window);
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased, since painting covers the whole bundle.
      return 1;
    case WM_LBUTTONUP:
      // A drag released between the pad's windows drops nothing.
      if (BpoDragInProgress()) BpoEndDragWithoutDrop();
      return 0;
    case BPOM_ROLLOUT:
      // The state test makes a repeated roll out harmless; without it the pad would be composed
      // and animated again over the command pad.
      if (gState.state == BPO_STATE_PAD) BpoRollOut();
      return 0;
    case BPOM_ROLLBACK:
      if (gState.state == BPO_STATE_COMMANDS) BpoRollBack();
      return 0;
    case BPOM_SETCOUNT:
      BpoSetCount(static_cast<WORD>(wParam), instance);
      return 0;
    case BPOM_REMOVE:
      BpoRemove(static_cast<WORD>(wParam), instance);
      return 0;
    case BPOM_NEWROOT:
      BpoNewRoot(static_cast<char>(LOBYTE(wParam)), instance);
      return 0;
    case BPOM_BATCH:
      // Here wParam is the number of records. A new root followed by a count of 1 changes the
      // trail twice but paints the strip once, at the end, and sends only the last information
      // message.
      BpoBatch(static_cast<WORD>(wParam), reinterpret_cast<const void*>(lParam));
      return 0;
    case BPOM_RESETSCROLL:
      BpoResetScroll();
      return 0;
    case BPOM_SCROLLBACK:
      // With seven entries and five slots, the last index is 6 and the end position is 2. One step
      // back makes it 1, and 6 - 1 = 5 leaves an entry beyond the slots, so the right arrow is
      // enabled.
      BpoScroll(-1);
      return 0;
    case BPOM_SCROLLFORWARD:
      BpoScroll(1);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
