// Move and recycle: renames on one drive, copy-then-delete onto another, emptied source
// folders removed, notes and exact icon associations following the entries, the confirm
// flag, recycling's new stamp, and failures part way that keep every file somewhere.
#include <gtest/gtest.h>

#include "cp_fixture.h"
#include "view/vpo_messages.h"

namespace {

using CpMoveTest = CpFixture;

// Looks the full DOS path up as a key in the settings file's exact icon section. A missing key
// yields the empty default, so "" means no association; a value over 31 characters would come back
// cut.
std::string ExactIconOf(const char* path) {
  char value[32] = "";
  GetPrivateProfileString(IDB_SECTION_EXACT, path, "", value, sizeof value, CpFixture::kSettings);
  return value;
}

TEST_F(CpMoveTest, AMoveWithinADriveRenamesAndTakesNotesAndExactIconsAlong) {
  Put("SRC/DIR/ONE.TXT", "one");
  Put("SRC/TOP.TXT", "top");
  Folder("DST");
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\SRC\\TOP.TXT", "top note"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\SRC\\DIR", "dir note"), 0);
  std::filesystem::copy_file(std::filesystem::path(BRIGHTFELL_SOURCE_DIR) / "tests/data/rc/two.ico",
                             Host("QUILMERE/ICONS/EXACT.ICO"));
  WORD inUse = 0;
  ASSERT_EQ(LPOIDBICONASSOCIATE("C:\\SRC\\TOP.TXT", "EXACT.ICO", &inUse), 0);
  // Select without names takes every entry of the directory, here DIR and TOP.TXT, but not SRC
  // itself.
  CpSource source = Source(Select("C:\\SRC"));
  // The third argument is the confirm flag and the fourth marks a recycle. With DST empty no name
  // collides, so even confirm 1 has nothing to ask.
  EXPECT_EQ(LPOCPMOVEFILES(&source, "C:\\DST", 1, 0), CP_DONE);
  // The streamed front() is evaluated only when the check fails, which is when the list has an
  // element.
  EXPECT_TRUE(gCpShown.empty()) << gCpShown.front().text;
  EXPECT_EQ(Tree("DST"), (std::vector<std::string>{"DIR", "DIR/ONE.TXT", "TOP.TXT"}));
  EXPECT_TRUE(Tree("SRC").empty()) << "the emptied folder is removed";
  EXPECT_TRUE(Exists("SRC")) << "the selection's own directory stays";
  char text[NDB_TEXT_BUFFER_SIZE];
  ASSERT_EQ(LPONDBGETTEXTOFNOTE("C:\\DST\\TOP.TXT", text), 0);
  EXPECT_STREQ(text, "top note");
  ASSERT_EQ(LPONDBGETTEXTOFNOTE("C:\\DST\\DIR", text), 0);
  EXPECT_STREQ(text, "dir note");
  // A nonzero code means no note was found. Checking the old path as well tells a note that moved
  // from one that was duplicated.
  EXPECT_NE(LPONDBGETTEXTOFNOTE("C:\\SRC\\TOP.TXT", text), 0);
  EXPECT_EQ(ExactIconOf("C:\\SRC\\TOP.TXT"), "");
  EXPECT_EQ(ExactIconOf("C:\\DST\\TOP.TXT"), "EXACT.ICO");
}

