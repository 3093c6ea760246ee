// String calls: the language order of lstrcmp and lstrcmpi, ANSI case conversion and
// classes, bounded copies, character stepping.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win_kernel.h"

namespace {

struct OrderCase {
  const char* first;
  const char* second;
  int cmp;   // lstrcmp(first, second)
  int cmpi;  // lstrcmpi(first, second)
};

TEST(StringCompare, LanguageOrder) {
  const OrderCase cases[] = {
      {"a", "B", -1, -1},
      {"B", "a", 1, 1},
      {"abc", "ABC", -1, 0},
      {"ABC", "abc", 1, 0},
      {"abc", "abc", 0, 0},
      {"aBc", "abC", 1, 0},    // first difference in case decides: B after b
      {"abc", "ABD", -1, -1},  // letters before case
      {"file10", "file9", -1, -1},
      {"_x", "a", -1, -1},  // punctuation before letters
      {"9", "a", -1, -1},   // digits before letters
      {"-", "0", -1, -1},   // punctuation before digits
      {" z", "a", -1, -1},
      {"", "", 0, 0},
      {"", "a", -1, -1},
      {"a", "", 1, 1},
      {"ab", "abc", -1, -1},  // a prefix first
      {"Zebra", "apple", 1, 1},
      {"\xE9t\xE9", "ete", 1, 1},    // été after ete: accents after plain letters
      {"\xE9t\xE9", "etf", -1, -1},  // but base letters first
      {"\xC9T\xC9", "\xE9t\xE9", 1, 0},
      {"\xE6", "b", -1, -1},  // æ between a and b
      {"\xE6", "az", 1, 1},
      {"\xFE", "z", 1, 1},    // þ after z
      {"\xDF", "t", -1, -1},  // ß with s
      {"\xB2", "3", -1, -1},  // superscript two beside 2
      {nullptr, "", 0, 0},
      {nullptr, "a", -1, -1},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(std::string(c.first ? c.first : "(null)") + " vs " + c.second);
    EXPECT_EQ(lstrcmp(c.first, c.second), c.cmp);
    EXPECT_EQ(lstrcmpi(c.first, c.second), c.cmpi);
  }
}

TEST(StringCompare, SortsAListAsTheShellShowsIt) {
  std::vector<std::string> names = {"readme",
                                    "Zebra",
                                    "_temp",
                                    "apple",
                                    "Apple",
                                    "file9",
                                    "file10",
                                    "123",
                                    "\xE9"
                                    "cole",
                                    "ecole",
                                    "Ecole"};
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return lstrcmp(a.c_str(), b.c_str()) < 0; });
  const std::vector<std::string> expected = {"_temp",
                                             "123",
                                             "apple",
                                             "Apple",
                                             "ecole",
                                             "Ecole",
                                             "\xE9"
                                             "cole",
                                             "file10",
                                             "file9",
                                             "readme",
                                             "Zebra"};
  EXPECT_EQ(names, expected);
}

TEST(StringCompare, IsATotalOrderOverAllCharacters) {
  // Every pair of distinct single characters is ordered one way, consistently.
  for (int a = 1; a < 256; ++a) {
    for (int b = 1; b < 256; ++b) {
      const char x[2] = {static_cast<char>(a), 0};
      const char y[2] = {static_cast<char>(b), 0};
      const int forward = lstrcmp(x, y);
      ASSERT_EQ(forward, -lstrcmp(y, x)) << a << " " << b;
      ASSERT_EQ(forward == 0, a == b) << a << " " << b;
    }
  }
}

TEST(StringCase, AnsiUpperAndLower) {
  char text[] = "Caf\xE9 na\xEFve \xDF \xFF \xF7 x";
  EXPECT_EQ(AnsiUpper(text), text);
  EXPECT_STREQ(text, "CAF\xC9 NA\xCFVE \xDF \xFF \xF7 X");
  EXPECT_EQ(AnsiLower(text), text);
  EXPECT_STREQ(text, "caf\xE9 na\xEFve \xDF \xFF \xF7 x");
  // A character in the low byte of the pointer value.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t{0xE9}))), 0xC9u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t{'q'}))), uintptr_t{'Q'});
  EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiLower(reinterpret_cast<LPSTR>(uintptr_t{0xD7}))), 0xD7u);
  char buffer[] = {'a', '\0', '\xE0', 'Z'};
  EXPECT_EQ(AnsiUpperBuff(buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), std::string("A\0\xC0Z", 4));
  EXPECT_EQ(AnsiLowerBuff(buffer, 3), 3u);
  EXPECT_EQ(std::string(buffer, 4), std::string("a\0\xE0Z", 4));
}

TEST(StringCase, CharacterClasses) {
  struct ClassCase {
    unsigned char c;
    bool alpha, upper, lower;
  };
  const ClassCase cases[] = {
      {'A', true, true, false},  {'z', true, false, true},  {'5', false, false, false},  {'_', false, false, false},
      {0xC9, true, true, false}, {0xE9, true, false, true}, {0xD7, false, false, false}, {0xF7, false, false, false},
      {0xDF, true, false, true}, {0xFF, true, false, true}, {0xA9, false, false, false},
  };
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(int{c.c});
    const char ch = static_cast<char>(c.c);
    EXPECT_EQ(IsCharAlpha(ch) != 0, c.alpha);
    EXPECT_EQ(IsCharUpper(ch) != 0, c.upper);
    EXPECT_EQ(IsCharLower(ch) != 0, c.lower);
    EXPECT_EQ(IsCharAlphaNumeric(ch) != 0, c.alpha || (c.c >= '0' && c.c <= '9'));
  }
}

TEST(StringCopy, BoundedCopiesAndConcatenation) {
  char buffer[8] = "xxxxxxx";
  EXPECT_EQ(lstrcpyn(buffer, "abcdefghij", 5), buffer);
  EXPECT_STREQ(buffer, "abcd");
  lstrcpyn(buffer, "ab", 8);
  EXPECT_STREQ(buffer, "ab");
  lstrcpyn(buffer, "zz", 0);  // nothing written
  EXPECT_STREQ(buffer, "ab");
  lstrcpyn(buffer, "zz", 1);
  EXPECT_STREQ(buffer, "");
  // The source is read no further than the copy needs: no NUL is required beyond it.
  const char unterminated[3] = {'p', 'q', 'r'};
  lstrcpyn(buffer, unterminated, 3);
  EXPECT_STREQ(buffer, "pq");
  EXPECT_STREQ(lstrcat(lstrcpy(buffer, "ab"), "cd"), "abcd");
  EXPECT_EQ(lstrlen(buffer), 4);
  EXPECT_EQ(lstrlen(nullptr), 0);
  EXPECT_EQ(lstrcpy(nullptr, "x"), nullptr);
}

TEST(StringStep, AnsiNextAndPrev) {
  const char text[] = "ab";
  EXPECT_EQ(AnsiNext(text), text + 1);
  EXPECT_EQ(AnsiNext(text + 2), text + 2);  // stays on the NUL
  EXPECT_EQ(AnsiPrev(text, text + 2), text + 1);
  EXPECT_EQ(AnsiPrev(text, text), text);
}

}  // namespace
