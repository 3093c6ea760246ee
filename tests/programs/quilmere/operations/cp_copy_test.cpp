// Copy and merge on small trees: what arrives with which stamp and attributes, the checks
// before anything is touched (onto itself, drives not ready or write-protected, too little
// room), the overwrite and read-only questions answered by the test, notes that travel,
// the notes directory left out, and failures part way that lose nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>

#include "cp_fixture.h"
#include "dos/dos_names.h"
#include "view/vpo_messages.h"

namespace {

using CpCopyTest = CpFixture;

TEST_F(CpCopyTest, ACopyCarriesTheTreeWithStampsAttributesAndNotes) {
  Put("SRC/DIR/ONE.TXT", "one");
  Put("SRC/TOP.TXT", std::string(70000, 'q'));  // more than two transfer blocks
  Folder("DST");
  ASSERT_EQ(LPOFILESETDATETIME("C:\\SRC\\TOP.TXT", kOldStamp), 0);
  ASSERT_EQ(LPOFILECHANGEATTRIBUTES("C:\\SRC\\TOP.TXT", DOS_ATTR_READONLY | DOS_ATTR_ARCHIVE), 0);
  ASSERT_EQ(LPOFILECHANGEATTRIBUTES("C:\\SRC\\DIR", DOS_ATTR_HIDDEN), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\SRC\\TOP.TXT", "top note"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\SRC\\DIR", "dir note"), 0);
  CpSource source = Source(Select("C:\\SRC"));
  EXPECT_EQ(LPOCPCOPYFILES(&source, "C:\\DST"), CP_DONE);
  // The text streamed behind the check is evaluated only when the check fails, and then the list
  // has a first entry, so front() is not called on an empty list.
  EXPECT_TRUE(gCpShown.empty()) << gCpShown.front().text;
  EXPECT_EQ(Tree("DST"), (std::vector<std::string>{"DIR", "DIR/ONE.TXT", "TOP.TXT"}));
  EXPECT_EQ(Read("DST/TOP.TXT"), std::string(70000, 'q'));
  EXPECT_EQ(StampOf("C:\\DST\\TOP.TXT"), kOldStamp) << "seconds included";
  // The mask keeps the DOS bits for read-only (1), hidden (2), system (4) and archive (32), so the
  // comparison also shows that the copy gained neither hidden nor system.
  EXPECT_EQ(AttributeOf("C:\\DST\\TOP.TXT") & 0x27, DOS_ATTR_READONLY | DOS_ATTR_ARCHIVE);
  EXPECT_NE(AttributeOf("C:\\DST\\DIR") & DOS_ATTR_HIDDEN, 0);
  char text[NDB_TEXT_BUFFER_SIZE];
  ASSERT_EQ(LPONDBGETTEXTOFNOTE("C:\\DST\\TOP.TXT", text), 0);
  EXPECT_STREQ(text, "top note");
  ASSERT_EQ(LPONDBGETTEXTOFNOTE("C:\\DST\\DIR", text), 0);
  EXPECT_STREQ(text, "dir note");
  EXPECT_EQ(Read("SRC/TOP.TXT"), std::string(70000, 'q')) << "the source stays";
  EXPECT_TRUE(gCpViewNotices.empty()) << "a complete copy lets the bracket re-read the view";
}