TEST_F(CpMoveTest, AMoveToAnotherDriveCopiesThenDeletesAndNetworkTargetsDropTheNotes) {
  Put("SRC/DIR/ONE.TXT", "one");
  Put("SRC/TOP.TXT", "top");
  // An old stamp exposes a copy that leaves the target with the time of writing instead of the
  // source's.
  ASSERT_EQ(LPOFILESETDATETIME("C:\\SRC\\TOP.TXT", kOldStamp), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\SRC\\TOP.TXT", "top note"), 0);
  CpSource source = Source(Select("C:\\SRC", {"TOP.TXT"}));
  EXPECT_EQ(LPOCPMOVEFILES(&source, "E:\\", 1, 0), CP_DONE);
  EXPECT_EQ(Read("TOP.TXT", "drive_e"), "top");
  EXPECT_EQ(StampOf("E:\\TOP.TXT"), kOldStamp);
  EXPECT_FALSE(Exists("SRC/TOP.TXT"));
  char text[NDB_TEXT_BUFFER_SIZE];
  ASSERT_EQ(LPONDBGETTEXTOFNOTE("E:\\TOP.TXT", text), 0);
  EXPECT_STREQ(text, "top note");

  Put("SRC/NOTED.TXT", "noted");
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\SRC\\NOTED.TXT", "noted note"), 0);
  // One folder and one noted file go to the network drive, which covers the removal of an emptied
  // folder and the loss of a note in a single move.
  CpSource dir = Source(Select("C:\\SRC", {"DIR", "NOTED.TXT"}));
  EXPECT_EQ(LPOCPMOVEFILES(&dir, "N:\\", 1, 0), CP_DONE);
  EXPECT_EQ(Read("DIR/ONE.TXT", "drive_n"), "one");
  EXPECT_FALSE(Exists("SRC/DIR")) << "the emptied source folder is removed";
  EXPECT_EQ(Read("NOTED.TXT", "drive_n"), "noted");
  EXPECT_NE(LPONDBGETTEXTOFNOTE("C:\\SRC\\NOTED.TXT", text), 0) << "the note is deleted, not left orphaned";
}

TEST_F(CpMoveTest, AFailedCopyOntoAnotherDriveKeepsTheSourceAndTheViewRemovesOnlyWhatLeft) {
  Put("SRC/A.TXT", "first");
  Put("SRC/B.TXT", std::string(40000, 'b'));
  Put("SRC/C.TXT", "third");
  LPFDBINSTANCE instance = Select("C:\\SRC");
  CpSource source = Source(instance);
  // The result is CP_DONE although B.TXT fails, so a caller can't tell from it that everything
  // moved. The failure also ends the run: C.TXT is never reached and stays in SRC.
  EXPECT_EQ(LPOCPMOVEFILES(&source, "F:\\", 1, 0), CP_DONE);
  EXPECT_FALSE(Exists("SRC/A.TXT"));
  EXPECT_EQ(Read("A.TXT", "drive_f"), "first");
  EXPECT_EQ(Read("SRC/B.TXT"), std::string(40000, 'b')) << "a failed copy never costs the source";
  EXPECT_FALSE(Exists("B.TXT", "drive_f"));
  EXPECT_EQ(Read("SRC/C.TXT"), "third");
  ASSERT_EQ(gCpViewNotices.size(), 1u);
  EXPECT_EQ(gCpViewNotices[0].message, static_cast<UINT>(VPOM_REMOVEUPTO));
  // A.TXT has left while B.TXT and C.TXT remain, so the boundary sent to the view is the position
  // of B.TXT, the first entry that must stay listed.
  EXPECT_EQ(gCpViewNotices[0].position, PositionOf(instance, "B.TXT"));
}

TEST_F(CpMoveTest, ConfirmZeroAsksNothingAndReplacesReadOnlyTargets) {
  Put("SRC/A.TXT", "new a");
  Put("SRC/B.TXT", "new b");
  Put("DST/A.TXT", "old a");
  Put("DST/B.TXT", "old b");
  // Only one of the two targets is read-only, so the plain and the protected replacement are both
  // exercised.
  ASSERT_EQ(LPOFILECHANGEATTRIBUTES("C:\\DST\\A.TXT", DOS_ATTR_READONLY), 0);
  CpSource source = Source(Select("C:\\SRC"));
  EXPECT_EQ(LPOCPMOVEFILES(&source, "C:\\DST", 0, 0), CP_DONE);
  EXPECT_TRUE(gCpShown.empty());
  EXPECT_EQ(Read("DST/A.TXT"), "new a");
  EXPECT_EQ(Read("DST/B.TXT"), "new b");
  // Comparing the whole tree, not just the two names, catches an old file left behind under a
  // temporary name.
  EXPECT_EQ(Tree("DST"), (std::vector<std::string>{"A.TXT", "B.TXT"})) << "nothing set aside is left";
  EXPECT_TRUE(Tree("SRC").empty());
}

TEST_F(CpMoveTest, NoToAnOverwriteKeepsTheFileAndItsFolderAndTheViewIsReRead) {
  Put("SRC/DIR/A.TXT", "new a");
  Put("SRC/DIR/B.TXT", "new b");
  Put("DST/DIR/A.TXT", "old a");
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\SRC\\DIR", "dir note"), 0);
  // One answer is enough because only A.TXT exists on both sides; B.TXT moves unasked.
  gCpAnswers = {EE_NO};
  CpSource source = Source(Select("C:\\SRC"));
  // Declining a file is not a failure: the move goes on with B.TXT and still returns CP_DONE.
  // A.TXT keeps DIR from becoming empty, so DIR and its note must stay.
  EXPECT_EQ(LPOCPMOVEFILES(&source, "C:\\DST", 1, 0), CP_DONE);
  ASSERT_EQ(gCpShown.size(), 1u);
  EXPECT_EQ(gCpShown[0].title, "Move Files");
  EXPECT_EQ(Read("DST/DIR/A.TXT"), "old a");
  EXPECT_EQ(Read("SRC/DIR/A.TXT"), "new a");
  EXPECT_EQ(Read("DST/DIR/B.TXT"), "new b");
  char text[NDB_TEXT_BUFFER_SIZE];
  ASSERT_EQ(LPONDBGETTEXTOFNOTE("C:\\SRC\\DIR", text), 0) << "the folder that stays keeps its note";
  // DIR, the only selected entry, is still in SRC, so there is no entry the view could be told to
  // remove.
  EXPECT_TRUE(gCpViewNotices.empty());
}

TEST_F(CpMoveTest, ARecycleWithinADriveStampsTheMovedFilesWithThePresent) {
  Put("SRC/A.TXT", "a");
  Folder("BIN");
  ASSERT_EQ(LPOFILESETDATETIME("C:\\SRC\\A.TXT", kOldStamp), 0);
  CpSource source = Source(Select("C:\\SRC"));
  // A plain rename would keep the old time, so the new stamp has to come from the recycle flag.
  EXPECT_EQ(LPOCPMOVEFILES(&source, "C:\\BIN", 0, 1), CP_DONE);
  ASSERT_EQ(Read("BIN/A.TXT"), "a");
  EXPECT_NE(StampOf("C:\\BIN\\A.TXT"), kOldStamp);
  // The high word of a DOS stamp is the date, packed as year since 1980, month and day, so a
  // larger number is a later day: 31 December 1994 gives 7583 and 1 January 1995 gives 7713.
  EXPECT_GT(StampOf("C:\\BIN\\A.TXT") >> 16, kOldStamp >> 16) << "a later date";
}

TEST_F(CpMoveTest, TheNotesDirectoryIsNeverMoved) {
  Put("SRC/A.TXT", "a");
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\SRC\\A.TXT", "a note"), 0);
  const std::vector<std::string> before = Tree("QUILMERE/NOTES");
  // The note inserted above puts files there. Without this check, two empty listings would compare
  // equal and prove nothing.
  ASSERT_FALSE(before.empty());
  Folder("ELSEWHERE");
  CpSource program = Source(Select("C:\\QUILMERE", {"NOTES"}));
  // The refusal is silent: the result is CP_DONE even though the only selected entry stays where
  // it is.
  EXPECT_EQ(LPOCPMOVEFILES(&program, "C:\\ELSEWHERE", 0, 0), CP_DONE);
  EXPECT_EQ(Tree("QUILMERE/NOTES"), before);
  char text[NDB_TEXT_BUFFER_SIZE];
  // Reading the note back shows that the database still works, beyond its files keeping their
  // names.
  EXPECT_EQ(LPONDBGETTEXTOFNOTE("C:\\SRC\\A.TXT", text), 0);
}

}  // namespace
