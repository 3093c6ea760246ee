// The scroll bar object: its start-up and shut-down, the table of five bars, and the
// operations its clients call.
#include <cstring>

#include "services/fpo_program.h"
#include "services/er_report.h"
#include "services/mem_lake.h"
#include "view/sbo_geometry.h"
#include "view/sbo_internal.h"
#include "view/sbo_messages.h"
#include "view/sbo_scrollbar.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_module.h"
#include "win_user.h"

namespace {

constexpr char kLakeName[] = "SBO Lake";
constexpr WORD kLakeFlags = 0x42;
constexpr WORD kLakeDropFlags = 0x42;
constexpr WORD kLakeBlockSize = 16352;

// Both class failures are reported with the same unit, function and extra numbers; only the check
// number, 3 or 4, tells which class it was.
constexpr WORD kUnitScrollBar = 180;
constexpr WORD kFnInitialize = 1801;
constexpr WORD kCheckBarClass = 3;
constexpr WORD kCheckTackClass = 4;
constexpr DWORD kExtraClass = 33;

constexpr char kDisplayModule[] = "DISPLAY";
constexpr char kCheckCursorEntry[] = "CHECKCURSOR";

// In the order of SboPicture: SBOInitialize loads name i into pictures[i], so a new picture needs
// its name at the same position as its enumerator.
constexpr const char* kPictureNames[SBO_PIC_COUNT] = {
    "SB", "SBUON", "SBUOF", "SBDON", "SBDOF", "SBTA", "SBTTON", "SBTMON", "SBTBON", "SBTTOF", "SBTMOF", "SBTBOF",
};

// Starts zeroed and is zeroed again at shut-down; the lookups take a null slots pointer as "not
// started" and find no bar.
SboModule gModule;

HINSTANCE ProgramInstance(void) { return Fpo().instance; }

// The null brush leaves the background alone, in step with the window procedures, which claim
// WM_ERASEBKGND as handled. The arrow is only the first cursor; SBOSetCursor replaces it for the
// whole class.
BOOL RegisterBarClass(LPCSTR name, WNDPROC procedure) {
  WNDCLASS wc{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = procedure;
  wc.hInstance = ProgramInstance();
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

// Clears the slot and gives back what it holds; the windows are the caller's.
void ReleaseSlot(SBOSlot* slot) {
  // The bitmaps go first: clearing the slot wipes their handles. The zeroed target is what marks
  // the slot free.
  SboDeleteTackPictures(slot);
  std::memset(slot, 0, sizeof *slot);
}

// Size, pictures, place and arrows for the slot's total, top and page.
BOOL ComputeTack(SBOSlot* slot) {
  // The height comes first, since the active state, the y and the composed pictures all depend on
  // it.
  slot->tackHeight = SboTackHeight(slot->total, slot->page);
  slot->tackActive = SboTackActive(slot->tackHeight);
  slot->tackY = SboTackY(slot->total, slot->top, slot->page, slot->tackHeight);
  SboRefreshEnabled(slot);
  return SboComposeTackPictures(slot);
}

}  // namespace

SboModule& Sbo(void) { return gModule; }

// A target of 0 is refused because it would match the first free slot.
SBOSlot* SboSlotOfTarget(HWND target) {
  if (gModule.slots == nullptr || target == 0) return nullptr;
  for (int i = 0; i < SBO_SLOT_COUNT; ++i)
    if (gModule.slots[i].target == target) return &gModule.slots[i];
  return nullptr;
}

// While LPOSBONEW is still creating a window, its handle is not in the slot yet, so messages sent
// during creation find no slot here.
SBOSlot* SboSlotOfWindow(HWND window) {
  if (gModule.slots == nullptr || window == 0) return nullptr;
  for (int i = 0; i < SBO_SLOT_COUNT; ++i) {
    SBOSlot& slot = gModule.slots[i];
    if (slot.target != 0 && (slot.bar == window || slot.tack == window)) return &slot;
  }
  return nullptr;
}

// The number alone is not enough: if slot 2 was freed and taken by another bar, a message carrying
// 2 to the old window fails the window comparison and gets null.
SBOSlot* SboSlotOfMessage(WPARAM slotNumber, HWND window) {
  if (gModule.slots == nullptr || slotNumber >= SBO_SLOT_COUNT) return nullptr;
  SBOSlot* slot = &gModule.slots[slotNumber];
  if (slot->target == 0 || (slot->bar != window && slot->tack != window)) return nullptr;
  return slot;
}

// The slot must point into the table; the third slot gives 2.
WPARAM SboSlotNumber(const SBOSlot* slot) { return static_cast<WPARAM>(slot - gModule.slots); }

// The table stays locked, so the pointer can still be read after the bar was freed. Comparing the
// handle also catches a slot that was freed and at once reused for another bar.
BOOL SboSlotHolds(const SBOSlot* slot, HWND bar) { return slot->target != 0 && slot->bar == bar && IsWindow(bar); }

void SboRefreshEnabled(SBOSlot* slot) {
  slot->upEnabled = SboUpEnabled(slot->top);
  slot->downEnabled = SboDownEnabled(slot->total, slot->top, slot->page);
}

// Relies on the stored tack height; after a change of total, ComputeTack has to run instead.
void SboPlaceTack(SBOSlot* slot) {
  slot->tackY = SboTackY(slot->total, slot->top, slot->page, slot->tackHeight);
  MoveWindow(slot->tack, SBO_TACK_X, slot->tackY, SBO_TACK_WIDTH, slot->tackHeight, FALSE);
}

// ---- Start-up and shut-down ------------------------------------------------------------------

BOOL SBOInitialize(void) {
  // Forgets everything held without freeing it, so a second start-up needs SBOTerminate first. It
  // also drops hooks set earlier: SBOSetPanelDragEnd and SBOSetCheckCursor must be called
  // afterwards. A failing return leaves what was made so far for SBOTerminate to give back.
  gModule = SboModule{};
  gModule.lake = LPOMEMCREATELAKE(kLakeName, kLakeFlags, kLakeDropFlags, kLakeBlockSize);
  if (gModule.lake == 0) return FALSE;
  gModule.tableDrop = LPOMEMALLOCDROP(gModule.lake, sizeof(SBOSlot) * SBO_SLOT_COUNT);
  if (gModule.tableDrop == 0) return FALSE;
  gModule.slots = static_cast<SBOSlot*>(LPOMEMLOCKDROP(gModule.tableDrop));
  if (gModule.slots == nullptr) return FALSE;
  std::memset(gModule.slots, 0, sizeof(SBOSlot) * SBO_SLOT_COUNT);

  gModule.barClassRegistered = RegisterBarClass(SBO_CLASS, SBOWNDPROC);
  if (!gModule.barClassRegistered) {
    ErReport(kUnitScrollBar, kFnInitialize, kCheckBarClass, kExtraClass);
    return FALSE;
  }
  gModule.tackClassRegistered = RegisterBarClass(SBO_TACK_CLASS, SBOTACKWNDPROC);
  if (!gModule.tackClassRegistered) {
    ErReport(kUnitScrollBar, kFnInitialize, kCheckTackClass, kExtraClass);
    return FALSE;
  }

  // A missing picture does not end the loop: the other pictures and the cursor check are still set
  // up, and bars can be made despite the FALSE returned.
  BOOL allLoaded = TRUE;
  for (int i = 0; i < SBO_PIC_COUNT; ++i) {
    gModule.pictures[i] = LoadBitmap(ProgramInstance(), kPictureNames[i]);
    if (gModule.pictures[i] == 0) allLoaded = FALSE;
  }
  // GetModuleHandle takes no reference on the module, so shut-down has nothing to give back. If
  // the entry is not found, the pointer stays null and the drag loop skips the call.
  const HMODULE display = GetModuleHandle(kDisplayModule);
  if (display != 0) gModule.checkCursor = GetProcAddress(display, kCheckCursorEntry);
  return allLoaded;
}

void SBOTerminate(void) {
  if (gModule.slots != nullptr) {
    for (int i = 0; i < SBO_SLOT_COUNT; ++i) {
      SBOSlot& slot = gModule.slots[i];
      if (slot.target == 0) continue;
      // Destroying the bar takes its child, the tack, with it. The bar may already have gone with
      // its parent, hence the test. All bars must go before the classes, because a class with a
      // living window cannot be unregistered.
      if (IsWindow(slot.bar)) DestroyWindow(slot.bar);
      ReleaseSlot(&slot);
    }
    MemUnlockDropQuiet(gModule.tableDrop);
    LPOMEMFREEDROP(gModule.tableDrop);
  }
  if (gModule.lake != 0) LPOMEMDESTROYLAKE(gModule.lake);
  if (gModule.barClassRegistered) UnregisterClass(SBO_CLASS, ProgramInstance());
  if (gModule.tackClassRegistered) UnregisterClass(SBO_TACK_CLASS, ProgramInstance());
  for (HBITMAP picture : gModule.pictures)
    if (picture != 0) DeleteObject(picture);
  // With everything zeroed, later client calls find no bar and a second shut-down does nothing.
  gModule = SboModule{};
}

void SBOMoveBar(HWND target, WORD x, WORD y) {
  SBOSlot* slot = SboSlotOfTarget(target);
  if (slot == nullptr) return;
  // Coordinates arrive unsigned but may be negative: 65526 is stored as -10. They are kept because
  // LPOSBOPAINT draws at this place in the parent's context.
  slot->x = static_cast<SHORT>(x);
  slot->y = static_cast<SHORT>(y);
  MoveWindow(slot->bar, slot->x, slot->y, SBO_BAR_WIDTH, SBO_BAR_HEIGHT, FALSE);
}

void SBOSetCursor(HCURSOR cursor) {
  if (gModule.slots == nullptr) return;
  // A class word is reached through a window of the class: make one when no bar exists.
  HWND bar = 0;
  for (int i = 0; i < SBO_SLOT_COUNT && bar == 0; ++i)
    if (gModule.slots[i].target != 0) bar = gModule.slots[i].bar;
  const bool made = bar == 0;
  if (made) bar = CreateWindow(SBO_CLASS, nullptr, WS_POPUP, 0, 0, 1, 1, 0, 0, ProgramInstance(), nullptr);
  if (bar == 0) return;
  const HWND tack =
      made ? CreateWindow(SBO_TACK_CLASS, nullptr, WS_CHILD, 0, 0, 1, 1, bar, 0, ProgramInstance(), nullptr)
           : GetWindow(bar, GW_CHILD);
  // Sets the class, not just this window, so every bar, present or future, gets the cursor.
  SetClassWord(bar, GCW_HCURSOR, cursor);
  if (tack != 0) SetClassWord(tack, GCW_HCURSOR, cursor);
  if (made) DestroyWindow(bar);
}

void SBOSetPanelDragEnd(void (*endDrag)(void)) { gModule.endPanelDrag = endDrag; }
void SBOSetCheckCursor(FARPROC checkCursor) { gModule.checkCursor = checkCursor; }

// ---- The clients' operations -----------------------------------------------------------------

WORD LPOSBONEW(HWND parent, WORD x, WORD y, HWND target, WORD total, WORD top, WORD page) {
  if (gModule.slots == nullptr || target == 0) return 1;
  SBOSlot* slot = nullptr;
  for (int i = 0; i < SBO_SLOT_COUNT && slot == nullptr; ++i)
    if (gModule.slots[i].target == 0) slot = &gModule.slots[i];
  if (slot == nullptr) return 1;

  std::memset(slot, 0, sizeof *slot);
  slot->target = target;
  slot->total = total == 0 ? 1 : total;
  slot->top = top;
  slot->page = page;
  slot->parent = parent;
  slot->x = static_cast<SHORT>(x);
  slot->y = static_cast<SHORT>(y);
  // The pictures are composed before any window exists, so a failure here only has the slot to
  // release.
  if (!ComputeTack(slot)) {
    ReleaseSlot(slot);
    return 1;
  }
  // WS_CLIPCHILDREN keeps drawing in the bar, such as the track, from painting over the tack.
  slot->bar = CreateWindow(SBO_CLASS, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, slot->x, slot->y, SBO_BAR_WIDTH,
                           SBO_BAR_HEIGHT, parent, 0, ProgramInstance(), nullptr);
  if (slot->bar != 0)
    slot->tack = CreateWindow(SBO_TACK_CLASS, nullptr, WS_CHILD | WS_VISIBLE, SBO_TACK_X, slot->tackY, SBO_TACK_WIDTH,
                              slot->tackHeight, slot->bar, 0, ProgramInstance(), nullptr);
  // The slot was zeroed, so tack is also 0 when the bar itself could not be made; one test covers
  // both failures.
  if (slot->tack == 0) {
    if (slot->bar != 0) DestroyWindow(slot->bar);
    ReleaseSlot(slot);
    return 1;
  }
  return 0;
}

WORD LPOSBOFREE(HWND target) {
  SBOSlot* slot = SboSlotOfTarget(target);
  if (slot == nullptr) return 0;
  // The handles are copied because ReleaseSlot wipes them. The slot is emptied before the windows
  // go, so messages sent during their destruction find no bar, and a mouse loop still running sees
  // through SboSlotHolds that its bar is gone.
  const HWND bar = slot->bar;
  const HWND tack = slot->tack;
  ReleaseSlot(slot);
  if (IsWindow(tack)) DestroyWindow(tack);
  return IsWindow(bar) && DestroyWindow(bar) ? 1 : 0;
}

WORD LPOSBOPAINT(HWND target, HDC dc) {
  SBOSlot* slot = SboSlotOfTarget(target);
  if (slot == nullptr) return 0;
  const WPARAM number = SboSlotNumber(slot);
  // The context handle travels in the low word, where the window procedures read it back.
  const LPARAM context = static_cast<LPARAM>(static_cast<WORD>(dc));
  slot->painting = TRUE;
  // The bar goes first, since its body and track would otherwise cover the tack.
  SendMessage(slot->bar, SBOM_PAINTTO, number, context);
  SendMessage(slot->tack, SBOM_PAINTTO, number, context);
  slot->painting = FALSE;
  return 0;
}

WORD LPOSBOCHANGEITEMTOTAL(HWND target, WORD total, WORD top) {
  SBOSlot* slot = SboSlotOfTarget(target);
  if (slot == nullptr) return 1;
  slot->total = total == 0 ? 1 : total;
  slot->top = top;
  const BOOL composed = ComputeTack(slot);
  // Done even when composing failed, so that the tack window keeps matching the height and y in
  // the slot.
  MoveWindow(slot->tack, SBO_TACK_X, slot->tackY, SBO_TACK_WIDTH, slot->tackHeight, FALSE);
  return composed ? 0 : 1;
}

// The tack's height depends only on total and page, so a new top needs no new pictures.
WORD LPOSBOCHANGEITEMTOP(HWND target, WORD top) {
  SBOSlot* slot = SboSlotOfTarget(target);
  if (slot == nullptr) return 0;
  slot->top = top;
  SboRefreshEnabled(slot);
  SboPlaceTack(slot);
  return IsWindow(slot->tack) ? 1 : 0;
}
