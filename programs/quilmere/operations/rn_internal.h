// Shared between the rename files: the module's state, its message numbers and the name
// helpers.
#pragma once

#include "operations/rn_rename.h"

// Abnormality numbers of the rename.
#define RN_UNIT 382
#define RN_FN_SELECTION 3801

// String numbers: titles and coded messages.
#define IDS_RN_TITLE 217     // "Rename", every message of the rename
#define IDS_RN_PROGRESS 304  // "Rename In Progress"
#define IDS_RN_NOT_READY 52
#define IDS_RN_NOT_WRITABLE 53
#define IDS_RN_KEEPS_ALL 74
#define IDS_RN_ONE_NAME 75
#define IDS_RN_EXISTS 76
#define IDS_RN_CONFIRM 77
#define IDS_RN_REPLACE 2401      // an existing file would be replaced: Yes, No (default), All, Stop
#define IDS_RN_BAD_NAME 2402     // a resulting or typed name DOS can not hold
#define IDS_RN_SAME_TARGET 2403  // two entries of one run would get the same name
#define IDS_RN_FOLDER_TITLE 210  // "New Folder", the title of its messages too
#define IDS_RN_RENAME_TO 218     // "Rename To", the name box's title

// One rename pattern: each position a character to put, '?' (keep the old character) or
// the end mark (0).
struct RnPattern {
  char name[RN_NAME_PART];
  char extension[RN_EXT_PART];
};

// How the module asks for a name; the default is the name box of the links (the keyboard
// selection dialog). Tests put their own in.
typedef int (*RnNameBoxProc)(WORD titleId, LPSTR text);

struct RnState {
  RnPattern pattern;      // from the last RenameParsePattern
  RnNameBoxProc nameBox;  // null: the name box of the links
  RnLinks links;
};
RnState& RnGetState(void);

// Replaces the name box (null: the program's own); the previous one is answered.
RnNameBoxProc RenameSetNameBox(RnNameBoxProc proc);

// Asks for a name under string `titleId` with an empty start; 1 with `text`
// (RN_TEXT_MAX + 1 bytes) when confirmed, 0 when cancelled.
int RnAskName(WORD titleId, LPSTR text);
// Shows coded message `messageId` under string `titleId`, its fields filled like wsprintf;
// the code of the button pressed. Through the message engine.
WORD RnShowMessage(WORD titleId, WORD messageId, ...);

// Entry style: letters A to Z lower case, then the first character upper case when it is a
// lower-case letter.
void RnEntryStyle(LPSTR name);
// TRUE when `name` is a DOS 8.3 name the file system can hold: one to eight characters,
// at most one dot followed by one to three, no blank, control, wildcard or separator
// character, not "." or "..", and no device name.
BOOL RnIsValidName(LPCSTR name);
