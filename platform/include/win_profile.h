// Profile (settings) files: WIN.INI and the private settings files of the programs.
//
// Files are named by DOS paths. A bare name (no drive, no backslash) is a file of the
// Windows directory; WIN.INI is the Windows directory's WIN.INI.
//
// The form of a file:
//   [Section]
//   key=value
//   ; comment
// Section and key names are compared without regard to case; blanks around names and
// values are not part of them; a value in matching double quotes ("...") is read without
// them. Comments, blank and unrecognised lines are kept as they are when the file is
// rewritten; lines are written with CR LF ends. A section that appears twice acts as one
// (its keys are found and listed across both); a key that appears twice is read, listed and
// set as its first line, and deleted as both.
//
// Reading (GetPrivateProfileString, GetProfileString):
//   - the value, cut to size - 1 characters; the result is the number of characters copied,
//     without the terminating NUL (size - 1 when the value was cut);
//   - key NULL: the names of the section's keys, each ended by a NUL, the list ended by a
//     further NUL; section NULL: the names of the file's sections, the same way. A list too
//     long for the buffer is cut to size - 2 characters and still ends in two NULs, and the
//     result is then size - 2; otherwise the result counts every character of the list but
//     the last NUL. An empty list (missing section or file) is two NULs, result 0. With
//     size 1 the buffer gets one NUL, result 0;
//   - a missing file, section or key gives the default (NULL means ""), without its trailing
//     blanks and cut to the buffer as a value is;
//   - a buffer of size 0 or less, or a NULL buffer, is left alone; result 0.
//   A file that cannot be parsed cleanly gives what can be read of it; its first bad line is
//   reported on standard error once.
//
// Integers (GetPrivateProfileInt, GetProfileInt): the value's leading decimal number after
// blanks, with an optional sign ("-33" is -33, "12abc" is 12); the default when the key is
// missing or its value does not begin with a number. Numbers beyond the range of int are
// held at INT_MIN or INT_MAX. The original declares the result UINT and hands back
// negative values in it; here the result is an int, so a caller range-checks both ends.
//
// Writing (WritePrivateProfileString, WriteProfileString):
//   - sets the key (a new key goes after the section's last entry, a new section at the end
//     of the file, a missing file is made in its existing folder);
//   - value NULL deletes the key; key NULL deletes the whole section; section, key and value
//     all NULL only flush, which is nothing to do (TRUE); deleting what is not there writes
//     nothing and succeeds; names are written without their outer blanks;
//   - a value that begins or ends with a blank, or is itself quoted, is written in quotes so
//     that it reads back as it was given;
//   - refused (FALSE, the file untouched): a key or value holding a CR or LF, a key holding
//     '=' or beginning with '[' or ';', a section name holding ']', CR or LF, an empty
//     section or key name;
//   - FALSE when the file cannot be written: a read-only file, a missing folder, a
//     write-protected or not-ready drive, a write fault. The file is replaced whole (written
//     aside, then renamed over), so that a failure never leaves it cut short.
#pragma once

#include "win_types.h"

EXPORT int WINAPI GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, int size,
                                          LPCSTR fileName);
EXPORT int WINAPI GetPrivateProfileInt(LPCSTR section, LPCSTR key, int fallback, LPCSTR fileName);
EXPORT BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

EXPORT int WINAPI GetProfileString(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, int size);
EXPORT int WINAPI GetProfileInt(LPCSTR section, LPCSTR key, int fallback);
EXPORT BOOL WINAPI WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
