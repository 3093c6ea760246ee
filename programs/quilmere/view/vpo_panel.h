// The view panel: the lower part of the frame where the user browses a drive. It owns the
// panel window "VPOWClass" and its procedure VPOWNDPROC, the directory chain, the shared
// pictures of file kinds and attributes, the off-screen image, the view mode and its
// setting; the active view (list, icon or tree) plugs in through a VpoView and receives
// every message of every view window through VPOWNDPROC.
#pragma once

#include "view/vpo_chain.h"
#include "win_types.h"
#include "win_user.h"

#define VPO_CLASS "VPOWClass"
#define VPO_LAKE_NAME "VPO Lake"
#define VPO_X 0
#define VPO_Y 161
#define VPO_WIDTH 638
#define VPO_HEIGHT 214
#define VPO_IMAGE_WIDTH 638
#define VPO_IMAGE_HEIGHT 239

// View modes.
#define VPO_MODE_NONE 0
#define VPO_MODE_LIST 1
#define VPO_MODE_ICON 2
#define VPO_MODE_TREE 3

#define VPO_SETTINGS_SECTION "ViewPanel"
#define VPO_SETTINGS_MODE_KEY "InitialView"

// Coded messages and titles of the panel.
#define IDS_VPO_DRIVE_NOT_READY 52   // "*RS  L!Drive %c is not ready."
#define IDS_VPO_NO_MATCH 56          // "*O   X!No files matching %s found."
#define IDS_VPO_SELECTION_TITLE 204  // "Entity Selection"
#define IDS_VPO_PROBLEM_TITLE 212    // "Brightfell Problem"

// A view as the panel sees it. `procedure` gets every message of the panel window and of
// the view's own windows (it tells them apart by handle): VPOM_SETVIEW makes its windows and
// takes its links from the head of the ancestors list; VPOM_DEACTIVATE (wParam: the new
// mode, 0 at shut-down) rests its links in the ancestors list and destroys its windows.
struct VpoView {
  WNDPROC procedure;
  // Makes `cursor` the class cursor of the view's window classes; may be null.
  void (*setCursor)(HCURSOR cursor);
  // Fills `links` with the displayed links from the root side, at most `capacity`; the
  // count. May be null (nothing displayed outside the lists).
  WORD (*displayedLinks)(VpoLinkState* links, WORD capacity);
};

// Plugs the view of `mode` (1 to 3) in, or takes it out (null). Call before VPOInitialize.
void VPORegisterView(WORD mode, const VpoView* view);

// Start-up: the Lake, the pictures, the class, the panel window and its image, the empty
// chain, the view mode and the view's windows. FALSE when something could not be made.
BOOL VPOInitialize(void);
// After every panel exists: opens the last used drive (VPOM_SELECTDRIVE).
void VPOOpenLastDrive(void);
// Shut-down: the view's windows, the chain, the window, the class, the pictures, the image.
void VPOTerminate(void);

// The class cursor of the panel and of the active view's classes.
void VPOSetCursor(HCURSOR cursor);
// Gives back every icon the files of `instance` hold and clears their cursor and icon.
void VPOReleaseEntryIcons(LPFDBINSTANCE instance);
// Sends the bundle one batch that describes the whole chain (the command pad rolled in).
void VPORebuildBundle(void);

// The panel's window (0 before start-up), its off-screen image (lent to dialogs), the view
// mode (1 to 3, 0 before start-up) and a shared picture by resource name (0 when unknown).
HWND VPOGetWindow(void);
HBITMAP VPOGetImage(void);
WORD VPOGetViewMode(void);
HBITMAP VPOGetPicture(LPCSTR name);

// The first visible row that the next VPOM_REOPEN gives the current directory: change
// tracking sets it just before sending.
void VPOSetSavedTop(WORD top);
WORD VPOGetSavedTop(void);

// What the refusal of clicks needs of other panels: whether the bundle is in its normal
// state (the command pad rolled in; null: always), and the function button panel's slider,
// which is sent FBPOM_REFUSE (0: none).
void VPOSetBundleStateQuery(BOOL (*isNormal)(void));
void VPOSetSliderWindow(HWND slider);

// Services lent to applets.
EXPORT LRESULT LPOVPOSENDMESSAGE(WORD message, WORD wParam, LPARAM lParam);
EXPORT WORD LPOVPOISDRIVEREADY(WORD driveLetter);
EXPORT HCURSOR LPOVPOSETWAITCURSOR(WORD driveLetter);

EXPORT LRESULT CALLBACK VPOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// --- the chain work common to the three views ----------------------------------------------
// Each expects the caller's displayed links to rest in the ancestors list (deepest at its
// head) and leaves the chain resting there; a view takes its links back afterwards.

// Rebuilds the whole chain from the root along `path`, the deepest link at `firstTop`. With
// `kept` (its instance locked once by the caller) that link is put back as the current
// directory when the path reaches its directory; the lock is given back either way. FALSE,
// with the chain unchanged, when the drive is not ready, the path is malformed or the root
// cannot be read.
BOOL VpoRebuildAlongPath(LPCSTR path, WORD firstTop, const VpoLinkState* kept);
// VPOM_SELECTDRIVE: `shownDrive` and `shownTop` are what the panel shows now.
BOOL VpoSelectDrive(char driveLetter, char shownDrive, WORD shownTop);
// VPOM_OPENINSTANCE with an instance of the chain: cut after it and read it again. FALSE
// when the instance is not in the chain.
BOOL VpoReopenLink(LPFDBINSTANCE instance);
// VPOM_DESELECTUPTO / VPOM_REMOVEUPTO on one link: the selected entries below `limit` are
// deselected, and with `remove` those that have left the directory leave the instance (an
// entry the operation skipped or failed on stays). The state is recounted and the bundle
// told BPOM_REMOVE when the count changed. `nextPath`: the path of the chain's next link,
// so that the open entry is found again after a removal (null: none).
void VpoApplyProcessed(VpoLinkState* state, WORD limit, BOOL remove, LPCSTR nextPath);
// The current directory: the descendants list's tail, else the ancestors list's head.
BOOL VpoCurrentLink(VpoLinkState* state);
