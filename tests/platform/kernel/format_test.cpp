// The text formatter: each conversion with flags, width and precision, the size prefixes,
// the 1024-byte limit, null strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "win_kernel.h"

namespace {

std::string Format(const char* format, ...) {
  char buffer[WSPRINTF_LIMIT + 64];
  std::fill(std::begin(buffer), std::end(buffer), '#');
  va_list arguments;
  va_start(arguments, format);
  const int length = wvsprintf(buffer, format, arguments);
  va_end(arguments);
  EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
  return buffer;
}

TEST(Formatter, Conversions) {
  const LONG negativeLong = -70000;
  const DWORD bigDword = 4000000000u;
  struct Case {
    std::string got;
    const char* expected;
  };
  const Case cases[] = {
      {Format("%d|%i|%u", -42, 42, 42u), "-42|42|42"},
      {Format("%x %X %#x %#X %#x", 0xBEEFu, 0xBEEFu, 255u, 255u, 0u), "beef BEEF 0xff 0XFF 0"},
      {Format("%ld %li", negativeLong, LONG{12}), "-70000 12"},
      {Format("%lu %lx %lX", bigDword, bigDword, DWORD{0xABCDEF}), "4000000000 ee6b2800 ABCDEF"},
      {Format("%ld", -5L), "-5"},  // a long argument is read as well
      {Format("%hd %hu", 70000, 70000), "4464 4464"},
      {Format("%c%c%c", 'a', 'b', 0xE9), "ab\xE9"},
      {Format("%s and %s", "this", "that"), "this and that"},
      {Format("100%%"), "100%"},
      {Format("%s", static_cast<const char*>(nullptr)), "(null)"},
      {Format("%y %"), "y "},  // an unknown conversion stands for itself; a lone % ends
      // Width, precision and flags as the program's texts use them.
      {Format("%2.2u", 5u), "05"},
      {Format("%2.2u", 123u), "123"},
      {Format("%03lu", DWORD{7}), "007"},
      {Format("%03lu", DWORD{1234}), "1234"},
      {Format("%0lu", DWORD{0}), "0"},
      {Format("%lu,%03lu.%02lu", DWORD{1}, DWORD{23}, DWORD{4}), "1,023.04"},
      {Format("%u:%2.2u %s", 12u, 5u, "am"), "12:05 am"},
      {Format("[%-10s]", "left"), "[left      ]"},
      {Format("[%10s]", "right"), "[     right]"},
      {Format("[%.5s]", "truncated"), "[trunc]"},
      {Format("[%-6.2s]", "abc"), "[ab    ]"},
      {Format("[%5d]", -42), "[  -42]"},
      {Format("[%05d]", -42), "[-0042]"},
      {Format("[%-5d]", 42), "[42   ]"},
      {Format("[%.0u]", 0u), "[]"},
      {Format("[%-3c]", 'x'), "[x  ]"},
      {Format("[%08lX]", DWORD{0x1F}), "[0000001F]"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Formatter, OutputStopsAt1024Bytes) {
  const std::string long1000(1000, 'a');
  char buffer[WSPRINTF_LIMIT + 64];
  std::fill(std::begin(buffer), std::end(buffer), '#');
  EXPECT_EQ(wsprintf(buffer, "%s%s", long1000.c_str(), long1000.c_str()), 1023);
  EXPECT_EQ(buffer[1023], '\0');
  EXPECT_EQ(buffer[1024], '#');  // nothing beyond the limit touched
  // A huge width is cut the same way.
  EXPECT_EQ(wsprintf(buffer, "%99999d", 1), 1023);
  EXPECT_EQ(buffer[1024], '#');
}

TEST(Formatter, BoundedFormsKeepToTheirSize) {
  char buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), '#');
  EXPECT_EQ(wnsprintf(buffer, 5, "%s-%d", "abc", 12), 4);
  EXPECT_STREQ(buffer, "abc-");
  EXPECT_EQ(buffer[5], '#');
  EXPECT_EQ(wnsprintf(buffer, 1, "%s", "abc"), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(wnsprintf(buffer, 0, "%s", "abc"), 0);
  EXPECT_EQ(wnsprintf(nullptr, 8, "%s", "abc"), 0);
}

}  // namespace
