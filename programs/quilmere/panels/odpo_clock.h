// The day/night clock panel: time, date and a day or night picture at the top right of the
// frame, and the holding place of a dragged selection (the item Rename works on).
//
// The panel works with the program's drag state, the bundle state and the function button
// panel through `OdpoLinks`, which the frame fills in once those panels exist; without links
// no drag is ever in progress and the bundle counts as showing its pad.
#pragma once

#include "services/path_text.h"
#include "win_types.h"
#include "filesystem/fdb_instance.h"

#define ODPO_CLASS "ODPOWClass"
#define ODPO_X 524
#define ODPO_Y 0
#define ODPO_WIDTH 114
#define ODPO_HEIGHT 80
#define ODPO_TIMER_ID 1
#define ODPO_TIMER_PERIOD 60000  // milliseconds

#define ODPO_NAME_SIZE 14
#define ODPO_PATH_SIZE PATH_DOS_WIDE_SIZE

// Settings section and keys, read once at start-up.
#define ODPO_SETTINGS_SECTION "Sunset/Sunrise"
#define ODPO_KEY_LATITUDE "Latitude"
#define ODPO_KEY_DAYLIGHT_SAVING "DaylightSavingsTime"

// Abnormality numbers of the clock panel.
#define ODPO_UNIT_START 200
#define ODPO_FN_START 2001

// The bundle state in which the pad is shown and mouse buttons are taken.
#define ODPO_BUNDLE_NORMAL 1

// Function-panel buttons the clock enables and disables: Select All and New Folder.
#define ODPO_BUTTONS_HELD (4 | 8)

// The thing being dragged between panels, as the drag state holds it.
struct OdpoDragThing {
  BOOL group;  // a group of entries rather than one file
  BOOL folder;
  char name[ODPO_NAME_SIZE];  // display name
  char path[ODPO_PATH_SIZE];  // full path
  LPFDBINSTANCE instance;     // whose selection is dragged
  HICON icon;
  HCURSOR cursor;
};

struct OdpoLinks {
  BOOL (*dragInProgress)(void);
  void (*readDrag)(OdpoDragThing* thing);         // the drag state's dragged thing
  void (*startDrag)(const OdpoDragThing* thing);  // fills the drag state and marks it dragging
  void (*endDrag)(void);                          // clears the drag flags
  void (*clearPadMark)(void);                     // the mark that the drag started in the pad
  WORD (*bundleState)(void);
  HWND (*functionButtons)(void);  // receives FBPOM_ENABLE / FBPOM_DISABLE
  HWND (*slider)(void);           // receives FBPOM_REFUSE
};
// Copies `links` (null: none); functions left null count as absent.
void OdpoSetLinks(const OdpoLinks* links);

// The item the panel holds.
struct OdpoHeldItem {
  BOOL held;
  BOOL group;
  BOOL folder;
  char name[ODPO_NAME_SIZE];
  char path[ODPO_PATH_SIZE];
  LPFDBINSTANCE instance;  // a duplicate the panel owns
  HICON icon;
  HCURSOR cursor;
  BOOL iconFromDatabase;  // the icon was had from the icon database and goes back to it
};
BOOL OdpoHoldsItem(void);
const OdpoHeldItem& OdpoHeld(void);

// Start-up: registers the class (failure: abnormality 200/2001/1), creates the window, its
// off-screen picture and pictures, reads the settings, works out the sun and starts the
// timer. The window, or 0 when it could not be made.
HWND OdpoInitialize(void);
// Stops the timer, destroys the window, unregisters the class and deletes every picture.
void OdpoTerminate(void);

// Marks the held item to be let go at the next OdpoEndHeldItemDrag (an operation changed the
// files it names).
void OdpoMarkHeldItemForRelease(void);

// Called by every drop target when it has handled a drop: when the drag came from the held
// item the item is let go and the clock shown again; the pad mark is cleared in every case.
void OdpoEndHeldItemDrag(void);

EXPORT LRESULT CALLBACK ODPOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The panel's window (0 when it does not exist) and whether its timer runs.
HWND OdpoWindow(void);
BOOL OdpoTimerStarted(void);
// The sun state the panel works with and the name of the picture it shows ("" for none).
struct OdpoSunState;
const OdpoSunState& OdpoCurrentSun(void);
LPCSTR OdpoPictureName(void);
