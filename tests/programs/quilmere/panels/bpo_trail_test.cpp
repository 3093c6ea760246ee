// The trail as the views change the selection: new roots, single entries replaced in place,
// groups growing and shrinking, closed links, batches, scrolling, and the entry query.
#include <gtest/gtest.h>

#include "bpo_fixture.h"
#include "panels/bpo_internal.h"
#include "panels/fbpo_buttons.h"
#include "panels/ipo_info.h"

namespace {

using Names = std::vector<std::string>;

// Drives the bundle through its window messages and checks the trail through the public queries.
// Most steps copy what a view does: the selection in a directory instance changes first, then a
// message carries the new count and that instance. The order matters, because the count alone does
// not say which entry was chosen. A few tests reach into Bpo() for state that the queries do not
// show.
class BpoTrailTest : public BpoFixture {};

TEST_F(BpoTrailTest, NewRootStartsTheTrailAndTellsTheInformationPanel) {
  const LPFDBINSTANCE root = Open("C:");
  // With no root yet there is no first entry, so the index is -1 and not 0.
  EXPECT_EQ(BPOFirstVisible(), -1);
  NewRoot(root);
  EXPECT_EQ(Trail(), (Names{"Drive C:*"}));
  EXPECT_EQ(Query(0, BPO_QUERY_KIND), static_cast<uintptr_t>(BPO_SUB_ROOT));
  EXPECT_EQ(Query(0, BPO_QUERY_DRIVE_LETTER), static_cast<uintptr_t>('C'));
  EXPECT_EQ(Query(0, BPO_QUERY_INSTANCE), reinterpret_cast<uintptr_t>(root));
  EXPECT_NE(Query(0, BPO_QUERY_ICON), 0u);
  EXPECT_EQ(BPOFirstVisible(), 0);
  EXPECT_EQ(HeardBy(information), (std::vector<UINT>{IPOM_REFRESH}));
  EXPECT_EQ(IpoGetSummary().drive, 'C');

  // A second root clears the trail, whatever it held.
  SelectOne(root, "DOCS");
  // This is a second instance of the same directory. The fixture keeps both and deletes them in
  // TearDown.
  NewRoot(Open("C:"));
  EXPECT_EQ(Trail(), (Names{"Drive C:*"}));
}

// Entry 2 is replaced twice, A by B and B by C, while the root and Docs before it stay as passed
// entries.
TEST_F(BpoTrailTest, OneFileAfterAnotherInTheSameFolderReplacesTheEntry) {
  const LPFDBINSTANCE root = Open("C:");
  const LPFDBINSTANCE docs = Open("C:\\DOCS");
  NewRoot(root);
  SelectOne(root, "DOCS");
  SelectOne(docs, "A.TXT");
  EXPECT_EQ(Trail(), (Names{"Drive C:", "Docs", "A.txt*"}));
  EXPECT_EQ(Query(1, BPO_QUERY_KIND), static_cast<uintptr_t>(BPO_KIND_PASSED_FOLDER));
  // The folder part keeps the spelling the instance was opened with, while the last part is the
  // display name, hence DOCS beside A.txt.
  EXPECT_STREQ(reinterpret_cast<LPCSTR>(Query(2, BPO_QUERY_PATH)), "C:\\DOCS\\A.txt");
  EXPECT_EQ(Query(2, BPO_QUERY_SIZE), 4u);

  // SelectOne does not clear earlier selections. Without this line two files would be selected
  // while the message reports a count of 1.
  Select(docs, "A.TXT", false);
  SelectOne(docs, "B.TXT");
  EXPECT_EQ(Trail(), (Names{"Drive C:", "Docs", "B.txt*"}));
  EXPECT_STREQ(reinterpret_cast<LPCSTR>(Query(2, BPO_QUERY_PATH)), "C:\\DOCS\\B.txt");
  // Three entries fill indexes 0 to 2, so index 3 is the first free one.
  EXPECT_EQ(Query(3, BPO_QUERY_KIND), BPO_FREE_VALUE);

  // The replaced entry's text went back to the Lake: its Drop is stale now.
  const HDROPLET before = Bpo().trail[2].textDrop;
  Select(docs, "B.TXT", false);
  SelectOne(docs, "C.TXT");
  // The slot holds a live text again, so the throw below concerns only the old handle. If the
  // replacement had kept the old text, that handle would still lock.
  EXPECT_NE(Bpo().trail[2].textDrop, 0u);
  EXPECT_THROW(LPOMEMLOCKDROP(before), ErAbnormality);
  EXPECT_EQ(BPOTrailLength(), 3);
}

TEST_F(BpoTrailTest, AGroupGrowsAndFallsBackToItsOneEntry) {
  const LPFDBINSTANCE root = Open("C:");
  const LPFDBINSTANCE docs = Open("C:\\DOCS");
  NewRoot(root);
  SelectOne(root, "DOCS");
  SelectOne(docs, "A.TXT");
  for (const char* name : {"B.TXT", "C.TXT", "D.TXT", "E.TXT"}) Select(docs, name);
  // A.TXT is still selected from the step before, so the four files added make 5.
  Send(BPOM_SETCOUNT, 5, docs);
  EXPECT_EQ(Trail(), (Names{"Drive C:", "Docs", "Bundle*"}));
  EXPECT_EQ(Query(2, BPO_QUERY_KIND), static_cast<uintptr_t>(BPO_SUB_GROUP));
  EXPECT_EQ(Query(2, BPO_QUERY_COUNT), 5u);
  EXPECT_EQ(IpoGetSummary().count, 5);
  EXPECT_EQ(IpoGetSummary().instance, docs);

  for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) Select(docs, name, false);
  // The number is what remains selected, not what was taken away: three of five are deselected,
  // which leaves 2.
  Send(BPOM_REMOVE, 2, docs);
  EXPECT_EQ(Query(2, BPO_QUERY_COUNT), 2u);
  Select(docs, "D.TXT", false);
  Send(BPOM_REMOVE, 1, docs);
  // With one file left the group entry turns into that file, whose name has to come from the
  // instance because the message carries only the count.
  EXPECT_EQ(Trail(), (Names{"Drive C:", "Docs", "E.txt*"}));
  EXPECT_EQ(HeardBy(information).back(), static_cast<UINT>(IPOM_SHOWSELECTION));

