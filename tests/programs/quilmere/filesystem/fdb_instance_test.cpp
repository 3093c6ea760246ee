// Directory instances: reading, the sort types, selection, totals, alteration, references.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fs_fixture.h"

namespace {

// lastPosition is the last valid index and not a count, so the loop includes it, and the mark for
// an empty instance has to be tested before the comparison. The names come back in display case:
// README.TXT as Readme.txt.
std::vector<std::string> Names(LPFDBINSTANCE instance) {
  std::vector<std::string> names;
  for (WORD position = 0; instance->lastPosition != FDB_NO_POSITION && position <= instance->lastPosition; ++position) {
    char name[FDB_NAME_SIZE];
    LPOFDBGETENTRYNAME(instance, position, name);
    names.push_back(name);
  }
  return names;
}

// Packs the date into the high word and the time into the low one. The cast comes before the shift
// because a WORD would be promoted to a signed int, which a large date could overflow.
void Stamp(const char* path, WORD date, WORD time) {
  ASSERT_EQ(LPOFILESETDATETIME(path, (static_cast<DWORD>(date) << 16) | time), 0);
}

// A small folder: two subfolders (one holding a file) and four files of known sizes and
// stamps, one of them hidden.
struct SortFixture : FsFixture {
  SortFixture() {
    Folder("D/ZED/INNER");
    Folder("D/ALPHA");
    Write("D/ZED/INNER/DEEP.BIN", std::string(100, 'x'));
    Write("D/README.TXT", std::string(30, 'x'));
    Write("D/B.DOC", std::string(10, 'x'));
    Write("D/C.TXT", std::string(30, 'x'));
    Write("D/NOEXT", std::string(5, 'x'));
    // A DOS date: the year from bit 9, the month from bit 5 and the day in the lowest bits, so day
    // - 1 below is the day before. The hour starts at bit 11 of the time. By age the files run
    // NOEXT, B.DOC, C.TXT, README.TXT.
    const WORD day = (12 << 9) | (1 << 5) | 2;
    Stamp("C:\\D\\README.TXT", day, 23 << 11);
    Stamp("C:\\D\\B.DOC", day, 1 << 11);
    Stamp("C:\\D\\C.TXT", day, 12 << 11);
    Stamp("C:\\D\\NOEXT", day - 1, 0);
    LPOFILECHANGEATTRIBUTES("C:\\D\\NOEXT", DOS_ATTR_HIDDEN);
  }
};

TEST(FdbInstance, SortTypesOrderDirectoriesAndFilesApart) {
  SortFixture fs;
  // Starts at a value other than 0, so that the check below proves the call wrote it.
  WORD code = 9;
  LPFDBINSTANCE instance = LPOFDBCREATEINSTANCE("C:\\D", "*.*", &code);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(instance->directoryCount, 2);
  EXPECT_EQ(instance->fileCount, 4);
  // Even types ascend and odd ones descend: 0 and 1 by name, 2 and 3 by date, 4 and 5 by size, 6
  // and 7 by extension. C.TXT and README.TXT both have 30 bytes and stay in name order under 4 and
  // 5 alike. Directories come first throughout, and from type 4 on they keep ascending name order.
  const std::pair<BYTE, std::vector<std::string>> cases[] = {
      {0, {"Alpha", "Zed", "B.doc", "C.txt", "Noext", "Readme.txt"}},
      {1, {"Zed", "Alpha", "Readme.txt", "Noext", "C.txt", "B.doc"}},
      {2, {"Alpha", "Zed", "Noext", "B.doc", "C.txt", "Readme.txt"}},
      {3, {"Zed", "Alpha", "Readme.txt", "C.txt", "B.doc", "Noext"}},
      {4, {"Alpha", "Zed", "Noext", "B.doc", "C.txt", "Readme.txt"}},
      {5, {"Alpha", "Zed", "C.txt", "Readme.txt", "B.doc", "Noext"}},
      {6, {"Alpha", "Zed", "Noext", "B.doc", "C.txt", "Readme.txt"}},
      {7, {"Alpha", "Zed", "Readme.txt", "C.txt", "B.doc", "Noext"}},
  };
  for (const auto& [type, expected] : cases) {
    LPOFDBSORTINSTANCE(instance, type);
    EXPECT_EQ(Names(instance), expected) << "sort type " << int(type);
  }
  // Type 8 is the type remembered for the path (the last one given).
  LPOFDBSORTINSTANCE(instance, 0);
  // Type 8 is not remembered itself: the path still answers 0 afterwards.
  LPOFDBSORTINSTANCE(instance, 8);
  EXPECT_EQ(LPOFDBGETSORTTYPE("C:\\D"), 0);
  EXPECT_THROW(LPOFDBSORTINSTANCE(instance, 9), ErAbnormality);
  LPOFDBDELETEINSTANCE(instance);
}

TEST(FdbInstance, ReadingEdgeCases) {
  SortFixture fs;
  fs.Folder("EMPTY");
  WORD code = 0;
  LPFDBINSTANCE empty = LPOFDBCREATEINSTANCE("C:\\EMPTY", "*.*", &code);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->lastPosition, FDB_NO_POSITION);
  EXPECT_EQ(LPOFDBSELECTBYNAME(empty, "*.*", 1, 1), -1);
  LPOFDBSORTINSTANCE(empty, 5);
  // The type is remembered for the path even though there was nothing to sort.
  EXPECT_EQ(LPOFDBGETSORTTYPE("C:\\EMPTY"), 5);
  LPOFDBDELETEINSTANCE(empty);