TEST_F(CpCopyTest, OperationsOntoThemselvesAreRefusedBeforeAnythingIsTouched) {
  Put("SRC/DIR/ONE.TXT");
  // The same folders by other paths: H: over C:'s folder, and a link to the source.
  ASSERT_EQ(symlink("SRC", Host("LNK").c_str()), 0);
  // Targets cover the source folder itself, the selected DIR inside it and a DEEPER that does not
  // exist yet: a folder copied into itself would keep meeting its own copy. Spelling, a second
  // drive letter and a link must not hide that the place is the same.
  struct Case {
    const char* target;
    int operation;  // 0 copy, 1 move, 2 merge
    const char* text;
  };
  const Case cases[] = {
      {"C:\\SRC", 0, "Files can not be copied onto themselves."},
      {"c:\\src\\", 0, "Files can not be copied onto themselves."},
      {"C:\\SRC\\DIR", 0, "Files can not be copied onto themselves."},
      {"C:\\SRC\\DIR\\DEEPER", 0, "Files can not be copied onto themselves."},
      {"C:\\SRC", 1, "Files can not be moved onto themselves."},
      {"C:\\SRC\\DIR", 1, "Files can not be moved onto themselves."},
      {"C:\\SRC", 2, "Files can not be merge onto themselves."},
      {"H:\\SRC", 0, "Files can not be copied onto themselves."},
      {"H:\\SRC\\DIR", 0, "Files can not be copied onto themselves."},
      {"H:\\SRC\\DIR\\DEEPER", 0, "Files can not be copied onto themselves."},
      {"H:\\SRC", 1, "Files can not be moved onto themselves."},
      {"H:\\SRC\\DIR", 1, "Files can not be moved onto themselves."},
      {"H:\\SRC", 2, "Files can not be merge onto themselves."},
      {"C:\\LNK", 0, "Files can not be copied onto themselves."},
      {"C:\\LNK\\DIR", 1, "Files can not be moved onto themselves."},
      {"C:\\LNK", 2, "Files can not be merge onto themselves."},
  };
  for (const Case& c : cases) {
    gCpShown.clear();
    CpSource source = Source(Select("C:\\SRC"));
    const WORD result = c.operation == 0   ? LPOCPCOPYFILES(&source, c.target)
                        : c.operation == 1 ? LPOCPMOVEFILES(&source, c.target, 1, 0)
                                           : CpMergeFiles(&source, c.target);
    EXPECT_EQ(result, CP_REFUSED) << c.target;
    ASSERT_EQ(gCpShown.size(), 1u) << c.target;
    // A message text starts with a head of seven characters, such as "*YANSL!" or "*O   X!", which
    // names its buttons; the comparison begins behind it.
    EXPECT_EQ(gCpShown[0].text.substr(7), c.text);
    EXPECT_EQ(Tree("SRC"), (std::vector<std::string>{"DIR", "DIR/ONE.TXT"})) << c.target;
  }
  // A file at the target that is the source under another name (a hard link) is never
  // replaced by it, in any operation.
  Put("HARD/ONE.TXT", "one");
  Folder("OTHER");
  ASSERT_EQ(link(Host("HARD/ONE.TXT").c_str(), Host("OTHER/ONE.TXT").c_str()), 0);
  // The first round copies, the second moves by way of H:. For a move the mistake would be the
  // worst, as replacing the target with itself and then deleting the source could lose the only
  // contents.
  for (int operation = 0; operation < 2; ++operation) {
    gCpShown.clear();
    // Yes is ready for an overwrite question, so that the refusal cannot be owed to the user's
    // answer. The last message shown must still be the one about files and themselves.
    gCpAnswers = {EE_YES};
    CpSource hard = Source(Select("C:\\HARD"));
    if (operation == 0)
      LPOCPCOPYFILES(&hard, "C:\\OTHER");
    else
      LPOCPMOVEFILES(&hard, "H:\\OTHER", 1, 0);
    ASSERT_FALSE(gCpShown.empty());
    EXPECT_EQ(gCpShown.back().text.substr(7),
              operation == 0 ? "Files can not be copied onto themselves." : "Files can not be moved onto themselves.");
    EXPECT_EQ(Read("HARD/ONE.TXT"), "one");
    EXPECT_EQ(Read("OTHER/ONE.TXT"), "one");
  }
  // A sibling whose name begins like the selected folder's is a proper target.
  CpSource source = Source(Select("C:\\SRC"));
  // C:\SRC2 begins with the characters of C:\SRC, so a comparison of path beginnings that ignores
  // where a name ends would refuse this target.
  Folder("SRC2");
  EXPECT_EQ(LPOCPCOPYFILES(&source, "C:\\SRC2"), CP_DONE);
  EXPECT_TRUE(Exists("SRC2/DIR/ONE.TXT"));
}

TEST_F(CpCopyTest, TargetDrivesThatAreNotReadyOrWriteProtectedAreAskedAbout) {
  Put("SRC/A.TXT");
  struct Case {
    const char* target;
    std::vector<WORD> answers;
    const char* title;
    const char* text;
    size_t shown;
  };
  // Retry makes the check run again, so a drive that stays unready shows its message a second time
  // before Stop ends it. The write-protected A: is found out before a file is written.
  const Case cases[] = {
      {"B:\\", {EE_STOP}, "Copying Error", "Drive B is not ready.", 1},
      {"B:\\", {EE_RETRY, EE_STOP}, "Copying Error", "Drive B is not ready.", 2},
      {"A:\\", {EE_STOP}, "Copying Error", "Drive A is not write enabled.", 1},
  };
  for (const Case& c : cases) {
    gCpShown.clear();
    gCpAnswers.assign(c.answers.begin(), c.answers.end());
    CpSource source = Source(Select("C:\\SRC"));
    EXPECT_EQ(LPOCPCOPYFILES(&source, c.target), CP_REFUSED);
    ASSERT_EQ(gCpShown.size(), c.shown) << c.text;
    EXPECT_EQ(gCpShown[0].title, c.title);
    EXPECT_EQ(gCpShown[0].text.substr(7), c.text);
  }
  gCpShown.clear();
  CpSource source = Source(Select("C:\\SRC"));
  // A move runs the same check but under its own title, and the source must still be there
  // afterwards.
  EXPECT_EQ(LPOCPMOVEFILES(&source, "A:\\", 1, 0), CP_REFUSED);
  ASSERT_EQ(gCpShown.size(), 1u);
  EXPECT_EQ(gCpShown[0].title, "Move Files");
  EXPECT_TRUE(Exists("SRC/A.TXT"));
}

TEST_F(CpCopyTest, TooFewSectorsAsks150AndTooFewBytesAsks51WithBothFigures) {
  // 60 small files need 60 sectors of the 40 a 20480-byte disk has, though their bytes fit.
  for (int i = 0; i < 60; ++i) Put("MANY/F" + std::to_string(i) + ".TXT", "0123456789");
  // 30000 bytes exceed the whole 20480-byte disk, so this case fails on bytes, while the small
  // files fail on sectors alone: their 600 bytes would fit, but at one 512-byte sector each they
  // need 30720.
  Put("BIG/HUGE.DAT", std::string(30000, 'h'));
  CpSource many = Source(Select("C:\\MANY"));
  EXPECT_EQ(LPOCPCOPYFILES(&many, "S:\\"), CP_REFUSED) << "Stop is no";
  ASSERT_EQ(gCpShown.size(), 1u);
  EXPECT_EQ(gCpShown[0].text.substr(7), "Not enough space on drive S for the copy.\nContinue?");
  // The question comes before the copy begins, so a no leaves the disk as empty as it was.
  EXPECT_TRUE(Tree("", "drive_s").empty());

  gCpShown.clear();
  CpSource big = Source(Select("C:\\BIG"));
  EXPECT_EQ(LPOCPCOPYFILES(&big, "S:\\"), CP_REFUSED);
  ASSERT_EQ(gCpShown.size(), 1u);
  const std::string& text = gCpShown[0].text;
  EXPECT_EQ(text.substr(0, 7), "*YN  L!");
  // Kbytes count 1000 bytes here, as on the dialog's information line: 30000 bytes read 30.00.
  EXPECT_NE(text.find("Need 30.00 kbytes for the copy but"), std::string::npos) << text;
  EXPECT_NE(text.find("kbytes available on drive S."), std::string::npos) << text;
  EXPECT_TRUE(Tree("", "drive_s").empty());
}

