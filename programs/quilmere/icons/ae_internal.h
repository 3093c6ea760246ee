// The launch module's own pieces: the association entry as stored in "AELake", the table's
// state, and the helpers its files share.
#pragma once

#include <cstddef>

#include "icons/ae_launch.h"
#include "services/mem_lake.h"

// Abnormality numbers: unit and function of each checked operation.
#define AE_UNIT_STARTUP_LAKE 210
#define AE_UNIT_TABLE 211
#define AE_UNIT_STARTUP_READ 212
#define AE_UNIT_ADD_REMOVE 214
#define AE_UNIT_START 215
#define AE_UNIT_ENTRY_INFO 216
#define AE_UNIT_GROUP 217
#define AE_FUNCTION_1 2101
#define AE_FUNCTION_2 2102
#define AE_FUNCTION_3 2103

#define AE_LAKE_FLAGS 2
#define AE_LAKE_DROP_FLAGS 2
#define AE_LAKE_BLOCK_SIZE 16352
#define AE_WORK_DROP_SIZE 4096  // the key list of one "Extensions" section
#define AE_VALUE_SIZE 160       // one value as read; longer commands than 79 are skipped
#define AE_LINE_SIZE 256        // a command line built for WinExec

// Results of insertion.
#define AE_INSERT_OK 0
#define AE_INSERT_NO_MEMORY 2

// One association; a 112-byte Drop.
struct AeEntry {
  WORD inUse;
  WORD source;
  WORD programStart;
  WORD programLength;
  WORD argumentsStart;
  WORD caretOffset;
  char key[AE_KEY_SIZE];
  char command[AE_COMMAND_SIZE];
  HDROPLET left, right;     // tree by lstrcmp of the keys
  HDROPLET next, previous;  // list in ascending key order
};
static_assert(sizeof(AeEntry) == 112, "an association entry is 112 bytes");

struct AeTable {
  HLAKE lake;
  HDROPLET root;
  HDROPLET head;
  WORD count;            // entries in use
  WORD rememberedIndex;  // 0: nothing remembered
  HDROPLET rememberedEntry;
  HCURSOR waitCursor;
  WORD showMode;
};
AeTable& AeGetTable(void);

// The entry with the normalised `key`, in use or not; 0 when there is none.
HDROPLET AeFindEntry(LPCSTR key);
// Puts {key, command, source} in the table (the key normalised). AE_INSERT_OK or
// AE_INSERT_NO_MEMORY; `existed` (may be null) 1 when the key had an entry.
WORD AeInsert(LPCSTR key, LPCSTR command, WORD source, WORD* existed);
// Takes the key out of use.
void AeRemove(LPCSTR key);
// The entry of `key` when it is in use, copied into `entry`; FALSE otherwise.
BOOL AeLookUp(LPCSTR key, AeEntry* entry);

// The settings file of the program ("Quilmere.ini").
LPCSTR AeSettingsFile(void);

// File names shown in messages: the last part of `path`, lower case with the first letter
// upper case ("README.TXT" -> "Readme.txt"), into `name` of `size` bytes.
void AeDisplayName(LPCSTR path, LPSTR name, size_t size);
// The first word of `command` (quotes group blanks and are dropped), into `word`.
void AeFirstWord(LPCSTR command, LPSTR word, size_t size);

// Shows a start problem through the message engine: the title and message string numbers,
// the file name and the code the message names; its answer.
WORD AeShowMessage(UINT titleId, UINT messageId, LPCSTR name, int code);
// Asks the drive check.
BOOL AeDriveReady(char driveLetter);

// Runs `command` with show command `show`, the current path set to `directory` (a full
// path; its drive and directory; empty: left alone) for the call and restored afterwards,
// with the wait cursor showing. WinExec's result.
UINT AeRunIn(LPCSTR command, LPCSTR directory, UINT show);
// The message of a failed start with WinExec result `code` (below 32).
void AeShowStartFailure(UINT titleId, LPCSTR name, UINT code);

// Runs every entry of the run file `path`; gives the group file `path` to the group file
// opener (AESetGroupFileProc).
void AeRunRunFile(LPCSTR path);
void AeOpenGroupFile(LPCSTR path);