  // A missing directory gives a null instance and code 2, and no message is shown to the user.
  EXPECT_EQ(LPOFDBCREATEINSTANCE("C:\\NOSUCH", "*.*", &code), nullptr);
  EXPECT_EQ(code, 2);
  EXPECT_TRUE(gFsMessages.empty());

  LPFDBINSTANCE root = LPOFDBCREATEINSTANCE("C:", "*.*", &code);
  ASSERT_NE(root, nullptr);
  for (const std::string& name : Names(root)) EXPECT_NE(name[0], '.');
  LPOFDBDELETEINSTANCE(root);

  // A file filter still lists every subdirectory.
  LPFDBINSTANCE texts = LPOFDBCREATEINSTANCE("C:\\D", "*.TXT", &code);
  ASSERT_NE(texts, nullptr);
  EXPECT_EQ(Names(texts), (std::vector<std::string>{"Alpha", "Zed", "C.txt", "Readme.txt"}));
  LPOFDBDELETEINSTANCE(texts);
  char path[FDB_PATH_SIZE];
  LPOFDBGETDISKPATH('C', path);
  EXPECT_STREQ(path, "C:\\");
}

// Sorted by name the positions are 0 Alpha, 1 Zed, 2 B.doc, 3 C.txt, 4 Noext and 5 Readme.txt; the
// indexes below depend on that order. The pattern selects 3 and 5 and returns the first of them.
TEST(FdbInstance, SelectionAndTotals) {
  SortFixture fs;
  WORD code = 0;
  LPFDBINSTANCE instance = LPOFDBCREATEINSTANCE("C:\\D", "*.*", &code);
  ASSERT_NE(instance, nullptr);
  LPOFDBSORTINSTANCE(instance, 0);
  EXPECT_EQ(LPOFDBSELECTBYNAME(instance, "*.txt", 0, 1), 3);  // C.txt
  LPOFDBSELECTBYINDEX(instance, 1, 1);                        // Zed
  LPOFDBSELECTBYINDEX(instance, 1, 1);                        // no change
  WORD files = 0, dirs = 0, selected = 0;
  DWORD size = 0;
  LPOFDBGETINSTANCEINFO(instance, &files, &dirs, &selected, &size);
  // Two text files and Zed. Selecting Zed a second time did not count it again.
  EXPECT_EQ(selected, 3);
  EXPECT_EQ(size, 60u);  // the directory adds nothing yet
  WORD withoutTotals = 0;
  EXPECT_EQ(LPOFDBGETNUMBERDIRSSELECTED(instance, &withoutTotals), 1);
  EXPECT_EQ(withoutTotals, 1);
  WORD entries = 0, notes = 0, noted = 0;
  // The two files' 60 bytes and the 100 of DEEP.BIN. This call reads the selected directory's
  // subtree and stores its total, so the number of directories without totals then falls from 1 to
  // 0.
  EXPECT_EQ(LPOFDBGETTOTALSELECTED(instance, &entries, &notes, &noted), 160u);
  EXPECT_EQ(entries, 3 + 2);  // Zed holds INNER and DEEP.BIN
  EXPECT_EQ(LPOFDBGETNUMBERDIRSSELECTED(instance, &withoutTotals), 1);
  EXPECT_EQ(withoutTotals, 0);
  // The stored totals are used again: a removed subtree is not noticed.
  std::filesystem::remove_all(fs.Host("D/ZED/INNER"));
  entries = 0;
  EXPECT_EQ(LPOFDBGETTOTALSELECTED(instance, &entries, &notes, &noted), 160u);
  EXPECT_EQ(LPOFDBGETFIRSTSELECTEDINDEX(instance), 1);
  // The call takes no position, so it goes on from where the search for the first selected entry
  // stopped, and -1 marks the end.
  EXPECT_EQ(LPOFDBGETNEXTSELECTEDINDEX(instance), 3);
  EXPECT_EQ(LPOFDBGETNEXTSELECTEDINDEX(instance), 5);
  EXPECT_EQ(LPOFDBGETNEXTSELECTEDINDEX(instance), -1);
  EXPECT_THROW(LPOFDBSELECTBYINDEX(instance, 6, 1), ErAbnormality);
  LPOFDBDELETEINSTANCE(instance);
}

