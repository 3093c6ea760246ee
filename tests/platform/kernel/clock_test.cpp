// The local clock: a fixed start from BRIGHTFELL_CLOCK (and malformed settings), calendar
// normalisation, DOS packed dates and times, host file times.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <chrono>
#include <string>
#include <thread>

#include "kernel/clock.h"

namespace {

// Sets BRIGHTFELL_CLOCK (or clears it for nullptr) for one test and restarts the clock.
struct ClockSetting {
  explicit ClockSetting(const char* value) {
    if (value)
      setenv("BRIGHTFELL_CLOCK", value, 1);
    else
      unsetenv("BRIGHTFELL_CLOCK");
    ClockReset();
  }
  ~ClockSetting() {
    unsetenv("BRIGHTFELL_CLOCK");
    ClockReset();
  }
};

ClockTime Time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  ClockTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

std::string Text(const ClockTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d w%d y%d", t.year, t.month, t.day, t.hour, t.minute,
                t.second, t.weekday, t.yearDay);
  return text;
}

int64_t RealLocalSeconds() {
  const time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  ClockTime t = Time(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return ClockSecondsFromTime(t);
}

TEST(Clock, FixedStartRunsOnFromTheGivenMoment) {
  ClockSetting setting("1993-01-05T10:20:30");
  const ClockTime now = ClockNow();
  EXPECT_EQ(now.year, 1993);
  EXPECT_EQ(now.month, 1);
  EXPECT_EQ(now.day, 5);
  EXPECT_EQ(now.weekday, 2);  // a Tuesday
  EXPECT_EQ(now.yearDay, 4);
  const int64_t start = ClockSecondsFromTime(Time(1993, 1, 5, 10, 20, 30));
  EXPECT_GE(ClockNowSeconds(), start);
  EXPECT_LT(ClockNowSeconds(), start + 60);
  // A file written now carries the clock's time, and a stamp set through DOS reads back.
  const ClockTime stamped = ClockFromHostTime(std::time(nullptr));
  EXPECT_LE(std::llabs(ClockSecondsFromTime(stamped) - ClockNowSeconds()), 2);
  const ClockTime set = Time(1992, 6, 15, 8, 0, 0);
  EXPECT_EQ(Text(ClockFromHostTime(ClockToHostTime(set))), Text(ClockTimeFromSeconds(ClockSecondsFromTime(set))));
}

TEST(Clock, WithoutTheSettingTheClockIsTheHostsLocalTime) {
  ClockSetting setting(nullptr);
  EXPECT_LE(std::llabs(ClockNowSeconds() - RealLocalSeconds()), 2);
  const time_t now = std::time(nullptr);
  EXPECT_LE(std::llabs(ClockSecondsFromTime(ClockFromHostTime(now)) - RealLocalSeconds()), 2);
}

TEST(Clock, MalformedSettingIsReportedOnceAndIgnored) {
  const char* malformed[] = {
      "1993-01-05 10:20:30",  "1993-1-05T10:20:30", "2023-02-29T00:00:00", "1979-12-31T23:59:59", "1993-01-05T24:00:00",
      "1993-01-05T10:20:30Z", "yesterday"};
  for (const char* value : malformed) {
    SCOPED_TRACE(value);
    ClockSetting setting(value);
    testing::internal::CaptureStderr();
    const int64_t first = ClockNowSeconds();
    ClockNow();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_LE(std::llabs(first - RealLocalSeconds()), 2);
    EXPECT_NE(report.find(value), std::string::npos) << report;
    EXPECT_EQ(report.find("BRIGHTFELL_CLOCK"), report.rfind("BRIGHTFELL_CLOCK")) << report;  // once
  }
}

TEST(Clock, ParseAcceptsRealDatesOnly) {
  ClockTime t;
  EXPECT_TRUE(ClockParse("2000-02-29T23:59:59", t));
  EXPECT_EQ(Text(t), "2000-02-29 23:59:59 w2 y59");
  EXPECT_FALSE(ClockParse("1900-02-29T00:00:00", t));
  EXPECT_FALSE(ClockParse("2108-01-01T00:00:00", t));
  EXPECT_FALSE(ClockParse(nullptr, t));
  EXPECT_EQ(Text(t), "2000-02-29 23:59:59 w2 y59");  // unchanged by the failures
}

TEST(Clock, NormalisesLikeMktime) {
  struct Case {
    ClockTime in;
    const char* out;
  };
  const Case cases[] = {
      {Time(1992, 1, 6), "1992-01-06 00:00:00 w1 y5"},     // a Monday
      {Time(1992, 3, 0), "1992-02-29 00:00:00 w6 y59"},    // day 0: last day before
      {Time(1992, 0, 15), "1991-12-15 00:00:00 w0 y348"},  // month 0: December before
      {Time(1992, 13, 1), "1993-01-01 00:00:00 w5 y0"},
      {Time(1992, -11, 1), "1991-01-01 00:00:00 w2 y0"},
      {Time(1999, 12, 31, 23, 59, 60), "2000-01-01 00:00:00 w6 y0"},
      {Time(1980, 1, 1, 0, 0, -1), "1979-12-31 23:59:59 w1 y364"},
      {Time(1970, 1, 1), "1970-01-01 00:00:00 w4 y0"},
      {Time(2100, 2, 29), "2100-03-01 00:00:00 w1 y59"},  // 2100 is no leap year
      {Time(2023, 1, 400, 25, 61, 0), "2024-02-05 02:01:00 w1 y35"},
  };
  for (const Case& c : cases) {
    ClockTime t = c.in;
    ClockNormalise(t);
    EXPECT_EQ(Text(t), c.out);
    EXPECT_EQ(Text(ClockTimeFromSeconds(ClockSecondsFromTime(c.in))), c.out);
  }
  ClockTime ms = Time(1990, 1, 1, 0, 0, 0);
  ms.millisecond = -1;
  ClockNormalise(ms);
  EXPECT_EQ(Text(ms), "1989-12-31 23:59:59 w0 y364");
  EXPECT_EQ(ms.millisecond, 999);
}

TEST(Clock, DosDateAndTimePacking) {
  const ClockTime t = Time(1992, 1, 6, 13, 45, 58);
  const uint16_t date = ClockDosDate(t);
  const uint16_t time = ClockDosTime(t);
  EXPECT_EQ(date, (12 << 9) | (1 << 5) | 6);
  EXPECT_EQ(time, (13 << 11) | (45 << 5) | 29);
  EXPECT_EQ(Text(ClockFromDos(date, time)), "1992-01-06 13:45:58 w1 y5");
  // Seconds are kept in 2-second steps.
  EXPECT_EQ(ClockFromDos(date, ClockDosTime(Time(1992, 1, 6, 13, 45, 59))).second, 58);
  // Round trip over the whole range of years DOS holds.
  for (int year = 1980; year <= 2107; year += 7) {
    const ClockTime in = Time(year, 12, 31, 23, 59, 58);
    EXPECT_EQ(Text(ClockFromDos(ClockDosDate(in), ClockDosTime(in))),
              Text(ClockTimeFromSeconds(ClockSecondsFromTime(in))));
  }
  // Outside the range: the first or last day DOS can hold.
  EXPECT_EQ(ClockDosDate(Time(1979, 6, 1)), (0 << 9) | (1 << 5) | 1);
  EXPECT_EQ(ClockDosDate(Time(2108, 1, 1)), (127 << 9) | (12 << 5) | 31);
  // A damaged stamp with day and month 0 is normalised, not refused.
  EXPECT_EQ(Text(ClockFromDos(12 << 9, 0)), "1991-11-30 00:00:00 w6 y333");
}

TEST(Clock, TickCountRunsForward) {
  const uint32_t first = ClockTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GE(ClockTickCount() - first, 20u);
}

}  // namespace
