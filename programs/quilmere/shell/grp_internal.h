// The group dialog's insides: the state of the main dialog that shows a group's items and
// of the Properties dialog that saves one item as a run file, their layout, and the text
// rules the Properties dialog fills its fields and saves with.
#pragma once

#include "services/path_text.h"
#include "shell/shell_group.h"
#include "win_types.h"
#include "win_user.h"

// --- the main dialog -------------------------------------------------------------------------
#define GRP_DIALOG_OFFSET_X 93    // from the frame's left
#define GRP_DIALOG_OFFSET_Y 61    // from the frame's top, below its caption
#define GRP_BACKGROUND_WIDTH 459  // "GRPDB"; the shadow strips lie right of and below it
#define GRP_BACKGROUND_HEIGHT 284
#define GRP_BUTTON_X 113
#define GRP_BUTTON_STEP 155
#define GRP_BUTTON_Y 238
#define GRP_BUTTON_WIDTH 78
#define GRP_BUTTON_HEIGHT 33
#define GRP_LIST_X 16
#define GRP_LIST_Y 36
#define GRP_LIST_WIDTH 404
#define GRP_LIST_HEIGHT 195
#define GRP_LIST_IMAGE_WIDTH 406  // the list's off-screen picture
#define GRP_LIST_IMAGE_HEIGHT 197
#define GRP_SCROLL_X 425
#define GRP_SCROLL_Y 33
#define GRP_WELL_FRAME_X 13  // the sunken frame around the list
#define GRP_WELL_FRAME_Y 33
#define GRP_WELL_FRAME_WIDTH 410
#define GRP_WELL_FRAME_HEIGHT 201
#define GRP_TITLE_WIDTH 437  // the title is centred over this width
#define GRP_TITLE_BAND 16
#define GRP_TITLE_MARGIN 11

#define GRP_COLUMNS 3  // items per row
#define GRP_ROWS_SHOWN 3
#define GRP_ITEM_FIRST_X 49  // the first icon well's corner in the list
#define GRP_ITEM_FIRST_Y 5
#define GRP_ITEM_STEP_X 135
#define GRP_ITEM_STEP_Y 65
#define GRP_HIT_COLUMN_WIDTH 134  // the hit test's column divisor
#define GRP_WELL_SIZE 38          // the icon well, "SPOIW"
#define GRP_HIGHLIGHT_MARGIN 4    // the selection's fill reaches this far round the well
#define GRP_ICON_INSET 3
#define GRP_LABEL_OFFSET 19  // a description is centred on well x + this
#define GRP_LABEL_DROP 42    // and stands this far below the well's top
#define GRP_NO_ITEM 0xFFFF

// --- the Properties dialog -------------------------------------------------------------------
#define GRP_PROPERTIES_OFFSET_X 157
#define GRP_PROPERTIES_OFFSET_Y 93
#define GRP_PROPERTIES_WIDTH 330  // "FDBS1"; the shadow strips lie right of and below it
#define GRP_PROPERTIES_HEIGHT 219
#define GRP_FIELD_COUNT 4
#define GRP_FIELD_X 143
#define GRP_FIELD_Y 40
#define GRP_FIELD_STEP 20
#define GRP_FIELD_WIDTH 166
#define GRP_FIELD_HEIGHT 13
#define GRP_FIELD_FRAME_X 141  // the sunken frame of each field
#define GRP_FIELD_FRAME_WIDTH 170
#define GRP_FIELD_FRAME_HEIGHT 17
#define GRP_LABEL_X 19
#define GRP_PU_BUTTON_X 71
#define GRP_PU_BUTTON_STEP 110
#define GRP_PU_BUTTON_Y 175
#define GRP_CHECK_X 148
#define GRP_CHECK_Y 131
#define GRP_CHECK_SIZE 23
#define GRP_CHECK_TEXT_X 184
#define GRP_CHECK_TEXT_Y 137
#define GRP_PU_WELL_X 59
#define GRP_PU_WELL_Y 124
#define GRP_PU_TITLE_WIDTH 311
#define GRP_PU_STRING_SIZE 23  // each of the six texts: at most 22 characters

