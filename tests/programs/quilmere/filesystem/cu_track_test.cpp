// The change-update tracker: which notices touch the current directory or its drive, the
// change list kept for the tree view, and what the end of a bracket sends to the panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filesystem/cu_internal.h"
#include "fs_fixture.h"
#include "view/vpo_panel.h"

namespace {

// The view's scroll position that the fake panel answers. It comes back as the text "top 7" in the
// expected event lists, so changing it means changing those literals too.
constexpr WORD kTop = 7;

// Holds copies of the strings, not pointers, so that the records can still be compared after
// CUEnd, when the bracket's Lake is gone.
struct Record {
  std::string path;
  std::string newName;
  // Length of the parent's path without its closing backslash: 2 for C:\DIR (the parent is C:) and
  // 10 for C:\DIR\SUB\NEW.
  WORD parentLength;
  WORD kind;
  bool operator==(const Record&) const = default;
};

// What the panels were told, in order, and what the view panel answers.
struct Panels {
  std::vector<std::string> events;
  std::vector<Record> records;
  LPFDBINSTANCE instance = nullptr;
  WORD mode = VPO_MODE_LIST;
};
// The link functions capture nothing, so they find the running test's state through this pointer.
// It is set only while a CuFixture lives.
Panels* gPanels = nullptr;

// The view panel as the tracker reaches it.
void FakeTreeChanges(const CUChangeRecord* first) {
  Panels& p = *gPanels;
  const CUChangeRecord* previous = nullptr;
  // Each back link is checked against the record just visited, so a list joined wrongly in either
  // direction fails here. The new name is read only for a rename; the other kinds are recorded
  // with an empty one.
  for (auto* r = first; r != nullptr; r = r->next) {
    EXPECT_EQ(r->previous, previous);
    EXPECT_NE(r->ownHandle, 0u);
    p.records.push_back({r->path, r->kind == CU_KIND_RENAMED ? r->newName : "", r->parentLength, r->kind});
    previous = r;
  }
  // Pushed once for the whole list, so a single "tree" in the events shows that all records came
  // in one call.
  p.events.push_back("tree");
}

// The links that ask read Panels at the moment of the call, so a test can change the instance or
// the mode after the links are set. Those that act only append a line of text, which makes the
// order of the calls comparable.
CuLinks FakeLinks() {
  CuLinks links{};
  links.viewInstance = [] { return gPanels->instance; };
  links.viewTop = [] { return kTop; };
  links.viewShowsTree = [] { return static_cast<BOOL>(gPanels->mode == VPO_MODE_TREE); };
  links.reopenView = [](BOOL keepCurrent, LPCSTR path) {
    gPanels->events.push_back("reopen " + std::to_string(keepCurrent) + " " + path);
  };
  links.treeChanges = FakeTreeChanges;
  links.setViewSavedTop = [](WORD top) { gPanels->events.push_back("top " + std::to_string(top)); };
  links.updateInformationDrive = [](char d) { gPanels->events.push_back(std::string("info ") + d); };
  links.refreshSlateDrive = [](char d) { gPanels->events.push_back(std::string("slate ") + d); };
  links.markHeldItemForRelease = [] { gPanels->events.push_back("mark"); };
  links.finishHeldItemDrag = [] { gPanels->events.push_back("finish"); };
  return links;
}

struct Notice {
  const char* path;
  WORD isDirectory;
  WORD kind;
  const char* newName = nullptr;  // set as the pending new name just before
};

struct CuFixture : ::testing::Test {
  FsFixture fs;
  Panels panels;

