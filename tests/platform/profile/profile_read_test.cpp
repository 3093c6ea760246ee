// Reading values, key and section lists and integers from a settings file.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "profile_test_support.h"

namespace {

const char kSample[] =
    "; settings\r\n"
    "[Location]\r\n"
    "XLoc = 120 \r\n"
    "  YLoc=\t-45\r\n"
    "Empty=\r\n"
    "Quoted=\"  padded  \"\r\n"
    "Half=\"open\r\n"
    "Equals=a=b\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    "\r\n"
    "[ Sunset/Sunrise ]\r\n"
    "Latitude=-33\r\n"
    "[location]\r\n"
    "Extra=from the repeated header\r\n";

struct ReadCase {
  const char* section;
  const char* key;
  const char* fallback;
  const char* expected;
};

TEST(ProfileRead, ValuesAndDefaults) {
  ProfileFile file(kSample);
  const ReadCase cases[] = {
      {"Location", "XLoc", "?", "120"},           // blanks around key and value
      {"LOCATION", "xloc", "?", "120"},           // case-blind
      {"Location", "YLoc", "?", "-45"},           // leading blanks and tab
      {"Location", "Empty", "?", ""},             // present but empty: not the default
      {"Location", "Quoted", "?", "  padded  "},  // matching quotes removed, inside kept
      {"Location", "Half", "?", "\"open"},        // unmatched quote kept
      {"Location", "Equals", "?", "a=b"},         // the first '=' ends the key
      {"Location", "DUP", "?", "first"},          // the first of two keys
      {"Location", "Extra", "?", "from the repeated header"},
      {"Sunset/Sunrise", "Latitude", "?", "-33"},  // blanks inside the brackets
      {"Location", "Missing", "fallback", "fallback"},
      {"Nowhere", "XLoc", "fallback", "fallback"},
      {"Location", "Missing", nullptr, ""},           // NULL default is ""
      {"Location", "Missing", "trail  \t", "trail"},  // default loses its trailing blanks
      {"; settings", "XLoc", "none", "none"},         // a comment is not a section
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(file.Get(c.section, c.key, c.fallback), c.expected) << c.section << "/" << c.key;
  }
}

TEST(ProfileRead, MissingFileGivesDefaults) {
  ProfileFile file("");
  EXPECT_EQ(file.Get("A", "b", "dflt"), "dflt");
  EXPECT_EQ(file.GetInt("A", "b", 7), 7);
  EXPECT_EQ(file.Get(nullptr, nullptr), "");
}

TEST(ProfileRead, ValueCutToBuffer) {
  ProfileFile file("[S]\r\nK=abcdef\r\n");
  struct {
    int size;
    const char* expected;
  } const cases[] = {{1, ""}, {2, "a"}, {6, "abcde"}, {7, "abcdef"}, {100, "abcdef"}};
  for (const auto& c : cases) {
    char buffer[128];
    std::memset(buffer, 'x', sizeof buffer);
    int n = ProfileGetString(file.Target(), "S", "K", "", buffer, c.size);
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected))) << c.size;
    EXPECT_STREQ(buffer, c.expected) << c.size;
    EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer at size " << c.size;
  }
  // The default is cut the same way; nothing is written to an empty buffer.
  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(ProfileGetString(file.Target(), "S", "none", "default", small, 3), 2);
  EXPECT_STREQ(small, "de");
  char untouched = 'x';
  EXPECT_EQ(ProfileGetString(file.Target(), "S", "K", "", &untouched, 0), 0);
  EXPECT_EQ(untouched, 'x');
}

// The key list "ab\0cd\0\0" (7 bytes) and the section list of the same shape, at every size
// around the edges.
TEST(ProfileRead, ListsCutToBuffer) {
  // Repeated names (AB, [AB]) are listed once.
  ProfileFile file("[ab]\r\nab=1\r\ncd=2\r\nAB=3\r\n[cd]\r\n[AB]\r\n");
  struct {
    int size;
    int result;
    std::string expected;  // the bytes written, NULs included
  } const cases[] = {
      {1, 0, std::string("\0", 1)},         {2, 0, std::string("\0\0", 2)},     {3, 1, std::string("a\0\0", 3)},
      {4, 2, std::string("ab\0\0", 4)},     {5, 3, std::string("ab\0\0\0", 5)}, {6, 4, std::string("ab\0c\0\0", 6)},
      {7, 6, std::string("ab\0cd\0\0", 7)},  // exact fit
  };
  for (const auto& c : cases) {
    for (bool sections : {false, true}) {
      char buffer[16];
      std::memset(buffer, 'x', sizeof buffer);
      int n = ProfileGetString(file.Target(), sections ? nullptr : "ab", nullptr, "", buffer, c.size);
      EXPECT_EQ(n, c.result) << "size " << c.size << (sections ? " sections" : " keys");
      EXPECT_EQ(std::string(buffer, static_cast<size_t>(c.size)), c.expected) << "size " << c.size;
      EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer at size " << c.size;
    }
  }
}

TEST(ProfileRead, RepeatedSectionListsKeysOfEveryHeader) {
  ProfileFile file("[ab]\r\nab=1\r\ncd=2\r\n[cd]\r\n[AB]\r\nCD=3\r\nEF=4\r\n");
  char keys[64];
  int n = ProfileGetString(file.Target(), "AB", nullptr, "", keys, sizeof keys);
  EXPECT_EQ(std::string(keys, static_cast<size_t>(n) + 1), std::string("ab\0cd\0EF\0\0", 10));
  EXPECT_EQ(file.Get("ab", "cd"), "2");
}

TEST(ProfileRead, EmptyListsAreTwoNuls) {
  ProfileFile file("[Empty]\r\n; only a comment\r\n");
  for (const char* section : {"Empty", "Missing"}) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(ProfileGetString(file.Target(), section, nullptr, "dflt", buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], '\0');
  }
}

TEST(ProfileRead, Integers) {
  ProfileFile file(
      "[N]\r\nplain=42\r\nneg=-33\r\nplus=+7\r\nblanks=  \t12\r\ntail=12abc\r\njunk=abc\r\n"
      "empty=\r\nsign=-\r\nbig=99999999999999999999\r\nsmall=-99999999999999999999\r\n"
      "max=2147483647\r\nmin=-2147483648\r\nquoted=\"-5\"\r\nhex=0x10\r\ninner=1 2\r\n");
  struct {
    const char* key;
    int expected;
  } const cases[] = {
      {"plain", 42},    {"neg", -33},   {"plus", 7},      {"blanks", 12},   {"tail", 12},       {"junk", 999},
      {"empty", 999},   {"sign", 999},  {"missing", 999}, {"big", INT_MAX}, {"small", INT_MIN}, {"max", INT_MAX},
      {"min", INT_MIN}, {"quoted", -5}, {"hex", 0},       {"inner", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(file.GetInt("N", c.key), c.expected) << c.key;
  EXPECT_EQ(ProfileGetInt(file.Target(), nullptr, "plain", 5), 5);
  EXPECT_EQ(ProfileGetInt(file.Target(), "N", nullptr, 5), 5);
}

}  // namespace
