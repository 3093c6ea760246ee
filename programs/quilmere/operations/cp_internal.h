// State and helpers shared by the copy engine's files (cp_*.cpp): the walk, the operation
// flags, the transfer buffer, the checks before an operation and the engine's messages.
// Not for callers outside the engine.
#pragma once

#include <cstdint>

#include "filesystem/fdb_instance.h"
#include "operations/cp_engine.h"
#include "services/mem_lake.h"
#include "win_dos.h"
#include "win_types.h"

// Report units and functions.
#define CP_UNIT_STARTUP 230
#define CP_UNIT_WALK 232
#define CP_UNIT_EXPORTED 233
#define CP_UNIT_COPY 234
#define CP_UNIT_MOVE 235
#define CP_FN_STARTUP 2301
#define CP_FN_FIRST 2301
#define CP_FN_POP 2302
#define CP_FN_NEXT 2303
#define CP_FN_ABANDON 2304
#define CP_FN_TOTALS 2305
#define CP_FN_COPY 2302
#define CP_FN_MERGE 2303
#define CP_FN_MOVE 2302
#define CP_FN_MOVE_STACK 2301
#define CP_FN_EXPORTED_FIRST 2301
#define CP_FN_EXPORTED_NEXT 2302
#define CP_FN_EXPORTED_TOTALS 2305

// "CPLake" and its two Drops.
#define CP_LAKE_NAME "CPLake"
#define CP_LAKE_FLAGS 2
#define CP_LAKE_DROP_FLAGS 2
#define CP_LAKE_BLOCK_SIZE 40928
#define CP_BUFFER_SIZE 32768

// Strings: messages, titles, progress titles.
#define IDS_CP_NEED_KBYTES 51
#define IDS_CP_NOT_READY 52
#define IDS_CP_NOT_WRITABLE 53
#define IDS_CP_OVERWRITE 59
#define IDS_CP_READ_ONLY 62
#define IDS_CP_MERGE_SELF 65
#define IDS_CP_COPY_SELF 66
#define IDS_CP_MOVE_SELF 67
#define IDS_CP_WRITE_SHORT 84
#define IDS_CP_NOTHING_TO_MERGE 99
#define IDS_CP_FEW_SECTORS 150
#define IDS_CP_UNREADABLE 151
#define IDS_CP_TOO_LONG 152
#define IDS_CP_OLD_KEPT 153   // the replaced target could not be deleted: where it is
#define IDS_CP_PART_KEPT 154  // an unfinished copy could not be deleted: where it is
#define IDS_CP_OLD_ASIDE 155  // the old target could not take its name back
#define IDS_CP_LEFT_OUT 156
#define IDS_CP_LEFT_OUT_MORE 157
#define IDS_CP_TOO_DEEP 158
#define IDS_CP_TITLE_LEFT_OUT 220
#define IDS_CP_LISTED_ONLY 159
#define IDS_CP_TITLE_COPY 200
#define IDS_CP_TITLE_MERGE 209
#define IDS_CP_PROGRESS_MERGE_SIZING 211
#define IDS_CP_TITLE_MOVE 213
#define IDS_CP_TITLE_RECYCLE 214
#define IDS_CP_PROGRESS_COPY 300
#define IDS_CP_PROGRESS_MERGE 301
#define IDS_CP_PROGRESS_MOVE 302
#define IDS_CP_PROGRESS_RECYCLE 303

#define CP_FIND_MASK 0x17  // files, hidden, system, directories
#define CP_OPEN_READ_DENY_WRITE 0x20
#define CP_TITLE_SIZE (80 + 1)
#define CP_KB_TEXT_MAX 31
#define CP_NETWORK_DRIVE 4
#define CP_TEMPORARY_NUMBER_MASK 0x0FFF  // temporary names carry four hex digits
#define CP_TEMPORARY_TRIES 4096          // every such name once, then give up

