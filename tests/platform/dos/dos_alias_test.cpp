// Alias records: a listing writes only when a new clash must be recorded, reads back what it
// wrote wherever it wrote it (the folder's extended attribute, or the sidecar once the
// records outgrow the attribute), and a clash alias stays after the other entry is gone.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "dos/dos_alias.h"
#include "dos/dos_directory.h"
#include "dos/dos_names.h"
#include "dos/dos_sidecar.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kProbesAttribute = "user.brightfell.dosnames";

// The DOS names of a folder as a later run finds them: no view kept from before.
std::map<std::string, std::string> FreshView(const std::string& folder) {
  DosDirectoryForgetAll();
  std::vector<DosNamedEntry> entries;
  EXPECT_TRUE(DosDirectoryList(folder, entries));
  std::map<std::string, std::string> byHost;
  for (const DosNamedEntry& entry : entries) byHost[entry.hostName] = entry.dosName;
  return byHost;
}

// What a listing could change: the folder's times, its records in both places.
struct FolderMarks {
  struct timespec modified {};
  struct timespec changed {};
  std::string attribute;
  std::string sidecar;
  bool operator==(const FolderMarks& other) const {
    return modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec &&
           attribute == other.attribute && sidecar == other.sidecar;
  }
};

FolderMarks MarksOf(const TempDir& dir) {
  FolderMarks marks;
  struct stat info {};
  stat(dir.root.c_str(), &info);
  marks.modified = info.st_mtim;
  marks.changed = info.st_ctim;
  std::string value(64 * 1024, '\0');
  ssize_t size = getxattr(dir.root.c_str(), kProbesAttribute, value.data(), value.size());
  marks.attribute = size > 0 ? value.substr(0, static_cast<size_t>(size)) : "";
  marks.sidecar = dir.ReadFile(std::string(kDosSidecarName));
  return marks;
}

// `pairs` case twins ("zeb00001.txt" beside "ZEB00001.TXT"): every pair is a clash whose
// loser's alias must be recorded.
void MakeTwins(const TempDir& dir, int pairs) {
  for (int i = 0; i < pairs; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "zeb%05d.txt", i);
    dir.WriteFile(name, "");
    dir.WriteFile(DosUpper(name), "");
  }
}

TEST(DosAliasRecords, ListingsWriteOnlyForANewClashAndReadBackWhatTheyWrote) {
  struct Case {
    const char* what;
    int pairs;
    bool sidecar;
  };
  // 1,200 records are more than a folder's attribute takes on most hosts: they go to the
  // sidecar, and must come back from there.
  const Case cases[] = {
      {"no clash", 0, false},
      {"a few clashes", 3, false},
      {"records beyond the attribute", 1200, false},
      {"a few clashes, sidecar host", 3, true},
      {"many clashes, sidecar host", 1200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DosSidecarForce(c.sidecar);
    TempDir dir;
    MakeTwins(dir, c.pairs);
    dir.WriteFile("A long host name.txt", "");
    dir.WriteFile("plain.txt", "");
    std::map<std::string, std::string> first = FreshView(dir.root);
    ASSERT_EQ(first.size(), static_cast<size_t>(2 * c.pairs + 2));
    FolderMarks before = MarksOf(dir);
    if (c.pairs == 0) {
      EXPECT_TRUE(before.attribute.empty() && before.sidecar.empty()) << "nothing to record";
    } else {
      EXPECT_FALSE(before.attribute.empty() && before.sidecar.empty()) << "the clashes are recorded";
    }
    // Later runs find the same names and change nothing.
    for (int run = 0; run < 3; ++run) {
      EXPECT_EQ(FreshView(dir.root), first) << "run " << run;
      EXPECT_TRUE(MarksOf(dir) == before) << "run " << run << " wrote to the folder";
    }
    // A clash alias stays when the entry it clashed with goes, in this run and later ones.
    if (c.pairs > 0) {
      const std::string loser = first["zeb00001.txt"] != "ZEB00001.TXT" ? "zeb00001.txt" : "ZEB00001.TXT";
      const std::string winner = loser == "zeb00001.txt" ? "ZEB00001.TXT" : "zeb00001.txt";
      ASSERT_NE(first[loser], "ZEB00001.TXT");
      unlink(dir.Path(winner).c_str());
      EXPECT_EQ(FreshView(dir.root)[loser], first[loser]);
      EXPECT_EQ(FreshView(dir.root)[loser], first[loser]) << "a later run";
      // An entry with a record taken away beside DOS: its record is no reason to write.
      unlink(dir.Path(loser).c_str());
      FolderMarks gone = MarksOf(dir);
      EXPECT_EQ(FreshView(dir.root).size(), first.size() - 2);
      EXPECT_TRUE(MarksOf(dir) == gone) << "a listing dropped a record";
    }
  }
  DosSidecarForce(false);
}

// Which host entry of `named` has the DOS name `dosName`; "" when none.
std::string HolderOf(const std::vector<DosNamedEntry>& named, const std::string& dosName) {
  for (const DosNamedEntry& entry : named)
    if (entry.dosName == dosName) return entry.hostName;
  return "";
}

TEST(DosAliasShown, AnEntryShownUnderANameKeepsItAgainstAnOlderTwin) {
  // "README.TXT" is older than its twin and would win the name, unless the twin was shown
  // under it first. Many names shown after it make the process's record grow.
  for (int others : {0, 5000}) {
    SCOPED_TRACE(others);
    TempDir shownFirst, control;
    for (const TempDir* dir : {&shownFirst, &control}) {
      dir->WriteFile("README.TXT", "");
      usleep(2000);
      dir->WriteFile("readme.txt", "");
    }
    DosAliasNoteShown(shownFirst.root, "readme.txt", "README.TXT");
    for (int i = 0; i < others; ++i)
      DosAliasNoteShown(control.root + "/elsewhere", "file" + std::to_string(i), "FILE" + std::to_string(i));
    const std::vector<std::string> twins = {"README.TXT", "readme.txt"};
    EXPECT_EQ(HolderOf(DosAliasAssign(shownFirst.root, twins), "README.TXT"), "readme.txt");
    EXPECT_EQ(HolderOf(DosAliasAssign(control.root, twins), "README.TXT"), "README.TXT");
    // Every listing shows what it named: the winner keeps its name in the next one too.
    EXPECT_EQ(HolderOf(DosAliasAssign(shownFirst.root, twins), "README.TXT"), "readme.txt");
  }
}

}  // namespace