TEST_F(CpCopyTest, AnExistingTargetIsAskedAboutAndTheAnswersApply) {
  struct Case {
    std::vector<WORD> answers;
    size_t asked;
    const char* first;   // A.TXT at the target afterwards
    const char* second;  // B.TXT
    const char* third;   // C.TXT (new: never asked)
  };
  // Yes and No hold for one file, so the next is asked about again; All answers for the rest, and
  // one question is enough. Stop ends the operation, which is why even C.TXT, which has nothing to
  // overwrite, does not arrive.
  const Case cases[] = {
      {{EE_YES, EE_YES}, 2, "new a", "new b", "new c"},
      {{EE_NO, EE_YES}, 2, "old a", "new b", "new c"},
      {{EE_ALL}, 1, "new a", "new b", "new c"},
      {{EE_STOP}, 1, "old a", "old b", "(missing)"},
  };
  for (const Case& c : cases) {
    // The case before may have left a C.TXT at the target. It would raise a third question and
    // hide that Stop keeps the file from arriving, so the folder is built anew.
    std::filesystem::remove_all(Host("DST"));
    Put("SRC/A.TXT", "new a");
    Put("SRC/B.TXT", "new b");
    Put("SRC/C.TXT", "new c");
    Put("DST/A.TXT", "old a");
    Put("DST/B.TXT", "old b");
    gCpShown.clear();
    gCpAnswers.assign(c.answers.begin(), c.answers.end());
    CpSource source = Source(Select("C:\\SRC"));
    // Stop in the middle still counts as done. CP_REFUSED is kept for operations that end in the
    // checks before the first file.
    EXPECT_EQ(LPOCPCOPYFILES(&source, "C:\\DST"), CP_DONE);
    EXPECT_EQ(gCpShown.size(), c.asked);
    if (!gCpShown.empty()) {
      EXPECT_EQ(gCpShown[0].text, "*YANSL!Overwrite\n<C:\\DST\\A.txt>?");
    }
    EXPECT_EQ(Read("DST/A.TXT"), c.first);
    EXPECT_EQ(Read("DST/B.TXT"), c.second);
    EXPECT_EQ(Read("DST/C.TXT"), c.third);
  }
}