#define GRP_FIELD_RUN_FILE 0
#define GRP_FIELD_COMMAND 1
#define GRP_FIELD_DIRECTORY 2
#define GRP_FIELD_DESCRIPTION 3

#define GRP_RUN_PATH_SIZE PATH_DOS_SIZE  // a run file's path: at most 79 characters
#define GRP_SAVED_COMMAND_MAX 127        // what a run file keeps of each field
#define GRP_SAVED_DIRECTORY_MAX 79
#define GRP_SAVED_DESCRIPTION_MAX 18

// Posted by an edit control of field 0 or 1 to itself after each key (WM_USER + 1701): the
// key's character has reached the control by the time it is handled. No arguments.
#define GRPPUM_TEXTCHANGED 2725

// String-table numbers.
#define IDS_GRP_BRIGHTFELL_PROBLEM 212    // "Brightfell Problem"
#define IDS_GRP_RUN_FILE_EXISTS 87        // "*YN  Q!File\n<%s>\nalready exists.\nOverwrite?"
#define IDS_GRP_RUN_FILE_TYPE 88          // "*O   S!Run files must have have .run\nas the file type."
#define IDS_GRP_RUN_FILE_NOT_WRITTEN 419  // the run file could not be written (path)
#define IDS_GRP_PROPERTIES 410            // "Properties"
#define IDS_GRP_LABEL_FIRST 411           // 411-414: the four fields' labels
#define IDS_GRP_RUN_MINIMIZED 415         // "Run Minimized"
#define IDS_GRP_GROUP_SUFFIX 416          // " Group"

// Window classes.
#define GRP_BUTTON_CLASS "GRPButtonWClass"
#define GRP_LIST_CLASS "GRPListBoxWClass"
#define GRP_PU_BUTTON_CLASS "GRPPUButtonWClass"
#define GRP_PU_EDIT_PARENT_CLASS "GRPPUEditParentWClass"
#define GRP_PU_CHECK_CLASS "GRPPUCheckBoxWClass"
#define GRP_DIALOG_TEMPLATE "EEErrorDialogBox"

// Abnormality numbers.
#define GRP_UNIT_OPEN 450
#define GRP_FN_OPEN 4501
#define GRP_UNIT_MAIN 451
#define GRP_FN_MAIN 4502
#define GRP_UNIT_PROPERTIES 453
#define GRP_FN_PROPERTIES_INIT 4501
#define GRP_FN_PROPERTIES_OPEN 4502

// A picture button of either dialog.
struct GrpButton {
  HWND window;
  HBITMAP on;
  HBITMAP off;
  BOOL pressed;
  BOOL enabled;
};

enum GrpMainButton { GRP_BUTTON_OPTIONS, GRP_BUTTON_CANCEL, GRP_BUTTON_COUNT };
enum GrpPropertiesButton { GRP_PU_BUTTON_SAVE, GRP_PU_BUTTON_CANCEL, GRP_PU_BUTTON_COUNT };

struct GrpMain {
  ShellGroupItemList* list;
  WORD selected;    // GRP_NO_ITEM: none
  WORD firstShown;  // always a multiple of GRP_COLUMNS
  BOOL cursorConfined;
  BOOL titleMeasured;
  char title[SHELL_GROUP_NAME_SIZE + GRP_PU_STRING_SIZE];
  int titleX;
  int titleY;
  BOOL doneShown;  // the second button says Done
  HWND dialog;
  HWND listWindow;
  GrpButton buttons[GRP_BUTTON_COUNT];
  HBITMAP background;
  HBITMAP cancelOn;
  HBITMAP cancelOff;
  HBITMAP shadowRight;
  HBITMAP shadowBottom;
  HBITMAP well;
  HICON noIcon;
};

