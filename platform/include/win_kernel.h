// Kernel services of the platform: global memory, local heaps, atoms, strings, the text
// formatter, system queries, the random generator.
//
// Memory blocks are host memory behind 16-bit handles. A block's handle also serves where
// the programs expect a selector or segment (GlobalDosAlloc, LocalInit). Pointers stay valid
// while the block lives and is not reallocated; programs still keep to lock and unlock.
#pragma once

#include <cstdarg>

#include "win_types.h"

// --- global memory -------------------------------------------------------------------

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
// Results of GlobalFlags: the lock count in the low byte, and these.
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_DISCARDED 0x4000
#define GMEM_INVALID_HANDLE 0x8000

// Allocates `bytes` (rounded up to 16; at most 16 MB). A moveable request of 0 bytes gives
// the handle of an empty, discarded block. 0 on failure. New bytes are always zero-filled,
// with or without GMEM_ZEROINIT (so are bytes gained by a realloc, and local items), so
// that whatever a program writes from memory it never set is repeatable.
EXPORT HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// Resizes a block (GMEM_ZEROINIT clears the bytes gained) and returns its handle, or
// changes only its flags with GMEM_MODIFY (GMEM_DISCARDABLE, GMEM_MOVEABLE on a fixed
// block). A moveable unlocked block moves when it grows; a fixed or locked block grows only
// when GMEM_MOVEABLE is given. Size 0 with GMEM_MOVEABLE discards an unlocked moveable
// block; a discarded block is brought back by a non-zero size. 0 on failure.
EXPORT HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
// 0 when the block was freed (locked or not), the handle when it is not a live block.
EXPORT HGLOBAL GlobalFree(HGLOBAL block);
// The block's bytes; counts a lock on moveable blocks (fixed blocks have no lock count).
// NULL for a discarded block, an invalid handle, or a lock count already at 255.
EXPORT LPVOID GlobalLock(HGLOBAL block);
// TRUE while the block is still locked, FALSE when its lock count reached zero (or it had
// none: fixed blocks, invalid handles).
EXPORT BOOL GlobalUnlock(HGLOBAL block);
// The block's actual size in bytes (the request rounded up); 0 for a discarded block or an
// invalid handle.
EXPORT DWORD GlobalSize(HGLOBAL block);
// Lock count (low byte) | GMEM_DISCARDABLE | GMEM_DISCARDED | GMEM_DDESHARE;
// GMEM_INVALID_HANDLE for a handle that is not a live block.
EXPORT UINT GlobalFlags(HGLOBAL block);
// The block that holds the byte at `pointer` (anywhere inside it); 0 when none does. (The
// original took a selector; here a block's selector is its handle already.)
EXPORT HGLOBAL GlobalHandle(LPCVOID pointer);
// Blocks never need compacting here: the largest block that could be allocated.
EXPORT DWORD GlobalCompact(DWORD minFree);
// Memory the programs may still allocate, in bytes (a steady figure, so that displays of it
// are repeatable; it falls as blocks are allocated).
EXPORT DWORD GetFreeSpace(UINT flags);

// DOS-addressable memory. The result holds the block's selector (its handle, usable with
// GlobalLock) in the low word and the real-mode paragraph it stands at in the high word.
// Paragraphs are handed out from the conventional-memory range and are only numbers that
// name the block; there is no real-mode address space behind them. 0 on failure.
EXPORT DWORD GlobalDosAlloc(DWORD bytes);
// 0 when freed, the selector when it is not a DOS block.
EXPORT UINT GlobalDosFree(UINT selector);

// Programs here have no data segment to pin: both succeed and do nothing.
EXPORT BOOL LockData(int reserved);
EXPORT BOOL UnlockData(int reserved);

// --- local heaps ---------------------------------------------------------------------
//
// A local heap lives inside a global block and is named by that block's handle: there is
// no data-segment register here, so every local-heap call of this platform has a form
// taking the heap's block ("...In"). The classic forms without a block work on the
// process's default heap (a 64 KB block made on first use).
//
// Local handles are 16-bit offsets into the block: a fixed item's handle is the offset of
// its bytes (LocalLock gives block bytes + handle); a moveable item's handle is the offset
// of a handle entry in the heap. Every item carries 8 bytes of heap overhead, a moveable
// item 8 more for its handle entry, and sizes round up to 8; a request that does not fit
// the heap fails with 0 and never writes outside it. Unlocked moveable items may move
// inside the block when the heap is compacted to make room.

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define NONZEROLHND LMEM_MOVEABLE
#define NONZEROLPTR LMEM_FIXED
#define LMEM_LOCKCOUNT 0x00FF
#define LMEM_DISCARDED 0x4000
#define LMEM_INVALID_HANDLE 0x8000

// Sets up a heap over the bytes [start, end] of `block` (end inclusive, below the block's
// size and below 64 K; a start below 16 is taken as 16, the bytes before it staying the
// owner's). A heap already in the block is replaced. FALSE when the range is unusable or
// the handle is not a live block.
EXPORT BOOL LocalInit(HGLOBAL block, UINT start, UINT end);