  // The last one deselected: the folder is current again.
  Select(docs, "E.TXT", false);
  Send(BPOM_REMOVE, 0, docs);
  EXPECT_EQ(Trail(), (Names{"Drive C:", "Docs*"}));
  EXPECT_EQ(Query(1, BPO_QUERY_KIND), static_cast<uintptr_t>(BPO_SUB_FOLDER));
}

TEST_F(BpoTrailTest, AGroupInTheRootPassesTheRoot) {
  const LPFDBINSTANCE root = Open("C:");
  NewRoot(root);
  Select(root, "DOCS");
  Select(root, "L1");
  Send(BPOM_SETCOUNT, 2, root);
  EXPECT_EQ(Trail(), (Names{"Drive C:", "Bundle*"}));
  EXPECT_EQ(Query(0, BPO_QUERY_KIND), static_cast<uintptr_t>(BPO_KIND_PASSED_ROOT));
  // One left: the group becomes that folder.
  Select(root, "Docs", false);
  // The lookup in Select ignores case, so "Docs" finds the entry selected as "DOCS". L1 is the one
  // left.
  Send(BPOM_REMOVE, 1, root);
  EXPECT_EQ(Trail(), (Names{"Drive C:", "L1*"}));
}

TEST_F(BpoTrailTest, ASeventhEntryScrollsTheStripAndEnablesTheLeftArrow) {
  const LPFDBINSTANCE root = Open("C:");
  NewRoot(root);
  std::string path = "C:";
  LPFDBINSTANCE parent = root;
  for (int level = 1; level <= 6; ++level) {
    const std::string name = "L" + std::to_string(level);
    SelectOne(parent, name.c_str());
    path += "\\" + name;
    parent = Open(path.c_str());
    const int length = level + 1;
    // Five slots are visible. Up to length 5 the strip stays at 0, then length 6 gives 1 and
    // length 7 gives 2.
    EXPECT_EQ(BPOFirstVisible(), length > BPO_VISIBLE_SLOTS ? length - BPO_VISIBLE_SLOTS : 0) << level;
  }
  EXPECT_EQ(BPOTrailLength(), 7);
  EXPECT_EQ(BPOFirstVisible(), 2);
  EXPECT_TRUE(BPOLeftArrowEnabled());
  EXPECT_FALSE(BPORightArrowEnabled());

  // Back twice, forward once, as the arrows do.
  gBpoHeard.clear();
  Send(BPOM_SCROLLBACK);
  EXPECT_EQ(BPOFirstVisible(), 1);
  EXPECT_TRUE(BPORightArrowEnabled());
  // The function buttons are told when the strip leaves its end. The next two scrolls back add no
  // further message, as the list checked after the forward scrolls shows.
  EXPECT_EQ(HeardBy(functionButtons), (std::vector<UINT>{FBPOM_DISABLE}));
  Send(BPOM_SCROLLBACK);
  // The strip is already at 0 here, so this step tests the lower limit. The third scroll forward
  // does the same at the upper limit, 2.
  Send(BPOM_SCROLLBACK);
  EXPECT_EQ(BPOFirstVisible(), 0);
  EXPECT_FALSE(BPOLeftArrowEnabled());
  Send(BPOM_SCROLLFORWARD);
  Send(BPOM_SCROLLFORWARD);
  Send(BPOM_SCROLLFORWARD);
  EXPECT_EQ(BPOFirstVisible(), 2);
  EXPECT_FALSE(BPORightArrowEnabled());
  EXPECT_EQ(HeardBy(functionButtons), (std::vector<UINT>{FBPOM_DISABLE, FBPOM_ENABLE}));

  // Scrolled back, a new selection brings the current entry into view again.
  Send(BPOM_SCROLLBACK);
  Send(BPOM_SCROLLBACK);
  // After the loop, parent is the instance of L6, where DEEP.TXT lies. The strip stands at 0, and
  // the eighth entry moves it to 8 - 5 = 3.
  SelectOne(parent, "DEEP.TXT");
  EXPECT_EQ(BPOFirstVisible(), 3);
  EXPECT_FALSE(BPORightArrowEnabled());

  // BPOM_RESETSCROLL shows the last five.
  Send(BPOM_SCROLLBACK);
  Send(BPOM_SCROLLBACK);
  Send(BPOM_RESETSCROLL);
  EXPECT_EQ(BPOFirstVisible(), 3);
  EXPECT_TRUE(BPOLeftArrowEnabled());
  EXPECT_FALSE(BPORightArrowEnabled());
}

