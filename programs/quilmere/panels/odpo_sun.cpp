// The clock panel's sun: the day-length table (the sunrise equation, with the rows and pole
// switches the clock has always shown laid over it), daylight saving and the twelfths.
#include "panels/odpo_sun.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Turns a local time and a latitude into sunrise, sunset and the index of the picture to show.
// OdpoComputeSunState drives it: the date decides daylight saving and thereby noon, the table
// gives the half day around that noon, and the day and night are cut into twelfths from which
// OdpoChoosePictureIndex picks. The table is the one piece of shared data, built at first use and
// read-only afterwards. The weekday and day of the year must be filled in before the sun state is
// computed, as OdpoCompleteDate does.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTilt = 23.45;  // degrees of the sun's declination swing
constexpr double kDaysPerYear = 365.0;
constexpr int kDeclinationShift = 10;  // days from the winter solstice to 1 January
constexpr double kMinutesPerHourAngleDegree = 4.0;

// The pole columns switch between polar night and polar day at these rows (9/10 March and
// 7/8 September): the first row of polar day at the north pole, and the first row after it.
constexpr int kNorthPolarDayFirstRow = 34;
constexpr int kNorthPolarDayEndRow = 125;

struct StoredRow {
  int row;
  WORD values[ODPO_TABLE_COLUMNS];
};
// Rows kept exactly as the clock has always shown them.
constexpr StoredRow kStoredRows[] = {
    {0, {659, 659, 659, 659, 659, 620, 548, 509, 481, 460, 443, 429, 417, 406, 395, 386, 377, 368, 360,
         352, 343, 334, 325, 314, 303, 291, 277, 260, 239, 211, 172, 100, 61,  61,  61,  61,  61}},
    {45, {61,  112, 256, 293, 311, 322, 329, 335, 339, 342, 345, 348, 350, 352, 354, 355, 357, 358, 360,
          362, 363, 365, 366, 368, 370, 372, 375, 378, 381, 385, 391, 398, 409, 427, 464, 608, 659}},
    {90, {61,  61,  61,  61,  61,  95,  169, 210, 238, 259, 276, 290, 303, 314, 324, 334, 343, 351, 360,
          369, 377, 386, 396, 406, 417, 430, 444, 461, 482, 510, 551, 625, 659, 659, 659, 659, 659}},
    {136, {659, 590, 459, 424, 407, 396, 389, 384, 380, 377, 374, 372, 370, 368, 366, 365, 363, 361, 360,
           359, 357, 355, 354, 352, 350, 348, 346, 343, 340, 336, 331, 324, 313, 296, 261, 130, 61}},
};

struct Table {
  WORD entries[ODPO_TABLE_ROWS][ODPO_TABLE_COLUMNS];
};

int LatitudeOfColumn(int column) { return ODPO_LATITUDE_MIN + ODPO_LATITUDE_STEP * column; }

// The stored rows are copied last, so they win over both the equation and the pole switches in all
// 37 columns.
Table MakeTable() {
  Table table{};
  for (int row = 0; row < ODPO_TABLE_ROWS; ++row) {
    const bool northPolarDay = row >= kNorthPolarDayFirstRow && row < kNorthPolarDayEndRow;
    for (int column = 0; column < ODPO_TABLE_COLUMNS; ++column) {
      const int latitude = LatitudeOfColumn(column);
      WORD value;
      if (latitude == ODPO_LATITUDE_MAX)
        value = northPolarDay ? ODPO_POLAR_DAY : ODPO_POLAR_NIGHT;
      else if (latitude == ODPO_LATITUDE_MIN)
        value = northPolarDay ? ODPO_POLAR_NIGHT : ODPO_POLAR_DAY;
      else
        value = OdpoHalfDayByRule(row, latitude);
      table.entries[row][column] = value;
    }
  }
  for (const StoredRow& stored : kStoredRows)
    std::copy(std::begin(stored.values), std::end(stored.values), table.entries[stored.row]);
  return table;
}

