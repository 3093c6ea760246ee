// The clock's sun: the day-length table, daylight saving, and which day or night picture a
// minute calls for.
#include "panels/odpo_sun.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int ColumnOf(int latitude) { return (latitude + 90) / 5; }

TEST(OdpoTable, StoredRowsPolesAndTheRuleAgree) {
  EXPECT_EQ(OdpoTableEntry(0, 18), 360);
  EXPECT_EQ(OdpoTableEntry(90, ColumnOf(40)), 444);
  EXPECT_EQ(OdpoTableEntry(45, 1), 112);
  EXPECT_EQ(OdpoTableEntry(136, 35), 130);
  for (int row = 0; row < ODPO_TABLE_ROWS; ++row) {
    for (int column = 0; column < ODPO_TABLE_COLUMNS; ++column) {
      const int value = OdpoTableEntry(row, column);
      ASSERT_GE(value, ODPO_POLAR_NIGHT) << row << "," << column;
      ASSERT_LE(value, ODPO_POLAR_DAY) << row << "," << column;
      const int latitude = -90 + 5 * column;
      if (latitude >= -65 && latitude <= 65) {
        EXPECT_LE(std::abs(value - OdpoHalfDayByRule(row, latitude)), 1) << row << "," << latitude;
      }
    }
  }
  // The poles switch at 9/10 March and 7/8 September.
  EXPECT_EQ(OdpoTableEntry(33, 36), ODPO_POLAR_NIGHT);
  EXPECT_EQ(OdpoTableEntry(34, 36), ODPO_POLAR_DAY);
  EXPECT_EQ(OdpoTableEntry(124, 36), ODPO_POLAR_DAY);
  EXPECT_EQ(OdpoTableEntry(125, 36), ODPO_POLAR_NIGHT);
  EXPECT_EQ(OdpoTableEntry(34, 0), ODPO_POLAR_NIGHT);
  EXPECT_EQ(OdpoTableEntry(125, 0), ODPO_POLAR_DAY);
}

TEST(OdpoTable, DaysAndLatitudesOutsideTheTableAreHeldAtItsEdges) {
  EXPECT_EQ(OdpoHalfDayLength(365, 0), OdpoTableEntry(182, 18));
  EXPECT_EQ(OdpoHalfDayLength(366, 0), OdpoTableEntry(182, 18));
  EXPECT_EQ(OdpoHalfDayLength(1, 200), OdpoTableEntry(0, 36));
  EXPECT_EQ(OdpoHalfDayLength(1, -200), OdpoTableEntry(0, 0));
  // Signed latitudes pick the southern columns: 40 south has the long January day.
  EXPECT_EQ(OdpoHalfDayLength(1, -40), 443);
}

TEST(OdpoDaylightSaving, FromTheFirstSundayOfAprilToTheLastOfOctober) {
  struct Case {
    int setting, month, day, weekday;
    BOOL applies;
  };
  const Case cases[] = {
      {1, 3, 3, 6, FALSE},   // Saturday 3 April 1993
      {1, 3, 4, 0, TRUE},    // Sunday 4 April: the first Sunday counts
      {1, 3, 1, 4, FALSE},   // Thursday 1 April
      {1, 3, 7, 3, TRUE},    // 7 April after a Sunday the 4th
      {1, 6, 15, 4, TRUE},   // July
      {1, 9, 30, 6, TRUE},   // Saturday 30 October 1993
      {1, 9, 31, 0, FALSE},  // Sunday 31 October: the last Sunday no longer counts
      {1, 9, 24, 0, TRUE},   // a Sunday with another to come
      {1, 10, 1, 1, FALSE},  // November
      {1, 2, 31, 3, FALSE},  // March
      {0, 6, 15, 4, FALSE},  // switched off
      {2, 6, 15, 4, FALSE},  // any other value: never
  };
  for (const Case& c : cases)
    EXPECT_EQ(OdpoDaylightSavingApplies(c.setting, c.month, c.day, c.weekday), c.applies)
        << "month " << c.month << " day " << c.day << " setting " << c.setting;
}

OdpoLocalTime At(int year, int month, int day, int hour, int minute) {
  OdpoLocalTime time{};
  time.year = year;
  time.month = month - 1;
  time.dayOfMonth = day;
  time.hour = hour;
  time.minute = minute;
  OdpoCompleteDate(time);
  return time;
}

