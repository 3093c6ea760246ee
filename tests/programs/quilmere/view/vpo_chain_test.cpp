// The directory chain as the view messages build and cut it while no view is plugged in:
// rebuilding along a path, opening a drive, re-reading a link, selecting by name, sorting,
// reopening after an operation, and what the bundle is told each time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vpo_fixture.h"

namespace {

using Chain = std::vector<std::string>;

// C:\A\B\C\D with a file in each, and C:\DOCS with three text files and a picture.
struct TreeFixture : VpoFixture {
  explicit TreeFixture(const std::string& settings = "") : VpoFixture(settings) {
    Folder("A/B/C/D");
    for (const char* file : {"A/ONE.TXT", "A/B/TWO.TXT", "A/B/C/THREE.TXT", "A/B/C/D/FOUR.TXT"}) Write(file);
    for (const char* file : {"DOCS/NOTE.TXT", "DOCS/LIST.TXT", "DOCS/PLAN.TXT", "DOCS/PIC.BMP"}) Write(file);
  }
};

// The messages of the last batch the bundle was sent.
std::vector<UINT> LastBatch() {
  std::vector<UINT> messages;
  for (const VpoHeard& heard : gVpoHeard)
    if (heard.batch == gVpoBatches) messages.push_back(heard.message);
  return messages;
}

TEST(VpoChain, OpenPathBuildsTheChainAndTellsTheBundleOnce) {
  TreeFixture fs;
  ASSERT_TRUE(fs.started);
  EXPECT_EQ(fs.Current(), nullptr);  // an empty chain answers 0
  EXPECT_EQ(fs.Send(VPOM_GETTOP), 0);

  fs.OpenPath("C:\\a\\B\\c");
  EXPECT_EQ(fs.Chain(), (Chain{"C:", "C:\\A", "C:\\A\\B", "C:\\A\\B\\C"}));
  ASSERT_EQ(gVpoBatches, 1);
  EXPECT_EQ(LastBatch(), (std::vector<UINT>{BPOM_NEWROOT, BPOM_SETCOUNT, BPOM_SETCOUNT, BPOM_SETCOUNT}));
  EXPECT_EQ(gVpoHeard[0].wParam, static_cast<WPARAM>('C'));
  // Every link's open entry is selected and names the next link; the deepest has none.
  VpoLinkState state;
  for (WORD i = 1; i < VpoLinkCount(VPO_ANCESTORS); ++i) {
    ASSERT_TRUE(VpoReadLink(VPO_ANCESTORS, i, &state));
    ASSERT_NE(state.openEntry, VPO_NO_ENTRY);
    char name[FDB_NAME_SIZE];
    LPOFDBGETENTRYNAME(state.instance, static_cast<WORD>(state.openEntry), name);
    VpoLinkState next;
    VpoReadLink(VPO_ANCESTORS, static_cast<WORD>(i - 1), &next);
    EXPECT_EQ(lstrcmpi((std::string(state.instance->path) + "\\" + name).c_str(), next.instance->path), 0);
    EXPECT_EQ(state.selectionCount, 1);
    EXPECT_EQ(state.singleSelection, state.openEntry);
  }
  VpoReadLink(VPO_ANCESTORS, 0, &state);
  EXPECT_EQ(state.openEntry, VPO_NO_ENTRY);
  EXPECT_EQ(state.total, 2);  // D and THREE.TXT
  char remembered[FILE_PATH_SIZE];
  FileGetDriveDirectory('C', remembered);
  EXPECT_STREQ(remembered, "C:\\A\\B\\C");

  // A new path closes the old chain first: the links with a selection are removed.
  gVpoHeard.clear();
  fs.OpenPath("C:\\DOCS");
  EXPECT_EQ(fs.Chain(), (Chain{"C:", "C:\\DOCS"}));
  EXPECT_EQ(LastBatch(), (std::vector<UINT>{BPOM_REMOVE, BPOM_REMOVE, BPOM_REMOVE, BPOM_NEWROOT, BPOM_SETCOUNT}));
}

TEST(VpoChain, OpenPathStopsWhereThePathEndsAndRefusesMalformedPaths) {
  TreeFixture fs;
  fs.OpenPath("C:\\A\\NOSUCH\\B");  // a missing component ends at its parent
  EXPECT_EQ(fs.Chain(), (Chain{"C:", "C:\\A"}));
  fs.OpenPath("C:\\A\\ONE.TXT");  // a file is no directory of the chain
  EXPECT_EQ(fs.Chain(), (Chain{"C:", "C:\\A"}));
  fs.OpenPath("C:\\A\\B\\");  // a trailing backslash is harmless
  EXPECT_EQ(fs.Chain(), (Chain{"C:", "C:\\A", "C:\\A\\B"}));

  const std::string tooLong = "C:\\" + std::string(100, 'A');
  for (const char* bad : {"", "C", "C:A", "1:\\A", tooLong.c_str(), static_cast<const char*>(nullptr)}) {
    fs.OpenPath(bad);
    EXPECT_EQ(fs.Chain(), (Chain{"C:", "C:\\A", "C:\\A\\B"})) << (bad ? bad : "(null)");
  }
  EXPECT_TRUE(gVpoShown.empty());
}

TEST(VpoChain, ADriveThatDoesNotAnswerLeavesTheChainAsItWas) {
  TreeFixture fs;
  fs.OpenPath("C:\\A");
  gVpoAnswers = {2};  // Retry once, then Stop
  fs.OpenPath("B:\\X");
  ASSERT_EQ(gVpoShown.size(), 2u);
  EXPECT_EQ(gVpoShown[0].id, 52u);
  EXPECT_EQ(gVpoShown[0].title, 212u);
  EXPECT_NE(gVpoShown[0].text.find("Drive B is not ready."), std::string::npos);
  EXPECT_EQ(fs.Chain(), (Chain{"C:", "C:\\A"}));
  EXPECT_EQ(LPOVPOISDRIVEREADY('c'), 1);
}

TEST(VpoChain, SelectDriveOpensTheRememberedDirectoryOrTheRoot) {
  TreeFixture fs;
  fs.OpenPath("C:\\A\\B");
  fs.Send(VPOM_SELECTDRIVE, 'N');
  EXPECT_EQ(fs.Chain(), (Chain{"N:"}));
  fs.Send(VPOM_SELECTDRIVE, 'c');  // lower case is the same drive
  EXPECT_EQ(fs.Chain(), (Chain{"C:", "C:\\A", "C:\\A\\B"}));

  // A remembered directory that has gone gives the root.
  fs.OpenPath("C:\\A\\B\\C\\D");
  fs.Send(VPOM_SELECTDRIVE, 'N');
  std::filesystem::remove_all(fs.machine.DrivePath("A/B/C/D"));
  fs.Send(VPOM_SELECTDRIVE, 'C');
  EXPECT_EQ(fs.Chain(), (Chain{"C:"}));

  // On the drive it shows, the panel keeps the first visible row.
  fs.OpenPath("C:\\DOCS");
  VpoLinkState state;
  VpoReadLink(VPO_ANCESTORS, 0, &state);
  state.top = 2;
  VpoWriteLink(VPO_ANCESTORS, 0, &state);
  fs.Send(VPOM_SELECTDRIVE, 'C');
  EXPECT_EQ(fs.CurrentPath(), "C:\\DOCS");
  EXPECT_EQ(fs.Send(VPOM_GETTOP), 2);
}

TEST(VpoChain, OpenInstanceCutsTheChainAfterTheLinkAndReadsItAgain) {
  TreeFixture fs;
  fs.OpenPath("C:\\A\\B\\C\\D");
  VpoLinkState a;
  VpoReadLink(VPO_ANCESTORS, 3, &a);
  ASSERT_STREQ(a.instance->path, "C:\\A");
  fs.Write("A/NEW.TXT");
  gVpoHeard.clear();
  fs.Send(VPOM_OPENINSTANCE, 0, reinterpret_cast<LPARAM>(a.instance));
  EXPECT_EQ(fs.Chain(), (Chain{"C:", "C:\\A"}));
  const LPFDBINSTANCE reread = fs.Current();
  EXPECT_EQ(reread->fileCount, 2);  // read again: NEW.TXT is there
  EXPECT_EQ(reread->selectedCount, 0);
  // The closed links and the replaced one had selections; D had none.
  EXPECT_EQ(LastBatch(), (std::vector<UINT>{BPOM_REMOVE, BPOM_REMOVE, BPOM_REMOVE}));

  // A root re-read tells the bundle of the new root.
  VpoLinkState root;
  VpoReadLink(VPO_ANCESTORS, 1, &root);
  gVpoHeard.clear();
  fs.Send(VPOM_OPENINSTANCE, 0, reinterpret_cast<LPARAM>(root.instance));
  EXPECT_EQ(fs.Chain(), (Chain{"C:"}));
  EXPECT_EQ(LastBatch().back(), static_cast<UINT>(BPOM_NEWROOT));

  // An instance that is not in the chain changes nothing.
  int unrelated = 0;
  fs.Send(VPOM_OPENINSTANCE, 0, reinterpret_cast<LPARAM>(&unrelated));
  EXPECT_EQ(fs.Chain(), (Chain{"C:"}));
}

TEST(VpoChain, ReopeningADescendantMovesTheLinksAboveItIntoTheAncestors) {
  TreeFixture fs;
  fs.OpenPath("C:\\A\\B\\C\\D");
  // As a view that shows B and has stepped back from C and D.
  VpoLinkState state;
  VpoPopLink(VPO_ANCESTORS, &state);
  VpoPushLink(VPO_DESCENDANTS, &state);
  VpoPopLink(VPO_ANCESTORS, &state);
  VpoPushLink(VPO_DESCENDANTS, &state);
  EXPECT_STREQ(fs.Current()->path, "C:\\A\\B\\C\\D");  // the deepest descendant answers
  VpoLinkState deepest;
  ASSERT_TRUE(VpoDeepestDescendant(&deepest));
  EXPECT_EQ(VpoFindInstance(deepest.instance), 2);
  EXPECT_EQ(VpoFindPath("c:\\a"), -2);
  EXPECT_EQ(VpoFindPath("C:\\Z"), 0);

  EXPECT_TRUE(VpoReopenLink(deepest.instance));
  EXPECT_EQ(VpoLinkCount(VPO_DESCENDANTS), 0);
  EXPECT_EQ(fs.Chain(), (Chain{"C:", "C:\\A", "C:\\A\\B", "C:\\A\\B\\C", "C:\\A\\B\\C\\D"}));
  EXPECT_NE(fs.Current(), deepest.instance);
}

TEST(VpoChain, ADirectoryThatCannotBeReadAgainOpensTheRoot) {
  TreeFixture fs;
  fs.OpenPath("C:\\A\\B");
  const LPFDBINSTANCE b = fs.Current();
  std::filesystem::remove_all(fs.machine.DrivePath("A/B"));
  fs.Send(VPOM_OPENINSTANCE, 0, reinterpret_cast<LPARAM>(b));
  EXPECT_EQ(fs.Chain(), (Chain{"C:"}));
}

TEST(VpoChain, OpenInstanceWithoutAnInstanceOpensTheOneSelectedFolder) {
  TreeFixture fs;
  fs.OpenPath("C:\\A");
  LPOFDBSELECTBYNAME(fs.Current(), "B", 1, 1);
  VpoLinkState state;
  VpoReadLink(VPO_ANCESTORS, 0, &state);
  VpoRecount(&state);
  VpoWriteLink(VPO_ANCESTORS, 0, &state);
  fs.Send(VPOM_OPENINSTANCE);
  EXPECT_EQ(fs.Chain(), (Chain{"C:", "C:\\A", "C:\\A\\B"}));
  // Nothing selected: the current directory is read again.
  fs.Write("A/B/LATE.TXT");
  fs.Send(VPOM_OPENINSTANCE);
  EXPECT_EQ(fs.Chain(), (Chain{"C:", "C:\\A", "C:\\A\\B"}));
  EXPECT_EQ(fs.Current()->fileCount, 2);
}

TEST(VpoChain, SelectByNameAddsToTheSelectionAndSaysWhenNothingMatches) {
  TreeFixture fs;
  fs.OpenPath("C:\\DOCS");
  gVpoHeard.clear();
  fs.Send(VPOM_SELECTBYNAME, 0, reinterpret_cast<LPARAM>("PIC.BMP"));
  fs.Send(VPOM_SELECTBYNAME, 0, reinterpret_cast<LPARAM>("*.TXT"));
  ASSERT_EQ(gVpoHeard.size(), 2u);
  EXPECT_EQ(gVpoHeard[1].message, static_cast<UINT>(BPOM_SETCOUNT));
  EXPECT_EQ(gVpoHeard[1].wParam, 4u);  // the picture stays selected
  EXPECT_EQ(gVpoHeard[1].lParam, reinterpret_cast<LPARAM>(fs.Current()));

  // The same again grows nothing and tells nothing; no match is a notice.
  gVpoHeard.clear();
  fs.Send(VPOM_SELECTBYNAME, 0, reinterpret_cast<LPARAM>("*.TXT"));
  fs.Send(VPOM_SELECTBYNAME, 1, reinterpret_cast<LPARAM>("*.DOC"));
  EXPECT_TRUE(gVpoHeard.empty());
  ASSERT_EQ(gVpoShown.size(), 1u);
  EXPECT_EQ(gVpoShown[0].id, 56u);
  EXPECT_EQ(gVpoShown[0].title, 204u);
  EXPECT_NE(gVpoShown[0].text.find("No files matching *.DOC found."), std::string::npos);
}

TEST(VpoChain, SetSortReordersAndFollowsTheSelection) {
  TreeFixture fs;
  fs.OpenPath("C:\\DOCS");
  fs.Send(VPOM_SELECTBYNAME, 0, reinterpret_cast<LPARAM>("PLAN.TXT"));
  // Name up, name down, name up again with a high byte that is not part of the type.
  const std::pair<WPARAM, SHORT> cases[] = {{0, 3}, {1, 0}, {0x100, 3}};
  VpoLinkState state;
  for (const auto& [type, expected] : cases) {
    fs.Send(VPOM_SETSORT, type);
    VpoReadLink(VPO_ANCESTORS, 0, &state);
    EXPECT_EQ(state.singleSelection, expected) << type;
    EXPECT_EQ(state.top, static_cast<WORD>(expected));
  }
  fs.Send(VPOM_SETSORT, 9);  // no such type: nothing happens (and no report)
  VpoReadLink(VPO_ANCESTORS, 0, &state);
  EXPECT_EQ(state.singleSelection, 3);
}

TEST(VpoChain, ReopenKeepsTheCurrentInstanceOnlyWhenAsked) {
  TreeFixture fs;
  fs.OpenPath("C:\\DOCS");
  fs.Send(VPOM_SELECTBYNAME, 0, reinterpret_cast<LPARAM>("NOTE.TXT"));
  const LPFDBINSTANCE kept = fs.Current();
  VPOSetSavedTop(1);
  fs.Send(VPOM_REOPEN, 1, reinterpret_cast<LPARAM>("C:\\DOCS"));
  EXPECT_EQ(fs.Current(), kept);
  EXPECT_EQ(fs.Current()->selectedCount, 1);
  EXPECT_EQ(fs.Send(VPOM_GETTOP), 1);
  EXPECT_EQ(fs.Chain(), (Chain{"C:", "C:\\DOCS"}));

  VPOSetSavedTop(3);
  fs.Send(VPOM_REOPEN, 0, reinterpret_cast<LPARAM>("C:\\DOCS"));
  EXPECT_EQ(fs.Current()->selectedCount, 0);  // read afresh
  EXPECT_EQ(fs.Send(VPOM_GETTOP), 3);
}

TEST(VpoChain, ProcessedEntriesAreDeselectedAndOnlyThoseThatLeftAreRemoved) {
  TreeFixture fs;
  fs.OpenPath("C:\\DOCS");
  fs.Send(VPOM_SELECTBYNAME, 0, reinterpret_cast<LPARAM>("*.*"));
  LPFDBINSTANCE docs = fs.Current();
  // Sorted by name: LIST, NOTE, PIC, PLAN. The move stopped at PLAN; NOTE was skipped.
  std::filesystem::remove(fs.machine.DrivePath("DOCS/LIST.TXT"));
  std::filesystem::remove(fs.machine.DrivePath("DOCS/PIC.BMP"));
  gVpoHeard.clear();
  fs.Send(VPOM_REMOVEUPTO, 3, reinterpret_cast<LPARAM>(docs));
  EXPECT_EQ(docs->fileCount, 2);
  EXPECT_EQ(docs->selectedCount, 1);  // PLAN, not yet processed
  char name[FDB_NAME_SIZE];
  LPOFDBGETENTRYNAME(docs, 0, name);
  EXPECT_STREQ(name, "Note.txt");
  ASSERT_EQ(gVpoHeard.size(), 1u);
  EXPECT_EQ(gVpoHeard[0].message, static_cast<UINT>(BPOM_REMOVE));
  EXPECT_EQ(gVpoHeard[0].wParam, 1u);
  VpoLinkState state;
  VpoReadLink(VPO_ANCESTORS, 0, &state);
  EXPECT_EQ(state.total, 2);
  EXPECT_EQ(state.selectionCount, 1);

  fs.Send(VPOM_DESELECTUPTO, 5, reinterpret_cast<LPARAM>(docs));
  EXPECT_EQ(docs->selectedCount, 0);
  EXPECT_EQ(docs->fileCount, 2);
}

TEST(VpoChain, OpenLastDriveFallsBackToTheSettingsDrive) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "C:"},
      {"[DriveDirectory]\nLastDriveAccessed=N\n", "N:"},
      {"[DriveDirectory]\nLastDriveAccessed=B\n", "C:"},  // does not answer
      {"[DriveDirectory]\nLastDriveAccessed=C\nC=A\\B\n", "C:\\A\\B"},
  };
  for (const auto& [settings, expected] : cases) {
    TreeFixture fs(settings);
    VPOOpenLastDrive();
    EXPECT_EQ(fs.CurrentPath(), expected) << settings;
    EXPECT_TRUE(gVpoShown.empty()) << settings;
  }
}

}  // namespace
