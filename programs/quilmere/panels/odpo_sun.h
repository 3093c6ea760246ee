// The clock panel's sun: the day-length table, the daylight-saving rule and the sun state
// that splits the day and the night into twelve pictures each. Pure arithmetic on minutes
// of the day (0-1439); the window side lives in odpo_window.cpp.
#pragma once

#include "win_types.h"

// The day-length table: half the day (noon to sunset) in minutes, by row and latitude column.
#define ODPO_TABLE_ROWS 183    // row r serves the days of the year 2r and 2r + 1
#define ODPO_TABLE_COLUMNS 37  // latitude -90 + 5c degrees
#define ODPO_LATITUDE_STEP 5
#define ODPO_LATITUDE_MIN (-90)
#define ODPO_LATITUDE_MAX 90
#define ODPO_POLAR_NIGHT 61  // the shortest half day the table holds
#define ODPO_POLAR_DAY 659   // the longest

#define ODPO_MINUTES_PER_DAY 1440
#define ODPO_NOON 720
#define ODPO_NOON_DAYLIGHT_SAVING 780
#define ODPO_TWELFTHS 12  // pictures in a day and in a night
#define ODPO_BOUNDARIES (ODPO_TWELFTHS + 1)

// The half-day length for table row `row` (0-182) and column `column` (0-36); rows and
// columns beyond the table are held at its edges.
WORD OdpoTableEntry(int row, int column);
// The half-day length on day of the year `dayOfYear` (1 January = 1) at `latitude` degrees
// (north positive; held within -90 to 90).
WORD OdpoHalfDayLength(int dayOfYear, int latitude);
// The half-day length the sunrise equation gives for `row` and `latitude` (61-659); the table
// was computed from it, except where the stored rows and the poles differ.
WORD OdpoHalfDayByRule(int row, int latitude);

// The local time the clock works from.
struct OdpoLocalTime {
  int year;
  int month;       // 0-11
  int dayOfMonth;  // 1-31
  int weekday;     // 0 = Sunday
  int dayOfYear;   // 1-366
  int hour;        // 0-23
  int minute;      // 0-59
};
// The minute of the day of `time`.
int OdpoMinuteOfDay(const OdpoLocalTime& time);
// Fills in the weekday and the day of the year from year, month and day of month.
void OdpoCompleteDate(OdpoLocalTime& time);

// Whether daylight saving applies on the date: only with `setting` 1, from the first Sunday
// of April up to the day before the last Sunday of October.
BOOL OdpoDaylightSavingApplies(int setting, int month, int dayOfMonth, int weekday);

struct OdpoSunState {
  int now;  // minute of the day the state was made at
  BOOL daylightSaving;
  int halfDay;  // d
  BOOL isDay;
  int dayBoundaries[ODPO_BOUNDARIES];    // sunrise, eleven inner boundaries, sunset
  int nightBoundaries[ODPO_BOUNDARIES];  // night start, eleven inner boundaries, night end
  int pictureIndex;                      // 0-11
};

// The sun state for `time` at `latitude` with daylight-saving setting `savingSetting`; the
// picture index is chosen for the time too.
void OdpoComputeSunState(const OdpoLocalTime& time, int latitude, int savingSetting, OdpoSunState& state);
// The picture index (0-11) for minute `minute` in the state's day or night.
int OdpoChoosePictureIndex(const OdpoSunState& state, int minute);
// Whether minute `minute` has left the state's day (past sunset) or night (between the night
// end and the night start), so that the state must be made again.
BOOL OdpoSunStateExpired(const OdpoSunState& state, int minute);
