// The local clock of the platform: the wall-clock time that programs see through the DOS
// date and time services, file date stamps and the kernel's time queries.
//
// The clock is the host's local time, except that BRIGHTFELL_CLOCK=YYYY-MM-DDTHH:MM:SS sets
// the moment the clock starts at (the first use in the process); from there it runs on at
// real speed, so that screenshots and stamped files are repeatable. A malformed value is
// reported once on stderr and ignored. Internal to the platform.
//
// "Local seconds" count seconds since 1970-01-01 00:00:00 of the local calendar, as if local
// time had no time zone or daylight saving: the DOS world knows only local time, and these
// seconds let code add, compare and normalise dates without any time-zone rules.
#pragma once

#include <cstdint>
#include <ctime>

struct ClockTime {
  int year = 1980;      // full year, e.g. 1993
  int month = 1;        // 1-12
  int day = 1;          // 1-31
  int hour = 0;         // 0-23
  int minute = 0;       // 0-59
  int second = 0;       // 0-59
  int millisecond = 0;  // 0-999
  int weekday = 2;      // 0 = Sunday .. 6 = Saturday (filled in by the clock, not read)
  int yearDay = 0;      // 0 = 1 January .. 365 (filled in by the clock, not read)
};

// The current local time (the fixed start plus the real time since, when BRIGHTFELL_CLOCK
// is set).
ClockTime ClockNow();

// The current local time in local seconds.
int64_t ClockNowSeconds();

// Local seconds of `time` after normalisation (fields out of range carry over, as mktime
// does: month 13 is January of the next year, day 0 the last day of the month before,
// second -1 the last second of the minute before). Milliseconds are dropped.
int64_t ClockSecondsFromTime(const ClockTime& time);

// The broken-down form (with weekday and day of year) of local seconds `seconds`.
ClockTime ClockTimeFromSeconds(int64_t seconds);

// Normalises `time` in place like mktime (see ClockSecondsFromTime; milliseconds out of
// 0-999 carry into the seconds) and fills in weekday and yearDay.
void ClockNormalise(ClockTime& time);

// Parses "YYYY-MM-DDTHH:MM:SS" (the BRIGHTFELL_CLOCK form; a real calendar date, years
// 1980-2107 as DOS can stamp them). False on anything else; `out` then is unchanged.
bool ClockParse(const char* text, ClockTime& out);

// DOS packed date: bits 15-9 year - 1980, 8-5 month, 4-0 day. Years outside 1980-2107 are
// clamped to the first or last day DOS can hold.
uint16_t ClockDosDate(const ClockTime& time);
// DOS packed time: bits 15-11 hours, 10-5 minutes, 4-0 seconds / 2.
uint16_t ClockDosTime(const ClockTime& time);
// The time a DOS packed date and time stand for (normalised: a stored day 0 or month 0,
// which DOS does not write but damaged entries may hold, carries over like mktime).
ClockTime ClockFromDos(uint16_t dosDate, uint16_t dosTime);

// Host file times (UTC seconds, as stat gives them) to the local clock and back: the host's
// time-zone rules apply, and when BRIGHTFELL_CLOCK is set the same shift as the clock's, so
// that a file written just now carries the clock's "now" and stamps set through DOS read
// back unchanged.
ClockTime ClockFromHostTime(time_t hostSeconds);
time_t ClockToHostTime(const ClockTime& local);

// Milliseconds since the clock started (the session start): monotonic, real speed. The
// kernel's GetTickCount.
uint32_t ClockTickCount();

// Forgets the clock's start so that the next use reads BRIGHTFELL_CLOCK again (for tests).
void ClockReset();