TEST(FdbInstance, AnUnreadableSubfolderLeavesTheTotalsIncomplete) {
  SortFixture fs;
  WORD code = 0;
  LPFDBINSTANCE instance = LPOFDBCREATEINSTANCE("C:\\D", "*.*", &code);
  ASSERT_NE(instance, nullptr);
  LPOFDBSORTINSTANCE(instance, 0);
  LPOFDBSELECTBYNAME(instance, "*.*", 1, 1);
  std::filesystem::remove_all(fs.Host("D/ZED"));  // gone since the listing was read
  uint64_t entries = 0, notes = 0, noted = 0;
  uint32_t unreadable = 0;
  // The four files alone: 30 + 10 + 30 + 5 = 75. Zed adds nothing and is counted as unreadable,
  // and it remains the one directory without totals, since the empty Alpha could be read.
  EXPECT_EQ(FdbGetTotalSelected64(instance, &entries, &notes, &noted, &unreadable), 75u);
  EXPECT_EQ(unreadable, 1u);
  EXPECT_EQ(instance->totalsIncomplete, 1);
  WORD withoutTotals = 0;
  LPOFDBGETNUMBERDIRSSELECTED(instance, &withoutTotals);
  EXPECT_EQ(withoutTotals, 1);
  LPOFDBDELETEINSTANCE(instance);
}

