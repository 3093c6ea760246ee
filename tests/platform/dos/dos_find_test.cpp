// Find first / find next: attribute masks, wildcards, "." and "..", and forged records; the
// one reading of a folder a search through a drive makes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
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
      {"C:\\TREE\\*.*", DOS_ATTR_VOLUME, "error 2"},    // no drive has a label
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

// The records DosSearchFolder gives for `pattern`, names in order ("SUB\\" for a folder), or
// "error N"; with `records`, the records themselves.
std::string SearchFolder(const char* pattern, std::vector<DosFindRecord>* records = nullptr, size_t stopAfter = 0) {
  struct Taken {
    std::vector<DosFindRecord> records;
    size_t stopAfter;
  } taken{{}, stopAfter};
  auto take = [](const DosFindRecord* record, LPARAM data) -> BOOL {
    Taken& into = *reinterpret_cast<Taken*>(data);
    into.records.push_back(*record);
    return into.records.size() != into.stopAfter;
  };
  const WORD code = DosSearchFolder(pattern, take, reinterpret_cast<LPARAM>(&taken));
  if (code != 0) return "error " + std::to_string(code);
  std::string names;
  for (const DosFindRecord& record : taken.records) {
    if (!names.empty()) names += ' ';
    names += record.name;
    if (record.attribute & DOS_ATTR_DIRECTORY) names += '\\';
  }
  if (records != nullptr) *records = taken.records;
  return names;
}

TEST_F(FindFixture, SearchFolderGivesEverySubfolderAndTheFilesThatMatch) {
  machine.dir.WriteFile("drive_c/TREE/SECRET/INNER.TXT", "");
  ASSERT_EQ(DosSetAttributes("C:\\TREE\\SECRET", DOS_ATTR_HIDDEN), 0);
  machine.dir.WriteFile("drive_c/TREE/A long host name.txt", "");
  ASSERT_EQ(symlink("SUB", machine.DrivePath("TREE/TOSUB").c_str()), 0);
  ASSERT_EQ(symlink("PLAIN.TXT", machine.DrivePath("TREE/TOPLAIN.TXT").c_str()), 0);
  ASSERT_EQ(symlink("NOWHERE", machine.DrivePath("TREE/DANGLE.TXT").c_str()), 0);
  ASSERT_EQ(mkdir(machine.DrivePath("TREE/SUB/EMPTY").c_str(), 0755), 0);
  const std::string alias = Find("C:\\TREE\\ALONG*.TXT", 0);
  ASSERT_EQ(alias.find(' '), std::string::npos) << alias;
  struct Case {
    const char* pattern;
    std::string names;
  };
  const Case cases[] = {
      // Hidden and system folders too, links to folders as folders; a dangling link never.
      {"C:\\TREE\\*.TXT", alias + " HIDDEN.TXT PLAIN.TXT SECRET\\ SUB\\ TOPLAIN.TXT TOSUB\\"},
      {"C:\\TREE\\*.*", alias + " HIDDEN.TXT PLAIN.TXT README SECRET\\ SUB\\ SYSTEM.SYS TOPLAIN.TXT TOSUB\\"},
      {"C:\\TREE\\*.DOC", "SECRET\\ SUB\\ TOSUB\\"},
      {"C:\\TREE\\sys*.*", "SECRET\\ SUB\\ SYSTEM.SYS TOSUB\\"},
      {"C:\\TREE\\SUB\\*.TXT", "EMPTY\\ INNER.TXT"},
      {"C:\\TREE\\SUB\\EMPTY\\*.*", ""},
      {"C:\\*.XYZ", "QUILMERE\\ TEMP\\ TREE\\ WINDOWS\\"},  // no "." and ".." anywhere
      {"C:\\NOWHERE\\*.*", "error 3"},
      {"C:\\TREE\\PLAIN.TXT\\*.*", "error 3"},
      {"Q:\\*.*", "error 15"},
  };
  for (const Case& c : cases) EXPECT_EQ(SearchFolder(c.pattern), c.names) << c.pattern;
}

TEST_F(FindFixture, SearchFolderRecordsAreFindFirstsAndItStopsWhenAsked) {
  // Case twins and long names: the names are those of the folder's 8.3 view.
  machine.dir.WriteFile("drive_c/TREE/plain.txt", "twin");
  machine.dir.WriteFile("drive_c/TREE/Another long name.txt", "");
  std::vector<DosFindRecord> records;
  SearchFolder("C:\\TREE\\*.*", &records);
  std::string names;
  for (const DosFindRecord& record : records) names += std::string(names.empty() ? "" : " ") + record.name;
  EXPECT_EQ(". .. " + names, Find("C:\\TREE\\*.*", 0x17));
  for (const DosFindRecord& record : records) {
    SCOPED_TRACE(record.name);
    DosFindRecord found{};
    ASSERT_EQ(DosFindFirst(("C:\\TREE\\" + std::string(record.name)).c_str(), 0x17, &found), 0);
    EXPECT_EQ(record.attribute, found.attribute);
    EXPECT_EQ(WORD(record.date), WORD(found.date));
    EXPECT_EQ(WORD(record.time), WORD(found.time));
    EXPECT_EQ(DWORD(record.size), DWORD(found.size));
    // A record of no search: find-next has nothing to go on.
    DosFindRecord given = record;
    EXPECT_EQ(DosFindNext(&given), 18);
  }
  EXPECT_EQ(SearchFolder("C:\\TREE\\*.*", &records, 2), names.substr(0, names.find(' ', names.find(' ') + 1)));
  EXPECT_EQ(records.size(), 2u);
}

}  // namespace