TEST_F(BpoTrailTest, ClosedLinksEmptyTheTrailInEitherOrder) {
  // The second pass builds its trail from new instances, and its new root clears what the first
  // pass left.
  for (bool deepestFirst : {true, false}) {
    SCOPED_TRACE(deepestFirst ? "deepest first" : "root side first");
    const std::vector<LPFDBINSTANCE> chain = DeepTrail();
    EXPECT_EQ(BPOTrailLength(), 8);
    // The links L3 to L6 close; every one had a selection.
    std::vector<LPFDBINSTANCE> closing(chain.begin() + 3, chain.end());
    if (deepestFirst) std::reverse(closing.begin(), closing.end());
    // Root side first, the message for L3 already cuts everything chosen in L3 or below, and the
    // other three find nothing. Deepest first, the four messages take off DEEP.TXT, L6, L5 and L4
    // in turn. Both orders must end alike.
    for (LPFDBINSTANCE instance : closing) Send(BPOM_REMOVE, 0, instance);
    EXPECT_EQ(Trail(), (Names{"Drive C:", "L1", "L2", "L3*"}));
    // The strip keeps its place: L3 in the first slot, the rest behind the left arrow.
    EXPECT_EQ(BPOFirstVisible(), 3);
    EXPECT_TRUE(BPOLeftArrowEnabled());
    // A message about an instance the trail no longer holds changes nothing.
    Send(BPOM_REMOVE, 0, chain[5]);
    // chain[5] is the instance of L5, cut from the trail above. The four remaining entries must
    // not be touched.
    EXPECT_EQ(BPOTrailLength(), 4);
  }
}

