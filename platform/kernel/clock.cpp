// The local clock: host local time, or a fixed start from BRIGHTFELL_CLOCK that runs on at
// real speed; calendar arithmetic in local seconds; DOS packed dates and times.
#include "kernel/clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace {

constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kMillisecondsPerSecond = 1000;
constexpr int kMonthsPerYear = 12;
constexpr int kDaysPerWeek = 7;
constexpr int kThursday = 4;  // 1 January 1970

constexpr int kDosFirstYear = 1980;
constexpr int kDosLastYear = 2107;
constexpr int kDosYearShift = 9;
constexpr int kDosMonthShift = 5;
constexpr int kDosHourShift = 11;
constexpr int kDosMinuteShift = 5;
constexpr uint16_t kDosDayMask = 0x1F;
constexpr uint16_t kDosMonthMask = 0x0F;
constexpr uint16_t kDosYearMask = 0x7F;
constexpr uint16_t kDosSecondsMask = 0x1F;
constexpr uint16_t kDosMinuteMask = 0x3F;
constexpr uint16_t kDosHourMask = 0x1F;

constexpr const char* kClockVariable = "BRIGHTFELL_CLOCK";

using SteadyClock = std::chrono::steady_clock;

struct ClockState {
  std::mutex lock;
  bool started = false;
  SteadyClock::time_point start;
  bool fixed = false;
  int64_t fixedStartMilliseconds = 0;  // local, when fixed
  int64_t hostShiftSeconds = 0;        // fixed start less the real local time at the start
};

ClockState& State() {
  static ClockState* state = new ClockState();  // used until process exit
  return *state;
}

// The session's start for the tick count: the first use of the clock in the process.
SteadyClock::time_point TickStart() {
  static const SteadyClock::time_point start = SteadyClock::now();
  return start;
}

// Anchors the tick count at the library's load, the start of the session.
[[maybe_unused]] const SteadyClock::time_point kTickAnchor = TickStart();

