// The text formats: kilobyte figures, dates, times, shortened paths and centring.
#include "services/str_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gdi/gdi_screen.h"
#include "services/er_report.h"
#include "win_font.h"
#include "win_gdi.h"

namespace {

// Compares the text formatters with tables of exact strings, then checks their misuse reports and
// the centring arithmetic. Two helpers pack DOS dates and times into words without checking
// ranges, so a table can ask for day 0 or month 13. A date holds the year less 1980 from bit 9 up,
// the month from bit 5 and the day in the low five bits: 6 January 1992 is 12 << 9 | 1 << 5 | 6 =
// 0x1826. The date and time calls also return the text's length, which is checked against the
// expected string.
WORD DosDate(int year, int month, int day) { return static_cast<WORD>((year - 1980) << 9 | month << 5 | day); }
// Seconds are stored in twos, so 58 is kept as 29; 13:30 packs to 13 << 11 | 30 << 5 = 0x6BC0.
WORD DosTime(int hour, int minute, int second = 0) { return static_cast<WORD>(hour << 11 | minute << 5 | second / 2); }

TEST(StrFormatTest, KilobyteFigures) {
  // A kilobyte is 1000 bytes here, and hundredths are rounded up: 1 byte gives 0.01 and 1001 give
  // 1.01, while 1000 stay at 1.00. Only one comma is placed, before the last three whole digits,
  // so 999999999 rounds up to "1000,000.00".
  const struct {
    DWORD bytes;
    const char* text;
  } cases[] = {
      {0, "0.00"},
      {1, "0.01"},
      {999, "1.00"},
      {1000, "1.00"},
      {1001, "1.01"},
      {10, "0.01"},
      {999999, "1,000.00"},
      {1000000, "1,000.00"},
      {1234567, "1,234.57"},
      {999999999, "1000,000.00"},
      {4294967295u, "4294,967.30"},
  };
  for (const auto& c : cases) {
    char out[STR_KB_TEXT_SIZE];
    EXPECT_EQ(LPOSTRCREATEKBSTRING(c.bytes, out), 0);
    EXPECT_STREQ(out, c.text) << c.bytes;
  }
}

TEST(StrFormatTest, Dates) {
  // The day is padded to two places with a space and the year is its last two digits, so 2107, the
  // last year seven bits can hold, shows as 07. In 1993 February has 28 days, which makes its day
  // 31 the 3rd of March.
  const struct {
    WORD date;
    const char* text;
  } cases[] = {
      {DosDate(1992, 1, 6), "Mon Jan  6 92"},
      {DosDate(1992, 8, 3), "Mon Aug  3 92"},
      {DosDate(1999, 12, 31), "Fri Dec 31 99"},
      {DosDate(2000, 1, 1), "Sat Jan  1 00"},
      {DosDate(2000, 2, 29), "Tue Feb 29 00"},
      {DosDate(2026, 12, 22), "Tue Dec 22 26"},
      {DosDate(2107, 12, 31), "Sat Dec 31 07"},
      // Day 0 is the last day of the month before; month 0 is December of the year before.
      {DosDate(1992, 3, 0), "Sat Feb 29 92"},
      {DosDate(1980, 1, 0), "Mon Dec 31 79"},
      {DosDate(1990, 0, 15), "Fri Dec 15 89"},
      // Days past a month's end run into the next; months 13-15 into the next year.
      {DosDate(1993, 2, 31), "Wed Mar  3 93"},
      {DosDate(1993, 13, 1), "Sat Jan  1 94"},
  };
  for (const auto& c : cases) {
    char out[STR_DATE_TEXT_SIZE];
    const WORD length = LPOSTRFORMATDATE(c.date, out);
    EXPECT_STREQ(out, c.text) << std::hex << c.date;
    // The returned length leaves out the terminator.
    EXPECT_EQ(length, std::string(c.text).size());
  }
}

TEST(StrFormatTest, Times) {
  // Hours 0 and 12 both show as 12, and only the minutes are padded. 0xFFFF unpacks to hour 31 and
  // minute 63, and 31 - 12 gives the 19 in "19:63 pm".
  const struct {
    WORD time;
    const char* text;
  } cases[] = {
      {DosTime(0, 5), "12:05 am"},  {DosTime(0, 0, 58), "12:00 am"}, {DosTime(11, 59), "11:59 am"},
      {DosTime(12, 0), "12:00 pm"}, {DosTime(13, 30), "1:30 pm"},    {DosTime(23, 9), "11:09 pm"},
      {0xFFFF, "19:63 pm"},  // beyond the clock: still bounded text
  };
  for (const auto& c : cases) {
    char out[STR_TIME_TEXT_SIZE];
    const WORD length = LPOSTRFORMATTIME(c.time, out);
    EXPECT_STREQ(out, c.text);
    EXPECT_EQ(length, std::string(c.text).size());
  }
}

TEST(StrFormatTest, ShortenedPaths) {
  const std::string longPath = "C:\\WINDOWS\\SYSTEM\\DRIVERS\\NETWORK\\PROTOCOL\\CONFIG.SYS";  // 53
  // A path that is too long becomes its root and "..." (6 characters) followed by the longest tail
  // that starts at a backslash and still fits. With a limit of 20 that is 6 + 11 = 17 characters;
  // with 16 the same tail no longer fits and only "C:\..." remains. A limit of 0 stands for 45.
  const struct {
    std::string path;
    WORD maximum;
    std::string text;
  } cases[] = {
      {"C:\\DOS", 0, "C:\\DOS"},
      {longPath, 53, longPath},  // exactly the length: unchanged
      {longPath, 52, "C:\\...\\SYSTEM\\DRIVERS\\NETWORK\\PROTOCOL\\CONFIG.SYS"},
      {longPath, 0, "C:\\...\\DRIVERS\\NETWORK\\PROTOCOL\\CONFIG.SYS"},  // 45
      {longPath, 20, "C:\\...\\CONFIG.SYS"},
      {longPath, 16, "C:\\..."},  // no backslash after the cut point
      {longPath, 6, "C:\\..."},
      {"D:\\" + std::string(60, 'A'), 10, "D:\\..."},
  };
  for (const auto& c : cases) {
    char out[128];
    EXPECT_EQ(LPOSTRFORMATPATH(c.path.c_str(), out, c.maximum), out);
    EXPECT_EQ(out, c.text) << c.path << " / " << c.maximum;
    EXPECT_LE(std::string(out).size(), c.maximum == 0 ? 45u : c.maximum);
  }
}

TEST(StrFormatTest, MisuseIsReported) {
  // These tests have no fixture, so the flag is set here and cleared again at the end by hand.
  ErSetStartupComplete(TRUE);
  char out[64];
  // The last case gives a limit of 5, one less than the 6 characters of "C:\...", and is refused
  // although "C:\" itself would fit.
  const struct {
    std::function<void()> call;
    WORD unit, function, checkpoint;
  } cases[] = {
      {[] { LPOSTRCREATEKBSTRING(5, nullptr); }, 260, 2602, 1},
      {[&] { LPOSTRFORMATPATH(nullptr, out, 0); }, 263, 2601, 1},
      {[] { LPOSTRFORMATPATH("C:\\", nullptr, 0); }, 263, 2601, 2},
      {[&] { LPOSTRFORMATPATH("C:\\", out, 5); }, 263, 2601, 3},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      // Reached only when the call returned without a report.
      ADD_FAILURE() << "no report " << c.unit << "/" << c.function << "/" << c.checkpoint;
    } catch (const ErAbnormality& report) {
      EXPECT_EQ(report.unit, c.unit);
      EXPECT_EQ(report.function, c.function);
      EXPECT_EQ(report.checkpoint, c.checkpoint);
    }
  }
  ErSetStartupComplete(FALSE);
}

