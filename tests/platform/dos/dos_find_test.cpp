// Find first / find next: attribute masks, wildcards, "." and "..", and forged records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/temp_machine.h"
#include "windows.h"

namespace {

// C:\TREE holding a file of each kind and a folder; attributes set through DOS.
struct FindFixture : ::testing::Test {
  TempMachine machine;
  void SetUp() override {
    machine.dir.WriteFile("drive_c/TREE/PLAIN.TXT", "12345");
    machine.dir.WriteFile("drive_c/TREE/README", "");
    machine.dir.WriteFile("drive_c/TREE/HIDDEN.TXT", "");
    machine.dir.WriteFile("drive_c/TREE/SYSTEM.SYS", "");
    machine.dir.WriteFile("drive_c/TREE/SUB/INNER.TXT", "");
    ASSERT_EQ(DosSetAttributes("C:\\TREE\\HIDDEN.TXT", DOS_ATTR_HIDDEN), 0);
    ASSERT_EQ(DosSetAttributes("C:\\TREE\\SYSTEM.SYS", DOS_ATTR_SYSTEM | DOS_ATTR_READONLY), 0);
  }
};

std::string Find(const char* pattern, WORD mask) {
  DosFindRecord record{};
  std::string names;
  WORD code = DosFindFirst(pattern, mask, &record);
  while (code == 0) {
    if (!names.empty()) names += ' ';
    names += record.name;
    code = DosFindNext(&record);
  }
  return names.empty() ? "error " + std::to_string(code) : names;
}

TEST_F(FindFixture, MasksAndWildcards) {
  struct Case {
    const char* pattern;
    WORD mask;
    const char* names;
  };
  const Case cases[] = {
      {"C:\\TREE\\*.*", 0x00, "PLAIN.TXT README"},
      {"C:\\TREE\\*.*", DOS_ATTR_HIDDEN, "HIDDEN.TXT PLAIN.TXT README"},
      {"C:\\TREE\\*.*", DOS_ATTR_DIRECTORY, ". .. PLAIN.TXT README SUB"},
      {"C:\\TREE\\*.*", 0x17, ". .. HIDDEN.TXT PLAIN.TXT README SUB SYSTEM.SYS"},
      {"C:\\TREE\\*.*", DOS_ATTR_READONLY | DOS_ATTR_ARCHIVE, "PLAIN.TXT README"},
      {"C:\\TREE\\*", 0x00, "README"},
      {"C:\\TREE\\README", 0x00, "README"},
      {"C:\\TREE\\PLAIN", 0x00, "error 2"},  // no extension asked: PLAIN.TXT is not PLAIN
      {"C:\\TREE\\SUB.*", 0x10, "SUB"},
      {"C:\\TREE\\*.", 0x10, ". .. README SUB"},
      {"C:\\TREE\\*.TXT", 0x17, "HIDDEN.TXT PLAIN.TXT"},
      {"C:\\TREE\\P?AIN.*", 0x00, "PLAIN.TXT"},
      {"C:\\TREE\\plain.txt", 0x00, "PLAIN.TXT"},
      {"C:\\TREE\\*.*", DOS_ATTR_VOLUME, "error 2"},  // no drive has a label
      {"C:\\*.*", 0x10, "QUILMERE TEMP TREE WINDOWS"},  // no "." and ".." in a root
      {"C:\\TREE\\*.DOC", 0x17, "error 2"},
      {"C:\\NOWHERE\\*.*", 0x17, "error 3"},
      {"C:\\TR*\\*.*", 0x17, "error 3"},
      {"Q:\\*.*", 0x17, "error 15"},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(c.pattern, c.mask), c.names) << c.pattern << " mask " << c.mask;
}

TEST_F(FindFixture, RecordFields) {
  DosFindRecord record{};
  ASSERT_EQ(DosFindFirst("C:\\TREE\\SYSTEM.SYS", 0x07, &record), 0);
  EXPECT_EQ(record.attribute, DOS_ATTR_SYSTEM | DOS_ATTR_READONLY);
  ASSERT_EQ(DosFindFirst("C:\\TREE\\PLAIN.TXT", 0, &record), 0);
  EXPECT_STREQ(record.name, "PLAIN.TXT");
  EXPECT_EQ(DWORD(record.size), 5u);  // packed: read by value
  EXPECT_EQ(record.attribute, DOS_ATTR_ARCHIVE);
  EXPECT_GE(WORD(record.date) >> 9, 2000 - 1980);  // written just now
  ASSERT_EQ(DosFindFirst("C:\\TREE\\SUB", 0x10, &record), 0);
  EXPECT_EQ(record.attribute & DOS_ATTR_DIRECTORY, DOS_ATTR_DIRECTORY);
  EXPECT_EQ(DWORD(record.size), 0u);
}

TEST_F(FindFixture, ForgedAndStaleRecordsEndCleanly) {
  DosFindRecord record{};
  EXPECT_EQ(DosFindNext(&record), 18);  // never filled
  std::memset(record.reserved, 0xBF, sizeof record.reserved);
  EXPECT_EQ(DosFindNext(&record), 18);
  EXPECT_EQ(DosFindNext(nullptr), 18);

  ASSERT_EQ(DosFindFirst("C:\\TREE\\*.*", 0, &record), 0);
  DosFindRecord copy = record;
  ASSERT_EQ(DosFindNext(&record), 0);
  EXPECT_EQ(DosFindNext(&record), 18);
  EXPECT_EQ(DosFindNext(&copy), 18);  // the search has ended for every copy of its record

  // Abandoned searches never run the table out: the oldest make room.
  std::vector<DosFindRecord> abandoned(200);
  for (DosFindRecord& open : abandoned) ASSERT_EQ(DosFindFirst("C:\\TREE\\*.*", 0x17, &open), 0);
  EXPECT_EQ(DosFindNext(&abandoned.front()), 18);
  EXPECT_EQ(DosFindNext(&abandoned.back()), 0);
}

}  // namespace