TEST_F(CpCopyTest, AReadOnlyTargetIsAskedAboutAndNoLeavesBothFilesAndTheNote) {
  Put("SRC/A.TXT", "new a");
  Put("SRC/B.TXT", "new b");
  Put("DST/A.TXT", "old a");
  Put("DST/B.TXT", "old b");
  ASSERT_EQ(LPOFILECHANGEATTRIBUTES("C:\\DST\\A.TXT", DOS_ATTR_READONLY), 0);
  ASSERT_EQ(LPOFILECHANGEATTRIBUTES("C:\\DST\\B.TXT", DOS_ATTR_READONLY), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\SRC\\A.TXT", "a note"), 0);
  // No for A.TXT, then All for B.TXT. A.TXT has a note at the source, so a note that travelled
  // without its file would show at the target.
  gCpAnswers = {EE_NO, EE_ALL};
  CpSource source = Source(Select("C:\\SRC"));
  EXPECT_EQ(LPOCPCOPYFILES(&source, "C:\\DST"), CP_DONE);
  ASSERT_EQ(gCpShown.size(), 2u) << "read-only targets are asked about once each, never with 59";
  EXPECT_EQ(gCpShown[0].text, "*YANSL!<C:\\DST\\A.txt>\nis read-only.\nOverwrite?");
  // A refused overwrite must not clear the target's read-only attribute on the way, so contents
  // and attribute are both looked at.
  EXPECT_EQ(Read("DST/A.TXT"), "old a");
  EXPECT_EQ(AttributeOf("C:\\DST\\A.TXT") & DOS_ATTR_READONLY, DOS_ATTR_READONLY);
  char text[NDB_TEXT_BUFFER_SIZE];
  EXPECT_NE(LPONDBGETTEXTOFNOTE("C:\\DST\\A.TXT", text), 0) << "no note for a file not copied";
  EXPECT_EQ(Read("DST/B.TXT"), "new b");
  EXPECT_EQ(Read("SRC/A.TXT"), "new a");
}

TEST_F(CpCopyTest, AFailedWriteDeletesOnlyThePartialCopyAndTheViewDeselectsTheFinishedEntries) {
  // F's second write fails: A.TXT arrives whole, B.TXT's copy fails part way.
  Put("SRC/A.TXT", "first");
  Put("SRC/B.TXT", std::string(40000, 'b'));
  Put("SRC/C.TXT", "third");
  Put("DST/B.TXT", "the old b", "drive_f");
  // The first answer allows B.TXT to be overwritten, the second ends the operation when the write
  // fails.
  gCpAnswers = {EE_YES, EE_STOP};
  LPFDBINSTANCE instance = Select("C:\\SRC");
  CpSource source = Source(instance);
  EXPECT_EQ(LPOCPCOPYFILES(&source, "F:\\DST"), CP_DONE);
  EXPECT_EQ(Read("DST/A.TXT", "drive_f"), "first");
  EXPECT_EQ(Read("DST/B.TXT", "drive_f"), "the old b") << "the old target survives a failed overwrite";
  EXPECT_FALSE(Exists("DST/C.TXT", "drive_f")) << "the operation stopped";
  EXPECT_EQ(Tree("DST", "drive_f"), (std::vector<std::string>{"A.TXT", "B.TXT"})) << "no temporary file is left";
  // Unlike a complete copy, one that stops part way tells the view how far it came. The notice
  // names the first entry not finished, so A.TXT, which arrived whole, is deselected and B.TXT and
  // C.TXT stay selected for another try.
  ASSERT_EQ(gCpViewNotices.size(), 1u);
  EXPECT_EQ(gCpViewNotices[0].message, static_cast<UINT>(VPOM_DESELECTUPTO));
  EXPECT_EQ(gCpViewNotices[0].position, PositionOf(instance, "B.TXT"));
  EXPECT_EQ(gCpViewNotices[0].instance, reinterpret_cast<LPARAM>(instance));
}

TEST_F(CpCopyTest, FaultsAreReportedUnderTheUsersFileNameAndLeaveNoFileOfTheCopysOwn) {
  struct Case {
    const char* drive;   // host folder of the target drive
    const char* target;  // DOS target directory
    bool replaced;       // DST\B.TXT holds the new copy (else still the old file)
    const char* says;    // the fault's message, naming DST\B.TXT and not the temporary
  };
  // Each drive fails at another stage of replacing a file. Faults on G: and D: happen once, so the
  // copy has to get past them without a message; those on F: and R: end with the old file back in
  // place under its own name.
  const Case cases[] = {
      {"drive_f", "F:\\DST", false, "Problem writing"},   // the second write fails
      {"drive_g", "G:\\DST", true, nullptr},              // the temporary's creation fails once
      {"drive_d", "D:\\DST", true, nullptr},              // deleting the old file fails once
      {"drive_r", "R:\\DST", false, "Problem renaming"},  // setting the old file aside fails
  };
  Put("SRC/B.TXT", std::string(40000, 'n'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drive);
    Put("DST/B.TXT", "the old b", c.drive);
    gCpShown.clear();
    gCpAnswers = {EE_YES, EE_STOP};
    CpSource source = Source(Select("C:\\SRC"));
    EXPECT_EQ(LPOCPCOPYFILES(&source, c.target), CP_DONE);
    EXPECT_EQ(Read("DST/B.TXT", c.drive), c.replaced ? std::string(40000, 'n') : "the old b");
    // B.TXT has to be the only entry whichever stage failed: neither the temporary copy nor the
    // old file set aside may remain.
    EXPECT_EQ(Tree("DST", c.drive), (std::vector<std::string>{"B.TXT"})) << "no temporary or old file is left";
    // "~CP" marks the names the copy makes up for itself. The user does not know them, so they may
    // not appear in a message.
    for (const CpShown& shown : gCpShown) EXPECT_EQ(shown.text.find("~CP"), std::string::npos) << shown.text;
    // The guard keeps index 1 within the list when a fault was not reported; the count at the end
    // of the loop then fails the case.
    if (c.says && gCpShown.size() == 2) {
      EXPECT_EQ(Texts()[1].rfind(c.says, 0), 0u) << Texts()[1];
      std::string fault = gCpShown[1].text;
      // Messages show names in mixed case, as in A.txt, so the text is raised to upper case before
      // the path is looked for.
      for (char& ch : fault) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      EXPECT_NE(fault.find(std::string("<") + c.target[0] + ":\\DST\\B.TXT>"), std::string::npos) << fault;
    }
    EXPECT_EQ(gCpShown.size(), c.says ? 2u : 1u) << "the overwrite question, and the fault when there is one";
  }
}

TEST_F(CpCopyTest, ADiskThatFillsShows84AndKeepsNoPartialFile) {
  Put("SRC/A.TXT", std::string(4000, 'a'));
  Put("SRC/B.TXT", std::string(4000, 'b'));
  Put("SRC/C.TXT", std::string(4000, 'c'));
  // Fill S: behind the space check's back, leaving room for A only.
  Put("FILLER.DAT", std::string(14000, 'f'), "drive_s");
  gCpAnswers = {EE_YES};  // "Continue?" to the space check
  // With 14000 of the 20480 bytes taken, 6480 are left. A.TXT uses 4000 of them, and the remaining
  // 2480 are too few for B.TXT, so the disk fills during the second file.
  LPFDBINSTANCE instance = Select("C:\\SRC");
  CpSource source = Source(instance);
  EXPECT_EQ(LPOCPCOPYFILES(&source, "S:\\"), CP_DONE);
  bool shown84 = false;
  for (const CpShown& shown : gCpShown)
    shown84 = shown84 || shown.text.rfind("*O   H!Not enough space on drive S to copy\n<S:\\", 0) == 0;
  EXPECT_TRUE(shown84);
  EXPECT_EQ(Read("A.TXT", "drive_s"), std::string(4000, 'a'));
  // FILLER.DAT was there before, so A.TXT is the only thing the copy leaves. The part of B.TXT
  // that was written has to be deleted again.
  EXPECT_EQ(Tree("", "drive_s"), (std::vector<std::string>{"A.TXT", "FILLER.DAT"}));
  ASSERT_EQ(gCpViewNotices.size(), 1u);
  // A full disk is reported to the view like a failed write: the position is that of the first
  // entry that did not arrive.
  EXPECT_EQ(gCpViewNotices[0].position, PositionOf(instance, "B.TXT"));
}

TEST_F(CpCopyTest, TheNotesDirectoryIsNeverCopiedAndNetworkTargetsGetNoNotes) {
  Put("SRC/A.TXT", "a");
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\SRC\\A.TXT", "a note"), 0);
  ASSERT_TRUE(Exists("QUILMERE/NOTES"));
  // Only NOTES is selected, so the notes directory is the very entry to be copied and not
  // something met deeper in a tree.
  CpSource program = Source(Select("C:\\QUILMERE", {"NOTES"}));
  Folder("COPY");
  EXPECT_EQ(LPOCPCOPYFILES(&program, "C:\\COPY"), CP_DONE);
  EXPECT_EQ(Tree("COPY"), (std::vector<std::string>{"NOTES"})) << "the folder, none of its files";

  CpSource source = Source(Select("C:\\SRC"));
  EXPECT_EQ(LPOCPCOPYFILES(&source, "N:\\"), CP_DONE);
  EXPECT_EQ(Read("A.TXT", "drive_n"), "a");
  // Storing a note on a drive creates its QUILMERE folder there, so its absence shows that no note
  // was written to the network drive.
  EXPECT_FALSE(Exists("QUILMERE", "drive_n"));
}

TEST_F(CpCopyTest, AMergeCopiesOnlyWhatIsMissingOrOlderAndSays99WhenNothingIs) {
  Put("SRC/NEW.TXT", "new");
  Put("SRC/NEWER.TXT", "source newer");
  Put("SRC/OLDER.TXT", "source older");
  Put("SRC/DIR/INSIDE.TXT", "inside");
  Put("DST/NEWER.TXT", "target older");
  Put("DST/OLDER.TXT", "target newer");
  ASSERT_EQ(LPOFILESETDATETIME("C:\\SRC\\NEWER.TXT", kNewStamp), 0);
  ASSERT_EQ(LPOFILESETDATETIME("C:\\DST\\NEWER.TXT", kOldStamp), 0);
  ASSERT_EQ(LPOFILESETDATETIME("C:\\SRC\\OLDER.TXT", kOldStamp), 0);
  ASSERT_EQ(LPOFILESETDATETIME("C:\\DST\\OLDER.TXT", kNewStamp), 0);
  CpSource source = Source(Select("C:\\SRC"));
  EXPECT_EQ(CpMergeFiles(&source, "C:\\DST"), CP_DONE);
  EXPECT_TRUE(gCpShown.empty()) << "a merge never asks before it replaces";
  EXPECT_EQ(Read("DST/NEW.TXT"), "new");
  EXPECT_EQ(Read("DST/NEWER.TXT"), "source newer");
  EXPECT_EQ(Read("DST/OLDER.TXT"), "target newer");
  EXPECT_EQ(Read("DST/DIR/INSIDE.TXT"), "inside");

  // After the first merge each target is at least as new as its source, so an equal stamp must
  // count as up to date. With nothing to do the merge is refused with a message instead of ending
  // silently.
  CpSource again = Source(Select("C:\\SRC"));
  EXPECT_EQ(CpMergeFiles(&again, "C:\\DST"), CP_REFUSED);
  ASSERT_EQ(gCpShown.size(), 1u);
  EXPECT_EQ(gCpShown[0].title, "Merging Files");
  EXPECT_EQ(gCpShown[0].text, "*O   X!None of the selected files need to be merged.");
}

// A name without an extension is its own: NOTES is not NOTES.TXT, PROJ is not PROJ.OLD.
TEST_F(CpCopyTest, ExtensionlessNamesAreNotTakenForNamesWithAnExtension) {
  struct Case {
    int operation;  // 0 copy, 2 merge
    const char* source;
    const char* besideTarget;
  };
  // The first pair puts a file beside the target, the second a folder. Mistaking PROJ.OLD for PROJ
  // would put INSIDE.TXT into the wrong folder.
  const Case cases[] = {
      {0, "NOTES", "NOTES.TXT"},
      {2, "NOTES", "NOTES.TXT"},
      {0, "PROJ/INSIDE.TXT", "PROJ.OLD/KEEP.TXT"},
      {2, "PROJ/INSIDE.TXT", "PROJ.OLD/KEEP.TXT"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(Host("SRC"));
    std::filesystem::remove_all(Host("DST"));
    Put(std::string("SRC/") + c.source, "source");
    Put(std::string("DST/") + c.besideTarget, "beside");
    // The file beside is the newer one: a merge that took it for the target copies nothing.
    const std::string beside = std::string("C:\\DST\\") + c.besideTarget;
    // Only the cases without a slash have a plain file beside the target, so the stamps are set
    // for those alone; C:\SRC\NOTES does not exist in the folder cases.
    if (std::strchr(c.besideTarget, '/') == nullptr) {
      ASSERT_EQ(LPOFILESETDATETIME(beside.c_str(), kNewStamp), 0);
      ASSERT_EQ(LPOFILESETDATETIME("C:\\SRC\\NOTES", kOldStamp), 0);
    }
    gCpShown.clear();
    CpSource source = Source(Select("C:\\SRC"));
    const WORD result = c.operation == 0 ? LPOCPCOPYFILES(&source, "C:\\DST") : CpMergeFiles(&source, "C:\\DST");
    EXPECT_EQ(result, CP_DONE) << c.source;
    // A question here would mean that the file beside the target was taken for the target itself.
    EXPECT_TRUE(gCpShown.empty()) << c.source << ": " << gCpShown.front().text;
    EXPECT_EQ(Read(std::string("DST/") + c.source), "source") << c.source;
    EXPECT_EQ(Read(std::string("DST/") + c.besideTarget), "beside") << c.source;
  }
}

TEST_F(CpCopyTest, ATreeTooDeepForTheTargetIsRefusedBeforeAnythingIsMade) {
  // Five folders of eight characters, "\FOLDER_1...\FOLDER_5", are 45 characters below
  // C:\SRC; C:\DST\DEEPER adds 11 to a folder's path without its drive, which DOS keeps
  // in 63.
  std::string chain;
  for (int i = 1; i <= 5; ++i) chain += "/FOLDER_" + std::to_string(i);
  struct Case {
    const char* last;  // the deepest folder, at the bottom of the chain
    int operation;     // 0 copy, 1 move, 2 merge
    bool refused;
  };
  // One character decides between the first two cases. The longer folder is then tried with a move
  // and a merge too, as each operation has to make the check before it begins.
  const Case cases[] = {
      {"ABCDEF", 0, false},  // 11 + 45 + 7 = 63, the deepest folder there is
      {"ABCDEFG", 0, true},  // 64
      {"ABCDEFG", 1, true},
      {"ABCDEFG", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.last << " " << c.operation);
    std::filesystem::remove_all(Host("SRC"));
    // Only DEEPER is removed and made again, so DST itself stays and holds just the empty DEEPER
    // when the last part of the test looks at it.
    std::filesystem::remove_all(Host("DST/DEEPER"));
    Folder("DST/DEEPER");
    const std::string file = chain + "/" + c.last + "/F.TXT";
    Put("SRC" + file, "deep");
    gCpShown.clear();
    CpSource source = Source(Select("C:\\SRC"));
    const WORD result = c.operation == 0   ? LPOCPCOPYFILES(&source, "C:\\DST\\DEEPER")
                        : c.operation == 1 ? LPOCPMOVEFILES(&source, "C:\\DST\\DEEPER", 1, 0)
                                           : CpMergeFiles(&source, "C:\\DST\\DEEPER");
    if (!c.refused) {
      EXPECT_EQ(result, CP_DONE);
      EXPECT_EQ(Read("DST/DEEPER" + file), "deep");
      EXPECT_TRUE(gCpShown.empty()) << gCpShown.front().text;
      continue;
    }
    EXPECT_EQ(result, CP_REFUSED);
    ASSERT_EQ(gCpShown.size(), 1u);
    EXPECT_NE(gCpShown[0].text.find("would be too long. Nothing was done."), std::string::npos) << gCpShown[0].text;
    // The folder was created as ABCDEFG and is shown in the program's mixed case.
    EXPECT_NE(gCpShown[0].text.find("Abcdefg"), std::string::npos) << "the folder is named";
    EXPECT_TRUE(Tree("DST/DEEPER").empty()) << "no folder is made";
    EXPECT_EQ(Read("SRC" + file), "deep");
  }
  // 45 levels lie deeper than any DOS path reaches: refused as well, before anything is made.
  std::filesystem::remove_all(Host("SRC"));
  std::string levels;
  // Each level adds the two characters "\L", so 45 of them make 90, well over the 63 a folder's
  // path may have even before the target's own path is added.
  for (int i = 0; i < 45; ++i) levels += "/L";
  Put("SRC" + levels + "/F.TXT", "f");
  gCpShown.clear();
  CpSource source = Source(Select("C:\\SRC"));
  EXPECT_EQ(LPOCPMOVEFILES(&source, "C:\\DST", 1, 0), CP_REFUSED);
  ASSERT_EQ(gCpShown.size(), 1u);
  EXPECT_NE(gCpShown[0].text.find("Nothing was done."), std::string::npos) << gCpShown[0].text;
  EXPECT_EQ(Tree("DST"), (std::vector<std::string>{"DEEPER"}));
  // A move deletes its source in the end, so a refusal must come early enough to leave even the
  // deepest file in place.
  EXPECT_EQ(Read("SRC" + levels + "/F.TXT"), "f");
}

// The host's own names and times survive a copy and a move: long names, dot files, lower
// case, folders with long names, and times before 1980 or between two-second steps.
TEST_F(CpCopyTest, CopiesAndMovesKeepHostNamesAndExactTimes) {
  const std::vector<std::string> names = {"A very long host name.txt", ".hidden", "readme.txt", "caf\xc3\xa9 menu.doc",
                                          "Long folder/Inner file name.text"};
  struct Case {
    const char* what;
    int operation;  // 0 copy, 1 move within the drive, 2 move to another drive
    const char* target;
    const char* drive;
  };
  const Case cases[] = {
      {"copy", 0, "C:\\DST", "drive_c"},
      {"move within a drive", 1, "C:\\DST", "drive_c"},
      {"move to another drive", 2, "E:\\DST", "drive_e"},
  };
  // 1970-01-01 00:00:01.5 and 2021-03-02 09:05:13.7 (UTC): outside DOS's range, and between its steps.
  const struct timespec times[] = {{1, 500000000}, {1614675913, 700000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Host("SRC"));
    std::filesystem::remove_all(Host("DST", c.drive));
    Folder("DST", c.drive);
    for (size_t i = 0; i < names.size(); ++i) {
      // The file is written first and stamped afterwards, as writing would set a new modification
      // time. The two times alternate by index, so names 0, 2 and 4 get the one from 1970 and the
      // others the one from 2021.
      Put("SRC/" + names[i], "contents " + std::to_string(i));
      const struct timespec stamp[2] = {times[i % 2], times[i % 2]};
      ASSERT_EQ(utimensat(AT_FDCWD, Host("SRC/" + names[i]).c_str(), stamp, 0), 0);
    }
    gCpShown.clear();
    CpSource source = Source(Select("C:\\SRC"));
    // Operations 1 and 2 make the same call; the target's drive alone decides whether the files
    // can be renamed or have to be copied and then deleted.
    const WORD result = c.operation == 0 ? LPOCPCOPYFILES(&source, c.target) : LPOCPMOVEFILES(&source, c.target, 1, 0);
    EXPECT_EQ(result, CP_DONE);
    EXPECT_TRUE(gCpShown.empty()) << gCpShown.front().text;
    EXPECT_EQ(Tree("DST", c.drive),
              (std::vector<std::string>{".hidden", "A very long host name.txt", "Long folder",
                                        "Long folder/Inner file name.text", "caf\xc3\xa9 menu.doc", "readme.txt"}));
    for (size_t i = 0; i < names.size(); ++i) {
      struct stat info {};
      ASSERT_EQ(stat(Host("DST/" + names[i], c.drive).c_str(), &info), 0) << names[i];
      EXPECT_EQ(info.st_mtim.tv_sec, times[i % 2].tv_sec) << names[i];
      // Nanoseconds are compared too, as a time that had passed through a DOS stamp would come
      // back without its fraction and cut to an even second.
      EXPECT_EQ(info.st_mtim.tv_nsec, times[i % 2].tv_nsec) << names[i];
      EXPECT_EQ(Read("DST/" + names[i], c.drive), "contents " + std::to_string(i));
    }
  }
}

// A long-named file copied over its namesake at the target replaces it under the same host
// name, and nothing of the copy's own is left beside it.
TEST_F(CpCopyTest, ACopyOverALongNamedFileReplacesItUnderItsName) {
  Put("SRC/A long host name.txt", "new");
  Put("DST/A long host name.txt", "old");
  // Exactly one answer is given, for the one question expected. The alias that stands for the long
  // name must lead to the existing file, or a second file would appear beside it without a
  // question.
  gCpAnswers.assign({EE_YES});
  CpSource source = Source(Select("C:\\SRC"));
  EXPECT_EQ(LPOCPCOPYFILES(&source, "C:\\DST"), CP_DONE);
  ASSERT_EQ(gCpShown.size(), 1u) << "the overwrite question";
  EXPECT_NE(gCpShown[0].text.find("Overwrite"), std::string::npos);
  EXPECT_EQ(Tree("DST"), (std::vector<std::string>{"A long host name.txt"}));
  EXPECT_EQ(Read("DST/A long host name.txt"), "new");
}

// A file over 4 GB (sparse, so that it takes no room) is listed, totalled, copied and moved whole.
TEST_F(CpCopyTest, AFileOverFourGigabytesIsListedTotalledCopiedAndMovedWhole) {
  // The value is 4295032837, which needs 33 bits. Cut to 32 bits it would be 65541, so a size that
  // passed through a DWORD anywhere shows up as a plainly wrong figure.
  constexpr uint64_t kBig = (4ull << 30) + 65541;  // just over 4 GB
  struct statvfs host {};
  ASSERT_EQ(statvfs(Host("").c_str(), &host), 0);
  // The copy's space check asks for the file's whole size, holes included.
  if (uint64_t{host.f_bavail} * host.f_frsize < kBig + (1ull << 30))
    GTEST_SKIP() << "the host disk has less than 5 GB free: no room for a copy of a file over 4 GB";
  Put("SRC/BIG.DAT", "head");
  {
    // Opened for reading as well as writing, the file keeps its "head". Writing four bytes at kBig
    // - 4 makes it exactly kBig long, with a hole between the two words.
    std::fstream big(Host("SRC/BIG.DAT"), std::ios::in | std::ios::out | std::ios::binary);
    big.seekp(static_cast<std::streamoff>(kBig - 4));
    big << "tail";
  }
  ASSERT_EQ(std::filesystem::file_size(Host("SRC/BIG.DAT")), kBig);
  Folder("DST");
  LPFDBINSTANCE instance = Select("C:\\SRC");
  ASSERT_NE(instance, nullptr);
  // BIG.DAT is the only entry in SRC, so it stands at position 0.
  EXPECT_EQ(FdbGetEntrySize64(instance, 0), kBig) << "listed with its real size";
  uint64_t entries = 0, notes = 0, noted = 0;
  EXPECT_EQ(FdbGetTotalSelected64(instance, &entries, &notes, &noted, nullptr), kBig) << "totalled whole";
  // The information line's and the space check's figure is the disk's real free space.
  DWORD clamped = 0;
  // The DWORD can hold no figure from 4 GB up. The call is still needed, since
  // FileGetLastFreeBytes() gives the full figure of the query made last.
  ASSERT_EQ(LPOFILEGETFREEDISKSPACE('C', &clamped, nullptr), 0);
  EXPECT_GT(FileGetLastFreeBytes(), kBig);
  CpSource source = Source(instance);
  EXPECT_EQ(LPOCPCOPYFILES(&source, "C:\\DST"), CP_DONE);
  EXPECT_TRUE(gCpShown.empty()) << gCpShown.front().text;
  ASSERT_TRUE(Exists("DST/BIG.DAT"));
  EXPECT_EQ(std::filesystem::file_size(Host("DST/BIG.DAT")), kBig) << "copied whole";
  std::ifstream copy(Host("DST/BIG.DAT"), std::ios::binary);
  // One byte more than is read, and zeroed, so that both arrays end as C strings.
  char head[5] = {}, tail[5] = {};
  copy.read(head, 4);
  copy.seekg(static_cast<std::streamoff>(kBig - 4));
  copy.read(tail, 4);
  EXPECT_STREQ(head, "head");
  EXPECT_STREQ(tail, "tail");
  struct stat info {};
  ASSERT_EQ(stat(Host("DST/BIG.DAT").c_str(), &info), 0);
  // st_blocks counts units of 512 bytes. Less than 1 MB may be in use on the host for the whole
  // copy, which fails if the zeros of the hole were written out.
  EXPECT_LT(static_cast<uint64_t>(info.st_blocks) * 512, 1ull << 20) << "the holes stay holes";
  // Moved to another drive (a copy, then the source deleted), it arrives whole as well.
  CpSource moving = Source(Select("C:\\SRC"));
  EXPECT_EQ(LPOCPMOVEFILES(&moving, "E:\\", 1, 0), CP_DONE);
  EXPECT_TRUE(gCpShown.empty()) << gCpShown.front().text;
  ASSERT_TRUE(Exists("BIG.DAT", "drive_e"));
  EXPECT_EQ(std::filesystem::file_size(Host("BIG.DAT", "drive_e")), kBig);
  EXPECT_FALSE(Exists("SRC/BIG.DAT"));
}

TEST_F(CpCopyTest, AFolderThatVanishedIsReportedAndStopsTheCopy) {
  Put("SRC/A.TXT", "a");
  Put("SRC/GONE/B.TXT", "b");
  Folder("DST");
  LPFDBINSTANCE instance = Select("C:\\SRC");
  // The folder goes after the listing was made, so the copy still believes in GONE and meets its
  // absence only when it descends into it.
  std::filesystem::remove_all(Host("SRC/GONE"));
  CpSource source = Source(instance);
  // The operation had already begun when the folder was missed, so the result is CP_DONE and the
  // message alone tells of the trouble.
  EXPECT_EQ(LPOCPCOPYFILES(&source, "C:\\DST"), CP_DONE);
  ASSERT_FALSE(gCpShown.empty());
  EXPECT_NE(gCpShown.back().text.find("could not be read"), std::string::npos) << gCpShown.back().text;
}

// Two long names whose first aliases clash: the second shows under a later probe. Both keep
// their host names in a copy to another drive, each under the DOS name it had.
TEST_F(CpCopyTest, LongNamesWhoseAliasesClashKeepTheirHostNamesInACopy) {
  std::map<std::string, std::string> firstOwner;
  std::string a, b;
  for (int n = 0; b.empty() && n < 100000; ++n) {
    const std::string name = "A long host name " + std::to_string(n) + ".text";
    // emplace() leaves the map alone when the alias is taken and returns the entry already there.
    // That entry holds the earlier name and the current one is its rival; setting b ends the loop.
    const auto [it, fresh] = firstOwner.emplace(DosWantedName(name, 0), name);
    if (!fresh) a = it->second, b = name;
  }
  ASSERT_FALSE(b.empty()) << "no two names of the series share their first alias";
  Put("SRC/" + a, "first");
  Put("SRC/" + b, "second");
  Folder("DST", "drive_e");
  LPFDBINSTANCE instance = Select("C:\\SRC");
  std::map<std::string, std::string> dosNames;  // host name -> DOS name at the source
  for (const char* name : {a.c_str(), b.c_str()}) {
    // lastPosition is the index of the last entry and not a count, so the loop includes it. The
    // listing knows only DOS names, so the host is asked for the long name behind each until the
    // two files are told apart.
    for (WORD i = 0; i <= instance->lastPosition; ++i) {
      DosHostEntry host{};
      const std::string path = std::string("C:\\SRC\\") + instance->entries[i].name;
      if (DosGetHostEntry(path.c_str(), &host) == 0 && std::string(host.hostName) == name)
        dosNames[name] = instance->entries[i].name;
    }
  }
  // Both names must be present before they are looked up, as the map's brackets would otherwise
  // add an empty entry and the comparison below would mean nothing.
  ASSERT_EQ(dosNames.size(), 2u);
  ASSERT_NE(dosNames[a], dosNames[b]);
  CpSource source = Source(instance);
  EXPECT_EQ(LPOCPCOPYFILES(&source, "E:\\DST"), CP_DONE);
  EXPECT_TRUE(gCpShown.empty()) << gCpShown.front().text;
  // The tree is listed in sorted order, and which of the two names sorts first depends on the
  // numbers found, hence the smaller and then the larger.
  EXPECT_EQ(Tree("DST", "drive_e"), (std::vector<std::string>{std::min(a, b), std::max(a, b)}));
  for (const std::string& name : {a, b}) {
    DosHostEntry host{};
    // Each file is looked up under the DOS name it had at the source. Had the two aliases changed
    // places in the copy, the host name found there would be the other file's.
    const std::string copied = "E:\\DST\\" + dosNames[name];
    ASSERT_EQ(DosGetHostEntry(copied.c_str(), &host), 0) << copied;
    EXPECT_EQ(std::string(host.hostName), name) << "the copy keeps its alias and its host name";
  }
}

}  // namespace