// The remove calls name no instance: they work on the one given to the begin call, until the end
// call.
TEST(FdbInstance, AlterationRemovesEntriesByName) {
  SortFixture fs;
  WORD code = 0;
  LPFDBINSTANCE instance = LPOFDBCREATEINSTANCE("C:\\D", "*.TXT", &code);
  ASSERT_NE(instance, nullptr);
  LPOFDBSORTINSTANCE(instance, 0);
  LPOFDBSELECTBYNAME(instance, "*.*", 1, 1);
  LPOFDBBEGINALTERINSTANCE(instance);
  // No instance can be created during an alteration. The report does not end the alteration, as
  // the removals below still work.
  EXPECT_THROW(LPOFDBCREATEINSTANCE("C:\\D", "*.*", &code), ErAbnormality);
  WORD state = 9;
  EXPECT_EQ(LPOFDBREMOVEFILEFROMINSTANCE("B.DOC", &state, 0), 0);  // not in the filter
  EXPECT_EQ(state, 0);
  EXPECT_EQ(LPOFDBREMOVEFILEFROMINSTANCE("README.TXT", &state, 0), 1);
  EXPECT_EQ(state, 1);
  // Found although the case differs; the last argument is 1 for a directory.
  EXPECT_EQ(LPOFDBREMOVEFILEFROMINSTANCE("zed", &state, 1), 1);
  LPOFDBENDALTERINSTANCE();
  EXPECT_EQ(Names(instance), (std::vector<std::string>{"Alpha", "C.txt"}));
  // Alpha and C.txt were selected from the start and stay so. The count and size have dropped the
  // removed entries, leaving C.txt's 30 bytes.
  EXPECT_EQ(instance->selectedCount, 2);
  EXPECT_EQ(instance->selectedSize, 30u);

  LPOFDBDESELECTRANGE(instance, 2, 1);  // a move stopped after both: both leave
  EXPECT_EQ(instance->lastPosition, FDB_NO_POSITION);
  LPOFDBDELETEINSTANCE(instance);
}

TEST(FdbInstance, ReferencesAndDuplicates) {
  SortFixture fs;
  WORD code = 0;
  LPFDBINSTANCE instance = LPOFDBCREATEINSTANCE("C:\\D", "*.*", &code);
  ASSERT_NE(instance, nullptr);
  LPOFDBSELECTBYINDEX(instance, 3, 1);
  LPOFDBSETCURSORANDICON(instance, 3, 5, 6);
  LPOFDBSETUSERDATA(instance, 3, 7);
  LPFDBINSTANCE copy = LPOFDBDUPLICATEINSTANCE(instance);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Names(copy), Names(instance));
  EXPECT_EQ(copy->selectedCount, 1);
  // These start at 1 so that the zeros show the calls wrote them. A duplicate takes over the
  // entries and the selection, but not the cursor, icon or user data.
  HCURSOR cursor = 1;
  HICON icon = 1;
  EXPECT_EQ(LPOFDBGETCURSORANDICON(copy, 3, &cursor, &icon), 0);
  WORD user = 1;
  LPOFDBGETUSERDATA(copy, 3, &user);
  EXPECT_EQ(user, 0);
  LPOFDBDELETEINSTANCE(copy);

  // The lock holds one more reference, so the first delete only gives that up and the instance
  // stays usable. The delete at the end of the test is the one that matches its creation.
  LPOFDBLOCKINSTANCE(instance);
  LPOFDBDELETEINSTANCE(instance);
  char path[FDB_PATH_SIZE];
  EXPECT_EQ(LPOFDBGETINSTANCEPATH(instance, path), 1);  // still usable
  EXPECT_STREQ(path, "C:\\D");
  // Refreshing picks up the file's new size.
  fs.Write("D/B.DOC", std::string(12, 'x'));
  // Puts B.doc at position 2, which the refresh and the size query rely on.
  LPOFDBSORTINSTANCE(instance, 0);
  EXPECT_EQ(LPOFDBREFRESHENTRY(instance, 2), 1);
  DWORD size = 0;
  LPOFDBGETENTRYSIZE(instance, 2, &size);
  EXPECT_EQ(size, 12u);
  LPOFDBDELETEINSTANCE(instance);
}

// The setter returns 1 only when the default really changes: the same type and one out of range
// both give 0. A path with no type of its own then answers with the default.
TEST(FdbInstance, DefaultSortTypeIsASetting) {
  FsFixture fs;
  EXPECT_EQ(FdbSetDefaultSortType(0), 0);  // already the default
  EXPECT_EQ(FdbSetDefaultSortType(9), 0);
  EXPECT_EQ(FdbSetDefaultSortType(7), 1);
  EXPECT_EQ(LPOFDBGETSORTTYPE("C:\\ANY"), 7);
  // Ending and starting again shows that the value is read back from the settings and not just
  // kept in memory.
  FdbTerminate();
  FdbInitialize();
  EXPECT_EQ(FdbGetDefaultSortType(), 7);
}

}  // namespace