// One level of the walk. Level 0 is the source instance; a deeper level is a directory the
// walk entered, read into an instance of its own.
struct CpLevel {
  LPFDBINSTANCE instance;
  BYTE attribute;  // post-order: the saved directory's figures
  WORD noteState;
  WORD notesDirectory;
  DWORD dateTime;
  DWORD size;
  WORD start;                    // 1: the level has not yet given an entry
  WORD position;                 // the position given last in this level's instance
  char path[CP_PATH_SIZE];       // the level's directory with a trailing backslash
  char savedPath[CP_PATH_SIZE];  // post-order: the saved directory's full path
  DosFileIdentity identity;      // the level's directory, when `identified`
  WORD identified;
};

struct CpWalk {
  WORD active;
  WORD mode;
  WORD depth;
  char relative[CP_PATH_SIZE];  // the current level below the source, "\" ... "\"
  CpLevel levels[CP_MAX_LEVELS];
  SHORT reached;  // level-0 position of the top-level entry given last, or -1
  // The entry given last, with the figures the 16/32-bit outputs cannot carry.
  WORD lastDate;
  WORD lastTime;  // seconds included
  uint64_t lastSize;
  // Why the walk was abandoned with CP_WALK_UNREADABLE: the folder concerned.
  char failedPath[CP_PATH_SIZE];
  // Folders left out because a link leads them outside their drive or into a folder the
  // walk is already inside: how many, and the first.
  WORD skipped;
  char skippedPath[CP_PATH_SIZE];
  // The folders above the source folder, up to its drive's root: a link back to one of them
  // leads round as well.
  DosFileIdentity above[CP_MAX_LEVELS];
  WORD aboveCount;
};

// The operation flags (one operation at a time).
struct CpOperation {
  uint64_t progress;
  WORD progressShift;  // the progress dialog's 32-bit figures are these bits lower
  WORD abort;          // stop the whole operation
  WORD interrupted;    // a file copy failed part way: the view is told what is done
  WORD askOverwrite;
  WORD askReadOnly;
  UINT titleId;  // the title of the operation's messages
  char progressTitle[CP_TITLE_SIZE];
  BYTE* buffer;          // the transfer buffer while locked
  WORD skippedTopLevel;  // an entry before the reached position was left behind
};

struct CpState {
  HLAKE lake;
  HDROPLET walkDrop;
  HDROPLET bufferDrop;
  CpWalk* walk;  // while a walk is active (its Drop locked)
  CpOperation operation;
  BOOL windows30;
  // The last numbers given to temporary names beside a target: a copy's "~CPnnnn.$$$"
  // and a same-drive move's set-aside "~MVnnnn.$$$" (12 bits each, then round again).
  WORD copyTemporaryCounter;
  WORD moveAsideCounter;
  // The walk keeps the folders it left out to itself (a sizing walk that another follows).
  BOOL walkQuiet;
};

CpState& CpGetState(void);

// --- walk (cp_walk.cpp) ---------------------------------------------------------------
// The internal forms of the exported walk; `unit`/`function` name the caller for reports.
WORD CpWalkFirst(LPFDBINSTANCE instance, WORD mode, LPSTR path, BYTE* attribute, WORD* noteState, WORD* notesDirectory,
                 DWORD* dateTime, DWORD* size, LPSTR relativePath);
WORD CpWalkNext(LPSTR path, BYTE* attribute, WORD* noteState, WORD* notesDirectory, DWORD* dateTime, DWORD* size,
                LPSTR relativePath);
void CpWalkPop(void);
void CpWalkAbandon(void);
// The figures of the entry given last, and the reached level-0 position (-1: none).
DWORD CpWalkLastFullStamp(void);
uint64_t CpWalkLastSize(void);
SHORT CpWalkReached(void);
// The folder that made the walk give CP_WALK_UNREADABLE ("" when none).
const char* CpWalkFailedPath(void);

