// The program's text formats: centred text, kilobyte figures, dates, times and shortened
// paths. The exported ones are lent to applets in the service table.
#pragma once

#include "win_types.h"

#define STR_KB_TEXT_SIZE 12      // bytes an LPOSTRCREATEKBSTRING output must hold
#define STR_DATE_TEXT_SIZE 80    // bytes an LPOSTRFORMATDATE output must hold
#define STR_TIME_TEXT_SIZE 12    // bytes an LPOSTRFORMATTIME output must hold
#define STR_PATH_DEFAULT_MAX 45  // LPOSTRFORMATPATH's maximum when 0 is given
#define STR_PATH_MIN_MAX 6       // the shortest maximum: "C:\..." alone

// String-table numbers of the date and time names.
#define IDS_STR_MONTH_NAMES 109  // "JanFebMarAprMayJunJulAugSepOctNovDec"
#define IDS_STR_DAY_NAMES 110    // "SunMonTueWedThuFriSat"
#define IDS_STR_AM_PM 111        // "ampm"
#define IDS_STR_BAD_DATE 112     // "Bad Date"

// x offset that centres `text` in `width` pixels on `dc`: (width - text extent) / 2 taken
// as an unsigned 16-bit number, so a text wider than the box gives 32768 or more.
EXPORT WORD LPOSTRCENTERSTRING(HDC dc, WORD width, LPCSTR text);
// `bytes` as kilobytes of 1,000 bytes with two decimals, any remainder rounded up, a comma
// after the millions: 1,234,567 gives "1,234.57". `output` holds at least 12 bytes. 0.
EXPORT WORD LPOSTRCREATEKBSTRING(DWORD bytes, LPSTR output);
// LPOSTRCREATEKBSTRING's figure for any 64-bit count of bytes (files and disks beyond
// 4 GB): "5,368.72" for 5,368,709,120. `output` holds at least STR_KB64_TEXT_SIZE bytes.
#define STR_KB64_TEXT_SIZE 28
void StrCreateKbString64(uint64_t bytes, LPSTR output);
// A DOS date as "Mon Jan  6 92" (weekday, month, day, two-digit year; two blanks before a
// one-digit day), or "Bad Date" when the calendar rejects it. `output` holds at least 80
// bytes. The length of the text.
EXPORT WORD LPOSTRFORMATDATE(WORD dosDate, LPSTR output);
// A DOS time as "12:05 am" / "1:30 pm" (seconds ignored). `output` holds at least 12
// bytes. The length of the text.
EXPORT WORD LPOSTRFORMATTIME(WORD dosTime, LPSTR output);
// `path` shortened to at most `maximum` characters (0: 45; otherwise at least 6) by
// replacing its middle with "X:\..." and keeping its tail from a backslash on. `output`
// holds maximum + 1 bytes. Returns `output`.
EXPORT LPSTR LPOSTRFORMATPATH(LPCSTR path, LPSTR output, WORD maximum);

// Date-name start-up: loads the day, month and am/pm names and "Bad Date" from the
// program's string table (the built-in English names stay for any that is missing).
BOOL StrInitializeDateNames(HINSTANCE instance);
