// Launch associations and program start: the table that maps a file extension to the
// command opening such files (the "Extensions" sections of WIN.INI and of the program's
// settings file), and the starts themselves: programs run directly, run files, Program
// Manager group files shown in the group dialog, and documents opened with the command of
// their association. Exported under LPOAE and lent to applets.
//
// Every start failure is put to the user as a coded message naming the file and the
// reason. Commands never pass through a shell: the platform's WinExec splits them into an
// argument vector, and a document's path always reaches the program as one argument.
#pragma once

#include "services/path_text.h"
#include "win_types.h"

#define AE_LAKE_NAME "AELake"
#define AE_SECTION_EXTENSIONS "Extensions"
#define AE_KEY_MAX 3  // characters of an extension key
#define AE_KEY_SIZE 4
#define AE_COMMAND_SIZE 80                    // a stored command: at most 79 characters
#define AE_PATH_MAX (PATH_DOS_WIDE_SIZE - 1)  // characters of a path LPOAEEXECUTE takes
#define AE_PROGRAM_NAME_MAX 12                // an 8.3 file name
#define AE_CATCH_ALL_KEY "*"
#define AE_NOT_COMPUTED 0xFFFF  // an entry offset not worked out yet / no caret

// Entry sources.
#define AE_SOURCE_WIN_INI 1
#define AE_SOURCE_SETTINGS 2

// Start codes beyond WinExec's.
#define AE_CODE_NO_ASSOCIATION 36
#define AE_WINEXEC_SUCCESS_MIN 32  // WinExec results from here on are success

// Show commands of the launch show mode.
#define AE_SHOW_NORMAL 1
#define AE_SHOW_MINIMISED_INACTIVE 7

// String-table numbers.
#define IDS_AE_DRIVE_NOT_READY 52     // "*RS  L!Drive %c is not ready."
#define IDS_AE_TITLE_RUN 206          // "Run Program"
#define IDS_AE_TITLE_LOAD 207         // "Load Program"
#define IDS_AE_TITLE_PROBLEM 212      // "Brightfell Problem"
#define IDS_AE_START_FAILED 500       // + WinExec code 0 to 21
#define IDS_AE_START_FAILED_CODE 550  // codes 22 to 31, with the code
#define IDS_AE_NO_ASSOCIATION 551
#define IDS_AE_PATH_TOO_LONG 552      // a path longer than AE_PATH_MAX
#define IDS_AE_NAME_NOT_PASSABLE 553  // a document name no command line can carry
#define AE_START_FAILED_TEXT_LAST 21
#define AE_WINEXEC_CODE_LAST 31

// sizes of LPOAEGETENTRYINFO's outputs
#define AE_INFO_KEY_SIZE AE_KEY_SIZE
#define AE_INFO_PROGRAM_SIZE (AE_PROGRAM_NAME_MAX + 1)
#define AE_INFO_TEXT_SIZE AE_COMMAND_SIZE  // arguments, program directory

// --- exported --------------------------------------------------------------------------

// Opens `path` (at most 80 characters): runs a program, a run file or a group file, or
// opens a document with its association. 1 when something was started or handled, 0 when
// not (the user has been told why). `code`: WinExec's result when a start was tried, 36
// when there is no association, 0 for run and group files; untouched when the drive was
// not ready or the file does not exist.
EXPORT WORD LPOAEEXECUTE(LPCSTR path, WORD* code);
// Runs `command` in `directory` (empty: the directory of the command's program) with show
// command `show`. 1 when WinExec succeeded; otherwise the user is told why (with `window`
// and its children disabled meanwhile when it is not 0) and the result is 0.
EXPORT WORD LPOAECOMMAND(HWND window, LPCSTR command, LPCSTR directory, WORD show);
// 1 when the extension of `path` has an association in use (the catch-all is not asked);
// `program` (may be null; AE_COMMAND_SIZE bytes) receives the command up to its first
// blank or '/'.
EXPORT WORD LPOAEASSOCIATIONEXISTS(LPCSTR path, LPSTR program);
// Writes {extension = command} to the settings file's "Extensions" and, when that worked,
// puts it in the table. Non-zero when written; `existed` 1 when the extension had an entry.
EXPORT WORD LPOAEADDCOMMAND(LPCSTR extension, LPCSTR command, WORD* existed);
// Deletes the extension's line from the file it came from and takes it out of the table. 1.
EXPORT WORD LPOAEREMOVECOMMAND(LPCSTR extension);
// Entries in use.
EXPORT WORD LPOAEGETENTRYCOUNT(void);
// The entry at `index` (below the count, ascending key order): its key (AE_INFO_KEY_SIZE),
// program file name (AE_INFO_PROGRAM_SIZE), arguments and program directory
// (AE_INFO_TEXT_SIZE each) and the caret's offset in the arguments (AE_NOT_COMPUTED: none).
EXPORT void LPOAEGETENTRYINFO(WORD index, LPSTR key, LPSTR program, LPSTR arguments, LPSTR directory,
                              WORD* caretOffset);

// --- internal --------------------------------------------------------------------------

// Start-up, after the icon database's (reads both "Extensions" sections; 0) and shut-down.
WORD AeInitialize(void);
void AeTerminate(void);

// The show command LPOAEEXECUTE hands to WinExec: 1 unless the shell start-up sets 7 around
// its calls to start the "load" list; returns the mode before.
WORD AeSetLaunchShowMode(WORD show);

// Whether a drive answers before anything on it is started: TRUE when it does, FALSE when
// the user gave up. By default the drive is asked for its free space, and message 52 with
// Retry and Stop is shown until it answers or the user stops.
typedef BOOL (*AeDriveCheckProc)(char driveLetter);
AeDriveCheckProc AeSetDriveCheckProc(AeDriveCheckProc proc);

// Who opens a group file given to LPOAEEXECUTE: the group dialog (shell/), linked in at
// start-up; without one a group file opens nothing.
typedef void (*AeGroupFileProc)(LPCSTR path);
void AESetGroupFileProc(AeGroupFileProc proc);

// The key form of an extension: a leading dot dropped, lower case with the first character
// upper case ("TXT", ".txt" -> "Txt"). FALSE, `key` empty, when longer than AE_KEY_MAX.
BOOL AeNormaliseKey(LPCSTR extension, char key[AE_KEY_SIZE]);

// The command that opens the document {drive with colon, directory with backslashes, name,
// extension with its dot or ""} by the caret rule, into `command` of `size` bytes: the
// association of the extension, else the catch-all. 0 when built; AE_CODE_NO_ASSOCIATION
// when no entry is in use; IDS_AE_NAME_NOT_PASSABLE when the document path cannot be one
// argument of a command line.
WORD AeBuildDocumentCommand(LPCSTR drive, LPCSTR directory, LPCSTR name, LPCSTR extension, LPSTR command, int size);