// --- the walk's entries as copy, merge and move use them (cp_entry.cpp) ---------------
// One entry the walk gave, with its full figures and its path at the target.
struct CpEntry {
  char path[CP_PATH_SIZE];
  char relative[CP_PATH_SIZE];
  char target[CP_PATH_SIZE];
  BYTE attribute;
  WORD noteState;
  WORD notesDirectory;
  DWORD dateTime;
  DWORD size;
  uint64_t fullSize;
  DWORD fullStamp;
  WORD depth;  // of the target path
};
// The pre-order walk's first and next entry into `entry`; the walk's code.
WORD CpEntryFirst(LPFDBINSTANCE instance, CpEntry& entry);
WORD CpEntryNext(CpEntry& entry);
// Completes the entry the walk gave: its full figures, its target path below
// `targetDirectory` and that path's depth. FALSE (after telling the user under the title
// `titleId`) when the target path would be too long.
BOOL CpEntryPrepare(CpEntry& entry, LPCSTR targetDirectory, UINT titleId);
// Tells the user of the folder the walk could not read (CP_WALK_UNREADABLE).
void CpReportUnreadable(UINT titleId);
// The hourglass while a scope lasts (the totals' walk), the previous cursor after it.
struct CpWaitCursor {
  HCURSOR previous;
  CpWaitCursor();
  CpWaitCursor(const CpWaitCursor&) = delete;
  CpWaitCursor& operator=(const CpWaitCursor&) = delete;
  ~CpWaitCursor();
};

// --- totals (cp_totals.cpp) -----------------------------------------------------------
struct CpTotals {
  uint64_t size;                   // bytes of the files
  uint64_t entries;                // files and directories
  uint64_t notesBytes;             // what the notes take at the target
  uint64_t sectors;                // sizing mode: sectors of the files plus those of the notes
  uint32_t unreadable;             // directories the totals could not read
  size_t longest;                  // the longest path below the source folder (FdbGetSizingLongest)
  char longestPath[CP_PATH_SIZE];  // and that entry's full path
  size_t deepest;                  // the same of a folder
  char deepestPath[CP_PATH_SIZE];
};
// The selection's totals. `bytesPerSector` 0: no sectors are counted; `notesTravel` adds
// the notes' sectors.
void CpGetTotals(LPFDBINSTANCE instance, WORD bytesPerSector, BOOL notesTravel, CpTotals* totals);

// --- checks and messages (cp_checks.cpp) ----------------------------------------------
// Loads title and message from the string table, formats the message and puts it to the
// user through the message engine; the button's code.
WORD CpAsk(UINT titleId, UINT messageId, ...);
// The target drive of a copy, move or merge: ready and writable (messages 52 and 53, Retry
// asks again). TRUE with its bytes per sector, free sectors and free bytes.
struct CpDriveSpace {
  WORD bytesPerSector;
  uint64_t freeSectors;
  uint64_t freeBytes;
};
BOOL CpCheckDrive(char driveLetter, UINT titleId, CpDriveSpace* space);
// Messages 150 or 51 when `sectors` exceed the free sectors; TRUE when the operation goes
// on (it fits, or the user said Yes).
BOOL CpCheckSpace(char driveLetter, UINT titleId, uint64_t bytes, uint64_t sectors, const CpDriveSpace& space,
                  WORD unit, WORD function);
