// The shredder and the eraser at work on a drop, loaded from their modules and given a
// service table of test doubles: what they ask, what they write, what they delete, and what
// they leave alone when the user says No or something fails.
#include <gtest/gtest.h>

#include "applets/applet_fake.h"
#include "services/ee_message.h"
#include "support/temp_machine.h"

namespace {

// Runs two applet modules, one that overwrites files before deleting them and one that only
// deletes, against in-memory services. A test fills `world` with entries, the order in which the
// walk gives them, the user's answers in the order of the questions, and sometimes a failure.
// `Drop` works out the totals and calls the applet, which calls back into `world` through the
// service table. The test then compares what `world` recorded: log, messages, progress figures and
// remaining entries. Both applets share one `world`, so a test that drops more than once clears
// the records it compares in between.
constexpr BYTE kPatternFill = 0x84;
// The text starts here and its terminator stands at 3584 + 403 = 3987, so fill resumes at 3988 and
// runs to the block's last byte, 4095.
constexpr size_t kPatternTextOffset = 3584;
constexpr size_t kBlock = 4096;
// Counted as `strlen` does, without the terminating zero.
constexpr size_t kPatternTextLength = 403;

// GoogleTest builds a new fixture for each test, so entries, answers and failures do not carry
// over from one test to the next. Members are destroyed in reverse order, which keeps `world`
// alive until both applets are gone.
struct AppletDrop : ::testing::Test {
  TempMachine machine;
  FakeServices world;
  LoadedApplet shredder{MULCHER_MODULE};
  LoadedApplet eraser{WIPELING_MODULE};
  CpSource source{CP_SOURCE_SELECTION, nullptr};

  // A module handle below 32 is a load error code, so the entry points are called only after both
  // handles pass. The two applets get the same table and record, which is why one log serves
  // either of them.
  void SetUp() override {
    ASSERT_GE(shredder.module, 32);
    ASSERT_GE(eraser.module, 32);
    ASSERT_EQ(shredder.initialize(world.Table(), &world.record, shredder.module), 0);
    ASSERT_EQ(eraser.initialize(world.Table(), &world.record, eraser.module), 0);
    // Whatever initializing logged is dropped, so that a test's log starts with its own drop.
    world.log.clear();
  }

  // Drops the walk's entries on `applet`, with the totals the slate would give.
  void Drop(const LoadedApplet& applet) {
    // Folders count as entries too and must be in `world.files`, because `at` throws for a path
    // that is not there. A folder with files of 10 and 20 bytes gives count 3 and size 30.
    DWORD count = 0, size = 0;
    for (const std::string& path : world.walk) {
      ++count;
      size += static_cast<DWORD>(world.files.at(path).data.size());
    }
    // The last argument is the notes total. It stays 0 here even when `world.notes` is filled.
    EXPECT_EQ(applet.buttonUp(&source, count, size, 0), 0);
  }

  // The messages shown, by a piece of their text.
  int Asked(const std::string& piece) const {
    // Matches a piece of text anywhere in a message, so the wording matters: "Do you want to
    // shred" finds the plain confirmation but not the attribute question, which ends in "Do you
    // want it shredded?".
    return static_cast<int>(std::count_if(world.messages.begin(), world.messages.end(), [&](const FakeMessage& m) {
      return m.text.find(piece) != std::string::npos;
    }));
  }