struct GrpProperties {
  HWND dialog;
  HWND parents[GRP_FIELD_COUNT];
  HWND fields[GRP_FIELD_COUNT];
  WNDPROC previousEditProc;
  GrpButton buttons[GRP_PU_BUTTON_COUNT];
  HWND checkBox;
  WORD show;        // the show command being edited: 7 minimised, 1 normal
  WORD lengths[2];  // of fields 0 and 1
  BOOL firstPaint;
  BOOL cursorConfined;
  HBITMAP background;
  HBITMAP checkOn;
  HBITMAP checkOff;
  HBITMAP shadowRight;
  HBITMAP shadowBottom;
};

// Texts loaded on the first Properties dialog of the run, kept until the program ends.
struct GrpTexts {
  BOOL loaded;
  char title[GRP_PU_STRING_SIZE];
  char labels[GRP_FIELD_COUNT][GRP_PU_STRING_SIZE];
  char runMinimized[GRP_PU_STRING_SIZE];
  char runDirectory[GRP_RUN_PATH_SIZE];  // the program directory, capitalised, + "Run\"
};

GrpMain& GrpMainState(void);
GrpProperties& GrpPropertiesState(void);
GrpTexts& GrpTextsState(void);

// --- text rules (grp_runfile.cpp) -----------------------------------------------------------
// A path with every letter lower case, then upper case for the first character and every
// character after a backslash (c:\QUILMERE\RUN\ becomes C:\Quilmere\Run\). In place.
void GrpCapitalise(LPSTR path);
// The run file that saves an item: `runDirectory` + the command's program name (first word,
// without directory and extension, lower case with the first letter upper case) + ".run".
// `output` holds GRP_RUN_PATH_SIZE bytes; a result that does not fit is cut.
void GrpRunFileName(LPCSTR runDirectory, LPCSTR command, LPSTR output);
// Whether `path`'s extension (from its last dot) is ".run", whatever the case.
BOOL GrpHasRunExtension(LPCSTR path);

// What Save writes, the fields as typed.
struct GrpRunEntry {
  char path[GRP_RUN_PATH_SIZE];
  char command[SHELL_ITEM_COMMAND_SIZE];
  char directory[SHELL_ITEM_DIRECTORY_SIZE];
  char description[SHELL_ITEM_DESCRIPTION_SIZE];
  WORD show;
  HICON icon;  // 0: none
};
// Saves `entry` as a run file, asking before an existing one is replaced; messages are shown
// under "Brightfell Problem". TRUE when saved; FALSE when the user declined or the file
// could not be made or written (a half-written file is removed).
BOOL GrpSaveRunFile(GrpRunEntry& entry);

// --- hit test and drawing (grp_list.cpp) ----------------------------------------------------
// The item at (x, y) of the list window when `first` is the first item shown, or GRP_NO_ITEM.
WORD GrpItemAt(int x, int y, WORD first, WORD count);
// The icon well's top-left in the list window for `item`, which must be among those shown.
POINT GrpWellOf(WORD item, WORD first);
// Draws `item` into the list window (highlighted or not); nothing when it is not shown.
void GrpRedrawItem(WORD item, BOOL highlighted);
void GrpRepaintList(void);

// --- buttons (grp_buttons.cpp) --------------------------------------------------------------
void GrpPaintButton(const GrpButton& button);
// The Properties dialog for the selected item (Options).
void GrpRunProperties(void);
// A Properties button came up after a press: Save or Cancel acts.
void GrpPropertiesButtonUp(int which);
// Ends the main dialog, freeing what it holds.
void GrpCloseMain(void);
// Deletes a picture the dialogs loaded and forgets it.
void GrpDeletePicture(HBITMAP& picture);
// A one-pixel sunken frame: grey along the top and left, white along the bottom and right.
void GrpDrawSunkenFrame(HDC dc, int x, int y, int width, int height);

EXPORT BOOL CALLBACK GRPDBWNDPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK GRPBUTTONWNDPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK GRPLISTBOXWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT BOOL CALLBACK GRPPUDBWNDPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK GRPPUBUTTONWNDPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK GRPPUEDITPARENTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK GRPPUCHECKBOXWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK GRPPUNEWEDITWNDPROC(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