// The path length is 2 for "C:" plus 36 times 2 for "\A", which is 74. The entries are the root,
// 36 folders and the file.
TEST_F(BpoTrailTest, TheDeepestPathFitsTheTrail) {
  // 36 folders "A" below the root, as deep as a directory can be read (74 characters), with a
  // file in it: 38 entries.
  std::string relative;
  for (int level = 0; level < 36; ++level) relative += (level ? "/" : "") + std::string("A");
  std::filesystem::create_directories(machine.DrivePath(relative));
  machine.dir.WriteFile("drive_c/" + relative + "/Z", "z");
  std::string path = "C:";
  LPFDBINSTANCE parent = Open(path.c_str());
  NewRoot(parent);
  for (int level = 0; level < 36; ++level) {
    SelectOne(parent, "A");
    path += "\\A";
    parent = Open(path.c_str());
    ASSERT_NE(parent, nullptr) << path;
  }
  SelectOne(parent, "Z");
  ASSERT_EQ(BPOTrailLength(), 38);
  EXPECT_STREQ(reinterpret_cast<LPCSTR>(Query(37, BPO_QUERY_PATH)), (path + "\\Z").c_str());
  // 38 entries less the five visible ones.
  EXPECT_EQ(BPOFirstVisible(), 33);
  // Closing the links from the root side empties it down to the root again.
  Send(BPOM_REMOVE, 0, reinterpret_cast<LPFDBINSTANCE>(Query(2, BPO_QUERY_INSTANCE)));
  EXPECT_EQ(Trail(), (Names{"Drive C:", "A*"}));
}

TEST_F(BpoTrailTest, RemovingTheRootLeavesTheDriveForTheInformationPanel) {
  const LPFDBINSTANCE root = Open("C:");
  NewRoot(root);
  gBpoHeard.clear();
  Send(BPOM_REMOVE, 0, root);
  EXPECT_EQ(BPOTrailLength(), 0);
  EXPECT_EQ(HeardBy(information), (std::vector<UINT>{IPOM_REFRESH, IPOM_SHOWSELECTION}));
  // The drive letter outlives the trail, while the instance is cleared so that the summary does
  // not point at a closed directory.
  EXPECT_EQ(IpoGetSummary().drive, 'C');
  EXPECT_EQ(IpoGetSummary().instance, nullptr);
  // Selections before a root have nothing to hang on.
  Select(root, "DOCS");
  // The instance does have a selection, so it is the missing root that makes the bundle ignore the
  // count.
  Send(BPOM_SETCOUNT, 1, root);
  EXPECT_EQ(BPOTrailLength(), 0);
}

TEST_F(BpoTrailTest, ABatchAppliesItsRecordsAndTellsTheInformationPanelOnce) {
  const LPFDBINSTANCE root = Open("C:");
  std::vector<LPFDBINSTANCE> chain{root};
  // The records are applied in order, so the new root must come first: a count that arrives before
  // a root is dropped.
  std::vector<VpoBundleRecord> records{{0, BPOM_NEWROOT, 'C', reinterpret_cast<LPARAM>(root)}};
  std::string path = "C:";
  for (int level = 1; level <= 6; ++level) {
    const std::string name = "L" + std::to_string(level);
    Select(chain.back(), name.c_str());
    records.push_back({0, BPOM_SETCOUNT, 1, reinterpret_cast<LPARAM>(chain.back())});
    path += "\\" + name;
    chain.push_back(Open(path.c_str()));
  }
  // The cast only fits the parameter type of Send, which turns the pointer back into an LPARAM.
  // The WPARAM carries the number of records, here 7.
  Send(BPOM_BATCH, records.size(), reinterpret_cast<LPFDBINSTANCE>(records.data()));
  EXPECT_EQ(Trail(), (Names{"Drive C:", "L1", "L2", "L3", "L4", "L5", "L6*"}));
  // Sent singly, these records would notify the panel along the way. In a batch it hears one
  // message for all seven.
  EXPECT_EQ(HeardBy(information), (std::vector<UINT>{IPOM_SHOWSELECTION}));
  EXPECT_EQ(BPOFirstVisible(), 2);
  EXPECT_TRUE(BPOLeftArrowEnabled());
  EXPECT_FALSE(BPORightArrowEnabled());
  EXPECT_TRUE(BPOSelectionSummary().painted);

  // A batch that ends with a new root asks for a refresh.
  gBpoHeard.clear();
  const VpoBundleRecord again[] = {{0, BPOM_REMOVE, 0, reinterpret_cast<LPARAM>(chain[5])},
                                   {0, BPOM_NEWROOT, 'C', reinterpret_cast<LPARAM>(root)}};
  // The const_cast is needed because Send takes a pointer to non-const.
  Send(BPOM_BATCH, 2, reinterpret_cast<LPFDBINSTANCE>(const_cast<VpoBundleRecord*>(again)));
  EXPECT_EQ(Trail(), (Names{"Drive C:*"}));
  EXPECT_EQ(HeardBy(information), (std::vector<UINT>{IPOM_REFRESH}));
  EXPECT_FALSE(BPOLeftArrowEnabled());
}

