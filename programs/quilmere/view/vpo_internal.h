// The view panel's own state and the helpers its files share.
#pragma once

#include "services/mem_lake.h"
#include "view/vpo_chain.h"
#include "view/vpo_outgoing.h"
#include "view/vpo_panel.h"
#include "win_types.h"

#define VPO_MODE_COUNT 4  // index 0 unused
#define VPO_PICTURE_MAX 48

struct VpoPicture {
  const char* name;
  HBITMAP bitmap;
};

struct VpoState {
  HWND window;
  HLAKE lake;
  HBITMAP image;
  WORD mode;
  BOOL forwarding;  // start-up finished: messages go on to the view
  BOOL classRegistered;
  WORD savedTop;
  VpoView views[VPO_MODE_COUNT];
  VpoPicture pictures[VPO_PICTURE_MAX];
  int pictureCount;
  BOOL (*bundleIsNormal)(void);
  HWND slider;
};
VpoState& Vpo(void);

// The active view, null while its mode has no view plugged in.
const VpoView* VpoActiveView(void);

// The pending bundle batch: records collected while the chain changes, sent as one
// BPOM_BATCH. A batch that fills up is sent and started again.
void VpoBatchAppend(WORD message, WORD wParam, LPARAM lParam);
void VpoBatchSend(void);
void VpoBatchClear(void);
WORD VpoBatchCount(void);
// The selection of the link a view shows (`*shown`) is now as recounted in `now`: tells the
// bundle the new count, or the other single entry, in the pending batch, sends it, and takes
// `now`'s total, count and single selection into `*shown` (vpo_selection.cpp).
void VpoTellSelection(VpoLinkState* shown, const VpoLinkState& now);
// Appends what makes the bundle show the one selected entry of `instance` anew.
void VpoBatchRenewSingle(LPFDBINSTANCE instance);
// A message straight to the bundle panel (nothing when it does not exist).
void VpoTellBundle(UINT message, WPARAM wParam, LPARAM lParam);

// The pictures (vpo_pictures.cpp).
BOOL VpoLoadPictures(HINSTANCE instance);
void VpoDeletePictures(void);

// The panel's handling of the view messages while no view is plugged in for the mode: the
// chain rests in the ancestors list and the panel draws its frame and background.
LRESULT VpoRestingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// VPOM_DESELECTUPTO / VPOM_REMOVEUPTO on the chain's lists.
void VpoProcessedUpTo(LPFDBINSTANCE instance, WORD limit, BOOL remove);

// The wait cursor for work on a drive, put back when the scope ends.
struct VpoWaitCursor {
  HCURSOR previous;
  explicit VpoWaitCursor(char driveLetter);
  VpoWaitCursor(const VpoWaitCursor&) = delete;
  VpoWaitCursor& operator=(const VpoWaitCursor&) = delete;
  ~VpoWaitCursor();
};

// Shows a coded message through the message engine: the title and message ids and the one
// text argument (the drive letter as a one-character string, or the pattern); answered with
// the button's code.
WORD VpoShowMessage(UINT titleId, UINT messageId, LPCSTR argument);
// Tells the user why the folder `path` could not be opened: the file layer's reading
// problem with the text of `code` (the path too long for a listing, access denied, ...).
// The views use it for every failure but a folder that has gone, which has its own message.
void VpoTellNotOpened(LPCSTR path, WORD code);

// Runs the note dialog of entry `position` of `instance`, the instance that `*current` (the
// view's own reference) holds. TRUE with the entry's note state in `*after` when the view
// still holds that instance; FALSE when the directory was read again meanwhile (the new
// reading shows the note already, and `instance` may be gone).
typedef WORD (*VpoNoteDialogProc)(HWND owner, LPFDBINSTANCE instance, WORD position);
BOOL VpoRunNoteDialog(VpoNoteDialogProc dialog, LPFDBINSTANCE instance, WORD position, LPFDBINSTANCE const* current,
                      WORD* after);

// Copies at most `size` - 1 characters of a caller's string; FALSE for null or a string
// that does not fit.
BOOL VpoCopyBounded(LPCSTR source, LPSTR target, size_t size);