const Table& TheTable() {
  static const Table table = MakeTable();
  return table;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Day 366, or the day after 31 December asked for by the night calculation, gives row 183 and is
// held at 182.
int RowOfDay(int dayOfYear) { return std::clamp(dayOfYear / 2, 0, ODPO_TABLE_ROWS - 1); }

}  // namespace

WORD OdpoHalfDayByRule(int row, int latitude) {
  const double n = 2.0 * row + 2.0;
  const double declination = -kTilt * std::cos(2.0 * kPi / kDaysPerYear * (n + kDeclinationShift));
  // This is the cosine of the sunset hour angle. At latitude 0 it is 0, so the angle is 90 degrees
  // and the half day 4 * 90 = 360 minutes.
  const double argument = -std::tan(latitude * kPi / 180.0) * std::tan(declination * kPi / 180.0);
  double hourAngle;
  // Beyond 1 the sun never rises and below -1 it never sets; acos would return NaN for either. The
  // resulting 0 and 720 minutes are then clamped to 61 and 659.
  if (argument > 1.0)
    hourAngle = 0.0;
  else if (argument < -1.0)
    hourAngle = 180.0;
  else
    hourAngle = std::acos(argument) * 180.0 / kPi;
  const long minutes = std::lround(kMinutesPerHourAngleDegree * hourAngle);
  return static_cast<WORD>(std::clamp<long>(minutes, ODPO_POLAR_NIGHT, ODPO_POLAR_DAY));
}

WORD OdpoTableEntry(int row, int column) {
  return TheTable().entries[std::clamp(row, 0, ODPO_TABLE_ROWS - 1)][std::clamp(column, 0, ODPO_TABLE_COLUMNS - 1)];
}

WORD OdpoHalfDayLength(int dayOfYear, int latitude) {
  // The division drops the remainder, so a latitude between columns takes the one to its south: 52
  // gives 142 / 5 = 28, the column for 50, and -33 gives the one for -35.
  const int column =
      (std::clamp(latitude, ODPO_LATITUDE_MIN, ODPO_LATITUDE_MAX) - ODPO_LATITUDE_MIN) / ODPO_LATITUDE_STEP;
  return OdpoTableEntry(RowOfDay(dayOfYear), column);
}

int OdpoMinuteOfDay(const OdpoLocalTime& time) { return time.hour * 60 + time.minute; }

void OdpoCompleteDate(OdpoLocalTime& time) {
  static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const int month = std::clamp(time.month, 0, 11);
  time.dayOfYear = kDaysBefore[month] + time.dayOfMonth + (month > 1 && IsLeapYear(time.year) ? 1 : 0);
  // Sakamoto's weekday rule: 0 = Sunday.
  static constexpr int kMonthOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the year before, so that a leap day comes at the end of the
  // counted year.
  const int year = time.year - (month < 2 ? 1 : 0);
  time.weekday = (year + year / 4 - year / 100 + year / 400 + kMonthOffset[month] + time.dayOfMonth) % 7;
}

BOOL OdpoDaylightSavingApplies(int setting, int month, int dayOfMonth, int weekday) {
  constexpr int kApril = 3;
  constexpr int kSeptember = 8;
  constexpr int kOctober = 9;
  constexpr int kDaysInOctober = 31;
  constexpr int kDaysPerWeek = 7;
  if (setting != 1) return FALSE;
  const int latestSunday = dayOfMonth - weekday;  // day of month of the last Sunday so far (may be <= 0)
  // Tuesday 3 April gives 3 - 2 = 1, so the first Sunday has passed; Thursday 3 April gives -1, so
  // it is still to come.
  if (month == kApril) return latestSunday >= 1;
  if (month > kApril && month <= kSeptember) return TRUE;
  // True while another Sunday follows in October: Sunday the 24th gives 31 and still applies,
  // Sunday the 25th gives 32 and does not.
  if (month == kOctober) return latestSunday + kDaysPerWeek <= kDaysInOctober;
  return FALSE;
}