  // gPanels is set before the links, since each fake follows it without a null check.
  CuFixture() {
    gPanels = &panels;
    fs.Folder("DIR/SUB");
    const CuLinks links = FakeLinks();
    CUSetLinks(&links);
  }
  // The instance goes first and the tracker ends while its links and gPanels still stand; only
  // then are both cleared. fs is declared first, so it is destroyed last and the test disk
  // outlives all of this.
  ~CuFixture() override {
    if (panels.instance != nullptr) LPOFDBDELETEINSTANCE(panels.instance);
    CUTerminate();
    CUSetLinks(nullptr);
    gPanels = nullptr;
  }
  // Overwrites the pointer without deleting the instance before it, so a caller that switches
  // directories must delete the old one first. The ASSERT leaves only this helper, not the test
  // that called it.
  void Current(const char* path) {
    WORD code = 0;
    panels.instance = LPOFDBCREATEINSTANCE(path, "*.*", &code);
    ASSERT_NE(panels.instance, nullptr) << path << " " << code;
  }
  // Runs one whole bracket. A pending name is set right before the notice it belongs to, and the
  // suppression comes after the notices but before CUEnd, which sends the events.
  void Run(WORD keepHeldItem, const std::vector<Notice>& notices, bool suppress = false) {
    CUBegin(keepHeldItem);
    for (const Notice& n : notices) {
      if (n.newName != nullptr) CUSetPendingNewName(n.newName);
      CUNoteChange(n.path, n.isDirectory, n.kind);
    }
    if (suppress) CUSuppressReopen();
    CUEnd();
  }
};

using Events = std::vector<std::string>;

// The number after "reopen" is the keepCurrent flag. With C:\DIR current, a notice for
// C:\DIR\A.TXT changes the directory's own entries and gives 0; one for C:\DIR\SUB\NEW only
// touches the same drive and gives 1. If several notices come in one bracket, a single one that
// needs the reread is enough for 0.
TEST_F(CuFixture, TouchedDirectoryOrDriveDecidesTheReopen) {
  struct Case {
    const char* current;
    std::vector<Notice> notices;
    Events expected;
  };
  const Events rereadDir = {"top 7", "reopen 0 C:\\DIR", "info C", "slate C", "finish"};
  const Events keepDir = {"top 7", "reopen 1 C:\\DIR", "info C", "slate C", "finish"};
  const std::vector<Case> cases = {
      {"C:\\DIR", {{"A:\\X.TXT", 0, 0}}, {"finish"}},  // another drive: only the held item
      {"C:\\DIR", {{"C:\\DIR\\A.TXT", 0, 1}}, rereadDir},
      {"C:\\DIR", {{"C:\\DIR\\SUB\\NEW", 1, 0}}, keepDir},
      {"C:\\DIR", {{"C:\\OTHER.TXT", 0, 0}}, keepDir},
      {"C:\\DIR", {{"C:\\DIRX\\A.TXT", 0, 0}}, keepDir},  // a longer name is not the directory
      {"C:\\DIR", {{"C:\\DIR", 1, 0}}, keepDir},          // the directory itself sits in C:
      {"C:\\DIR", {{"C:\\DIR", 1, 1}}, rereadDir},        // ... but removed it is not kept
      {"C:\\DIR\\SUB",
       {{"C:\\DIR", 1, 2}},  // nor with a renamed ancestor
       {"top 7", "reopen 0 C:\\DIR\\SUB", "info C", "slate C", "finish"}},
      {"C:\\DIR", {{"C:\\DI", 1, 1}}, keepDir},            // a shorter name is no ancestor
      {"C:\\DIR", {{"c:\\dir\\a.txt", 0, 0}}, rereadDir},  // DOS names ignore case
      {"C:\\DIR", {{"A:\\X", 0, 0}, {"C:\\DIR\\SUB\\Y", 0, 0}, {"C:\\DIR\\Z", 0, 0}}, rereadDir},
      {"C:", {{"C:\\A.TXT", 0, 0}}, {"top 7", "reopen 0 C:", "info C", "slate C", "finish"}},
      {"C:", {{"C:\\DIR\\A.TXT", 0, 0}}, {"top 7", "reopen 1 C:", "info C", "slate C", "finish"}},
      {"C:\\DIR", {}, {}},  // nothing changed: nothing refreshed, the held item left alone
  };
  // One tracker serves all the cases. The last one has no notices and follows brackets that had
  // changes, so it also shows that nothing is carried over from an earlier bracket.
  for (const Case& c : cases) {
    Current(c.current);
    panels.events.clear();
    Run(1, c.notices);
    EXPECT_EQ(panels.events, c.expected) << c.current << " first notice "
                                         << (c.notices.empty() ? "none" : c.notices[0].path);
    EXPECT_FALSE(CUIsOpen());
    LPOFDBDELETEINSTANCE(panels.instance);
    // Cleared so that the fixture's destructor does not delete the same instance a second time.
    panels.instance = nullptr;
  }
}

// The notice is for A: while C:\DIR is current, so no reopen or refresh gets among the events and
// only the held item's calls are left to compare.
TEST_F(CuFixture, HeldItemIsMarkedOnlyWhenTheOperationChangesItsEntries) {
  struct Case {
    WORD keep;
    bool changed;
    Events expected;
  };
  const std::vector<Case> cases = {
      {1, false, {}}, {0, false, {}}, {1, true, {"finish"}}, {0, true, {"mark", "finish"}}};
  Current("C:\\DIR");
  for (const Case& c : cases) {
    panels.events.clear();
    std::vector<Notice> notices;
    if (c.changed) notices.push_back({"A:\\X.TXT", 0, 0});
    Run(c.keep, notices);
    EXPECT_EQ(panels.events, c.expected) << "keep " << c.keep << " changed " << c.changed;
    EXPECT_EQ(CUChanged(), c.changed);
  }
}

TEST_F(CuFixture, TreeModeKeepsDirectoriesInNoticeOrder) {
  panels.mode = VPO_MODE_TREE;
  Current("C:\\DIR");
  CUBegin(1);
  // Read while the bracket is open, because the tracker's handle is 0 again after CUEnd. The local
  // copy is used at the end to show that the Lake itself is gone.
  const HLAKE lake = Cu().lake;
  char name[MEM_LAKE_NAME_MAX + 1] = {};
  ASSERT_TRUE(MemGetLakeName(lake, name, sizeof name));
  EXPECT_STREQ(name, CU_LAKE_NAME);
  CUSetPendingNewName("OLD");
  CUNoteChange("C:\\DIR", 1, CU_KIND_RENAMED);
  CUNoteChange("C:\\A.TXT", 0, CU_KIND_REMOVED);  // a file rename: no record
  CUNoteChange("C:\\B.TXT", 0, CU_KIND_CHANGED);
  CUNoteChange("C:\\DIR\\SUB\\NEW", 1, CU_KIND_CHANGED);
  // A directory on another drive than the current one is recorded as well: the tree's list is not
  // limited to the current drive.
  CUNoteChange("A:\\GONE", 1, CU_KIND_REMOVED);
  CUEnd();
  const std::vector<Record> expected = {
      {"C:\\DIR", "OLD", 2, CU_KIND_RENAMED},
      {"C:\\DIR\\SUB\\NEW", "", 10, CU_KIND_CHANGED},
      {"A:\\GONE", "", 2, CU_KIND_REMOVED},
  };
  EXPECT_EQ(panels.records, expected);
  // The tree gets its changes before the view is reopened. The flag is 0 because the current
  // directory itself was renamed.
  EXPECT_EQ(panels.events, (Events{"tree", "top 7", "reopen 0 C:\\DIR", "info C", "slate C", "finish"}));
  EXPECT_FALSE(MemGetLakeName(lake, name, sizeof name)) << "the Lake goes with the bracket";
}

// Suppressing drops the saved top, the reopening and both drive refreshes, but the tree still gets
// its record and the held item is still finished. With file notices alone the list stays empty and
// the tree is not called at all.
TEST_F(CuFixture, TreeRecordsDependOnTheModeAndSurviveSuppressedReopen) {
  struct Case {
    WORD mode;
    std::vector<Notice> notices;
    bool suppress;
    size_t records;
    Events expected;
  };
  const std::vector<Case> cases = {
      {VPO_MODE_LIST, {{"C:\\DIR\\NEW", 1, 0}}, false, 0, {"top 7", "reopen 0 C:\\DIR", "info C", "slate C", "finish"}},
      {VPO_MODE_TREE, {{"C:\\DIR\\NEW", 1, 0}}, true, 1, {"tree", "finish"}},
      {VPO_MODE_TREE,
       {{"C:\\DIR\\A.TXT", 0, 0}},
       false,
       0,
       {"top 7", "reopen 0 C:\\DIR", "info C", "slate C", "finish"}},
      {VPO_MODE_TREE, {}, false, 0, {}},
  };
  Current("C:\\DIR");
  for (const Case& c : cases) {
    panels.mode = c.mode;
    panels.events.clear();
    panels.records.clear();
    CUBegin(1);
    // The Lake exists only for tree mode, so the mode has to be set before CUBegin.
    EXPECT_EQ(Cu().lake != 0, c.mode == VPO_MODE_TREE) << "mode " << c.mode;
    for (const Notice& n : c.notices) CUNoteChange(n.path, n.isDirectory, n.kind);
    if (c.suppress) CUSuppressReopen();
    CUEnd();
    EXPECT_EQ(panels.records.size(), c.records) << "mode " << c.mode;
    EXPECT_EQ(panels.events, c.expected) << "mode " << c.mode << " suppress " << c.suppress;
    EXPECT_EQ(Cu().lake, 0);
  }
}

TEST_F(CuFixture, NoticesCountOnlyInABracketWithACurrentDirectory) {
  CUNoteChange("C:\\DIR\\A.TXT", 0, 0);  // no bracket
  EXPECT_FALSE(CUChanged());
  CUBegin(0);  // the view panel has no current directory: the bracket stays closed
  EXPECT_FALSE(CUIsOpen());
  CUNoteChange("C:\\DIR\\A.TXT", 0, 0);
  CUEnd();
  EXPECT_FALSE(CUChanged());
  EXPECT_TRUE(panels.events.empty());
  CUBegin(0);  // a closed bracket is no nesting
  CUEnd();

  Current("C:\\DIR");
  // Noted after the current directory is set but before CUBegin, so only the missing bracket can
  // be the reason that it is ignored.
  CUNoteChange("C:\\DIR\\A.TXT", 0, 0);
  Run(1, {});
  EXPECT_TRUE(panels.events.empty()) << "a notice before the bracket does not count";
}

// Each case starts inside an open bracket, so the CUBegin of the first one is a nested call. The
// report is caught and compared by unit, function and checkpoint.
TEST_F(CuFixture, MisuseIsAnAbnormality) {
  struct Case {
    const char* what;
    void (*act)();
    WORD function;
  };
  const std::vector<Case> cases = {
      {"nested bracket", [] { CUBegin(1); }, CU_FN_BEGIN},
      {"path without backslash", [] { CUNoteChange("C:A.TXT", 0, 0); }, CU_FN_NOTE},
  };
  Current("C:\\DIR");
  for (const Case& c : cases) {
    CUBegin(1);
    try {
      c.act();
      ADD_FAILURE() << c.what << " did not report";
    } catch (const ErAbnormality& report) {
      EXPECT_EQ(report.unit, CU_UNIT) << c.what;
      EXPECT_EQ(report.function, c.function) << c.what;
      EXPECT_EQ(report.checkpoint, 1) << c.what;
    }
    // The report leaves the bracket open. Without this call the next case's CUBegin would itself
    // be the nested one and throw outside the try.
    CUTerminate();
  }
}

// No notice is given by hand here: the file functions report to the open bracket themselves.
TEST_F(CuFixture, FileLayerChangesReachTheTreeAndTheView) {
  panels.mode = VPO_MODE_TREE;
  fs.Folder("DIR/OLD");
  fs.Write("DIR/A.TXT");
  Current("C:\\DIR");
  CUBegin(1);
  ASSERT_EQ(LPOFILERENAME("C:\\DIR\\OLD", "C:\\DIR\\NEW", 1), 0);
  ASSERT_EQ(LPOFILERENAME("C:\\DIR\\A.TXT", "C:\\DIR\\B.TXT", 0), 0);
  ASSERT_EQ(LPOFILECREATEDIRECTORY("C:\\DIR\\SUB\\DEEP"), 0);
  CUEnd();
  // A renamed directory is recorded under its old path with only the last part of the new one,
  // NEW. The renamed file leaves no record, though it lies in the current directory.
  const std::vector<Record> expected = {
      {"C:\\DIR\\OLD", "NEW", 6, CU_KIND_RENAMED},
      {"C:\\DIR\\SUB\\DEEP", "", 10, CU_KIND_CHANGED},
  };
  EXPECT_EQ(panels.records, expected);
  EXPECT_EQ(panels.events, (Events{"tree", "top 7", "reopen 0 C:\\DIR", "info C", "slate C", "finish"}));
}

}  // namespace