// The local-heap calls on the heap in `block`. Results as the classic forms below; every
// call refuses (0 / NULL / the handle for LocalFreeIn) a block without a heap and a local
// handle that is not a live item of that heap.
EXPORT HLOCAL LocalAllocIn(HGLOBAL block, UINT flags, UINT bytes);
EXPORT HLOCAL LocalReAllocIn(HGLOBAL block, HLOCAL item, UINT bytes, UINT flags);
EXPORT HLOCAL LocalFreeIn(HGLOBAL block, HLOCAL item);
EXPORT LPVOID LocalLockIn(HGLOBAL block, HLOCAL item);
EXPORT BOOL LocalUnlockIn(HGLOBAL block, HLOCAL item);
EXPORT UINT LocalSizeIn(HGLOBAL block, HLOCAL item);
EXPORT UINT LocalFlagsIn(HGLOBAL block, HLOCAL item);
EXPORT UINT LocalCompactIn(HGLOBAL block, UINT minFree);

// Allocates `bytes`; 0 when it does not fit. A moveable request of 0 bytes gives a
// discarded item.
EXPORT HLOCAL LocalAlloc(UINT flags, UINT bytes);
// Resizes (fixed and locked items in place unless LMEM_MOVEABLE is given; a moved fixed
// item gets a new handle, which is returned) or, with LMEM_MODIFY, changes the discardable
// flag only. 0 on failure, the item unchanged.
EXPORT HLOCAL LocalReAlloc(HLOCAL item, UINT bytes, UINT flags);
// 0 when freed (locked or not), the handle on failure.
EXPORT HLOCAL LocalFree(HLOCAL item);
// The item's bytes; counts a lock on moveable items (fixed items have no lock count).
EXPORT LPVOID LocalLock(HLOCAL item);
// TRUE while the item is still locked, FALSE when its count reached zero or it has none.
EXPORT BOOL LocalUnlock(HLOCAL item);
// The item's usable size (the request rounded up to 8); 0 on failure.
EXPORT UINT LocalSize(HLOCAL item);
// Lock count (low byte) | LMEM_DISCARDABLE | LMEM_DISCARDED; LMEM_INVALID_HANDLE on failure.
EXPORT UINT LocalFlags(HLOCAL item);
// Compacts the heap (moving unlocked moveable items together); the largest request that
// would now succeed.
EXPORT UINT LocalCompact(UINT minFree);

// --- atoms ---------------------------------------------------------------------------
//
// Names of 1-255 characters, compared without regard to ANSI case, reference counted.
// "#123" and MAKEINTATOM(123) are integer atoms 1-0xBFFF (no table entry, never counted);
// "#0" and integers of 0xC000 and more are refused. String atoms are 0xC000-0xFFFF. The
// global table is shared by every task; each task (host thread) has its own local table.

#define MAXINTATOM 0xC000

EXPORT ATOM GlobalAddAtom(LPCSTR name);
EXPORT ATOM GlobalFindAtom(LPCSTR name);
// 0 when the reference was dropped (or the atom is an integer atom), the atom on failure.
EXPORT ATOM GlobalDeleteAtom(ATOM atom);
// Copies the name (an integer atom as "#123"), cut to size - 1 characters; its length,
// 0 on failure.
EXPORT UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size);

EXPORT BOOL InitAtomTable(int size);
EXPORT ATOM AddAtom(LPCSTR name);
EXPORT ATOM FindAtom(LPCSTR name);
EXPORT ATOM DeleteAtom(ATOM atom);
EXPORT UINT GetAtomName(ATOM atom, LPSTR buffer, int size);

// --- strings -------------------------------------------------------------------------
//
// Character set: ANSI (Windows code page 1252). Letters are A-Z, a-z and 0xC0-0xFF except
// 0xD7 and 0xF7; upper case 0xC0-0xDE maps to 0xE0-0xFE. 0xDF and 0xFF are lower-case
// letters without an upper-case form.
//
// lstrcmp and lstrcmpi compare in a language order, not by byte value:
//   1. character by character by primary weight: control characters, blank and
//      punctuation/symbols first (in code order among themselves), then the digits 0-9
//      (0xB9, 0xB2, 0xB3 beside 1, 2, 3), then the letters A-Z, each accented letter
//      beside its base letter (0xC0-0xC5 and 0xE0-0xE5 with A, 0xC6/0xE6 after them, 0xC7
//      with C, 0xD0 with D, 0xDF with S, ..., 0xDE/0xFE after Z); a shorter string that is
//      a prefix of the other comes first;
//   2. on a tie, by accent: the plain letter before its accented forms;
//   3. on a tie, by case (lstrcmp only): lower case before upper case, at the first
//      position where the two differ.
// So "a" < "B", "abc" < "ABC" (lstrcmp), "file10" < "file9", "_x" < "a", "" < anything.
// lstrcmp returns 0 only for identical strings; lstrcmpi for strings that differ only in
// case. Results are -1, 0 or 1. NULL is taken as the empty string by every string call.
EXPORT int lstrcmp(LPCSTR first, LPCSTR second);
EXPORT int lstrcmpi(LPCSTR first, LPCSTR second);
EXPORT int lstrlen(LPCSTR text);
// lstrcpy and lstrcat return the destination (NULL when it is NULL).
EXPORT LPSTR lstrcpy(LPSTR destination, LPCSTR source);
// Copies at most size - 1 characters and always ends the copy with a NUL (nothing when
// size is 0 or less).
EXPORT LPSTR lstrcpyn(LPSTR destination, LPCSTR source, int size);
EXPORT LPSTR lstrcat(LPSTR destination, LPCSTR source);

