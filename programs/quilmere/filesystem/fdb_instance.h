// Directory instances: the in-memory listing of one directory (directories first, then
// files), its order table, selection, totals and per-entry view state, and the small
// process-wide services beside it (registered wildcard, sort-type and disk-path memories,
// sizing mode). Exported under LPOFDB and lent to applets.
//
// An instance lives in one moveable global block, locked for its whole life: the header,
// then the entries, then the order table. Every function that takes a position takes a
// position in the order table (the display order); sorting rearranges only that table.
#pragma once

#include <cstdint>

#include "services/path_text.h"
#include "win_types.h"

// Entries one instance holds at most. Positions stay 16-bit and -1 means "none", so the
// bound is the largest positive 16-bit position.
#define FDB_MAX_ENTRIES 32767
#define FDB_TAG 10
#define FDB_PATH_SIZE PATH_DOS_SIZE
#define FDB_WILDCARD_SIZE 14
#define FDB_NAME_SIZE 14
#define FDB_NO_POSITION 0xFFFF
#define FDB_SORT_LAST 8  // sort types 0-8; 8 = the directory's own type
#define FDB_SORT_OWN 8

// Sort types.
#define FDB_SORT_NAME 0
#define FDB_SORT_NAME_DESC 1
#define FDB_SORT_EXT 2
#define FDB_SORT_EXT_DESC 3
#define FDB_SORT_SIZE 4
#define FDB_SORT_SIZE_DESC 5
#define FDB_SORT_DATE 6
#define FDB_SORT_DATE_DESC 7

// `totalsKnown` of a directory entry.
#define FDB_TOTALS_UNKNOWN 0
#define FDB_TOTALS_KNOWN 1

// One entry. In memory only (never stored), so the counters and the size are wider than
// the 16/32-bit figures the accessors hand out, which are clamped.
struct FdbEntry {
  BYTE attribute;            // DOS attribute byte (DOS_ATTR_DIRECTORY for a directory)
  WORD totalsKnown;          // directories: FDB_TOTALS_KNOWN once the figures below are complete
  WORD selection;            // 0 = not selected
  HICON icon;                // from the icon database, 0 = none
  HCURSOR cursor;            // 0 = none
  WORD userData;             // free for the instance's owner
  DWORD entriesBelow;        // directories: files and directories anywhere below
  DWORD notesBelow;          // notes anywhere below
  DWORD notedDirsBelow;      // directories below (itself included) that hold notes
  WORD date;                 // DOS packed
  WORD time;                 // DOS packed
  SHORT dotPosition;         // index of the first "." in the name, -1 for none
  WORD noteState;            // non-zero: a note is attached
  uint64_t size;             // file: bytes; directory: 0 until totals are known, then the subtree's
  char name[FDB_NAME_SIZE];  // 8.3, first character as DOS gives it, the rest lower case
};

struct FdbInstance {
  BYTE tag;        // FDB_TAG while valid
  HGLOBAL memory;  // the block holding this instance
  WORD references;
  WORD fileCount;
  WORD directoryCount;
  WORD notedCount;    // entries whose note state is non-zero
  WORD lastPosition;  // entry count - 1; FDB_NO_POSITION when empty
  WORD selectedCount;
  WORD nextSelected;         // where LPOFDBGETNEXTSELECTEDINDEX continues
  uint64_t selectedSize;     // bytes of the selected files (directories never add to it)
  WORD* order;               // the order table: entry numbers, directories first
  FdbEntry* entries;         // directories first, then files
  WORD truncated;            // 1: the directory held more than FDB_MAX_ENTRIES entries
  WORD totalsIncomplete;     // directories the last totals walk could not read completely
  char path[FDB_PATH_SIZE];  // no trailing backslash; a root is "C:"
  char wildcard[FDB_WILDCARD_SIZE + 1];
};

typedef FdbInstance* LPFDBINSTANCE;

// --- exported --------------------------------------------------------------------------

EXPORT LPFDBINSTANCE LPOFDBCREATEINSTANCE(LPCSTR path, LPCSTR wildcard, WORD* code);
EXPORT int LPOFDBDELETEINSTANCE(LPFDBINSTANCE instance);
EXPORT int LPOFDBLOCKINSTANCE(LPFDBINSTANCE instance);
EXPORT LPFDBINSTANCE LPOFDBDUPLICATEINSTANCE(LPFDBINSTANCE instance);
EXPORT int LPOFDBGETINSTANCEINFO(LPFDBINSTANCE instance, WORD* files, WORD* directories, WORD* selected,
                                 DWORD* selectedSize);
