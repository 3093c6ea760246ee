// Rename patterns as a table: what a typed text is classified as, what it makes of old
// names, and which names the file system could not hold.
#include <gtest/gtest.h>

#include <string>

#include "operations/rn_internal.h"

namespace {

struct PatternCase {
  const char* typed;
  WORD patternClass;
  const char* oldName;
  const char* newName;
};

const PatternCase kCases[] = {
    {"*.bak", RN_CLASS_PATTERN, "Readme.txt", "Readme.bak"},
    {"x*", RN_CLASS_PATTERN, "Readme.txt", "Xeadme"},  // no dot typed: no extension
    {"????????.doc", RN_CLASS_PATTERN, "Readme.txt", "Readme.doc"},
    {"??.*", RN_CLASS_PATTERN, "Readme.txt", "Re.txt"},
    {"new", RN_CLASS_FIXED, "Readme.txt", "New"},
    {"?x", RN_CLASS_PATTERN, "Readme.txt", "Rx"},
    {"abcdefghij", RN_CLASS_FIXED, "Readme.txt", "Abcdefgh"},       // cut to 8
    {"abc.defg", RN_CLASS_FIXED, "Readme.txt", "Abc.def"},          // cut to 3
    {"c:\\dir\\new.txt", RN_CLASS_FIXED, "Readme.txt", "New.txt"},  // drive and directory ignored
    {"README.TXT", RN_CLASS_FIXED, "Readme.txt", "Readme.txt"},     // entry style
    {"*.", RN_CLASS_PATTERN, "Readme.txt", "Readme"},
    {"*.?", RN_CLASS_PATTERN, "Readme.txt", "Readme.t"},
    {"*.t?t", RN_CLASS_PATTERN, "Noext", "Noext.t t"},         // an ended extension gives blanks
    {"????x", RN_CLASS_PATTERN, "Ab", "Ab  x"},                // blanks before a later character stay
    {"????", RN_CLASS_PATTERN, "Ab.c", "Ab"},                  // trailing blanks go
    {"*x.txt", RN_CLASS_PATTERN, "Readme.doc", "Readme.txt"},  // after "*" nothing counts
    {"a?c*.*", RN_CLASS_PATTERN, "Xyzzy.q", "Ayczy.q"},
    {"*.*", RN_CLASS_KEEPS_ALL, "Readme.txt", "Readme.txt"},
    {"????????.???", RN_CLASS_KEEPS_ALL, "Readme.txt", "Readme.txt"},
    {"\\*.???", RN_CLASS_KEEPS_ALL, "Readme.txt", "Readme.txt"},
    {"*", RN_CLASS_PATTERN, "Readme.txt", "Readme"},  // no dot: the extension goes
    {"*.???x", RN_CLASS_KEEPS_ALL, "A.b", "A.b"},
};

TEST(RenamePattern, ClassesAndNewNames) {
  for (const PatternCase& c : kCases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(RenameParsePattern(c.typed), c.patternClass);
    char newName[RN_TEXT_MAX + 1] = "garbage";
    RenameApplyPattern(c.oldName, newName);
    EXPECT_STREQ(newName, c.newName);
  }
}

// A class 2 pattern leaves every name as it is, and the new name never passes 12 characters.
TEST(RenamePattern, KeepsAllIsIdentityAndNamesStayShort) {
  const char* oldNames[] = {"A", "Readme.txt", "Abcdefgh.ijk", "X.y", "Noext"};
  const char* patterns[] = {"*.*", "????????.???", "*.???", "????????.*"};
  for (const char* pattern : patterns) {
    ASSERT_EQ(RenameParsePattern(pattern), RN_CLASS_KEEPS_ALL) << pattern;
    for (const char* oldName : oldNames) {
      char newName[RN_TEXT_MAX + 1];
      RenameApplyPattern(oldName, newName);
      EXPECT_STREQ(newName, oldName) << pattern;
    }
  }
  const char* longPatterns[] = {"zzzzzzzz.zzz", "????????.zzz", "zzzzzzzz.???", "*.zzz"};
  for (const char* pattern : longPatterns) {
    RenameParsePattern(pattern);
    char newName[64];
    RenameApplyPattern("Abcdefgh.ijk", newName);
    EXPECT_LE(std::string(newName).size(), static_cast<size_t>(RN_TEXT_MAX)) << pattern;
  }
}

TEST(RenameNames, EntryStyleAndValidNames) {
  char name[] = "PROJECTS.Txt";
  RnEntryStyle(name);
  EXPECT_STREQ(name, "Projects.txt");
  char digit[] = "1ABC";
  RnEntryStyle(digit);
  EXPECT_STREQ(digit, "1abc");

  for (const char* good : {"Projects", "A.b", "Abcdefgh.ijk", "1", "A-b_c.$$$", "Con1"})
    EXPECT_TRUE(RnIsValidName(good)) << good;
  for (const char* bad :
       {"",    ".",   "..", ".txt", "Abc.", "Abcdefghi", "A.bcde", "A.b.c",   "A b",  "Ab  x",    "..\\x",  "Sub\\new",
        "A/b", "A:b", "A*", "A?",   "A+b",  "A|b",       "Con",    "Nul.txt", "Lpt1", "Com3.doc", "Clock$", "A\tb"})
    EXPECT_FALSE(RnIsValidName(bad)) << bad;
}

}  // namespace