// Convert a string in place and return it; a value below 64 K is a single character in the
// low byte and its converted form comes back in the same way.
EXPORT LPSTR AnsiUpper(LPSTR text);
EXPORT LPSTR AnsiLower(LPSTR text);
// Convert `length` bytes in place (NULs included); the length.
EXPORT UINT AnsiUpperBuff(LPSTR text, UINT length);
EXPORT UINT AnsiLowerBuff(LPSTR text, UINT length);
// The next character (the same pointer at the terminating NUL); the previous character
// (never before `start`).
EXPORT LPSTR AnsiNext(LPCSTR current);
EXPORT LPSTR AnsiPrev(LPCSTR start, LPCSTR current);
EXPORT BOOL IsCharAlpha(char c);
EXPORT BOOL IsCharAlphaNumeric(char c);
EXPORT BOOL IsCharUpper(char c);
EXPORT BOOL IsCharLower(char c);

// --- the formatter -------------------------------------------------------------------
//
// Conversions %c %d %i %u %x %X %s and %%, with the flags '-' (left-justify), '0' (pad
// with zeros), '#' (0x/0X before a hexadecimal number), a width, a precision (minimum
// digits for numbers, maximum characters for %s), and the size prefixes 'l' (LONG/DWORD:
// 32-bit values; a long passed is read and cut to 32 bits) and 'h' (16-bit). %s of NULL
// prints "(null)". An unknown conversion prints its character. Output stops at 1023
// characters plus the NUL (1024 bytes), as the original formatter's did: `buffer` must
// hold that much unless the text is known to be shorter. The result is the number of
// characters written, without the NUL.
#define WSPRINTF_LIMIT 1024
// (No printf format checking: %ld takes the platform's 32-bit LONG, which is an int.)
EXPORT int wsprintf(LPSTR buffer, LPCSTR format, ...);
EXPORT int wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments);
// The same with the output limited to `size` bytes (NUL included; at most 1024).
EXPORT int wnsprintf(LPSTR buffer, int size, LPCSTR format, ...);
EXPORT int wvnsprintf(LPSTR buffer, int size, LPCSTR format, va_list arguments);

// --- system queries ------------------------------------------------------------------

// Windows version in the low word (major in the low byte, minor in the high byte: 0x0A03
// is 3.10, from machine.ini [Windows] Version), DOS version in the high word (major in the
// high byte: 0x0500 is 5.0).
EXPORT DWORD GetVersion(void);

#define WF_PMODE 0x0001
#define WF_CPU286 0x0002
#define WF_CPU386 0x0004
#define WF_CPU486 0x0008
#define WF_STANDARD 0x0010
#define WF_WIN286 0x0010
#define WF_ENHANCED 0x0020
#define WF_WIN386 0x0020
#define WF_CPU086 0x0040
#define WF_CPU186 0x0080
#define WF_LARGEFRAME 0x0100
#define WF_SMALLFRAME 0x0200
#define WF_80x87 0x0400
#define WF_PAGING 0x0800
// Protected mode, enhanced mode on a 386 with a maths coprocessor.
EXPORT DWORD GetWinFlags(void);

// Milliseconds since the session started (unsigned, wraps after 49.7 days; real time).
EXPORT DWORD GetTickCount(void);
EXPORT DWORD GetCurrentTime(void);

#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002
#define SEM_NOOPENFILEERRORBOX 0x8000
// Sets the error mode (one for the whole session) and returns the one before.
EXPORT UINT SetErrorMode(UINT mode);

// The DOS environment of the session: NAME=VALUE strings, each ended by a NUL, the block
// ended by a second NUL. It holds COMSPEC, PATH, PROMPT and WINDIR for the machine.
EXPORT LPSTR GetDOSEnvironment(void);
// Copies the value of environment variable `name` (found without regard to case) cut to
// size - 1 characters; its full length, or -1 when the variable is not set.
EXPORT int GetEnvironmentValue(LPCSTR name, LPSTR buffer, int size);

// Write the code or message on stderr and end the process abnormally.
EXPORT void FatalExit(int code) __attribute__((noreturn));
EXPORT void FatalAppExit(UINT action, LPCSTR message) __attribute__((noreturn));

// --- random numbers ------------------------------------------------------------------
//
// The C run time's generator: RandomNext gives 0-32767, the sequence fixed by the seed
// (state = state * 214013 + 2531011, result = bits 16-30 of the state); before any
// RandomSeed the seed is 1. One generator for the session.
#define RANDOM_MAX 32767
EXPORT void RandomSeed(UINT seed);
EXPORT int RandomNext(void);