void OdpoComputeSunState(const OdpoLocalTime& time, int latitude, int savingSetting, OdpoSunState& state) {
  state = OdpoSunState{};
  state.now = OdpoMinuteOfDay(time);
  state.daylightSaving = OdpoDaylightSavingApplies(savingSetting, time.month, time.dayOfMonth, time.weekday);
  const int noon = state.daylightSaving ? ODPO_NOON_DAYLIGHT_SAVING : ODPO_NOON;
  const int d = OdpoHalfDayLength(time.dayOfYear, latitude);
  state.halfDay = d;
  // With half days of 61 to 659 and noon at 720 or 780, sunrise and sunset stay within 61 to 1439,
  // so the day never crosses midnight.
  const int sunrise = noon - d;
  const int sunset = noon + d;
  state.isDay = sunrise <= state.now && state.now <= sunset;

  const int dayStep = 2 * d / ODPO_TWELFTHS;
  for (int k = 0; k < ODPO_TWELFTHS; ++k) state.dayBoundaries[k] = sunrise + k * dayStep;
  // Set directly because the step is rounded down: with d = 500 the step is 83, the eleventh
  // boundary is 913 minutes after sunrise, and the last twelfth takes the remaining 87.
  state.dayBoundaries[ODPO_TWELFTHS] = sunset;

  const int nightStart = sunset;
  const int nightEnd = noon - OdpoHalfDayLength(time.dayOfYear + 1, latitude);
  // The night runs to tomorrow's sunrise, hence the added day. Sunset 1220 and sunrise 220 give
  // 440 minutes and a step of 36; boundary 7 is 1472 and wraps to 32.
  const int nightStep = (nightEnd - nightStart + ODPO_MINUTES_PER_DAY) / ODPO_TWELFTHS;
  for (int k = 0; k < ODPO_TWELFTHS; ++k) {
    int boundary = nightStart + k * nightStep;
    if (boundary >= ODPO_MINUTES_PER_DAY) boundary -= ODPO_MINUTES_PER_DAY;
    state.nightBoundaries[k] = boundary;
  }
  state.nightBoundaries[ODPO_TWELFTHS] = nightEnd;
  state.pictureIndex = OdpoChoosePictureIndex(state, state.now);
}

int OdpoChoosePictureIndex(const OdpoSunState& state, int minute) {
  if (state.isDay) {
    int first = ODPO_BOUNDARIES;
    for (int k = 0; k < ODPO_BOUNDARIES; ++k) {
      if (state.dayBoundaries[k] >= minute) {
        first = k;
        break;
      }
    }
    // Sunrise itself finds boundary 0 and is raised to picture 0. A minute equal to an inner
    // boundary still belongs to the picture before it, unlike at night.
    return std::clamp(first - 1, 0, ODPO_TWELFTHS - 1);
  }
  // The night is measured from its start: minutes before it belong to the morning after.
  const int start = state.nightBoundaries[0];
  auto onNightScale = [start](int value) { return value < start ? value + ODPO_MINUTES_PER_DAY : value; };
  const int now = onNightScale(minute);
  int first = ODPO_BOUNDARIES;
  for (int k = 0; k < ODPO_BOUNDARIES; ++k) {
    if (onNightScale(state.nightBoundaries[k]) > now) {
      first = k;
      break;
    }
  }
  // The clamp also covers a minute at or past the night end, which can occur before dawn because
  // that end is tomorrow's sunrise and may be earlier than today's.
  return std::clamp(first - 1, 0, ODPO_TWELFTHS - 1);
}

BOOL OdpoSunStateExpired(const OdpoSunState& state, int minute) {
  if (state.isDay) {
    const int sunrise = state.dayBoundaries[0];
    // After midnight the minute is small again; adding a day makes it count as past sunset instead
    // of before it.
    const int sinceMorning = minute < sunrise ? minute + ODPO_MINUTES_PER_DAY : minute;
    return sinceMorning > state.dayBoundaries[ODPO_TWELFTHS];
  }
  const int nightStart = state.nightBoundaries[0];
  const int nightEnd = state.nightBoundaries[ODPO_TWELFTHS];
  return minute >= nightEnd && minute < nightStart;
}