// The result is (box - extent) / 2 in 16-bit unsigned arithmetic. A spare width of 10 or 11 gives
// 5, and a box 2 too narrow gives 65534 / 2 = 32767.
TEST(StrFormatTest, CentringIsUnsignedSixteenBit) {
  GdiScreenOpen(DosDisplaySettings{640, 480, 1, 24, true, 1});
  HDC dc = CreateCompatibleDC(0);
  const int extent = LOWORD(GetTextExtent(dc, "Internal Error Report", 21));
  // Guards the sums below, where a text with no measured width would make extent - 2 negative
  // before the cast.
  ASSERT_GT(extent, 10);
  EXPECT_EQ(LPOSTRCENTERSTRING(dc, static_cast<WORD>(extent + 10), "Internal Error Report"), 5);
  EXPECT_EQ(LPOSTRCENTERSTRING(dc, static_cast<WORD>(extent + 11), "Internal Error Report"), 5);
  EXPECT_EQ(LPOSTRCENTERSTRING(dc, 100, ""), 50);
  // Wider than the box: the unsigned difference places the text far outside it.
  EXPECT_EQ(LPOSTRCENTERSTRING(dc, static_cast<WORD>(extent - 2), "Internal Error Report"), 32767);
  DeleteDC(dc);
}

}  // namespace
