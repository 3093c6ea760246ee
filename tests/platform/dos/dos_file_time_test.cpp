// File dates set through DOS land on the host time that the host's own zone rules give:
// the same as mktime, through summer-time changes, skipped and doubled hours included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "kernel/clock.h"

namespace {

constexpr int kHalfHour = 1800;
constexpr int64_t kYearSeconds = 366LL * 86400;

TEST(DosFileTime, LocalTimesGoToTheHostTimeOfTheZoneRules) {
  unsetenv("BRIGHTFELL_CLOCK");
  for (const char* zone : {"UTC0", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe"}) {
    setenv("TZ", zone, 1);
    ClockReset();
    ClockTime first{};
    first.year = 2024;
    first.month = 1;
    first.day = 1;
    const int64_t start = ClockSecondsFromTime(first);
    for (int64_t seconds = start; seconds < start + kYearSeconds; seconds += kHalfHour) {
      const ClockTime local = ClockTimeFromSeconds(seconds);
      std::tm tm{};
      tm.tm_year = local.year - 1900;
      tm.tm_mon = local.month - 1;
      tm.tm_mday = local.day;
      tm.tm_hour = local.hour;
      tm.tm_min = local.minute;
      tm.tm_isdst = -1;
      ASSERT_EQ(ClockToHostTime(local), std::mktime(&tm))
          << zone << " " << local.month << "-" << local.day << " " << local.hour << ":" << local.minute;
    }
  }
  unsetenv("TZ");
  ClockReset();
}

}  // namespace
