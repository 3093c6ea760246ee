// The kept 8.3 views of host folders: changes made beside DOS, between two looks, in the
// same clock tick, are seen at once; changes made through DOS keep the view right. Every
// case runs with folders watched for changes and with the folder times alone, as on a host
// without change notices.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "dos/dos_directory.h"
#include "dos/dos_machine.h"
#include "support/temp_machine.h"
#include "win_dos.h"
#include "win_dosfile.h"

namespace {

// The host name that a DOS path names now, "" when none.
std::string HostNameOf(const char* dosPath) {
  DosResolvedPath out;
  if (DosResolve(dosPath, out) != 0 || !out.exists) return "";
  return out.hostPath.substr(out.hostPath.rfind('/') + 1);
}

// Folder times in 2-second steps, as some hosts keep them: a change right after a look then
// leaves the times as they were.
constexpr int64_t kCoarseGrain = 2'000'000'000;

struct CoarseTimes {
  CoarseTimes() { DosDirectoryCoarsenTimes(kCoarseGrain); }
  ~CoarseTimes() { DosDirectoryCoarsenTimes(0); }
};

// The parameter: folders are watched for changes.
class DosDirectoryCache : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { DosDirectoryWatchFolders(GetParam()); }
  void TearDown() override { DosDirectoryWatchFolders(true); }
};

// The attribute bits DOS lists for `dosPath`, or -1 when the search finds nothing.
int ListedAttributes(const char* dosPath) {
  DosFindRecord record{};
  constexpr WORD kEverything = DOS_ATTR_READONLY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;
  return DosFindFirst(dosPath, kEverything, &record) == 0 ? record.attribute : -1;
}

std::vector<std::string> Listed(const std::string& hostDir) {
  std::vector<DosNamedEntry> entries;
  EXPECT_TRUE(DosDirectoryList(hostDir, entries));
  std::vector<std::string> names;
  for (const DosNamedEntry& entry : entries) names.push_back(entry.dosName);
  return names;
}

TEST_P(DosDirectoryCache, OutsideChangesBetweenTwoLooksAreSeen) {
  TempMachine machine;
  CoarseTimes coarse;
  std::string data = machine.DrivePath("DATA");
  machine.dir.WriteFile("drive_c/DATA/old.txt", "1");
  machine.dir.WriteFile("drive_c/DATA/Long name.txt", "2");
  std::string alias = DosDirectoryNameOf(data, "Long name.txt");
  ASSERT_FALSE(alias.empty());
  ASSERT_EQ(HostNameOf("C:\\DATA\\OLD.TXT"), "old.txt");
  ASSERT_EQ(HostNameOf("C:\\DATA\\NEW.TXT"), "");

  // Each change comes right after a look, well inside one tick of the folder's times.
  machine.dir.WriteFile("drive_c/DATA/new.txt", "3");
  EXPECT_EQ(HostNameOf("C:\\DATA\\NEW.TXT"), "new.txt");
  ASSERT_EQ(std::rename((data + "/old.txt").c_str(), (data + "/renamed.txt").c_str()), 0);
  EXPECT_EQ(HostNameOf("C:\\DATA\\OLD.TXT"), "");
  EXPECT_EQ(HostNameOf("C:\\DATA\\RENAMED.TXT"), "renamed.txt");
  ASSERT_EQ(unlink((data + "/Long name.txt").c_str()), 0);
  EXPECT_EQ(HostNameOf(("C:\\DATA\\" + alias).c_str()), "");
  EXPECT_EQ(DosDirectoryNameOf(data, "Long name.txt"), "");
  EXPECT_EQ(Listed(data), (std::vector<std::string>{"NEW.TXT", "RENAMED.TXT"}));

  // A folder on the way renamed beside DOS: the old path goes, the new one leads on.
  machine.dir.WriteFile("drive_c/DATA/SUB/deep.txt", "4");
  ASSERT_EQ(HostNameOf("C:\\DATA\\SUB\\DEEP.TXT"), "deep.txt");
  ASSERT_EQ(std::rename((data + "/SUB").c_str(), (data + "/Other").c_str()), 0);
  EXPECT_EQ(HostNameOf("C:\\DATA\\SUB\\DEEP.TXT"), "");
  EXPECT_EQ(HostNameOf("C:\\DATA\\OTHER\\DEEP.TXT"), "deep.txt");
}

