// The copy, move and merge engine: the three bulk operations on the selection of a
// directory instance (copy into a target directory, move or recycle into it, merge into it)
// and the entry walk they share, which applets use to visit a selection the same way.
// Exported under LPOCP and lent to applets; merging is reached from the program's panels.
//
// The caller brackets every operation with CUBegin/CUEnd; the engine never does. Results
// are status codes: the walk answers CP_WALK_*, the operations CP_DONE or CP_REFUSED.
#pragma once

#include "services/path_text.h"
#include "win_types.h"

#define CP_PATH_SIZE PATH_DOS_SIZE  // every path the walk hands out, NUL included
#define CP_MAX_LEVELS 40            // levels of the walk; level 0 is the source instance
#define CP_MAX_DEPTH (CP_MAX_LEVELS - 1)

// Kinds of source.
#define CP_SOURCE_SELECTION 1  // the selected entries of a directory instance

// Walk modes.
#define CP_WALK_PREORDER 0   // a directory is given before its contents
#define CP_WALK_POSTORDER 1  // a directory is given after its contents

// Results of LPOCPGETFIRSTENTRY and LPOCPGETNEXTENTRY.
#define CP_WALK_ENTRY 0  // an entry was given
#define CP_WALK_END 1    // nothing (more) to give: the walk is over
// A subdirectory could not be read (or lies too deep): the walk was abandoned.
#define CP_WALK_UNREADABLE 2

// Results of the operations.
#define CP_REFUSED 0  // refused or declined before anything was touched
#define CP_DONE 1     // carried out, fully or in part

// What an operation or walk works on. `pointer` is the LPFDBINSTANCE for
// CP_SOURCE_SELECTION, the only kind.
struct CpSource {
  WORD kind;
  LPVOID pointer;
};
typedef CpSource* LPCPSOURCE;

// --- exported --------------------------------------------------------------------------

// Starts a walk of the source's selected entries and gives the first: its full path
// (CP_PATH_SIZE), attribute, note state, notes-directory flag (1: it lies directly in a
// drive's \Quilmere\Notes), date-time (DOS date high, time low, seconds cleared), size (0
// for a directory) and, when `relativePath` is not null, its path below the source
// directory ("\NAME" for a top-level entry; pre-order only).
EXPORT WORD LPOCPGETFIRSTENTRY(LPCPSOURCE source, WORD mode, LPSTR path, BYTE* attribute, WORD* noteState,
                               WORD* notesDirectory, DWORD* dateTime, DWORD* size, LPSTR relativePath);
// The next entry of the walk, with the same outputs.
EXPORT WORD LPOCPGETNEXTENTRY(LPSTR path, BYTE* attribute, WORD* noteState, WORD* notesDirectory, DWORD* dateTime,
                              DWORD* size, LPSTR relativePath);
// Pre-order: skips the rest of the directory given last, so that the next entry follows
// it. 0.
EXPORT WORD LPOCPPOPENTRYLEVEL(void);
// Ends the walk and deletes the instances it created (the source's stays). 0.
EXPORT WORD LPOCPABORTPROCESSING(void);
// The selection's total size, entry count (everything below selected directories
// included) and the bytes its notes take on a notes database. 0.
EXPORT WORD LPOCPGETENTRYSIZETOTAL(LPCPSOURCE source, DWORD* totalSize, WORD* entryCount, DWORD* notesBytes);
// Copies the selection into `target` (a directory path).
EXPORT WORD LPOCPCOPYFILES(LPCPSOURCE source, LPCSTR target);
// Moves the selection into `target`. `confirm`: ask before overwriting and about read-only
// targets; `recycle`: the moved files are stamped with the present date and time.
EXPORT WORD LPOCPMOVEFILES(LPCPSOURCE source, LPCSTR target, WORD confirm, WORD recycle);

// --- internal --------------------------------------------------------------------------

// Merges the selection into `target`: copies only what is missing there or older there.
WORD CpMergeFiles(LPCPSOURCE source, LPCSTR target);

// Start-up ("CPLake", the walk state and the transfer buffer; TRUE on success) and
// shut-down (abandons a walk, destroys the Lake).
BOOL CpInitialize(void);
void CpTerminate(void);