EXPORT int LPOFDBGETINSTANCEPATH(LPFDBINSTANCE instance, LPSTR path);
EXPORT int LPOFDBSORTINSTANCE(LPFDBINSTANCE instance, BYTE sortType);
EXPORT BYTE LPOFDBGETSORTTYPE(LPCSTR path);
EXPORT void LPOFDBSETSORTTYPE(LPCSTR path, BYTE sortType);
EXPORT void LPOFDBGETDISKPATH(char driveLetter, LPSTR path);
EXPORT void LPOFDBSETDISKPATH(char driveLetter, LPCSTR path);
EXPORT void LPOFDBREGISTERWILDCARD(LPCSTR wildcard);
EXPORT int LPOFDBMATCHWILDCARD(LPCSTR name);
EXPORT int LPOFDBGETENTRYNAME(LPFDBINSTANCE instance, WORD position, LPSTR name);
EXPORT int LPOFDBGETENTRYATTRIBUTES(LPFDBINSTANCE instance, WORD position, BYTE* attribute, WORD* selection);
EXPORT int LPOFDBGETENTRYDATETIME(LPFDBINSTANCE instance, WORD position, DWORD* dateTime);
EXPORT int LPOFDBGETENTRYSIZE(LPFDBINSTANCE instance, WORD position, DWORD* size);
EXPORT int LPOFDBGETFOLDERSIZE(LPFDBINSTANCE instance, WORD position, DWORD* size);
EXPORT int LPOFDBSELECTBYINDEX(LPFDBINSTANCE instance, WORD position, WORD selection);
EXPORT SHORT LPOFDBSELECTBYNAME(LPFDBINSTANCE instance, LPCSTR wildcard, WORD includeDirectories, WORD selection);
EXPORT SHORT LPOFDBGETFIRSTSELECTEDINDEX(LPFDBINSTANCE instance);
EXPORT SHORT LPOFDBGETNEXTSELECTEDINDEX(LPFDBINSTANCE instance);
EXPORT void LPOFDBDESELECTRANGE(LPFDBINSTANCE instance, WORD limit, WORD remove);
EXPORT WORD LPOFDBGETNUMBERDIRSSELECTED(LPFDBINSTANCE instance, WORD* withoutTotals);
EXPORT DWORD LPOFDBGETTOTALSELECTED(LPFDBINSTANCE instance, WORD* entries, WORD* notes, WORD* notedDirectories);
EXPORT void LPOFDBSETCURSORANDICON(LPFDBINSTANCE instance, WORD position, HCURSOR cursor, HICON icon);
EXPORT HICON LPOFDBGETCURSORANDICON(LPFDBINSTANCE instance, WORD position, HCURSOR* cursor, HICON* icon);
EXPORT WORD LPOFDBSETUSERDATA(LPFDBINSTANCE instance, WORD position, WORD value);
EXPORT void LPOFDBGETUSERDATA(LPFDBINSTANCE instance, WORD position, WORD* value);
EXPORT WORD LPOFDBGETNOTESTATE(LPFDBINSTANCE instance, WORD position);
EXPORT WORD LPOFDBSETNOTESTATE(LPFDBINSTANCE instance, WORD position, WORD state);
EXPORT int LPOFDBREFRESHENTRY(LPFDBINSTANCE instance, WORD position);
EXPORT void LPOFDBBEGINALTERINSTANCE(LPFDBINSTANCE instance);
EXPORT int LPOFDBREMOVEFILEFROMINSTANCE(LPCSTR name, WORD* selection, WORD isDirectory);
EXPORT int LPOFDBENDALTERINSTANCE(void);

// --- internal --------------------------------------------------------------------------

// Start-up (FALSE: start-up stops) and shut-down.
BOOL FdbInitialize(void);
void FdbTerminate(void);
// The settings file "DefaultSortType" is read from and written to; set by the start-up
// before FdbInitialize (an empty name keeps the default in memory only).
void FdbSetSettingsFile(LPCSTR settingsFile);
// 1 when `sortType` (0-8) differs from the default and became it (and was written), else 0.
int FdbSetDefaultSortType(BYTE sortType);
BYTE FdbGetDefaultSortType(void);

// Sort on create: on by default; off while the totals walk reads subdirectories.
void FdbSetSortOnCreate(BOOL on);

// Sizing mode, for the copy engine's space check: while on, every selected directory is
// re-walked by LPOFDBGETTOTALSELECTED and every selected file adds its size in sectors of
// `bytesPerSector` (rounded up) to the sizing sector count.
void FdbSetSizingMode(BOOL on, WORD bytesPerSector);
void FdbClearSizingSectors(void);
uint64_t FdbGetSizingSectors(void);
// Sizing mode also finds the longest path below the walked instance's folder, "\\DIR\\FILE"
// (what a target path adds to its folder), in characters, of any entry or, with `folders`,
// of a folder: that length, SIZE_MAX when a folder lies too deep to be read, with the
// entry's (or that folder's) full path into `path` (FDB_PATH_SIZE) when not null. Cleared
// with the sectors.
size_t FdbGetSizingLongest(BOOL folders, LPSTR path);

// The totals walk with 64-bit figures. The counters are added to. `unreadable`, when not
// null, is raised by the number of directories below the selection that could not be read
// (their figures are missing from the total; their entries keep FDB_TOTALS_UNKNOWN, and so
// does every selected directory above them, so that LPOFDBGETNUMBERDIRSSELECTED's flag
// still says "totals not known" afterwards). LPOFDBGETTOTALSELECTED is this with 16/32-bit
// figures clamped; it leaves the count of unreadable directories in the instance's
// `totalsIncomplete`.
uint64_t FdbGetTotalSelected64(LPFDBINSTANCE instance, uint64_t* entries, uint64_t* notes, uint64_t* notedDirectories,
                               uint32_t* unreadable);

// The entry's size with its full 64 bits.
uint64_t FdbGetEntrySize64(LPFDBINSTANCE instance, WORD position);

// 1 when the instance holds only the first FDB_MAX_ENTRIES entries of its directory.
int FdbIsTruncated(LPFDBINSTANCE instance);

// Walks of whole folders (copy, move, merge, shred, erase, totals), which the view's
// listing limit must not cut short, read a folder in parts of up to FDB_MAX_ENTRIES:
// FdbCreateInstanceAfter reads the entries whose DOS names come after `after` ("" for the
// first part), as LPOFDBCREATEINSTANCE does but without its notice of a truncated listing;
// FdbContinuation gives, for a part that is truncated, the `after` (FDB_NAME_SIZE) of the
// next part and TRUE, FALSE for the last part. Entries taken away meanwhile (a move, a
// shred) never make a part skip the ones that remain.
LPFDBINSTANCE FdbCreateInstanceAfter(LPCSTR path, LPCSTR wildcard, LPCSTR after, WORD* code);
BOOL FdbContinuation(LPFDBINSTANCE instance, LPSTR after);
