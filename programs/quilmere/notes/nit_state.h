// The note dialog's insides: the module's lasting handles, the state of the one dialog
// being shown, its layout, and the text helpers that build what it shows.
#pragma once

#include "filesystem/fdb_instance.h"
#include "win_dos.h"
#include "win_types.h"
#include "win_user.h"

// The dialog's layout, in pixels from its top-left.
#define NIT_BACKGROUND_WIDTH 328
#define NIT_BACKGROUND_HEIGHT 236
#define NIT_DIALOG_OFFSET_X 158  // from the frame's left
#define NIT_DIALOG_OFFSET_Y 85   // from the frame's top, below its caption
#define NIT_EDIT_X 23
#define NIT_EDIT_Y 86
#define NIT_EDIT_WIDTH 280
#define NIT_EDIT_HEIGHT 87
#define NIT_BUTTON_X 45
#define NIT_BUTTON_STEP 81
#define NIT_BUTTON_Y 189
#define NIT_BUTTON_WIDTH 78
#define NIT_BUTTON_HEIGHT 33
#define NIT_TITLE_Y 10
#define NIT_TITLE_BAND 15  // the title is centred vertically in this band
#define NIT_ICON_X 21
#define NIT_ICON_Y 41
#define NIT_TEXT_X 58  // the name and information lines are centred from here
#define NIT_TEXT_WIDTH 247
#define NIT_NAME_Y 38
#define NIT_INFO_Y 63
#define NIT_ATTRIBUTE_Y 52
#define NIT_ATTRIBUTE_CENTRE 182
#define NIT_ATTRIBUTE_STEP 20

#define NIT_NAME_LINE_MAX 25  // characters of the shortened full path
#define NIT_PATH_SIZE 96      // directory path (80), a backslash, a 12-character name
#define NIT_LINE_SIZE 64
#define NIT_TITLE_SIZE 40  // 39 characters and the NUL
#define NIT_TEXT_SIZE 255  // a note of 254 characters and the NUL
#define NIT_ATTRIBUTE_KINDS 4

// The buttons, left to right.
enum NitButton { NIT_BUTTON_SAVE, NIT_BUTTON_CANCEL, NIT_BUTTON_DELETE, NIT_BUTTON_COUNT };

// The pictures a dialog loads, and the order the attribute pictures stand in.
enum NitPicture {
  NIT_PICTURE_BACKGROUND,
  NIT_PICTURE_SAVE_ON,
  NIT_PICTURE_SAVE_OFF,
  NIT_PICTURE_CANCEL_ON,
  NIT_PICTURE_CANCEL_OFF,
  NIT_PICTURE_DELETE_ON,
  NIT_PICTURE_DELETE_OFF,
  NIT_PICTURE_ARCHIVE,
  NIT_PICTURE_READ_ONLY,
  NIT_PICTURE_HIDDEN,
  NIT_PICTURE_SYSTEM,
  NIT_PICTURE_COUNT
};

struct NitModule {
  BOOL started;
  FARPROC dialogProc;  // procedure instance of NITDBWNDPROC
  FARPROC editProc;    // procedure instance of NITNEWEDITWNDPROC
  HBRUSH yellowBrush;
};

struct NitShown {
  char directory[NIT_PATH_SIZE];
  char name[FDB_NAME_SIZE];
  char fullPath[NIT_PATH_SIZE];
  char nameLine[NIT_NAME_LINE_MAX + 1];
  char infoLine[NIT_LINE_SIZE];
  char hostLine[DOS_HOST_NAME_SIZE];  // the entry's host name when DOS shows it otherwise, or ""
  char title[NIT_TITLE_SIZE];
  char text[NIT_TEXT_SIZE];  // the note as found
  BYTE attribute;
  HICON icon;
  BOOL iconFromDatabase;  // given back to the icon database afterwards
  BOOL firstPaint;
  BOOL typed;   // a key other than Enter and Escape reached the edit field
  BOOL noNote;  // the lookup found none
  BOOL ending;  // a button press ended the dialog
  WORD result;  // the note state to give back
  HWND dialog;
  HWND editParent;
  HWND edit;
  HWND buttons[NIT_BUTTON_COUNT];
  WNDPROC previousEditProc;
  HBITMAP pictures[NIT_PICTURE_COUNT];
  HBITMAP shadowRight;
  HBITMAP shadowBottom;
};

NitModule& NitModuleState(void);
NitShown& NitShownState(void);

// The information line: for a file "<kilobytes> kbytes  <date>  <time>", for a folder
// "<date>  <time>". `output` holds NIT_LINE_SIZE bytes.
void NitBuildInfoLine(BYTE attribute, uint64_t size, WORD dosDate, WORD dosTime, LPSTR output);
// The host-name line (DOS_HOST_NAME_SIZE bytes): the host name `hostName` of the entry DOS calls
// `dosName`, or "" when the two are the same name (in any case): only a name that DOS shows
// as an alias or changed needs telling.
void NitBuildHostLine(LPCSTR hostName, LPCSTR dosName, LPSTR output);
// The attribute pictures an entry shows (archive, read-only, hidden, system, for each bit
// set) and their x positions, 20 pixels apart around the centre. The count.
int NitAttributePictures(BYTE attribute, NitPicture pictures[NIT_ATTRIBUTE_KINDS], int xs[NIT_ATTRIBUTE_KINDS]);
// The words for a notes failure `code` (the database's own or a DOS code), into `out`.
void NitErrorText(WORD code, LPSTR out, int size);