TEST_F(BpoTrailTest, TheEntryQueryAnswersPerKind) {
  const LPFDBINSTANCE root = Open("C:");
  const LPFDBINSTANCE docs = Open("C:\\DOCS");
  NewRoot(root);
  SelectOne(root, "DOCS");
  SelectOne(docs, "SUB");
  struct Case {
    WORD index;
    WORD selector;
    uintptr_t expected;
  };
  // BPO_NO_FIELD means that the entry exists but its kind lacks the field, such as a size for a
  // folder. BPO_FREE_VALUE means that no entry is there, and it also answers an index as high as
  // BPO_TRAIL_SIZE. The instance of entry 2 is docs, where Sub was chosen, not the contents of
  // Sub.
  const Case cases[] = {
      {0, BPO_QUERY_KIND, BPO_KIND_PASSED_ROOT},
      {0, BPO_QUERY_ATTRIBUTES, BPO_NO_FIELD},
      {0, BPO_QUERY_SIZE, BPO_NO_FIELD},
      {0, BPO_QUERY_COUNT, BPO_NO_FIELD},
      {1, BPO_QUERY_DRIVE_LETTER, BPO_NO_FIELD},
      {1, BPO_QUERY_ATTRIBUTES, 0x10},
      {2, BPO_QUERY_KIND, BPO_SUB_FOLDER},
      {2, BPO_QUERY_COUNT, 1},
      {2, BPO_QUERY_SIZE, BPO_NO_FIELD},
      {2, BPO_QUERY_INSTANCE, reinterpret_cast<uintptr_t>(docs)},
      {3, BPO_QUERY_KIND, BPO_FREE_VALUE},
      {3, BPO_QUERY_NAME, BPO_FREE_VALUE},
      {BPO_TRAIL_SIZE, BPO_QUERY_KIND, BPO_FREE_VALUE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Query(c.index, c.selector), c.expected) << "entry " << c.index << " selector " << c.selector;
  EXPECT_STREQ(reinterpret_cast<LPCSTR>(Query(2, BPO_QUERY_NAME)), "Sub");
  EXPECT_NE(Query(2, BPO_QUERY_ANIMATED_ICON), 0u);
  EXPECT_GT(Query(0, BPO_QUERY_FREE_SPACE), 0u);

  // A try block is used instead of EXPECT_THROW so that the fields of the report can be checked.
  // The extra value must hand back the rejected selector.
  try {
    Query(0, 99);
    ADD_FAILURE() << "an unknown selector was answered";
  } catch (const ErAbnormality& report) {
    EXPECT_EQ(report.unit, BPO_UNIT_TRAIL);
    EXPECT_EQ(report.function, BPO_FN_QUERY);
    EXPECT_EQ(report.checkpoint, 12);
    EXPECT_EQ(report.extra, 99u);
  }
}

TEST_F(BpoTrailTest, ANewRootMeetingAnEntryItDoesNotKnowIsAnAbnormality) {
  const LPFDBINSTANCE root = Open("C:");
  NewRoot(root);
  SelectOne(root, "DOCS");
  struct Case {
    WORD kind;
    WORD subKind;
    WORD checkpoint;
  };
  // Entry 1 is spoiled by hand, since a root belongs at index 0 only. A passed root there stops at
  // checkpoint 4, a current root at checkpoint 3.
  for (const Case c : {Case{BPO_KIND_PASSED_ROOT, BPO_SUB_ROOT, 4}, Case{BPO_KIND_CURRENT, BPO_SUB_ROOT, 3}}) {
    Bpo().trail[1].kind = c.kind;
    Bpo().trail[1].subKind = c.subKind;
    try {
      // The new root clears the old trail first and meets the spoiled entry there. The report
      // travels as an exception through SendMessage back to this test.
      NewRoot(root);
      ADD_FAILURE() << "no report for kind " << c.kind;
    } catch (const ErAbnormality& report) {
      EXPECT_EQ(report.unit, BPO_UNIT_TRAIL);
      EXPECT_EQ(report.function, BPO_FN_CLEAR);
      EXPECT_EQ(report.checkpoint, c.checkpoint);
    }
  }
  // The last case left the kind at BPO_KIND_CURRENT, so restoring the sub-kind is enough to make
  // entry 1 a current folder again before TearDown terminates the bundle.
  Bpo().trail[1].subKind = BPO_SUB_FOLDER;
}

}  // namespace
