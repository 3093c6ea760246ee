// The entry walk as applets and the operations use it: pre- and post-order over a small
// tree, popping a level, abandoning, one walk at a time, folders that cannot be read or lie
// too deep, the notes directory's flag, and the size totals.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "cp_fixture.h"

namespace {

struct Given {
  std::string path;
  std::string relative;
  BYTE attribute;
  WORD notesDirectory;
  DWORD size;
};

// The whole walk: what it gave, and its last result.
std::vector<Given> WalkAll(CpSource source, WORD mode, WORD* last = nullptr, int popAfter = -1) {
  std::vector<Given> given;
  char path[CP_PATH_SIZE], relative[CP_PATH_SIZE];
  BYTE attribute = 0;
  WORD noteState = 0, notesDirectory = 0;
  DWORD dateTime = 0, size = 0;
  WORD result =
      LPOCPGETFIRSTENTRY(&source, mode, path, &attribute, &noteState, &notesDirectory, &dateTime, &size, relative);
  while (result == CP_WALK_ENTRY) {
    given.push_back({path, mode == CP_WALK_PREORDER ? relative : "", attribute, notesDirectory, size});
    if (static_cast<int>(given.size()) == popAfter) LPOCPPOPENTRYLEVEL();
    result = LPOCPGETNEXTENTRY(path, &attribute, &noteState, &notesDirectory, &dateTime, &size, relative);
  }
  if (last) *last = result;
  return given;
}

std::vector<std::string> Paths(const std::vector<Given>& given) {
  std::vector<std::string> paths;
  for (const Given& g : given) paths.push_back(g.path);
  return paths;
}

using CpWalkTest = CpFixture;

TEST_F(CpWalkTest, PreOrderGivesADirectoryBeforeItsFilesAndPostOrderAfterThem) {
  Put("SRC/DIR/ONE.TXT", "1");
  Put("SRC/DIR/TWO.TXT", "22");
  Put("SRC/TOP.TXT", "333");
  Folder("SRC/DIR/EMPTY");
  LPFDBINSTANCE instance = Select("C:\\SRC");
  WORD last = 0;
  const std::vector<Given> pre = WalkAll(Source(instance), CP_WALK_PREORDER, &last);
  EXPECT_EQ(last, CP_WALK_END);
  EXPECT_EQ(Paths(pre), (std::vector<std::string>{"C:\\SRC\\Dir", "C:\\SRC\\Dir\\Empty", "C:\\SRC\\Dir\\One.txt",
                                                  "C:\\SRC\\Dir\\Two.txt", "C:\\SRC\\Top.txt"}));
  ASSERT_EQ(pre.size(), 5u);
  EXPECT_EQ(pre[0].relative, "\\Dir");
  EXPECT_EQ(pre[1].relative, "\\Dir\\Empty");
  EXPECT_EQ(pre[3].relative, "\\Dir\\Two.txt");
  EXPECT_EQ(pre[4].relative, "\\Top.txt");
  EXPECT_EQ(pre[0].size, 0u) << "a directory's size is 0";
  EXPECT_EQ(pre[3].size, 2u);
  EXPECT_NE(pre[0].attribute & DOS_ATTR_DIRECTORY, 0);

  const std::vector<Given> post = WalkAll(Source(instance), CP_WALK_POSTORDER, &last);
  EXPECT_EQ(last, CP_WALK_END);
  EXPECT_EQ(Paths(post), (std::vector<std::string>{"C:\\SRC\\Dir\\Empty", "C:\\SRC\\Dir\\One.txt",
                                                   "C:\\SRC\\Dir\\Two.txt", "C:\\SRC\\Dir", "C:\\SRC\\Top.txt"}));
}

TEST_F(CpWalkTest, OnlyTheSelectionIsWalkedAndAnEmptySelectionGivesNothing) {
  Put("SRC/A.TXT");
  Put("SRC/B.TXT");
  Put("SRC/C.TXT");
  LPFDBINSTANCE none = Select("C:\\SRC", {"NOTHERE"});
  WORD last = 0;
  EXPECT_TRUE(WalkAll(Source(none), CP_WALK_PREORDER, &last).empty());
  EXPECT_EQ(last, CP_WALK_END);
  LPFDBINSTANCE some = Select("C:\\SRC", {"A.TXT", "C.TXT"});
  EXPECT_EQ(Paths(WalkAll(Source(some), CP_WALK_PREORDER)),
            (std::vector<std::string>{"C:\\SRC\\A.txt", "C:\\SRC\\C.txt"}));
}

TEST_F(CpWalkTest, PopSkipsTheRestOfTheDirectoryEnteredLast) {
  Put("SRC/DIR/ONE.TXT");
  Put("SRC/DIR/SUB/DEEP.TXT");
  Put("SRC/Z.TXT");
  LPFDBINSTANCE instance = Select("C:\\SRC");
  // Popped right after the directory itself was given: its contents are skipped.
  EXPECT_EQ(Paths(WalkAll(Source(instance), CP_WALK_PREORDER, nullptr, 1)),
            (std::vector<std::string>{"C:\\SRC\\Dir", "C:\\SRC\\Z.txt"}));
  // Popped after SUB was given: SUB's file is skipped, DIR's remaining file is not.
  EXPECT_EQ(Paths(WalkAll(Source(instance), CP_WALK_PREORDER, nullptr, 2)),
            (std::vector<std::string>{"C:\\SRC\\Dir", "C:\\SRC\\Dir\\Sub", "C:\\SRC\\Dir\\One.txt", "C:\\SRC\\Z.txt"}));
}

TEST_F(CpWalkTest, AbortEndsTheWalkAndASecondWalkWhileOneIsActiveIsAnAbnormality) {
  Put("SRC/DIR/SUB/ONE.TXT");
  LPFDBINSTANCE instance = Select("C:\\SRC");
  CpSource source = Source(instance);
  char path[CP_PATH_SIZE];
  BYTE attribute = 0;
  WORD noteState = 0, notesDirectory = 0;
  DWORD dateTime = 0, size = 0;
  ASSERT_EQ(LPOCPGETFIRSTENTRY(&source, CP_WALK_PREORDER, path, &attribute, &noteState, &notesDirectory, &dateTime,
                               &size, nullptr),
            CP_WALK_ENTRY);
  ASSERT_EQ(LPOCPGETNEXTENTRY(path, &attribute, &noteState, &notesDirectory, &dateTime, &size, nullptr), CP_WALK_ENTRY);
  try {
    LPOCPGETFIRSTENTRY(&source, CP_WALK_PREORDER, path, &attribute, &noteState, &notesDirectory, &dateTime, &size,
                       nullptr);
    ADD_FAILURE() << "a second walk started";
  } catch (const ErAbnormality& report) {
    EXPECT_EQ(report.unit, 232);
    EXPECT_EQ(report.function, 2301);
    EXPECT_EQ(report.checkpoint, 2);
  }
  EXPECT_EQ(LPOCPABORTPROCESSING(), 0);
  EXPECT_EQ(instance->tag, FDB_TAG) << "the source instance is the caller's";
  EXPECT_EQ(LPOCPGETNEXTENTRY(path, &attribute, &noteState, &notesDirectory, &dateTime, &size, nullptr), CP_WALK_END);
  EXPECT_EQ(Paths(WalkAll(source, CP_WALK_PREORDER)).size(), 3u) << "a new walk may start";
}

TEST_F(CpWalkTest, AForeignSourceKindIsAnAbnormality) {
  Put("SRC/A.TXT");
  CpSource foreign{2, Select("C:\\SRC")};
  char path[CP_PATH_SIZE];
  BYTE attribute = 0;
  WORD noteState = 0, notesDirectory = 0;
  DWORD dateTime = 0, size = 0;
  EXPECT_THROW(
      LPOCPGETFIRSTENTRY(&foreign, 0, path, &attribute, &noteState, &notesDirectory, &dateTime, &size, nullptr),
      ErAbnormality);
}

TEST_F(CpWalkTest, AFolderThatCannotBeReadAbandonsTheWalkWithResult2) {
  Put("SRC/GONE/ONE.TXT");
  Put("SRC/LATER.TXT");
  LPFDBINSTANCE instance = Select("C:\\SRC");
  std::filesystem::remove_all(Host("SRC/GONE"));  // removed after the listing was read
  WORD last = 0;
  EXPECT_TRUE(WalkAll(Source(instance), CP_WALK_PREORDER, &last).empty());
  EXPECT_EQ(last, CP_WALK_UNREADABLE);
  EXPECT_TRUE(WalkAll(Source(instance), CP_WALK_POSTORDER, &last).empty());
  EXPECT_EQ(last, CP_WALK_UNREADABLE);
}

TEST_F(CpWalkTest, ATreeDeeperThanPathsCanReachEndsWithResult2InsteadOfAnAbnormality) {
  std::string deep = "SRC";
  for (int level = 0; level < 40; ++level) deep += "/D";
  Folder(deep);
  LPFDBINSTANCE instance = Select("C:\\SRC");
  WORD last = 0;
  const std::vector<Given> given = WalkAll(Source(instance), CP_WALK_PREORDER, &last);
  EXPECT_EQ(last, CP_WALK_UNREADABLE);
  EXPECT_GT(given.size(), 30u);
  for (const Given& g : given) EXPECT_LT(g.path.size(), CP_PATH_SIZE);
  // The walk is over: a new one may start.
  EXPECT_FALSE(WalkAll(Source(instance), CP_WALK_POSTORDER, &last).empty() && last == CP_WALK_ENTRY);
}

TEST_F(CpWalkTest, EntriesDirectlyInTheNotesDirectoryCarryTheFlag) {
  Put("QUILMERE/NOTES/IDX.DAT");
  Put("QUILMERE/NOTES/DEEPER/X.DAT");
  Put("QUILMERE/OTHER.TXT");
  LPFDBINSTANCE instance = Select("C:\\QUILMERE", {"NOTES", "OTHER.TXT"});
  for (const Given& g : WalkAll(Source(instance), CP_WALK_PREORDER)) {
    const bool direct = g.path == "C:\\QUILMERE\\Notes\\Idx.dat" || g.path == "C:\\QUILMERE\\Notes\\Deeper";
    EXPECT_EQ(g.notesDirectory, direct ? 1 : 0) << g.path;
  }
}

TEST_F(CpWalkTest, TotalsCountEverythingBelowTheSelectionAndTheNotes) {
  Put("SRC/DIR/ONE.TXT", "12345");
  Put("SRC/TOP.TXT", "123");
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\SRC\\TOP.TXT", "a note"), 0);
  LPFDBINSTANCE instance = Select("C:\\SRC");
  CpSource source = Source(instance);
  DWORD total = 0, notesBytes = 0;
  WORD entries = 0;
  EXPECT_EQ(LPOCPGETENTRYSIZETOTAL(&source, &total, &entries, &notesBytes), 0);
  EXPECT_EQ(total, 8u);
  EXPECT_EQ(entries, 3u);
  EXPECT_EQ(notesBytes, 128u * 1 + 273u * 1 + 2) << "one note in one noted directory";
}

// ln -s . a; ln -s . b; ln -s .. up; links to the drive's and the host's root, one out of
// the drive.
struct LinkCase {
  const char* name;
  const char* target;  // "" for the folder outside the drive
};

TEST_F(CpWalkTest, LinksBackIntoTheWalkOrOutOfTheDriveAreLeftOutAndTold) {
  Put("SRC/TOP.TXT", "1");
  Put("SRC/SUB/IN.TXT", "22");
  machine.dir.WriteFile("outside/SECRET.TXT", "s");
  const LinkCase links[] = {{"SRC/A", "."},     {"SRC/B", "."},  {"SRC/SUB/UP", ".."},
                            {"SRC/ROOT", "/"},  {"SRC/OUT", ""}, {"SRC/SUB/TWICE", "../B"},
                            {"SRC/DRIVE", ".."}};  // the drive's root, above the source
  for (const LinkCase& link : links) {
    const std::string target = *link.target ? link.target : machine.dir.Path("outside");
    ASSERT_EQ(symlink(target.c_str(), Host(link.name).c_str()), 0) << link.name;
  }
  Put("ELSE/X.TXT", "333");
  ASSERT_EQ(symlink("../ELSE", Host("SRC/ELSE").c_str()), 0);  // on the drive, no loop: walked
  LPFDBINSTANCE instance = Select("C:", {"SRC"});
  for (WORD mode : {CP_WALK_PREORDER, CP_WALK_POSTORDER}) {
    SCOPED_TRACE(mode);
    gCpShown.clear();
    gCpAnswers = {EE_OKAY};
    WORD last = 0;
    std::vector<std::string> paths = Paths(WalkAll(Source(instance), mode, &last));
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(last, CP_WALK_END);
    EXPECT_EQ(paths, (std::vector<std::string>{"C:\\Src", "C:\\Src\\Else", "C:\\Src\\Else\\X.txt", "C:\\Src\\Sub",
                                               "C:\\Src\\Sub\\In.txt", "C:\\Src\\Top.txt"}));
    ASSERT_EQ(gCpShown.size(), 1u) << "told once, at the end";
    EXPECT_EQ(gCpShown[0].title, "Folders Left Out");
    EXPECT_NE(gCpShown[0].text.find("and 6 more were left out"), std::string::npos) << gCpShown[0].text;
  }
  // The totals end too, and count what the walk gives.
  DWORD total = 0, notes = 0;
  WORD entries = 0;
  CpSource source = Source(instance);
  EXPECT_EQ(LPOCPGETENTRYSIZETOTAL(&source, &total, &entries, &notes), 0);
  EXPECT_EQ(entries, 6);
  EXPECT_EQ(total, 6u);
}

// A folder of more entries than a view lists (32,767) is walked whole by every operation:
// pre- and post-order walks, the totals, and a move, also while the move empties it.
TEST_F(CpWalkTest, AFolderBeyondTheListingLimitIsWalkedWhole) {
  constexpr int kFiles = FDB_MAX_ENTRIES + 2500;
  const std::string big = Host("SRC/BIG");
  std::filesystem::create_directories(big);
  for (int i = 0; i < kFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%07d", i);  // no extension: the files take no bytes but a name
    std::ofstream(big + "/" + name);
  }
  Folder("SRC/BIG/ZDIR");  // a folder in the part after the first
  Put("SRC/BIG/ZDIR/INNER.TXT", "in");
  const size_t expected = 1 + kFiles + 2;  // BIG itself, the files, ZDIR and what it holds
  for (WORD mode : {CP_WALK_PREORDER, CP_WALK_POSTORDER}) {
    WORD last = 0;
    const std::vector<Given> given = WalkAll(Source(Select("C:\\SRC")), mode, &last);
    EXPECT_EQ(last, CP_WALK_END);
    EXPECT_EQ(given.size(), expected) << (mode == CP_WALK_PREORDER ? "pre-order" : "post-order");
    std::set<std::string> unique;
    for (const Given& g : given) unique.insert(g.path);
    EXPECT_EQ(unique.size(), expected) << "every entry once";
  }
  DWORD size = 0, notesBytes = 0;
  WORD entries = 0;
  CpSource source = Source(Select("C:\\SRC"));
  ASSERT_EQ(LPOCPGETENTRYSIZETOTAL(&source, &size, &entries, &notesBytes), 0);
  EXPECT_EQ(size, 2u) << "INNER.TXT is the only byte-holding file";
  EXPECT_EQ(entries, expected);
  uint64_t wideEntries = 0, notes = 0, noted = 0;
  LPFDBINSTANCE instance = Select("C:\\SRC");
  FdbGetTotalSelected64(instance, &wideEntries, &notes, &noted, nullptr);
  EXPECT_EQ(wideEntries, expected);
  // The view's own listing of the big folder holds its first entries only: an operation on
  // its selection says so before anything starts, and No leaves everything as it was.
  FdbSetSortOnCreate(FALSE);  // no notice of the listing's limit: this test answers nothing
  LPFDBINSTANCE listed = Select("C:\\SRC\\BIG");
  FdbSetSortOnCreate(TRUE);
  ASSERT_EQ(FdbIsTruncated(listed), 1);
  Folder("DST");
  for (int operation = 0; operation < 3; ++operation) {
    gCpShown.clear();
    gCpAnswers.assign({EE_NO});
    CpSource partial = Source(listed);
    const WORD result = operation == 0   ? LPOCPCOPYFILES(&partial, "C:\\DST")
                        : operation == 1 ? LPOCPMOVEFILES(&partial, "C:\\DST", 1, 0)
                                         : CpMergeFiles(&partial, "C:\\DST");
    EXPECT_EQ(result, CP_REFUSED) << operation;
    ASSERT_EQ(gCpShown.size(), 1u) << operation;
    EXPECT_NE(gCpShown[0].text.find("holds more entries than can be listed"), std::string::npos) << gCpShown[0].text;
    EXPECT_NE(gCpShown[0].text.find("first 32767"), std::string::npos) << gCpShown[0].text;
    EXPECT_TRUE(Tree("DST").empty());
  }
  gCpShown.clear();

  // Entries that leave the folder while it is walked (a move, a shred) never make the walk
  // pass over the ones that remain.
  std::vector<std::string> given;
  char path[CP_PATH_SIZE], relative[CP_PATH_SIZE];
  BYTE attribute = 0;
  WORD noteState = 0, notesDirectory = 0;
  DWORD dateTime = 0, fileSize = 0;
  CpSource emptying = Source(Select("C:\\SRC"));
  for (WORD result = LPOCPGETFIRSTENTRY(&emptying, CP_WALK_PREORDER, path, &attribute, &noteState, &notesDirectory,
                                        &dateTime, &fileSize, relative);
       result == CP_WALK_ENTRY;
       result = LPOCPGETNEXTENTRY(path, &attribute, &noteState, &notesDirectory, &dateTime, &fileSize, relative)) {
    given.push_back(path);
    if ((attribute & DOS_ATTR_DIRECTORY) == 0 && std::strncmp(relative, "\\Big\\F", 6) == 0)
      std::filesystem::remove(Host(std::string("SRC/BIG/") + (relative + 5)));
  }
  EXPECT_EQ(given.size(), expected);
  EXPECT_EQ(Tree("SRC/BIG"), (std::vector<std::string>{"ZDIR", "ZDIR/INNER.TXT"}));

  // A move within the drive of a folder over the limit takes every file, and its source
  // folder goes once it is empty.
  const std::string moved = Host("SRC/MOVED");
  std::filesystem::create_directories(moved);
  for (int i = 0; i < kFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "M%07d", i);
    std::ofstream(moved + "/" + name);
  }
  CpSource moving = Source(Select("C:\\SRC", {"MOVED"}));
  EXPECT_EQ(LPOCPMOVEFILES(&moving, "C:\\DST", 1, 0), CP_DONE);
  EXPECT_TRUE(gCpShown.empty()) << gCpShown.front().text;
  size_t arrived = 0;
  for (const auto& item : std::filesystem::directory_iterator(Host("DST/MOVED"))) arrived += item.is_regular_file();
  EXPECT_EQ(arrived, static_cast<size_t>(kFiles));
  EXPECT_FALSE(Exists("SRC/MOVED")) << "the emptied folder is removed";
}

}  // namespace
