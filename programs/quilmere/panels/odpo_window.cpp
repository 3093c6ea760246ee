// The clock panel's window: start-up and shut-down, the minute timer, the sun and its
// pictures, and holding a dragged item until it is dragged out again.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "services/fpo_exports.h"
#include "services/fpo_program.h"
#include "services/res_cursor.h"
#include "icons/idb_database.h"
#include "panels/fbpo_buttons.h"
#include "panels/odpo_internal.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "win_dosfile.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_profile.h"
#include "win_user.h"

namespace {

// Runs the clock panel as a child window around one shared state, gState, which also holds the
// links to the other panels. OdpoInitialize fills it and OdpoTerminate empties it; in between the
// window procedure repaints on the timer and turns mouse messages into drags. A drag coming over
// the panel is taken as the held item, kept if it is released there and let go if it leaves.
// Pressing and moving a held item starts a drag out, which OdpoEndHeldItemDrag finishes by
// releasing the item and bringing the clock back.
constexpr int kDragStartDistance = 2;  // pixels a press must move to become a drag
constexpr char kMonthNames[ODPO_MONTHS][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

OdpoState gState;

HBITMAP Load(LPCSTR name) { return LoadBitmap(Fpo().instance, name); }

// The handle is cleared through the reference, so deleting twice does no harm and later code can
// test for 0.
void Delete(HBITMAP& bitmap) {
  if (bitmap != 0) DeleteObject(bitmap);
  bitmap = 0;
}

// The handles are overwritten without being deleted, so this must run on an empty state. The sun's
// picture is not among them; OdpoLoadPicture swaps it as the time goes on.
void LoadPictures(void) {
  gState.background = Load("ODPO");
  char name[ODPO_PICTURE_NAME_SIZE];
  for (int digit = 0; digit < ODPO_DIGITS; ++digit) {
    std::snprintf(name, sizeof name, "ODPO%d", digit);
    gState.digits[digit] = Load(name);
  }
  gState.colon = Load("ODPOColon");
  for (int month = 0; month < ODPO_MONTHS; ++month) {
    std::snprintf(name, sizeof name, "ODPO%.3s", kMonthNames[month]);
    gState.months[month] = Load(name);
  }
  gState.frameWell = Load("SPOIW");
}

void DeletePictures(void) {
  Delete(gState.background);
  for (HBITMAP& digit : gState.digits) Delete(digit);
  Delete(gState.colon);
  for (HBITMAP& month : gState.months) Delete(month);
  Delete(gState.frameWell);
  Delete(gState.picture);
  // The name goes with the picture, since OdpoLoadPicture uses both to decide whether a load can
  // be skipped.
  gState.pictureName[0] = '\0';
  Delete(gState.offscreen);
}

void ReadSettings(void) {
  const LPCSTR file = Fpo().settingsFile;
  // A missing entry means the equator, and daylight saving defaults to on.
  const int latitude = GetPrivateProfileInt(ODPO_SETTINGS_SECTION, ODPO_KEY_LATITUDE, 0, file);
  gState.latitude = std::clamp(latitude, ODPO_LATITUDE_MIN, ODPO_LATITUDE_MAX);
  gState.savingSetting = GetPrivateProfileInt(ODPO_SETTINGS_SECTION, ODPO_KEY_DAYLIGHT_SAVING, 1, file);
}

WORD BundleState(void) {
  return gState.links.bundleState != nullptr ? gState.links.bundleState() : static_cast<WORD>(ODPO_BUNDLE_NORMAL);
}

void SendToFunctionButtons(UINT message, WPARAM buttons) {
  const HWND target = gState.links.functionButtons != nullptr ? gState.links.functionButtons() : 0;
  if (target != 0) SendMessage(target, message, buttons, 0);
}

void ClearPadMark(void) {
  if (gState.links.clearPadMark != nullptr) gState.links.clearPadMark();
}

// ReleaseCapture drops the capture whoever asked for it, so it is called only when
// TakeDraggedThing has set the flag.
void ReleaseOurCapture(void) {
  if (gState.captured) ReleaseCapture();
  gState.captured = FALSE;
}

// Gives up the held item: its icon back to the icon database when it came from there, its
// duplicated instance deleted.
void LetGoHeld(void) {
  OdpoHeldItem& held = gState.held;
  // The path is needed to give the icon back, so this comes before the item is reset. An icon that
  // merely came along with the drag is not released.
  if (held.iconFromDatabase && held.icon != 0) LPOIDBRELEASEICON(held.path, held.icon);
  if (held.instance != nullptr) LPOFDBDELETEINSTANCE(held.instance);
  held = OdpoHeldItem{};
}

void ShowClockAgain(void) { OdpoPaintNow(FALSE); }

// A drag of another panel comes over the clock with nothing held: take its thing.
void TakeDraggedThing(HWND window) {
  SetCapture(window);
  gState.captured = TRUE;
  GetWindowRect(window, &gState.screenRect);
  // When the drag started from the panel's own held item, its fields are already right and are not
  // read back from the drag.
  if (!gState.dragFromHeld && gState.links.readDrag != nullptr) {
    OdpoDragThing thing{};
    gState.links.readDrag(&thing);
    OdpoHeldItem& held = gState.held;
    held = OdpoHeldItem{};
    held.group = thing.group;
    held.folder = thing.folder;
    std::snprintf(held.name, sizeof held.name, "%s", thing.name);
    std::snprintf(held.path, sizeof held.path, "%s", thing.path);
    // LetGoHeld deletes the held instance, so the panel takes a duplicate of its own rather than
    // the one the drag carries.
    held.instance = thing.instance != nullptr ? LPOFDBDUPLICATEINSTANCE(thing.instance) : nullptr;
    held.icon = thing.icon;
    held.cursor = thing.cursor;
    gState.takenThisDrag = TRUE;
  }
  gState.held.held = TRUE;
  OdpoPaintNow(TRUE);
}

void DragMovesOver(HWND window, int x, int y) {
  // An item already held is not replaced by another drag passing over; only an empty panel takes
  // something.
  if (!gState.held.held) {
    TakeDraggedThing(window);
    return;
  }
  // Moves outside the panel arrive here because TakeDraggedThing captured the mouse; without the
  // capture, leaving would go unnoticed.
  const bool inside = x >= 0 && x <= ODPO_WIDTH && y >= 0 && y <= ODPO_HEIGHT;
  if (inside) return;
  // Only something picked up by this same drag is dropped again on leaving. An item held from
  // before stays.
  if (gState.takenThisDrag) {
    LetGoHeld();
    gState.takenThisDrag = FALSE;
    ShowClockAgain();
  }
  ReleaseOurCapture();
}

// A drag released over the panel: what it brought stays held.
void DropOnPanel(HWND window) {
  OdpoHeldItem& held = gState.held;
  // Must be tested before takenThisDrag is cleared below. Only a file gets an icon from the
  // database; if none is found, the icon from the drag stays in use.
  if (held.held && gState.takenThisDrag && !held.group && !held.folder) {
    HCURSOR cursor = 0;
    const HICON icon = LPOIDBGETICON(window, Fpo().instance, held.path, &cursor);
    if (icon != 0) {
      held.icon = icon;
      held.cursor = cursor;
      held.iconFromDatabase = TRUE;
    }
  }
  // With both flags down the item is settled: moving out no longer discards it, and
  // OdpoEndHeldItemDrag no longer releases an item that was dropped back on its own panel.
  gState.takenThisDrag = FALSE;
  gState.dragFromHeld = FALSE;
  LPOFPOSETCURSOREVERYWHERE(Fpo().arrowCursor);
  // Whichever panel started the drag confined the pointer to the drag rectangle; the drag
  // ends here, so the pointer goes free.
  LPORESCLIPCURSOR(nullptr);
  if (gState.links.endDrag != nullptr) gState.links.endDrag();
  ReleaseOurCapture();
  ClearPadMark();
  SendToFunctionButtons(FBPOM_DISABLE, ODPO_BUTTONS_HELD);
  OdpoPaintNow(TRUE);
}

void StartDragOut(void) {
  const OdpoHeldItem& held = gState.held;
  gState.buttonDown = FALSE;
  // Replaces the confinement to the panel that LeftButtonDown set, so the pointer can reach the
  // other panels.
  LPORESCLIPCURSOR(&Fpo().dragRect);
  LPOFPOSETCURSOREVERYWHERE(held.cursor);
  gState.dragFromHeld = TRUE;
  if (gState.links.startDrag != nullptr) {
    OdpoDragThing thing{};
    thing.group = held.group;
    thing.folder = held.folder;
    std::snprintf(thing.name, sizeof thing.name, "%s", held.name);
    std::snprintf(thing.path, sizeof thing.path, "%s", held.path);
    // The instance is lent, not duplicated: the panel still owns it and deletes it in LetGoHeld.
    thing.instance = held.instance;
    thing.icon = held.icon;
    thing.cursor = held.cursor;
    gState.links.startDrag(&thing);
  }
  OdpoPaintNow(TRUE);
}

void MouseMove(HWND window, LPARAM lParam) {
  // The halves are signed: with the mouse captured, a point left of or above the panel arrives as
  // 0xFFFF for -1, and without the cast it would look far to the right.
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  if (OdpoDragInProgress()) {
    DragMovesOver(window, x, y);
    return;
  }
  // Either axis is enough: from a press at (10, 10), a move to (12, 12) is still a click, while
  // (13, 10) starts the drag.
  if (gState.held.held && gState.buttonDown &&
      (std::abs(x - gState.pressPoint.x) > kDragStartDistance ||
       std::abs(y - gState.pressPoint.y) > kDragStartDistance))
    StartDragOut();
}

void LeftButtonDown(HWND window, LPARAM lParam) {
  if (!gState.held.held || OdpoDragInProgress()) return;
  gState.buttonDown = TRUE;
  gState.pressPoint = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  RECT panel;
  GetWindowRect(window, &panel);
  // Keeps the pointer on the panel while the button is down, so that the moves which may start a
  // drag arrive here without a capture.
  LPORESCLIPCURSOR(&panel);
}

void LeftButtonUp(HWND window) {
  if (OdpoDragInProgress()) {
    // The move that brought the drag here may have gone to the window that had the mouse
    // captured before: the release still leaves the dragged thing held.
    if (!gState.held.held) TakeDraggedThing(window);
    DropOnPanel(window);
    return;
  }
  if (gState.buttonDown) {
    gState.buttonDown = FALSE;
    LPORESCLIPCURSOR(nullptr);
  }
}

}  // namespace

OdpoState& Odpo(void) { return gState; }

// The links are copied, so the caller's structure need not outlive the call. They may be set
// before OdpoInitialize, which carries them over; null clears them all.
void OdpoSetLinks(const OdpoLinks* links) { gState.links = links != nullptr ? *links : OdpoLinks{}; }

BOOL OdpoDragInProgress(void) { return gState.links.dragInProgress != nullptr && gState.links.dragInProgress(); }

BOOL OdpoHoldsItem(void) { return gState.held.held; }
const OdpoHeldItem& OdpoHeld(void) { return gState.held; }
HWND OdpoWindow(void) { return gState.window; }
BOOL OdpoTimerStarted(void) { return gState.timerStarted; }
const OdpoSunState& OdpoCurrentSun(void) { return gState.sun; }
LPCSTR OdpoPictureName(void) { return gState.pictureName; }

OdpoLocalTime OdpoReadLocalTime(void) {
  OdpoLocalTime time{};
  BYTE hour = 0, minute = 0, second = 0, hundredths = 0;
  WORD year = 0;
  BYTE month = 1, day = 1, weekday = 0;
  DosGetTime(&hour, &minute, &second, &hundredths);
  DosGetDate(&year, &month, &day, &weekday);
  BYTE hourAfter = 0, minuteAfter = 0;
  // If the minute changed between the reads, date and time may belong to different days: 23:59
  // read first and the date after midnight would put the clock almost a day ahead.
  DosGetTime(&hourAfter, &minuteAfter, &second, &hundredths);
  if (hourAfter != hour || minuteAfter != minute) {
    // Midnight may have passed between the two reads: take the date that goes with the time.
    DosGetDate(&year, &month, &day, &weekday);
    hour = hourAfter;
    minute = minuteAfter;
  }
  time.year = year;
  time.month = month - 1;
  time.dayOfMonth = day;
  time.hour = hour;
  time.minute = minute;
  OdpoCompleteDate(time);
  // The weekday reported by DOS replaces the computed one; OdpoCompleteDate is needed here for the
  // day of the year.
  time.weekday = weekday;
  return time;
}

void OdpoLoadPicture(void) {
  char name[ODPO_PICTURE_NAME_SIZE];
  std::snprintf(name, sizeof name, "%s%d", gState.sun.isDay ? "ODPODay" : "ODPONight", gState.sun.pictureIndex + 1);
  // Called again within the same twelfth, this keeps the loaded bitmap. After a failed load the
  // handle is 0, so the next call tries again.
  if (gState.picture != 0 && std::strcmp(name, gState.pictureName) == 0) return;
  Delete(gState.picture);
  gState.picture = Load(name);
  std::snprintf(gState.pictureName, sizeof gState.pictureName, "%s", name);
}

void OdpoRefreshSun(const OdpoLocalTime& time) {
  OdpoComputeSunState(time, gState.latitude, gState.savingSetting, gState.sun);
  OdpoLoadPicture();
}

HWND OdpoInitialize(void) {
  const FpoProgram& program = Fpo();
  // Everything but the links starts from zero, so they are saved across the reset.
  const OdpoLinks links = gState.links;
  gState = OdpoState{};
  gState.links = links;
  WNDCLASS wc{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = ODPOWNDPROC;
  wc.hInstance = program.instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = 0;
  wc.lpszClassName = ODPO_CLASS;
  if (!RegisterClass(&wc)) {
    ErReport(ODPO_UNIT_START, ODPO_FN_START, 1, 0);
    return 0;
  }
  gState.registered = TRUE;
  ReadSettings();
  // Needs the latitude and the saving setting just read. The pictures are loaded before the window
  // exists so that its first paint finds them.
  OdpoRefreshSun(OdpoReadLocalTime());
  LoadPictures();
  gState.window = CreateWindow(ODPO_CLASS, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, ODPO_X, ODPO_Y, ODPO_WIDTH,
                               ODPO_HEIGHT, program.frame, 0, program.instance, nullptr);
  // The class and the pictures remain at this point; OdpoTerminate frees them even when there is
  // no window.
  if (gState.window == 0) return 0;
  {
    HoldWindowDC dc(gState.window);
    gState.offscreen = CreateCompatibleBitmap(dc, ODPO_WIDTH, ODPO_HEIGHT);
  }
  gState.timerStarted = SetTimer(gState.window, ODPO_TIMER_ID, ODPO_TIMER_PERIOD, nullptr) != 0;
  return gState.window;
}

void OdpoTerminate(void) {
  // The window goes first: its class cannot be unregistered while it exists, and its painting uses
  // the bitmaps deleted at the end. Cleared flags and handles make a second call harmless.
  if (gState.window != 0) {
    if (gState.timerStarted) KillTimer(gState.window, ODPO_TIMER_ID);
    ReleaseOurCapture();
    DestroyWindow(gState.window);
  }
  gState.timerStarted = FALSE;
  gState.window = 0;
  if (gState.held.held) LetGoHeld();
  if (gState.registered) UnregisterClass(ODPO_CLASS, Fpo().instance);
  gState.registered = FALSE;
  DeletePictures();
}

void OdpoMarkHeldItemForRelease(void) {
  // Marks the item as if it were being dragged out, so the next OdpoEndHeldItemDrag releases it
  // without a real drag.
  if (gState.held.held) gState.dragFromHeld = TRUE;
}

void OdpoEndHeldItemDrag(void) {
  if (gState.dragFromHeld) {
    gState.dragFromHeld = FALSE;
    LetGoHeld();
    ShowClockAgain();
    SendToFunctionButtons(FBPOM_ENABLE, ODPO_BUTTONS_HELD);
  }
  // Done even when no held item was being dragged.
  ClearPadMark();
}

LRESULT CALLBACK ODPOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (FbpoRefuseClick(message, BundleState(), gState.links.slider != nullptr ? gState.links.slider() : 0)) return 0;
  switch (message) {
    case WM_PAINT:
      // Drawn through the panel's own DC: the panel is also sent WM_PAINT with nothing to
      // update when the frame restores its panels.
      OdpoPaintNow(TRUE);
      // There is no BeginPaint here to clear the update region; without this call Windows would
      // keep sending WM_PAINT.
      ValidateRect(window, nullptr);
      return 0;
    case WM_ERASEBKGND:
      // Claims the erasing as done, since the class has no background brush and the panel paints
      // itself; this avoids flicker.
      return 1;
    case WM_TIMER:
      // While an item is held the clock is hidden, so the tick has nothing to redraw. Otherwise
      // UpdateWindow paints at once instead of waiting for the queue to empty.
      if (wParam == ODPO_TIMER_ID && !gState.held.held) {
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
      }
      return 0;
    case WM_MOUSEMOVE:
      MouseMove(window, lParam);
      return 0;
    case WM_LBUTTONDOWN:
      LeftButtonDown(window, lParam);
      return 0;
    case WM_LBUTTONUP:
      LeftButtonUp(window);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
