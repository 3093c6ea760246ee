// The find-file dialog's insides: its layout, the per-drive data and the results that last
// the program's life, the state of one opening and the search, and the functions the
// dialog's files share.
#pragma once

#include "skin/dlg_run.h"
#include "dialogs/ff_find.h"
#include "services/path_text.h"
#include "services/mem_lake.h"
#include "win_types.h"
#include "win_user.h"

// The dialog's layout, in pixels from its top-left.
#define FF_OFFSET_X 93  // from the frame's left
#define FF_OFFSET_Y 16  // below the frame's caption
#define FF_WIDTH 459    // the background; the dialog adds its shadow
#define FF_HEIGHT 374
#define FF_PICTURE_X 352
#define FF_PICTURE_Y 33
#define FF_ANIMATION_X 359
#define FF_ANIMATION_Y 40
#define FF_TITLE_LEFT 11
#define FF_TITLE_WIDTH 437
#define FF_TITLE_BAND 16
#define FF_LABEL_X 16
#define FF_LABEL_Y 43
#define FF_FIELD_FRAME_X 13
#define FF_FIELD_FRAME_Y 40
#define FF_FIELD_FRAME_WIDTH 214
#define FF_FIELD_FRAME_HEIGHT 19
#define FF_FIELD_X 95
#define FF_FIELD_Y 43
#define FF_FIELD_WIDTH 127
#define FF_FIELD_HEIGHT 14
#define FF_DRIVE_X 13
#define FF_DRIVE_Y 63
#define FF_DRIVE_STEP 25
#define FF_DRIVE_ROW_Y 88
#define FF_DRIVES_PER_ROW 13
#define FF_DRIVE_SIZE 23
#define FF_LIST_FRAME_X 13
#define FF_LIST_FRAME_Y 123
#define FF_LIST_FRAME_WIDTH 410
#define FF_LIST_FRAME_HEIGHT 201
#define FF_LIST_X 16
#define FF_LIST_Y 126
#define FF_LIST_WIDTH 404
#define FF_LIST_HEIGHT 195
#define FF_SCROLL_X 425
#define FF_SCROLL_Y 123
#define FF_START_X 113
#define FF_CANCEL_X 268
#define FF_BUTTON_Y 328
#define FF_BUTTON_WIDTH 78
#define FF_BUTTON_HEIGHT 33

// The result list's rows.
#define FF_ROWS 15
#define FF_ROW_HEIGHT 13
#define FF_REDRAW_MS 40   // at most this often the list is drawn while hits pour in
#define FF_ROW_WIDTH 574  // the row picture; the list shows its left part
#define FF_HEADING_X 2
#define FF_NAME_X 21
#define FF_SIZE_RIGHT 176
#define FF_DATE_RIGHT 256
#define FF_TIME_RIGHT 304
#define FF_COLUMN_GAP 3               // blank pixel columns kept between a row's texts
#define FF_WIDEST_SIZE "9999,999.99"  // the widest text the size column holds
#define FF_FLAGS_X 308
#define FF_FLAGS_STEP 20

#define FF_DRIVE_COUNT 26
#define FF_PATTERN_SIZE 13               // 12 characters and the NUL
#define FF_PATTERN_READ 17               // the field is read up to 16 characters
#define FF_PATH_SIZE PATH_DOS_WIDE_SIZE  // a heading's path with its trailing backslash
#define FF_NAME_SIZE 13
#define FF_ANIMATION_COUNT 30
#define FF_ANIMATION_LAST (FF_ANIMATION_COUNT - 1)
#define FF_TICKS_PER_PICTURE 25

// The most rows the list holds: the scroll bar counts them in 16 bits. A search that fills
// the list stops there and says so.
#define FF_MAX_ITEMS 0xFFFF

#define FF_RESULT 2  // the dialog's one result

// Item kinds.
#define FF_ITEM_FILE 1
#define FF_ITEM_HEADING 2

// What every result item starts with; a heading or a file follows it. Items live in storage
// that grows with the results (their addresses stay put) until the next search or the
// dialog's end.
struct FfItem {
  FfItem* next;
  FfItem* previous;
  WORD kind;
};
// A directory heading; a path of a single backslash is a separator (an empty row).
struct FfHeading {
  FfItem item;
  char path[FF_PATH_SIZE];  // with its trailing backslash
};
struct FfFile {
  FfItem item;
  WORD date;
  WORD time;
  DWORD size;
  char name[FF_NAME_SIZE];  // first character as found, the rest lower case
  BYTE attribute;
  WORD noted;
};
// A subdirectory waiting to be searched (a stack that grows as the folders require).
struct FfPending {
  char name[FF_NAME_SIZE];
  WORD depth;
};