// Folders higher on the way changed beside DOS after walks went through them: an alias of
// the old folder's file must not lead to a host name the new folder does not have.
TEST_P(DosDirectoryCache, FoldersReplacedOnTheWayAreSeen) {
  struct Case {
    const char* what;
    const char* change;  // host commands, run in drive_c
  };
  const Case cases[] = {
      {"grandparent moved away and made again", "mv TOP TOPOLD && mkdir -p TOP/MID && : > 'TOP/MID/Long other.txt'"},
      {"parent replaced by a link",
       "mv TOP/MID MIDOLD && mkdir OTHER && : > 'OTHER/Long other.txt' && ln -s ../OTHER TOP/MID"},
      {"parent removed and made again", "rm -r TOP/MID && mkdir TOP/MID && : > 'TOP/MID/Long other.txt'"},
      {"grandparent swapped for another",
       "mkdir -p NEW/MID && : > 'NEW/MID/Long other.txt' && mv TOP TOPOLD && mv NEW TOP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempMachine machine;
    machine.dir.WriteFile("drive_c/TOP/MID/Long name.txt", "old");
    std::string alias = DosDirectoryNameOf(machine.DrivePath("TOP/MID"), "Long name.txt");
    ASSERT_FALSE(alias.empty());
    std::string oldPath = "C:\\TOP\\MID\\" + alias;
    // Twice: the second walk goes through what the first one learnt.
    ASSERT_EQ(HostNameOf(oldPath.c_str()), "Long name.txt");
    ASSERT_EQ(HostNameOf(oldPath.c_str()), "Long name.txt");
    std::string command = "cd '" + machine.DrivePath() + "' && " + c.change;
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(HostNameOf(oldPath.c_str()), "");
    HFILE file = 0;
    EXPECT_EQ(DosOpenFile(oldPath.c_str(), DOS_ACCESS_READ, &file), 2);
    std::string newAlias = DosDirectoryNameOf(machine.DrivePath("TOP/MID"), "Long other.txt");
    ASSERT_FALSE(newAlias.empty());
    EXPECT_EQ(HostNameOf(("C:\\TOP\\MID\\" + newAlias).c_str()), "Long other.txt");
  }
}

TEST_P(DosDirectoryCache, FilesMadeBesideDosInAFolderAndItsSubfolderAreSeen) {
  // The change in TOP makes the walk look TOP up again instead of going down what it had
  // learnt; SUB's own change must then be taken in as well.
  TempMachine machine;
  CoarseTimes coarse;
  machine.dir.WriteFile("drive_c/TOP/SUB/old.txt", "1");
  ASSERT_EQ(HostNameOf("C:\\TOP\\SUB\\OLD.TXT"), "old.txt");
  ASSERT_EQ(HostNameOf("C:\\TOP\\SUB\\OLD.TXT"), "old.txt");
  machine.dir.WriteFile("drive_c/TOP/other.txt", "2");
  machine.dir.WriteFile("drive_c/TOP/SUB/new.txt", "3");
  EXPECT_EQ(HostNameOf("C:\\TOP\\SUB\\NEW.TXT"), "new.txt");
  EXPECT_EQ(ListedAttributes("C:\\TOP\\SUB\\NEW.TXT"), DOS_ATTR_ARCHIVE);
}

TEST_P(DosDirectoryCache, ADriveWhoseHostFolderGoesOrIsReplacedIsSeen) {
  struct Case {
    const char* what;
    const char* change;  // host commands, run in the machine's folder
    int code;            // of the search that follows
  };
  const Case cases[] = {
      {"removed", "rm -r data", 21},
      {"moved away", "mv data gone", 21},
      {"replaced by another folder", "mkdir other && : > other/new.txt && mv data gone && mv other data", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempMachine machine("[Drives]\nC=drive_c\nD=data\n");
    machine.dir.WriteFile("data/old.txt", "1");
    // Twice: the second look goes through what the first one learnt.
    for (int look = 0; look < 2; ++look) ASSERT_EQ(HostNameOf("D:\\OLD.TXT"), "old.txt");
    std::string command = "cd '" + machine.dir.Path("") + "' && " + c.change;
    ASSERT_EQ(std::system(command.c_str()), 0);
    DosFindRecord record{};
    EXPECT_EQ(DosFindFirst("D:\\*.TXT", 0, &record), c.code);
    if (c.code == 0) {
      EXPECT_STREQ(record.name, "NEW.TXT");
    }
    EXPECT_EQ(HostNameOf("D:\\OLD.TXT"), "");
  }
}

TEST_P(DosDirectoryCache, ABatchOfCallsSeesItsOwnChangesAndOthersAfterAMoment) {
  TempMachine machine;
  machine.dir.WriteFile("drive_c/DATA/old.txt", "1");
  ASSERT_EQ(HostNameOf("C:\\DATA\\OLD.TXT"), "old.txt");
  DosBatchBegin();
  ASSERT_EQ(HostNameOf("C:\\DATA\\OLD.TXT"), "old.txt");
  HFILE file = 0;
  ASSERT_EQ(DosCreateFile("C:\\DATA\\MINE.TXT", 0, &file), 0);
  ASSERT_EQ(DosCloseFile(file), 0);
  EXPECT_EQ(HostNameOf("C:\\DATA\\MINE.TXT"), "MINE.TXT");
  ASSERT_EQ(DosRename("C:\\DATA\\MINE.TXT", "C:\\DATA\\OURS.TXT"), 0);
  EXPECT_EQ(HostNameOf("C:\\DATA\\MINE.TXT"), "");
  EXPECT_EQ(HostNameOf("C:\\DATA\\OURS.TXT"), "OURS.TXT");
  // Somebody else's change, while the batch waits (for an answer of the user, say).
  machine.dir.WriteFile("drive_c/DATA/theirs.txt", "2");
  usleep(120'000);
  EXPECT_EQ(HostNameOf("C:\\DATA\\THEIRS.TXT"), "theirs.txt");
  DosBatchEnd();
  // After the batch, at once.
  ASSERT_EQ(unlink(machine.DrivePath("DATA/old.txt").c_str()), 0);
  EXPECT_EQ(HostNameOf("C:\\DATA\\OLD.TXT"), "");
  EXPECT_EQ(ListedAttributes("C:\\DATA\\OLD.TXT"), -1);
}

TEST_P(DosDirectoryCache, ChangesThroughDosKeepTheViewRight) {
  TempMachine machine;
  CoarseTimes coarse;
  std::string data = machine.DrivePath("DATA");
  machine.dir.WriteFile("drive_c/DATA/keep.txt", "k");
  ASSERT_EQ(Listed(data), (std::vector<std::string>{"KEEP.TXT"}));

  HFILE file = 0;
  ASSERT_EQ(DosCreateFile("C:\\DATA\\MADE.TXT", 0, &file), 0);
  ASSERT_EQ(DosCloseFile(file), 0);
  ASSERT_EQ(DosMakeDirectory("C:\\DATA\\NEWDIR"), 0);
  ASSERT_EQ(DosRename("C:\\DATA\\KEEP.TXT", "C:\\DATA\\MOVED.TXT"), 0);
  EXPECT_EQ(Listed(data), (std::vector<std::string>{"MADE.TXT", "MOVED.TXT", "NEWDIR"}));
  EXPECT_EQ(HostNameOf("C:\\DATA\\KEEP.TXT"), "");

  ASSERT_EQ(DosDelete("C:\\DATA\\MADE.TXT"), 0);
  ASSERT_EQ(DosRemoveDirectory("C:\\DATA\\NEWDIR"), 0);
  EXPECT_EQ(Listed(data), (std::vector<std::string>{"MOVED.TXT"}));
  EXPECT_EQ(HostNameOf("C:\\DATA\\MADE.TXT"), "");

  // A new file beside DOS in the same tick as DOS's own change is seen as well.
  ASSERT_EQ(DosCreateFile("C:\\DATA\\OURS.TXT", 0, &file), 0);
  machine.dir.WriteFile("drive_c/DATA/theirs.txt", "t");
  EXPECT_EQ(HostNameOf("C:\\DATA\\THEIRS.TXT"), "theirs.txt");
  ASSERT_EQ(DosCloseFile(file), 0);
  EXPECT_EQ(Listed(data), (std::vector<std::string>{"MOVED.TXT", "OURS.TXT", "THEIRS.TXT"}));
}

TEST_P(DosDirectoryCache, ACaseTwinMadeBesideDosIsNotCreatedTwice) {
  TempMachine machine;
  CoarseTimes coarse;
  std::string data = machine.DrivePath("DATA");
  machine.dir.WriteFile("drive_c/DATA/x.txt", "x");
  ASSERT_EQ(HostNameOf("C:\\DATA\\REPORT.TXT"), "");
  // Made outside right after DOS found no REPORT.TXT: DOS's create must open it, not make
  // a second host file beside it.
  machine.dir.WriteFile("drive_c/DATA/report.txt", "theirs");
  HFILE file = 0;
  ASSERT_EQ(DosCreateFile("C:\\DATA\\REPORT.TXT", 0, &file), 0);
  ASSERT_EQ(DosCloseFile(file), 0);
  struct stat info {};
  EXPECT_NE(stat((data + "/REPORT.TXT").c_str(), &info), 0);
  ASSERT_EQ(stat((data + "/report.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 0);  // created anew: cut to nothing
}

TEST_P(DosDirectoryCache, AttributesChangedBesideDosAreListed) {
  TempMachine machine;
  CoarseTimes coarse;
  std::string data = machine.DrivePath("DATA");
  machine.dir.WriteFile("drive_c/DATA/plain.txt", "p");
  machine.dir.WriteFile("drive_c/DATA/twin.txt", "t");
  machine.dir.WriteFile("drive_c/ELSE/x.txt", "x");
  ASSERT_EQ(link((data + "/twin.txt").c_str(), machine.DrivePath("ELSE/twin.txt").c_str()), 0);
  ASSERT_EQ(ListedAttributes("C:\\DATA\\PLAIN.TXT"), DOS_ATTR_ARCHIVE);
  ASSERT_EQ(ListedAttributes("C:\\DATA\\TWIN.TXT"), DOS_ATTR_ARCHIVE);

  // Each right after a look: the extended attribute, the write bit, and the record of a
  // file changed through its other name in another folder.
  const uint8_t hidden = DOS_ATTR_HIDDEN;
  ASSERT_EQ(setxattr((data + "/plain.txt").c_str(), "user.brightfell.dosattr", &hidden, 1, 0), 0);
  EXPECT_EQ(ListedAttributes("C:\\DATA\\PLAIN.TXT"), DOS_ATTR_HIDDEN);
  ASSERT_EQ(chmod((data + "/plain.txt").c_str(), 0444), 0);
  EXPECT_EQ(ListedAttributes("C:\\DATA\\PLAIN.TXT"), DOS_ATTR_HIDDEN | DOS_ATTR_READONLY);
  const uint8_t system = DOS_ATTR_SYSTEM;
  ASSERT_EQ(setxattr(machine.DrivePath("ELSE/twin.txt").c_str(), "user.brightfell.dosattr", &system, 1, 0), 0);
  EXPECT_EQ(ListedAttributes("C:\\DATA\\TWIN.TXT"), DOS_ATTR_SYSTEM);

  // Replaced beside DOS by another file of the same name.
  ASSERT_EQ(chmod((data + "/plain.txt").c_str(), 0644), 0);
  machine.dir.WriteFile("drive_c/DATA/new.txt", "n");
  ASSERT_EQ(std::rename((data + "/new.txt").c_str(), (data + "/plain.txt").c_str()), 0);
  EXPECT_EQ(ListedAttributes("C:\\DATA\\PLAIN.TXT"), DOS_ATTR_ARCHIVE);
}

TEST_P(DosDirectoryCache, AFileTakenAwayRightAfterDosMadeItIsGone) {
  TempMachine machine;
  CoarseTimes coarse;
  std::string data = machine.DrivePath("DATA");
  machine.dir.WriteFile("drive_c/DATA/keep.txt", "k");
  ASSERT_EQ(Listed(data), (std::vector<std::string>{"KEEP.TXT"}));
  HFILE file = 0;
  ASSERT_EQ(DosCreateFile("C:\\DATA\\MADE.TXT", 0, &file), 0);
  ASSERT_EQ(DosCloseFile(file), 0);
  ASSERT_EQ(std::rename((data + "/MADE.TXT").c_str(), (data + "/Taken away.txt").c_str()), 0);
  EXPECT_EQ(HostNameOf("C:\\DATA\\MADE.TXT"), "");
  EXPECT_EQ(Listed(data).size(), 2u);
  ASSERT_EQ(unlink((data + "/Taken away.txt").c_str()), 0);
  EXPECT_EQ(Listed(data), (std::vector<std::string>{"KEEP.TXT"}));
}

TEST_P(DosDirectoryCache, NamesChangedBesideDosRightAfterDosChangedThemAreSeen) {
  // Each DOS change is undone beside DOS before a notice is read (one batch of calls takes
  // them in once), so that the notices of DOS's own change and of the other arrive
  // together, for the same name.
  struct Case {
    const char* label;
    std::function<void(const std::string& data)> change;  // DOS's change, then the other's
    std::vector<std::string> listed;                      // the folder as DOS lists it then
  };
  const std::vector<Case> cases = {
      {"made, then removed beside DOS",
       [](const std::string& data) {
         HFILE file = 0;
         ASSERT_EQ(DosCreateFile("C:\\DATA\\MADE.TXT", 0, &file), 0);
         ASSERT_EQ(DosCloseFile(file), 0);
         ASSERT_EQ(unlink((data + "/MADE.TXT").c_str()), 0);
       },
       {"KEEP.TXT"}},
      {"deleted, then made again beside DOS",
       [](const std::string& data) {
         ASSERT_EQ(DosDelete("C:\\DATA\\KEEP.TXT"), 0);
         FILE* again = std::fopen((data + "/keep.txt").c_str(), "w");
         ASSERT_NE(again, nullptr);
         std::fclose(again);
       },
       {"KEEP.TXT"}},
      {"renamed, then renamed back beside DOS",
       [](const std::string& data) {
         ASSERT_EQ(DosRename("C:\\DATA\\KEEP.TXT", "C:\\DATA\\OTHER.TXT"), 0);
         ASSERT_EQ(std::rename((data + "/OTHER.TXT").c_str(), (data + "/keep.txt").c_str()), 0);
       },
       {"KEEP.TXT"}},
      {"a folder made, then removed beside DOS",
       [](const std::string& data) {
         ASSERT_EQ(DosMakeDirectory("C:\\DATA\\SUB"), 0);
         ASSERT_EQ(rmdir((data + "/SUB").c_str()), 0);
       },
       {"KEEP.TXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempMachine machine;
    CoarseTimes coarse;
    std::string data = machine.DrivePath("DATA");
    machine.dir.WriteFile("drive_c/DATA/keep.txt", "k");
    ASSERT_EQ(Listed(data), (std::vector<std::string>{"KEEP.TXT"}));
    DosBatchBegin();
    c.change(data);
    DosBatchEnd();
    EXPECT_EQ(Listed(data), c.listed);
    EXPECT_EQ(HostNameOf("C:\\DATA\\MADE.TXT"), "");
    EXPECT_EQ(HostNameOf("C:\\DATA\\OTHER.TXT"), "");
    EXPECT_EQ(HostNameOf("C:\\DATA\\KEEP.TXT"), "keep.txt");
    HFILE file = 0;
    EXPECT_EQ(DosCreateFile("C:\\DATA\\SUB\\X.TXT", 0, &file), 3);
  }
}

INSTANTIATE_TEST_SUITE_P(WatchedAndUnwatched, DosDirectoryCache, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Watched" : "TimesOnly"; });

}  // namespace