  // Every way out leaves no trace of the operation.
  void ExpectCleanedUp() const {
    EXPECT_EQ(world.progressOpen, 0) << "the progress dialog is closed";
    EXPECT_FALSE(world.walkActive) << "the walk is ended";
    EXPECT_EQ(world.dropLocks, 0);
    // Holds for the eraser as well, with 0 freed and 0 allocated.
    EXPECT_EQ(world.dropsFreed, world.dropsAllocated) << "the pattern block is freed";
    // An assertion rather than an expectation, because `back()` on the next line needs at least
    // one recorded path.
    ASSERT_FALSE(world.setPaths.empty());
    EXPECT_EQ(world.setPaths.back(), "C:\\WORK") << "the drive's current directory is put back";
  }
};

// The pattern block as the shredder wrote it over a file of at least one block, checked
// byte for byte against its layout.
std::string PatternBlock(const std::string& written) {
  // Expectations are used throughout, since GoogleTest's ASSERT macros cannot be used in a
  // function that returns a value.
  std::string block = written.substr(0, kBlock);
  EXPECT_EQ(block.size(), kBlock);
  // The first byte that is not fill must be at 3584, which proves bytes 0 to 3583 in one check.
  EXPECT_EQ(block.find_first_not_of(static_cast<char>(kPatternFill)), kPatternTextOffset);
  EXPECT_EQ(block.compare(kPatternTextOffset, 16, "Hear instruction"), 0) << "the passage on wisdom";
  EXPECT_EQ(std::strlen(block.c_str() + kPatternTextOffset), kPatternTextLength);
  // The search starts one past the terminator, at 3988. Finding nothing means that the tail is
  // fill up to the end of the block.
  EXPECT_EQ(block.find_first_not_of(static_cast<char>(kPatternFill), kPatternTextOffset + kPatternTextLength + 1),
            std::string::npos);
  return block;
}

// `length` bytes of the block repeated from the file's start.
std::string Pattern(const std::string& block, size_t length) {
  // For 5000 bytes this appends 4096 and then 904; for 0 the loop does not run and the result is
  // empty. The block must not be empty, or `out` would never grow.
  std::string out;
  while (out.size() < length) out += block.substr(0, std::min(kBlock, length - out.size()));
  return out;
}

// Three entries need only two answers: Yes covers A.TXT alone, while All on B.TXT also covers the
// folder that follows. The walk lists the files ahead of their folder, as a folder can go only
// once it is empty.
TEST_F(AppletDrop, ShredsTheFilesOfAFolderBeforeRemovingIt) {
  world.Folder("C:\\WORK\\DIR");
  world.File("C:\\WORK\\DIR\\A.TXT", 10);
  world.File("C:\\WORK\\DIR\\B.TXT", 20);
  world.walk = {"C:\\WORK\\DIR\\A.TXT", "C:\\WORK\\DIR\\B.TXT", "C:\\WORK\\DIR"};
  world.answers = {EE_YES, EE_ALL};
  Drop(shredder);

  EXPECT_EQ(world.context, 116);
  EXPECT_EQ(world.progressTitle, "Shred In Progress");
  EXPECT_EQ(world.progressTotal, 3u + 30u) << "entries and bytes";
  EXPECT_EQ(world.Logged("open ").size(), 2u);
  EXPECT_EQ(world.Logged("delete "),
            (std::vector<std::string>{"delete C:\\WORK\\DIR\\A.TXT", "delete C:\\WORK\\DIR\\B.TXT"}));
  EXPECT_EQ(world.log.back(), "progress closed");
  EXPECT_EQ(world.Logged("rmdir "), std::vector<std::string>{"rmdir C:\\WORK\\DIR"});
  EXPECT_TRUE(world.files.empty());
  // Ten bytes end long before the text at 3584, so a small file receives fill and nothing else.
  EXPECT_EQ(world.deletedData["C:\\WORK\\DIR\\A.TXT"], std::string(10, static_cast<char>(kPatternFill)));
  EXPECT_EQ(Asked("Do you want to shred"), 2) << "All to the confirmation stops it";
  ASSERT_FALSE(world.messages.empty());
  EXPECT_EQ(world.messages[0].title, "Confirm Shred");
  EXPECT_EQ(world.messages[0].text, "*YANSQ!Do you want to shred\n<C:\\WORK\\DIR\\A.TXT>?");
  EXPECT_EQ(world.setPaths.front(), "C:\\") << "the drive's root is current while folders go";
  EXPECT_EQ(world.updates.back(), 33u) << "the finished figure";
  ExpectCleanedUp();
}

// Whole blocks are written first and then the remainder, even when that is empty: 8192 gives 4096,
// 4096 and 0, and 5000 gives 4096 and 904. An empty file still gets its one write of 0 bytes.
TEST_F(AppletDrop, WritesThePatternInBlocksOverTheWholeLength) {
  struct Case {
    size_t size;
    std::vector<std::string> writes;
  };
  const Case cases[] = {
      {8192, {"write C:\\F 4096", "write C:\\F 4096", "write C:\\F 0"}},
      {5000, {"write C:\\F 4096", "write C:\\F 904"}},
      {0, {"write C:\\F 0"}},
      {100, {"write C:\\F 100"}},
  };
  std::string block;
  for (const Case& c : cases) {
    world.log.clear();
    world.File("C:\\F", c.size);
    world.walk = {"C:\\F"};
    world.answers = {EE_YES};
    Drop(shredder);
    const std::string& written = world.deletedData["C:\\F"];
    // The block is taken from the first case, which therefore has to be at least 4096 bytes long.
    // The later cases are compared with that same block.
    if (block.empty()) block = PatternBlock(written);
    EXPECT_EQ(world.Logged("write "), c.writes) << c.size;
    EXPECT_EQ(written.size(), c.size) << "the file keeps its length";
    // Compared as a truth value, so a failure prints the size and not thousands of pattern bytes.
    EXPECT_TRUE(written == Pattern(block, c.size)) << c.size << ": every stretch holds the block";
    EXPECT_EQ(world.Logged("close ").size(), 1u);
    EXPECT_FALSE(world.files.count("C:\\F"));
  }
  // A last partial stretch of 904 bytes holds the block's first bytes: all 84h.
  EXPECT_EQ(Pattern(block, 5000).substr(kBlock), std::string(904, static_cast<char>(kPatternFill)));
}

// An attribute question takes the place of the plain confirmation, and one question per file is
// enough. The five files thus use four answers: one for HR, one for R1, none for R2, and one each
// for P1 and P2.
TEST_F(AppletDrop, AttributeQuestionsAndAllMemories) {
  world.File("C:\\HR.TXT", 5, DOS_ATTR_HIDDEN | DOS_ATTR_READONLY | DOS_ATTR_ARCHIVE);
  world.File("C:\\R1.TXT", 5, DOS_ATTR_READONLY);
  world.File("C:\\R2.TXT", 5, DOS_ATTR_READONLY);
  world.File("C:\\P1.TXT", 5);
  world.File("C:\\P2.TXT", 5);
  world.walk = {"C:\\HR.TXT", "C:\\R1.TXT", "C:\\R2.TXT", "C:\\P1.TXT", "C:\\P2.TXT"};
  // Hidden and read-only: Yes to "is Hidden" alone; All to the first "is Read Only";
  // the plain files are still confirmed one by one.
  world.answers = {EE_YES, EE_ALL, EE_YES, EE_YES};
  Drop(shredder);

  EXPECT_EQ(Asked("is Hidden"), 1);
  EXPECT_EQ(Asked("is Read Only"), 1) << "the second read-only file is shredded unasked";
  EXPECT_EQ(Asked("Do you want to shred"), 2) << "only the two plain files are confirmed";
  EXPECT_EQ(world.messages[0].text, "*YANSL!<C:\\HR.TXT>\nis Hidden.\nDo you want it shredded?");
  // The file starts with read-only 1, hidden 2 and archive 32, together 35; only the 32 is left.
  EXPECT_EQ(world.Logged("attributes C:\\HR.TXT"), std::vector<std::string>{"attributes C:\\HR.TXT 32"})
      << "read-only, hidden and system off, archive kept";
  EXPECT_TRUE(world.files.empty());
}

// With three attributes set, the single message shows which is asked about first. The No then
// leaves the file without any attribute change having been logged.
TEST_F(AppletDrop, SystemBeforeHiddenBeforeReadOnly) {
  world.File("C:\\SHR.SYS", 5, DOS_ATTR_SYSTEM | DOS_ATTR_HIDDEN | DOS_ATTR_READONLY);
  world.walk = {"C:\\SHR.SYS"};
  world.answers = {EE_NO};
  Drop(eraser);
  ASSERT_EQ(world.messages.size(), 1u);
  EXPECT_EQ(world.messages[0].text, "*YANSL!<C:\\SHR.SYS>\nhas the System attribute.\nDo you want it erased?");
  EXPECT_TRUE(world.files.count("C:\\SHR.SYS"));
  EXPECT_TRUE(world.Logged("attributes ").empty());
}

// A Yes to the note question is only provisional: the confirmation that follows can still turn the
// entry down, and then neither note nor attributes may have changed.
TEST_F(AppletDrop, ANoteIsErasedOnlyWithItsEntry) {
  world.File("C:\\NOTED.TXT", 5, DOS_ATTR_READONLY);
  world.File("C:\\KEPT.TXT", 5);
  world.notes = {"C:\\NOTED.TXT", "C:\\KEPT.TXT"};
  world.walk = {"C:\\KEPT.TXT", "C:\\NOTED.TXT"};
  // KEPT: Yes to the note, No to the confirmation. NOTED: Yes to the note, Yes to the
  // confirmation (its read-only bit is to be cleared by the note's Yes: no attribute question).
  world.answers = {EE_YES, EE_NO, EE_YES, EE_YES};
  Drop(eraser);

  EXPECT_EQ(world.messages[0].text, "*YANSQ!<C:\\KEPT.TXT>\nhas a Note associated to it.\nDo you want it erased?");
  // Counts the confirmations for KEPT and NOTED. The note question reads "Do you want it erased?"
  // and does not match this piece.
  EXPECT_EQ(Asked("Do you want to erase"), 2) << "the note question, then the confirmation";
  EXPECT_EQ(Asked("is Read Only"), 0);
  EXPECT_TRUE(world.files.count("C:\\KEPT.TXT")) << "No leaves the entry";
  EXPECT_EQ(world.files["C:\\KEPT.TXT"].attribute, 0);
  EXPECT_TRUE(world.notes.count("C:\\KEPT.TXT")) << "and its note";
  EXPECT_TRUE(world.Logged("attributes C:\\KEPT.TXT").empty()) << "nothing changed on a No";
  EXPECT_FALSE(world.files.count("C:\\NOTED.TXT"));
  EXPECT_FALSE(world.notes.count("C:\\NOTED.TXT"));
  const std::vector<std::string>& log = world.log;
  auto deleted = std::find(log.begin(), log.end(), "delete C:\\NOTED.TXT");
  auto erased = std::find(log.begin(), log.end(), "erase note C:\\NOTED.TXT");
  // `find` returns the end when a line is absent, so a missing deletion fails this comparison. A
  // missing note line would pass it; the check on `world.notes` above covers that case.
  EXPECT_LT(deleted, erased) << "the note goes after the file";
}

TEST_F(AppletDrop, NoInsideAFolderLeavesTheFileAndTheFolder) {
  world.Folder("C:\\DIR");
  world.File("C:\\DIR\\A", 5);
  world.File("C:\\DIR\\B", 5);
  world.walk = {"C:\\DIR\\A", "C:\\DIR\\B", "C:\\DIR"};
  world.answers = {EE_NO, EE_YES, EE_YES};
  Drop(shredder);
  EXPECT_TRUE(world.files.count("C:\\DIR\\A"));
  EXPECT_FALSE(world.files.count("C:\\DIR\\B"));
  // The log records the attempt and not its success, so the removal appears here although the
  // folder is still present below.
  EXPECT_EQ(world.Logged("rmdir "), std::vector<std::string>{"rmdir C:\\DIR"}) << "still tried";
  EXPECT_TRUE(world.files.count("C:\\DIR"));
  EXPECT_EQ(world.Logged("open C:\\DIR\\A").size(), 0u) << "a skipped file is not written";
  ExpectCleanedUp();
}

// Two answers give two messages, so C is never asked about once B's question is answered with
// Stop.
TEST_F(AppletDrop, StopInAQuestionEndsAtOnce) {
  world.File("C:\\A", 5);
  world.File("C:\\B", 5);
  world.File("C:\\C", 5);
  world.walk = {"C:\\A", "C:\\B", "C:\\C"};
  world.answers = {EE_YES, EE_STOP};
  Drop(shredder);
  EXPECT_FALSE(world.files.count("C:\\A")) << "what is done stays done";
  EXPECT_TRUE(world.files.count("C:\\B"));
  EXPECT_TRUE(world.files.count("C:\\C"));
  EXPECT_EQ(world.messages.size(), 2u);
  EXPECT_EQ(world.aborts, 2) << "the probe walk, then the stopped one";
  ExpectCleanedUp();
}

TEST_F(AppletDrop, ProgressStopBeforeAnEntryLeavesIt) {
  world.File("C:\\A", 5);
  world.File("C:\\B", 5);
  world.walk = {"C:\\A", "C:\\B"};
  world.answers = {EE_ALL};
  // Updates are counted from 1. The All to A's confirmation has been given by then, so only the
  // progress stop keeps the two files.
  world.stopAtUpdate = 1;  // the update before A is deleted
  Drop(eraser);
  EXPECT_EQ(world.files.size(), 2u);
  EXPECT_TRUE(world.Logged("delete ").empty());
  ExpectCleanedUp();
}

// Of 12288 bytes, 8192 are overwritten when the third update reports Stop. The handle must still
// be closed and the read-only bit restored, because the file stays.
TEST_F(AppletDrop, ProgressStopDuringTheOverwritingKeepsThatFileAndSaysSo) {
  world.File("C:\\BIG", 3 * kBlock, DOS_ATTR_READONLY);
  world.File("C:\\NEXT", 5);
  world.walk = {"C:\\BIG", "C:\\NEXT"};
  world.answers = {EE_ALL, EE_OKAY};  // All to read-only; Okay to the notice
  world.stopAtUpdate = 3;             // before deletion, first block, second block
  Drop(shredder);
  EXPECT_EQ(world.Logged("write ").size(), 2u);
  EXPECT_EQ(world.Logged("close ").size(), 1u);
  ASSERT_TRUE(world.files.count("C:\\BIG")) << "a third of it still holds its data";
  EXPECT_TRUE(world.Logged("delete C:\\BIG").empty());
  EXPECT_EQ(world.files["C:\\BIG"].attribute, DOS_ATTR_READONLY) << "its attributes are put back";
  EXPECT_EQ(Asked("<C:\\BIG>\nwas only partly overwritten.\nIt was not deleted"), 1);
  EXPECT_TRUE(world.files.count("C:\\NEXT")) << "the walk ends";
  ExpectCleanedUp();
}

// The same file stopped two updates later: all 12288 bytes are written, so it is deleted without a
// notice. The Stop still counts for the walk, which is why NEXT remains.
TEST_F(AppletDrop, ProgressStopAfterTheLastBlockStillDeletesTheOverwrittenFile) {
  world.File("C:\\BIG", 3 * kBlock);
  world.File("C:\\NEXT", 5);
  world.walk = {"C:\\BIG", "C:\\NEXT"};
  world.answers = {EE_ALL};
  world.stopAtUpdate = 5;  // before deletion, three whole blocks, the empty remainder
  Drop(shredder);
  EXPECT_FALSE(world.files.count("C:\\BIG")) << "every byte was written over";
  EXPECT_EQ(Asked("partly overwritten"), 0);
  EXPECT_TRUE(world.files.count("C:\\NEXT")) << "the walk ends";
  ExpectCleanedUp();
}

// S takes two writes, 4096 and 904, so the failures hit the second write and the first. A file
// that was opened is closed once even after a failed write; one that never opened is not closed at
// all. A failed close also keeps the file, although its data was written.
TEST_F(AppletDrop, AFileThatCannotBeOverwrittenIsKeptAndTheUserTold) {
  struct Case {
    const char* name;
    void (*inject)(FakeServices&);
    size_t closes;
  };
  const Case cases[] = {
      {"open fails", [](FakeServices& w) { w.failOpen = {"C:\\S"}; }, 0},
      {"write fails", [](FakeServices& w) { w.failWriteAt = 2; }, 1},
      {"short write", [](FakeServices& w) { w.shortWriteAt = 1; }, 1},
      {"close fails", [](FakeServices& w) { w.failClose = {"C:\\S"}; }, 1},
  };
  for (const Case& c : cases) {
    FakeServices& w = world;
    w.log.clear();
    w.messages.clear();
    w.failOpen.clear();
    w.failClose.clear();
    // One `world` serves the four cases, so the previous failure is removed first. This has to
    // come before `inject`, which sets the next one.
    w.failWriteAt = w.shortWriteAt = w.writes = 0;
    w.File("C:\\S", 5000, DOS_ATTR_READONLY, 's');
    w.File("C:\\T", 10);
    w.walk = {"C:\\S", "C:\\T"};
    c.inject(w);
    w.answers = {EE_YES, EE_OKAY, EE_YES};  // Yes to read-only; Okay to the notice; Yes to T
    Drop(shredder);
    EXPECT_TRUE(w.files.count("C:\\S")) << c.name;
    EXPECT_EQ(w.files["C:\\S"].attribute, DOS_ATTR_READONLY) << c.name << ": its attributes are put back";
    EXPECT_TRUE(w.Logged("delete C:\\S").empty()) << c.name;
    EXPECT_EQ(w.Logged("close C:\\S").size(), c.closes) << c.name;
    EXPECT_EQ(Asked("<C:\\S>\ncould not be overwritten.\nIt was not shredded"), 1) << c.name;
    EXPECT_EQ(w.messages[1].title, "Shredder") << c.name;
    EXPECT_FALSE(w.files.count("C:\\T")) << c.name << ": the walk goes on";
    // This record lies outside `world`, so it is emptied by hand between cases.
    fake::gOpen.clear();
  }
}

// All has already been given, so T would go without a question if the Stop did not end the walk.
TEST_F(AppletDrop, StopAtTheNotOverwrittenNoticeEndsTheOperation) {
  world.File("C:\\S", 10);
  world.File("C:\\T", 10);
  world.walk = {"C:\\S", "C:\\T"};
  world.failOpen = {"C:\\S"};
  world.answers = {EE_ALL, EE_STOP};
  Drop(shredder);
  EXPECT_EQ(world.files.size(), 2u);
  ExpectCleanedUp();
}

// Both questions are answered Yes, so only the failed deletion can explain the kept note and the
// hidden bit.
TEST_F(AppletDrop, AFailedDeletionKeepsAttributesAndNote) {
  world.File("C:\\LOCKED", 5, DOS_ATTR_HIDDEN);
  world.notes = {"C:\\LOCKED"};
  world.failDelete = {"C:\\LOCKED"};
  world.walk = {"C:\\LOCKED"};
  world.answers = {EE_YES, EE_YES};
  Drop(eraser);
  EXPECT_EQ(world.files["C:\\LOCKED"].attribute, DOS_ATTR_HIDDEN);
  EXPECT_TRUE(world.notes.count("C:\\LOCKED"));
}

TEST_F(AppletDrop, TheDriveMustBeReadyAndWritable) {
  world.File("C:\\A", 5);
  world.walk = {"C:\\A"};
  // The first figure is 0 when the drive is ready, the second is 1 when it can be written. The
  // first state fails on both counts yet gives the "not ready" message, so readiness is looked at
  // first. Retry moves on to the next state.
  world.driveStates = {{21, 0}, {0, 1}};
  world.answers = {EE_RETRY, EE_YES};
  Drop(shredder);
  EXPECT_EQ(world.messages[0].title, "Shredder");
  EXPECT_EQ(world.messages[0].text, "*RS  H!Drive C is not ready.");
  EXPECT_FALSE(world.files.count("C:\\A")) << "Retry goes on once the drive is there";

  // Both records are cleared so that the checks below, on the message count and on the absence of
  // progress lines, see the second drop alone.
  world.messages.clear();
  world.log.clear();
  world.File("C:\\A", 5);
  world.driveStates = {{0, 0}, {0, 0}};
  world.answers = {EE_RETRY, EE_STOP};
  Drop(eraser);
  EXPECT_EQ(world.messages.size(), 2u);
  EXPECT_EQ(world.messages[1].text, "*RS  H!Drive C is not write enabled.");
  EXPECT_TRUE(world.files.count("C:\\A"));
  EXPECT_TRUE(world.Logged("progress").empty()) << "Stop returns before the progress dialog opens";
  EXPECT_FALSE(world.walkActive);
}

TEST_F(AppletDrop, TheEraserCountsEntriesAndNeverWrites) {
  world.Folder("C:\\D");
  world.File("C:\\D\\A", 5000);
  world.File("C:\\D\\B", 7);
  world.walk = {"C:\\D\\A", "C:\\D\\B", "C:\\D"};
  world.answers = {EE_NO, EE_ALL};
  Drop(eraser);
  EXPECT_EQ(world.progressTitle, "Erase In Progress");
  // The 5007 bytes are left out of the total, unlike the shredder's, which adds bytes to entries.
  EXPECT_EQ(world.progressTotal, 3u);
  EXPECT_TRUE(world.Logged("open ").empty());
  EXPECT_TRUE(world.Logged("write ").empty());
  EXPECT_EQ(world.messages[0].title, "Confirm Erase");
  // Skip A (1 done), delete B (reported at 1, then 2), the folder (2, then 3), finished (3).
  EXPECT_EQ(world.updates, (std::vector<DWORD>{0, 1, 2, 3}));
  EXPECT_TRUE(world.files.count("C:\\D\\A"));
  EXPECT_EQ(world.dropsAllocated, 0) << "no pattern block";
  ExpectCleanedUp();
}

// The total is 2 entries plus 150 bytes. Skipped bytes must be counted or the bar would end short:
// 100 for A's bytes, 101 with A itself, 151 with B's 50 bytes, 152 with B.
TEST_F(AppletDrop, ShredderProgressCountsSkippedBytes) {
  world.File("C:\\A", 100);
  world.File("C:\\B", 50);
  world.walk = {"C:\\A", "C:\\B"};
  world.answers = {EE_NO, EE_YES};
  Drop(shredder);
  // Skip A: 100 bytes then the entry; B: before deletion, its one block, then the finish.
  EXPECT_EQ(world.updates, (std::vector<DWORD>{100, 101, 151, 152}));
  EXPECT_EQ(world.progressTotal, 152u);
}

TEST_F(AppletDrop, ReportsAndUnreadableFolders) {
  struct Case {
    const LoadedApplet* applet;
    DWORD count;
    WORD firstResult;
    WORD unit, function, checkpoint;
  };
  const Case cases[] = {
      {&shredder, 0, CP_WALK_ENTRY, 430, 4301, 2},
      {&eraser, 0, CP_WALK_ENTRY, 270, 2701, 2},
  };
  // The totals say 0 entries while the walk delivers one, a contradiction the applets report. The
  // fake report is thrown as an exception, so the line after the call is reached only when no
  // report was made.
  for (const Case& c : cases) {
    world.firstResult = c.firstResult;
    try {
      c.applet->buttonUp(&source, c.count, 0, 0);
      ADD_FAILURE() << "no report";
    } catch (const FakeReport& report) {
      EXPECT_EQ(report.context, 116);
      EXPECT_EQ(report.unit, c.unit);
      EXPECT_EQ(report.function, c.function);
      EXPECT_EQ(report.checkpoint, c.checkpoint);
    }
  }

  // A walk that gives nothing for a selection with entries has left every selected folder
  // out (links out of the drive, or into a folder they lie in) and has said so itself:
  // nothing is asked, touched or reported.
  for (const LoadedApplet* applet : {&shredder, &eraser}) {
    world.firstResult = CP_WALK_END;
    EXPECT_EQ(applet->buttonUp(&source, 1, 0, 0), 0);
    EXPECT_TRUE(world.messages.empty());
    EXPECT_TRUE(world.Logged("progress").empty());
  }

  // A first folder that cannot be read is told, and nothing is touched.
  world.firstResult = CP_WALK_UNREADABLE;
  world.answers = {EE_OKAY};
  // Called directly because `Drop` takes its totals from `world.walk`, which is still empty here.
  shredder.buttonUp(&source, 3, 10, 0);
  ASSERT_EQ(world.messages.size(), 1u);
  EXPECT_EQ(world.messages[0].text, "*O   H!A folder of the selection could not be read.\nNothing was shredded.");
  EXPECT_TRUE(world.Logged("progress").empty());

  // One met later ends the walk, and is told once the progress dialog has gone.
  world.firstResult = CP_WALK_ENTRY;
  world.messages.clear();
  world.log.clear();
  world.File("C:\\A", 5);
  world.walk = {"C:\\A"};
  // This is the result given after the last entry in place of a normal end, so A is asked about
  // and erased before the unreadable folder comes up.
  world.walkEnd = CP_WALK_UNREADABLE;
  world.answers = {EE_YES, EE_OKAY};
  Drop(eraser);
  ASSERT_EQ(world.messages.size(), 2u);
  EXPECT_EQ(world.messages[1].text,
            "*O   H!A folder of the selection could not be read.\nWhat it holds was not erased.");
  // Questions are logged along with the other calls. The notice being last, after the one
  // "progress closed", proves the order.
  EXPECT_EQ(world.log.back(), "ask " + world.messages[1].text);
  EXPECT_EQ(world.Logged("progress closed").size(), 1u);
  ExpectCleanedUp();
}

}  // namespace