// TRUE when `target` is the directory the selection lies in, one of the selected
// directories or lies below one of them (the operation would run onto itself), by its
// path or by another path to the same host folder (another drive letter, a link).
BOOL CpTargetIsSelf(LPFDBINSTANCE instance, LPCSTR target);
// The identity of the folder `folder` (a root as "C:"); FALSE when it cannot be had.
BOOL CpFolderIdentity(LPCSTR folder, DosFileIdentity* identity);
// TRUE when the paths `a` and `b` name one file.
BOOL CpSameFile(LPCSTR a, LPCSTR b);
// TRUE when the operation may go on: the source's listing is whole, or the user, told that
// only the selected entries of the listed ones take part (message 159), said Yes.
BOOL CpMayWorkOnListed(LPFDBINSTANCE instance, UINT titleId);
// The instance of a source, with the caller's report numbers for a null or foreign one.
LPFDBINSTANCE CpSourceInstance(LPCPSOURCE source, WORD unit, WORD function, WORD checkpoint);
// FALSE (after telling the user under `titleId`) when the deepest entry of the selection
// would not fit below `target` in a path, or lies too deep to be reached at all: before
// anything is made.
BOOL CpCheckDepth(const CpTotals& totals, LPCSTR target, UINT titleId);
// `target` without trailing backslashes (a root as "C:") into `out` (CP_PATH_SIZE); FALSE
// when it is not a usable directory path.
BOOL CpTargetDirectory(LPCSTR target, LPSTR out);
// Whether notes travel to `target`'s drive (not to a network drive).
BOOL CpNotesTravel(char targetDrive);
// `directory` + `relative` into `out` (CP_PATH_SIZE, may be `directory`); FALSE, with `out`
// untouched, when it would not fit. The engine's caller-buffer form of PathText::Append.
BOOL CpJoin(LPCSTR directory, LPCSTR relative, LPSTR out);
// The number of backslashes in `path`.
WORD CpDepth(LPCSTR path);
// `path` shortened for a message.
void CpAbbreviate(LPCSTR path, LPSTR out);
// Looks `path` up at the target (mask 17h): TRUE when present, with its attribute and
// date-time.
BOOL CpLookUp(LPCSTR path, BYTE* attribute, DWORD* dateTime, uint64_t* size);
// Lets the view panel know that the selected entries before `position` are done.
void CpTellView(UINT message, SHORT position, LPFDBINSTANCE instance);
// The progress dialog: opens, updates (TRUE when Stop was pressed) and closes.
void CpProgressOpen(uint64_t total, UINT titleId);
BOOL CpProgressUpdate(void);
void CpProgressClose(void);
// The operation flags reset, the buffer locked / unlocked.
void CpOperationBegin(UINT titleId, BOOL ask);
void CpOperationEnd(void);

// --- one file (cp_file.cpp) -----------------------------------------------------------
// Copies `source` to `target` through a temporary file in the target's directory, so that
// an existing target is replaced only by a complete copy. TRUE when copied.
// The copy keeps the source's host name (where the target's folder can give it that name
// under the target's DOS name), its exact modification time, and its holes.
BOOL CpCopyFile(LPCSTR source, LPCSTR target, DWORD dateTime, BYTE attribute);
// Removes a file of the engine's own beside `target` (an unfinished copy, or an old target
// set aside). A single failing delete is tried again; one that still fails is put to the
// user by the file layer (Retry/Stop, naming the file), and a file that stays is named with
// what it holds (message `keptId`: IDS_CP_OLD_KEPT or IDS_CP_PART_KEPT), so that nothing is
// left behind unexplained.
void CpRemoveOwnFile(LPCSTR path, LPCSTR target, UINT keptId);
// Makes the directory `target` for the directory `source`, under the source's host name where
// the platform can give it that; TRUE when made (the file layer has told the user why not).
BOOL CpMakeDirectory(LPCSTR source, LPCSTR target);
// Renames a file of the engine's own beside `target` (the old target going aside, a finished
// copy taking the target's name); a failure is put to the user under the target's name,
// Retry/Stop. With `hostName`, the renamed file takes that host name (see
// FileRenameKeepingHostName). TRUE when renamed.
BOOL CpRenameOwn(LPCSTR from, LPCSTR to, LPCSTR target, LPCSTR hostName = nullptr);
// Gives the old target set aside as `aside` its name `target` back (tried twice); when it
// stays aside, the user is told where it is (IDS_CP_OLD_ASIDE).
void CpPutBack(LPCSTR aside, LPCSTR target, LPCSTR hostName = nullptr);