TEST(OdpoSun, DateCompletion) {
  const OdpoLocalTime june = At(1993, 6, 30, 0, 0);
  EXPECT_EQ(june.dayOfYear, 181);
  EXPECT_EQ(june.weekday, 3);  // a Wednesday
  EXPECT_EQ(At(1992, 12, 31, 0, 0).dayOfYear, 366);
  EXPECT_EQ(At(1993, 1, 1, 0, 0).weekday, 5);
}

TEST(OdpoSun, SunriseSunsetAndTheTwelfths) {
  OdpoSunState state{};
  OdpoComputeSunState(At(1993, 1, 1, 12, 0), 0, 0, state);
  EXPECT_EQ(state.halfDay, 360);
  EXPECT_EQ(state.dayBoundaries[0], 360);
  EXPECT_EQ(state.dayBoundaries[1], 420);
  EXPECT_EQ(state.dayBoundaries[11], 1020);
  EXPECT_EQ(state.dayBoundaries[12], 1080);
  EXPECT_TRUE(state.isDay);

  OdpoComputeSunState(At(1993, 6, 30, 12, 0), 40, 1, state);
  EXPECT_TRUE(state.daylightSaving);
  EXPECT_EQ(state.halfDay, 444);
  EXPECT_EQ(state.dayBoundaries[0], 5 * 60 + 36);
  EXPECT_EQ(state.dayBoundaries[12], 20 * 60 + 24);

  // 31 December: the next day's row is the table's last.
  OdpoComputeSunState(At(1993, 12, 31, 22, 0), 0, 0, state);
  EXPECT_FALSE(state.isDay);
  EXPECT_EQ(state.nightBoundaries[0], 720 + OdpoTableEntry(182, 18));
  EXPECT_EQ(state.nightBoundaries[12], 720 - OdpoTableEntry(182, 18));
}

// The picture for a minute at latitude 0 on 1 January without daylight saving: day from
// 6:00 to 18:00, an hour per picture; night from 18:00 to 6:00.
TEST(OdpoSun, PictureChoiceThroughTheDay) {
  struct Case {
    int hour, minute, latitude;
    BOOL day;
    int index;
  };
  const Case cases[] = {
      {6, 0, 0, TRUE, 0},  // exactly at sunrise: the first day picture
      {7, 0, 0, TRUE, 0},  // a boundary still belongs to the twelfth before it
      {7, 1, 0, TRUE, 1},    {12, 30, 0, TRUE, 6}, {18, 0, 0, TRUE, 11},  // sunset is still day
      {18, 1, 0, FALSE, 0},  {19, 1, 0, FALSE, 1}, {23, 59, 0, FALSE, 5},
      {0, 0, 0, FALSE, 6},                          // past midnight on the night's scale
      {5, 59, 0, FALSE, 11}, {4, 0, -60, TRUE, 0},  // the long southern summer day: sunrise at 2:52 (d = 548)
      {8, 0, 60, FALSE, 11},                        // the short northern winter day begins at 9:08
  };
  for (const Case& c : cases) {
    OdpoSunState state{};
    OdpoComputeSunState(At(1993, 1, 1, c.hour, c.minute), c.latitude, 0, state);
    EXPECT_EQ(state.isDay, c.day) << c.hour << ":" << c.minute << " at " << c.latitude;
    EXPECT_EQ(state.pictureIndex, c.index) << c.hour << ":" << c.minute << " at " << c.latitude;
  }
}

TEST(OdpoSun, StateExpiresWhenDayOrNightIsOver) {
  OdpoSunState day{};
  OdpoComputeSunState(At(1993, 1, 1, 12, 0), 0, 0, day);
  EXPECT_FALSE(OdpoSunStateExpired(day, 1080));
  EXPECT_TRUE(OdpoSunStateExpired(day, 1081));
  EXPECT_TRUE(OdpoSunStateExpired(day, 300));  // before sunrise counts as the day after
  OdpoSunState night{};
  OdpoComputeSunState(At(1993, 1, 1, 22, 0), 0, 0, night);
  EXPECT_FALSE(OdpoSunStateExpired(night, 100));
  EXPECT_FALSE(OdpoSunStateExpired(night, 1439));
  EXPECT_TRUE(OdpoSunStateExpired(night, night.nightBoundaries[12]));
  EXPECT_TRUE(OdpoSunStateExpired(night, 720));
}

}  // namespace
