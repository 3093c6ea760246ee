// The information panel: the bottom line of the frame. It tells the free space of the
// current drive and, once the pad reports a selection, the number and total size of the
// selected entries, in one centred line of normal and bold pieces. A selection with folders
// shows a size button in place of the total until it is pressed.
//
// The pad tells the panel its summary (IpoSetSummary) and then sends IPOM_SHOWSELECTION;
// after a new root it sends IPOM_REFRESH. The panel reaches the bundle state and the
// function button panel's slider through `IpoLinks`.
#pragma once

#include <cstdint>

#include "filesystem/fdb_instance.h"
#include "win_types.h"
#include "win_user.h"

#define IPO_CLASS "IPOWClass"
#define IPO_X 0
#define IPO_Y 375
#define IPO_WIDTH 638
#define IPO_HEIGHT 25

// Abnormality numbers of the panel's start-up (checkpoint 1: the class).
#define IPO_UNIT 160
#define IPO_FN_START 501

// The pad's answer for a free entry; an instance of this value means "no instance".
#define IPO_FREE_ENTRY_VALUE 0x21212121u

// --- messages to the panel (WM_USER + 1101 to 1103) ----------------------------------------

// wParam 0, lParam 0, result 0. From the pad after a new root, and from find file:
// recomputes the drive part of the line (the selection part goes) and repaints.
#define IPOM_REFRESH (WM_USER + 1101)
// wParam 0, lParam 0, result 0. From the pad after a selection change: recomputes the line
// with the selection part from the summary and repaints.
#define IPOM_SHOWSELECTION (WM_USER + 1102)
// wParam 0, lParam 0, result 0. From the bundle when the command pad rolls out: the summary
// becomes the drive shown with no instance, count or folders; the drive part is recomputed.
#define IPOM_PADROLLEDOUT (WM_USER + 1103)

static_assert(IPOM_REFRESH == 2125 && IPOM_SHOWSELECTION == 2126 && IPOM_PADROLLEDOUT == 2127,
              "the information panel's message numbers");

// What the pad has told the panel.
struct IpoSummary {
  char drive;              // drive letter, 0 until told
  LPFDBINSTANCE instance;  // whose selection is shown; null or the free-entry value: none
  WORD count;              // selected entries
  BOOL foldersSelected;    // folders are among them (set by IPOM_SHOWSELECTION)
};
// The whole summary (drive 0 keeps the drive).
void IpoSetSummary(char driveLetter, LPFDBINSTANCE instance, WORD count);
// Only the drive (find file, before IPOM_REFRESH).
void IpoSetSummaryDrive(char driveLetter);
const IpoSummary& IpoGetSummary(void);

// Called by change tracking at the end of a file operation: when `driveLetter` is the drive
// shown, the figures are worked out again and the panel invalidated.
void IpoDriveChanged(char driveLetter);

// What the panel needs of other panels; a null member falls back to the default.
struct IpoLinks {
  WORD (*bundleState)(void);     // 1 normal (default: always 1)
  HWND (*slider)(void);          // receives FBPOM_REFUSE (default: the function buttons' slider)
  BOOL (*dragInProgress)(void);  // default: the view panel's drag state
  void (*endDrag)(void);         // arrow everywhere, drag flag cleared
};
void IpoSetLinks(const IpoLinks* links);

// Start-up: registers the class (failure: abnormality 160/501/1), loads the pictures and
// creates the panel in `Fpo().frame`. The window, 0 when it could not be made.
HWND IpoInitialize(void);
void IpoTerminate(void);
HWND IpoWindow(void);

// The line as text, the pieces joined (the size button as "[size]"), "" while there is
// nothing to show; and the number of pieces (0, 3 or 7).
void IpoLineText(LPSTR text, WORD size);
WORD IpoPieceCount(void);
// Whether the size button is shown.
BOOL IpoSizeButtonShown(void);
// The size button's rectangle in the panel (empty when not shown).
RECT IpoSizeButtonRect(void);

// Kilobytes of 1,000 bytes as LPOSTRCREATEKBSTRING writes them, for the full 64-bit range.
// `output` holds at least IPO_KB_TEXT_SIZE bytes.
#define IPO_KB_TEXT_SIZE 28
void IpoFormatKilobytes(uint64_t bytes, LPSTR output);

EXPORT LRESULT CALLBACK IPOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
