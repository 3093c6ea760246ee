// The program's text formats: centred text, kilobyte figures, dates, times, shortened paths,
// and the day, month and am/pm names they use.
#include "services/str_format.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "services/er_report.h"
#include "win_font.h"
#include "win_kernel.h"
#include "win_module.h"

namespace {

// Report numbers of the string utilities.
constexpr WORD kUnitKilobytes = 260;
constexpr WORD kFnKilobytes = 2602;
constexpr WORD kUnitPath = 263;
constexpr WORD kFnPath = 2601;

constexpr DWORD kMillion = 1000000;
constexpr DWORD kThousand = 1000;
constexpr DWORD kHundredthsPerUnit = 100;
constexpr int kNameLength = 3;  // a day or month name
constexpr int kAmPmLength = 2;
constexpr int kDayNamesSize = 24;
constexpr int kMonthNamesSize = 40;
constexpr int kAmPmSize = 8;
constexpr int kBadDateSize = 40;
constexpr int kDosYearBase = 80;  // DOS years count from 1980; ours from 1900
constexpr int kNoonHour = 12;

struct DateNames {
  char days[kDayNamesSize] = "SunMonTueWedThuFriSat";
  char months[kMonthNamesSize] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  char amPm[kAmPmSize] = "ampm";
  char badDate[kBadDateSize] = "Bad Date";
};

DateNames& Names() {
  static DateNames names;
  return names;
}

// Loads string `id` into `field` when the table has it long enough for `needed` characters.
void LoadName(HINSTANCE instance, UINT id, char* field, int size, int needed) {
  char text[kMonthNamesSize];
  if (LoadString(instance, id, text, size) >= needed) lstrcpyn(field, text, size);
}

// Piece `index` of `count` characters of `names`.
void CutName(const char* names, int index, int count, char* out) {
  std::memcpy(out, names + index * count, static_cast<size_t>(count));
  out[count] = '\0';
}

bool IsLeapYear(long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(long year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 1 && IsLeapYear(year) ? 29 : kDays[month];
}

// Days from 1 January 1970 to the given date (proleptic Gregorian; month 0-11).
long DaysFromCivil(long year, int month, int day) {
  const long y = month < 2 ? year - 1 : year;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yearOfEra = y - era * 400;
  const long m = month < 2 ? month + 10 : month - 2;
  const long dayOfYear = (153 * m + 2) / 5 + day - 1;
  const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

struct CalendarDate {
  long year;    // full year
  int month;    // 0-11
  int day;      // 1-31
  int weekday;  // 0 Sunday
};

// Normalises a month that may run from -1 to 14 and a day from 0 to 31 as the run-time
// calendar conversion does (day 0 is the last day of the month before; days past the
// month's end run into the next). False when the result is out of the calendar's range.
bool NormaliseDate(long year, int month, int day, CalendarDate& out) {
  while (month < 0) {
    month += 12;
    --year;
  }
  while (month > 11) {
    month -= 12;
    ++year;
  }
  const long days = DaysFromCivil(year, month, 1) + day - 1;
  // Back from the day count to a date.
  const long z = days + 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long dayOfEra = z - era * 146097;
  const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long mp = (5 * dayOfYear + 2) / 153;
  out.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 2 : mp - 10);
  out.year = yearOfEra + era * 400 + (out.month < 2 ? 1 : 0);
  out.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1 January 1970 was a Thursday
  return out.day >= 1 && out.day <= DaysInMonth(out.year, out.month) && out.weekday >= 0 && out.weekday <= 6;
}

}  // namespace

BOOL StrInitializeDateNames(HINSTANCE instance) {
  DateNames& names = Names();
  names = DateNames{};
  if (instance == 0) return TRUE;
  LoadName(instance, IDS_STR_DAY_NAMES, names.days, kDayNamesSize, 7 * kNameLength);
  LoadName(instance, IDS_STR_MONTH_NAMES, names.months, kMonthNamesSize, 12 * kNameLength);
  LoadName(instance, IDS_STR_AM_PM, names.amPm, kAmPmSize, 2 * kAmPmLength);
  LoadName(instance, IDS_STR_BAD_DATE, names.badDate, kBadDateSize, 1);
  return TRUE;
}

WORD LPOSTRCENTERSTRING(HDC dc, WORD width, LPCSTR text) {
  const WORD extent = LOWORD(GetTextExtent(dc, text, lstrlen(text)));
  return static_cast<WORD>(static_cast<WORD>(width - extent) >> 1);
}

WORD LPOSTRCREATEKBSTRING(DWORD bytes, LPSTR output) {
  if (output == nullptr) {
    ErReport(kUnitKilobytes, kFnKilobytes, 1, static_cast<DWORD>(reinterpret_cast<uintptr_t>(output)));
    return 0;
  }
  DWORD millions = bytes / kMillion;
  const DWORD rest = bytes - millions * kMillion;
  DWORD kilobytes = rest / kThousand;
  const DWORD scaled = (rest - kilobytes * kThousand) * kHundredthsPerUnit;
  DWORD hundredths = scaled / kThousand;
  // Any remainder rounds up by one hundredth, carrying into the kilobytes and millions.
  if (scaled - hundredths * kThousand != 0) {
    if (hundredths < kHundredthsPerUnit - 1) {
      ++hundredths;
    } else {
      hundredths = 0;
      if (kilobytes < kThousand - 1) {
        ++kilobytes;
      } else {
        kilobytes = 0;
        ++millions;
      }
    }
  }
  char text[STR_KB_TEXT_SIZE] = {};
  if (millions != 0)
    wnsprintf(text, sizeof text, "%lu,%03lu.%02lu", millions, kilobytes, hundredths);
  else
    wnsprintf(text, sizeof text, "%0lu.%02lu", kilobytes, hundredths);
  std::memcpy(output, text, sizeof text);
  return 0;
}

void StrCreateKbString64(uint64_t bytes, LPSTR output) {
  uint64_t millions = bytes / kMillion;
  const uint64_t rest = bytes % kMillion;
  uint64_t kilobytes = rest / kThousand;
  const uint64_t scaled = (rest % kThousand) * kHundredthsPerUnit;
  uint64_t hundredths = scaled / kThousand;
  // Any remainder rounds up by one hundredth, carrying into the kilobytes and millions.
  if (scaled % kThousand != 0 && ++hundredths == kHundredthsPerUnit) {
    hundredths = 0;
    if (++kilobytes == kThousand) {
      kilobytes = 0;
      ++millions;
    }
  }
  if (millions != 0)
    std::snprintf(output, STR_KB64_TEXT_SIZE, "%" PRIu64 ",%03" PRIu64 ".%02" PRIu64, millions, kilobytes, hundredths);
  else
    std::snprintf(output, STR_KB64_TEXT_SIZE, "%" PRIu64 ".%02" PRIu64, kilobytes, hundredths);
}

WORD LPOSTRFORMATDATE(WORD dosDate, LPSTR output) {
  const DateNames& names = Names();
  const int day = dosDate & 0x1F;
  const int month = ((dosDate >> 5) & 0x0F) - 1;
  const long year = 1900 + ((dosDate >> 9) & 0x7F) + kDosYearBase;
  CalendarDate date{};
  if (!NormaliseDate(year, month, day, date)) return static_cast<WORD>(lstrlen(lstrcpy(output, names.badDate)));
  char weekday[kNameLength + 1];
  char monthName[kNameLength + 1];
  CutName(names.days, date.weekday, kNameLength, weekday);
  CutName(names.months, date.month, kNameLength, monthName);
  // Two blanks before a one-digit day keep the days lined up; the year shows two digits
  // (also from 2000 on).
  const char* format = date.day < 10 ? "%s %s  %u %2.2u" : "%s %s %u %2.2u";
  return static_cast<WORD>(wnsprintf(output, STR_DATE_TEXT_SIZE, format, weekday, monthName,
                                     static_cast<unsigned>(date.day), static_cast<unsigned>(date.year % 100)));
}

WORD LPOSTRFORMATTIME(WORD dosTime, LPSTR output) {
  const DateNames& names = Names();
  unsigned hours = dosTime >> 11;
  const unsigned minutes = (dosTime >> 5) & 0x3F;
  char suffix[kAmPmLength + 1];
  CutName(names.amPm, hours < kNoonHour ? 0 : 1, kAmPmLength, suffix);
  if (hours == 0)
    hours = kNoonHour;
  else if (hours > kNoonHour)
    hours -= kNoonHour;
  return static_cast<WORD>(wnsprintf(output, STR_TIME_TEXT_SIZE, "%u:%2.2u %s", hours, minutes, suffix));
}

LPSTR LPOSTRFORMATPATH(LPCSTR path, LPSTR output, WORD maximum) {
  if (path == nullptr) {
    ErReport(kUnitPath, kFnPath, 1, 0);
    return output;
  }
  if (output == nullptr) {
    ErReport(kUnitPath, kFnPath, 2, 0);
    return output;
  }
  if (maximum != 0 && maximum < STR_PATH_MIN_MAX) {
    ErReport(kUnitPath, kFnPath, 3, maximum);
    return output;
  }
  if (maximum == 0) maximum = STR_PATH_DEFAULT_MAX;
  const size_t length = std::strlen(path);
  if (length <= maximum) {
    std::memcpy(output, path, length + 1);
    return output;
  }
  output[0] = path[0];
  std::memcpy(output + 1, ":\\...", STR_PATH_MIN_MAX);  // five characters and the NUL
  // The tail from the first backslash at or after the cut point, so that it fits.
  size_t from = length - maximum + STR_PATH_MIN_MAX;
  while (from < length && path[from] != '\\') ++from;
  std::memcpy(output + STR_PATH_MIN_MAX, path + from, length - from + 1);
  return output;
}