int64_t FloorDiv(int64_t value, int64_t divisor) {
  int64_t quotient = value / divisor;
  if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --quotient;
  return quotient;
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar (month 1-12).
int64_t DaysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2;
  const int64_t era = FloorDiv(year, 400);
  const int64_t yearOfEra = year - era * 400;
  const int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;  // March = 0
  const int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int64_t year, int month) {
  static constexpr int kDays[kMonthsPerYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

ClockTime TimeFromDays(int64_t days, int64_t secondOfDay) {
  const int64_t z = days + 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t dayOfEra = z - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  ClockTime t;
  t.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  t.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  t.year = static_cast<int>(yearOfEra + era * 400 + (t.month <= 2));
  t.hour = static_cast<int>(secondOfDay / kSecondsPerHour);
  t.minute = static_cast<int>(secondOfDay % kSecondsPerHour / kSecondsPerMinute);
  t.second = static_cast<int>(secondOfDay % kSecondsPerMinute);
  const int64_t sinceThursday = days + kThursday;
  t.weekday = static_cast<int>(sinceThursday - FloorDiv(sinceThursday, kDaysPerWeek) * kDaysPerWeek);
  t.yearDay = static_cast<int>(days - DaysFromCivil(t.year, 1, 1));
  return t;
}

int64_t LocalSecondsOfTm(const std::tm& tm) {
  return DaysFromCivil(tm.tm_year + 1900LL, tm.tm_mon + 1, tm.tm_mday) * kSecondsPerDay + tm.tm_hour * kSecondsPerHour +
         tm.tm_min * kSecondsPerMinute + tm.tm_sec;
}

// The host zone's offset from UTC, in seconds east, at the host time `hostSeconds`. The zone
// is read once (localtime_r does not look at the zone files again).
int64_t ZoneOffsetAt(time_t hostSeconds) {
  std::tm local{};
  localtime_r(&hostSeconds, &local);
  return LocalSecondsOfTm(local) - int64_t{hostSeconds};
}

// The host's local time now, in local milliseconds.
int64_t RealLocalMilliseconds() {
  const auto now = std::chrono::system_clock::now();
  const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const time_t seconds = static_cast<time_t>(FloorDiv(ms, kMillisecondsPerSecond));
  std::tm local{};
  localtime_r(&seconds, &local);
  return LocalSecondsOfTm(local) * kMillisecondsPerSecond + (ms - seconds * kMillisecondsPerSecond);
}

// Starts the clock on first use (reading BRIGHTFELL_CLOCK); call with the lock held.
void EnsureStarted(ClockState& s) {
  if (s.started) return;
  s.started = true;
  s.start = SteadyClock::now();
  s.fixed = false;
  s.hostShiftSeconds = 0;
  const char* setting = std::getenv(kClockVariable);
  if (!setting || !*setting) return;
  ClockTime start;
  if (!ClockParse(setting, start)) {
    std::fprintf(stderr, "brightfell: %s=\"%s\" is not of the form YYYY-MM-DDTHH:MM:SS; using the real clock\n",
                 kClockVariable, setting);
    return;
  }
  s.fixed = true;
  s.fixedStartMilliseconds = ClockSecondsFromTime(start) * kMillisecondsPerSecond;
  s.hostShiftSeconds = ClockSecondsFromTime(start) - FloorDiv(RealLocalMilliseconds(), kMillisecondsPerSecond);
}

int64_t NowMilliseconds() {
  ClockState& s = State();
  std::lock_guard guard(s.lock);
  EnsureStarted(s);
  if (!s.fixed) return RealLocalMilliseconds();
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - s.start);
  return s.fixedStartMilliseconds + elapsed.count();
}

int64_t HostShiftSeconds() {
  ClockState& s = State();
  std::lock_guard guard(s.lock);
  EnsureStarted(s);
  return s.hostShiftSeconds;
}

bool ReadDigits(const char* text, int count, int& value) {
  value = 0;
  for (int i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

ClockTime ClockNow() {
  const int64_t ms = NowMilliseconds();
  ClockTime t = ClockTimeFromSeconds(FloorDiv(ms, kMillisecondsPerSecond));
  t.millisecond = static_cast<int>(ms - FloorDiv(ms, kMillisecondsPerSecond) * kMillisecondsPerSecond);
  return t;
}

int64_t ClockNowSeconds() { return FloorDiv(NowMilliseconds(), kMillisecondsPerSecond); }

int64_t ClockSecondsFromTime(const ClockTime& time) {
  const int64_t months = int64_t{time.month} - 1;
  const int64_t year = time.year + FloorDiv(months, kMonthsPerYear);
  const int month = static_cast<int>(months - FloorDiv(months, kMonthsPerYear) * kMonthsPerYear) + 1;
  const int64_t days = DaysFromCivil(year, month, 1) + (int64_t{time.day} - 1);
  return days * kSecondsPerDay + int64_t{time.hour} * kSecondsPerHour + int64_t{time.minute} * kSecondsPerMinute +
         time.second;
}

ClockTime ClockTimeFromSeconds(int64_t seconds) {
  const int64_t days = FloorDiv(seconds, kSecondsPerDay);
  return TimeFromDays(days, seconds - days * kSecondsPerDay);
}

void ClockNormalise(ClockTime& time) {
  ClockTime carried = time;
  carried.second = 0;
  const int64_t extraSeconds = FloorDiv(time.millisecond, kMillisecondsPerSecond);
  const int millisecond = static_cast<int>(time.millisecond - extraSeconds * kMillisecondsPerSecond);
  const int64_t seconds = ClockSecondsFromTime(carried) + time.second + extraSeconds;
  time = ClockTimeFromSeconds(seconds);
  time.millisecond = millisecond;
}

bool ClockParse(const char* text, ClockTime& out) {
  // "YYYY-MM-DDTHH:MM:SS": digit groups at fixed places, exactly 19 characters.
  if (!text) return false;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  const bool shaped = ReadDigits(text, 4, year) && text[4] == '-' && ReadDigits(text + 5, 2, month) && text[7] == '-' &&
                      ReadDigits(text + 8, 2, day) && text[10] == 'T' && ReadDigits(text + 11, 2, hour) &&
                      text[13] == ':' && ReadDigits(text + 14, 2, minute) && text[16] == ':' &&
                      ReadDigits(text + 17, 2, second) && text[19] == '\0';
  if (!shaped || year < kDosFirstYear || year > kDosLastYear || month < 1 || month > kMonthsPerYear || day < 1 ||
      day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
    return false;
  ClockTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  ClockNormalise(t);  // fills in weekday and day of year
  out = t;
  return true;
}

uint16_t ClockDosDate(const ClockTime& time) {
  ClockTime t = time;
  ClockNormalise(t);
  if (t.year < kDosFirstYear) return static_cast<uint16_t>((1 << kDosMonthShift) | 1);
  if (t.year > kDosLastYear) {
    return static_cast<uint16_t>(((kDosLastYear - kDosFirstYear) << kDosYearShift) |
                                 (kMonthsPerYear << kDosMonthShift) | 31);
  }
  return static_cast<uint16_t>(((t.year - kDosFirstYear) << kDosYearShift) | (t.month << kDosMonthShift) | t.day);
}

uint16_t ClockDosTime(const ClockTime& time) {
  ClockTime t = time;
  ClockNormalise(t);
  return static_cast<uint16_t>((t.hour << kDosHourShift) | (t.minute << kDosMinuteShift) | (t.second / 2));
}

ClockTime ClockFromDos(uint16_t dosDate, uint16_t dosTime) {
  ClockTime t;
  t.year = kDosFirstYear + ((dosDate >> kDosYearShift) & kDosYearMask);
  t.month = (dosDate >> kDosMonthShift) & kDosMonthMask;
  t.day = dosDate & kDosDayMask;
  t.hour = (dosTime >> kDosHourShift) & kDosHourMask;
  t.minute = (dosTime >> kDosMinuteShift) & kDosMinuteMask;
  t.second = (dosTime & kDosSecondsMask) * 2;
  ClockNormalise(t);
  return t;
}

ClockTime ClockFromHostTime(time_t hostSeconds) {
  std::tm local{};
  localtime_r(&hostSeconds, &local);
  return ClockTimeFromSeconds(LocalSecondsOfTm(local) + HostShiftSeconds());
}

time_t ClockToHostTime(const ClockTime& localTime) {
  const int64_t local = ClockSecondsFromTime(localTime) - HostShiftSeconds();
  // The zone's offset around the wanted time gives the candidates; a candidate whose own
  // offset is the one it was made with is a host time that reads as `local`. One such
  // candidate is the answer. A time the zone skips or has twice goes to mktime, whose
  // rules decide it as before; mktime looks at the zone files again on every call, so it
  // is kept for those few.
  time_t found = 0;
  int matches = 0;
  for (int64_t probe : {local - kSecondsPerDay, local, local + kSecondsPerDay}) {
    const int64_t offset = ZoneOffsetAt(static_cast<time_t>(probe));
    const auto candidate = static_cast<time_t>(local - offset);
    if (ZoneOffsetAt(candidate) != offset || (matches > 0 && candidate == found)) continue;
    found = candidate;
    ++matches;
  }
  if (matches == 1) return found;
  const ClockTime t = ClockTimeFromSeconds(local);
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_isdst = -1;  // the host's rules decide
  return std::mktime(&tm);
}

uint32_t ClockTickCount() {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - TickStart());
  return static_cast<uint32_t>(elapsed.count());
}

void ClockReset() {
  ClockState& s = State();
  std::lock_guard guard(s.lock);
  s.started = false;
  tzset();  // a changed TZ counts from here on
}