struct FfDrive {
  BOOL exists;
  BOOL ticked;
  int letterX;  // the letter's place in its button
  int letterY;
  HWND button;
};

// The buttons' pictures.
enum FfPicture {
  FF_PIC_BACKGROUND,
  FF_PIC_TV,
  FF_PIC_CHECK_ON,
  FF_PIC_CHECK_OFF,
  FF_PIC_START_ON,
  FF_PIC_START_OFF,
  FF_PIC_STOP_ON,
  FF_PIC_STOP_OFF,
  FF_PIC_CANCEL_ON,
  FF_PIC_CANCEL_OFF,
  FF_PIC_DONE_ON,
  FF_PIC_DONE_OFF,
  FF_PIC_COUNT
};

struct FfModule {
  BOOL started;
  FARPROC dialogProc;
  FARPROC editProc;
  FfDrive drives[FF_DRIVE_COUNT];
  WORD tickedCount;
  char pattern[FF_PATTERN_SIZE];  // the one last searched
  HBITMAP animation[FF_ANIMATION_COUNT];
  BOOL animationLoaded;
  HBITMAP rowPicture;
};

struct FfOpening {
  HWND dialog;
  HWND editParent;
  HWND edit;
  HWND start;
  HWND cancel;
  HWND list;
  BOOL listBar;  // the result scroll bar exists
  WNDPROC previousEditProc;
  HBITMAP pictures[FF_PIC_COUNT];
  HBITMAP shadowRight;
  HBITMAP shadowBottom;
  DlgField field;  // the pattern field's inside
  char title[40];
  char label[40];
  BOOL firstPaint;
  BOOL searched;  // a search was made in this opening: Cancel is Done
  BOOL searching;
  BOOL startPressed;
  BOOL cancelPressed;
  BOOL ending;
  // The results and the list.
  FfItem* first;
  FfItem* last;
  WORD count;
  WORD top;  // index of the first visible row
  FfItem* topItem;
  FfItem* highlighted;
  BOOL rowScrolling;  // a one-row scroll is being drawn
  BOOL listBehind;    // rows were added that the list does not show yet
  DWORD lastDrawn;    // tick count of the list's last drawing during a search
  // The search.
  WORD depth;
  BOOL full;  // the list holds FF_MAX_ITEMS rows: the search ended there
  BOOL stopRequested;
  BOOL stopPressSeen;
  WORD animationIndex;
  WORD ticks;
};

FfModule& FfModuleState(void);
FfOpening& FfOpeningState(void);

// Puts a coded message of the dialog to the user through the message engine (title and
// message ids, one text argument: the drive letter as a one-character string, or the
// pattern); answered with the button's code.
WORD FfShowMessage(UINT titleId, UINT messageId, LPCSTR argument);

// --- ff_controls.cpp -----------------------------------------------------------------------
// Whether the Start button is active: a pattern without path parts, and a ticked drive.
BOOL FfStartActive(void);
// Redraws the Start and Cancel/Done buttons as the state says.
void FfDrawButtons(void);
// The drive letter's white or grey on its ticked or unticked picture.
void FfDrawDriveButton(int drive);
// Whether `pattern` may be searched for: not empty and naming no other directory.
BOOL FfPatternUsable(LPCSTR pattern);
// Ends the dialog (Cancel/Done, Enter with Start inactive, an opened hit).
void FfClose(void);

// --- ff_search.cpp -------------------------------------------------------------------------
// The search over the ticked drives for the field's pattern, from start to finish.
void FfSearch(void);
// The pattern as searched: lower case, its first character upper case.
void FfNormalisePattern(LPSTR pattern);
// Draws the current animation picture into the dialog.
void FfDrawAnimation(void);
// Frees the results and forgets the list.
void FfFreeResults(void);

// --- ff_list.cpp ---------------------------------------------------------------------------
// Draws the row of `item` at visible row `row` (0 to 14) into the list.
void FfDrawRow(FfItem* item, int row);
// Draws the row of `item` (null: an empty row) into the row picture selected in `dc`: the
// name cut FF_COLUMN_GAP columns before the widest size would start, then size, date, time.
void FfComposeRow(HDC dc, const FfItem* item);
// A new item at the end of the results: the list grows, scrolling by one row when full
// (several rows at once when hits come faster than FF_REDRAW_MS apart).
void FfShowAdded(FfItem* item);
// Draws the rows that FfShowAdded left to be drawn, if any.
void FfCatchUpList(void);
// Repaints the whole list from the first visible item.
void FfRepaintList(void);
// The item at index `index` (null beyond the last).
FfItem* FfItemAt(WORD index);
