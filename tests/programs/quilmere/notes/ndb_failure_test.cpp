// The notes database under failing drives: whatever call of a save fails (create, write,
// rename, delete, a full disk), every note that was there before is still there, with its
// own text, in memory and after a restart; damaged files are refused, never written over.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "notes/ndb_fixture.h"

namespace {

using Model = std::map<std::string, std::string>;

// One operation on the database paired with its expected effect on the model. `apply` is used only
// when `run` returned 0, so the two must describe the same change.
struct Step {
  const char* what;
  std::function<WORD()> run;
  std::function<void(Model&)> apply;
};

// Does nothing when the source is absent, which happens when the injected fault made the insert of
// that note fail earlier in the run.
void MoveKey(Model& m, const char* from, const char* to) {
  auto found = m.find(from);
  if (found == m.end()) return;
  m[to] = found->second;
  m.erase(found);
}

// The order matters: the steps make the database, add to a directory, open a second one, replace,
// change and rename, and end by deleting every note, so that a fault can also fall into the
// removal of the database.
std::vector<Step> Steps() {
  // The lambdas capture the pointers by value, so paths and texts must outlive the steps; string
  // literals do.
  auto insert = [](const char* path, const char* text) {
    return Step{path, [=] { return LPONDBINSERTNOTE(path, text); }, [=](Model& m) { m[path] = text; }};
  };
  auto remove = [](const char* path) {
    return Step{path, [=] { return LPONDBDELETENOTE(path); }, [=](Model& m) { m.erase(path); }};
  };
  return {
      insert("F:\\A\\ONE", "one"),
      insert("F:\\A\\TWO", "two"),
      insert("F:\\B\\THREE", "three"),
      insert("F:\\A\\ONE", "one again"),
      insert("F:\\A\\FOUR", "four"),
      {"change text", [] { return LPONDBCHANGETEXTOFNOTE("F:\\A\\TWO", "two changed"); },
       [](Model& m) { m["F:\\A\\TWO"] = "two changed"; }},
      remove("F:\\A\\ONE"),
      {"rename note", [] { return LPONDBRENAMENOTE("F:\\A\\TWO", "F:\\A\\SIX"); },
       [](Model& m) { MoveKey(m, "F:\\A\\TWO", "F:\\A\\SIX"); }},
      {"rename directory", [] { return LPONDBRENAMEDIRECTORY("F:\\B", "F:\\C"); },
       [](Model& m) { MoveKey(m, "F:\\B\\THREE", "F:\\C\\THREE"); }},
      remove("F:\\C\\THREE"),
      remove("F:\\A\\FOUR"),
      remove("F:\\A\\SIX"),
  };
}

// Every path that a step names, before or after a rename. A new step with a new path needs it here
// too, or a stray note on it would go unnoticed.
const char* const kEveryPath[] = {"F:\\A\\ONE", "F:\\A\\TWO",   "F:\\A\\FOUR",
                                  "F:\\A\\SIX", "F:\\B\\THREE", "F:\\C\\THREE"};

// A note in the model must have exactly its text. For one outside it any answer beginning with
// "(code" will do, since the code depends on whether the directory or the whole database is
// missing.
void ExpectModel(const Model& model, const std::string& where) {
  for (const char* path : kEveryPath) {
    auto found = model.find(path);
    std::string note = NoteOf(path);
    if (found != model.end())
      EXPECT_EQ(note, found->second) << where << ": " << path;
    else
      EXPECT_EQ(note.rfind("(code", 0), 0u) << where << ": " << path << " has " << note;
  }
}

// Runs the steps on a drive whose `fault`-th call of one kind fails; true when some step
// reported a failure.
bool RunWithFault(const std::string& fault) {
  // The fault line lands in the section of drive F, so C: and E: are not affected by it.
  NdbFixture f("F=drive_f\n[Drive F]\nType=fixed\n" + fault + "\n");
  Model model;
  bool failed = false;
  // A failed step leaves the model alone, so the checks then demand the state from before that
  // step. Later steps still run, on top of whatever the failure left.
  for (const Step& step : Steps()) {
    WORD code = step.run();
    if (code == 0)
      step.apply(model);
    else
      failed = true;
    std::string where = fault + " after " + step.what + " (" + std::to_string(code) + ")";
    ExpectModel(model, where);
    // A save that succeeded leaves no previous version behind.
    if (code == 0) {
      // These are the previous versions of the index, the list and the texts, in that order. A
      // step that failed is not held to this.
      for (const char* previous : {"QUORVANE.V10", "REDIRIR.V10", "TALLOWEN.V10"})
        EXPECT_FALSE(f.Exists(f.NotesFile(previous, "drive_f"))) << where << ": " << previous << " is left";
    }
    // Memory and disk are checked separately, and the next step starts from what was really saved.
    NdbFixture::Restart();
    ExpectModel(model, where + ", restarted");
  }
  return failed;
}

}  // namespace

// Tries each kind of call at positions 1 to 40, each run on a fresh fixture. With "FailWrite=3,29"
// the third write on F: fails with code 29.
TEST(NotesDatabaseFailures, EveryFailingCallLosesNothing) {
  for (const char* kind : {"FailWrite", "FailCreate", "FailRename", "FailDelete"}) {
    int failures = 0;
    for (int n = 1; n <= 40; ++n)
      if (RunWithFault(std::string(kind) + "=" + std::to_string(n) + ",29")) ++failures;
    // Positions past the last call of a run never fire and pass trivially, so at least one run per
    // kind must have seen a failure.
    EXPECT_GT(failures, 0) << kind << " never reached a save";
  }
}

TEST(NotesDatabaseFailures, FailedIndexWriteKeepsThePreviousIndex) {
  // Writes on F: 1 texts, 2 list, 3 index of the first note; 4 texts, 5 list, 6 index.
  NdbFixture f("F=drive_f\n[Drive F]\nType=fixed\nFailWrite=6,29\n");
  ASSERT_EQ(LPONDBINSERTNOTE("F:\\A\\ONE", "one"), 0);
  std::vector<uint8_t> before = f.Bytes(f.NotesFile("VANTIS.V10", "drive_f"));
  // The insert hands the drive's own code, 29, on to the caller.
  EXPECT_EQ(LPONDBINSERTNOTE("F:\\B\\TWO", "two"), 29);
  EXPECT_EQ(f.Bytes(f.NotesFile("VANTIS.V10", "drive_f")), before);
  // The list and texts of the second directory were written before the index failed. They must go
  // as well, because number 2 would be passed over later if its files were left.
  for (const char* previous : {"QUORVANE.V10", "REDIRIR.V10", "TALLOWEN.V10", "BAEJ0002.V10", "CANI0002.V10"})
    EXPECT_FALSE(f.Exists(f.NotesFile(previous, "drive_f"))) << previous;
  NdbFixture::Restart();
  EXPECT_EQ(NoteOf("F:\\A\\ONE"), "one");
  EXPECT_EQ(NoteOf("F:\\B\\TWO"), "(code 4099)");
}

TEST(NotesDatabaseFailures, FullDiskKeepsEveryEarlierNote) {
  // Forty slots of 255 bytes would need 10200 bytes, so a disk of 6000 must refuse an insert
  // before the loop runs out.
  NdbFixture f("F=drive_f\n[Drive F]\nType=fixed\nCapacity=6000\n");
  std::vector<std::string> kept;
  WORD code = 0;
  for (int i = 0; i < 40 && code == 0; ++i) {
    std::string path = "F:\\A\\N" + std::to_string(i);
    code = LPONDBINSERTNOTE(path.c_str(), path.c_str());
    // Only notes whose insert succeeded are promised to be there afterwards; the path doubles as
    // the text, to catch mixed-up slots.
    if (code == 0) kept.push_back(path);
  }
  ASSERT_NE(code, 0) << "the disk never filled";
  ASSERT_FALSE(kept.empty());
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& path : kept) EXPECT_EQ(NoteOf(path.c_str()), path) << pass;
    NdbFixture::Restart();
  }
  // The failed save has to put the earlier texts back under their own name, leaving no previous
  // version behind.
  EXPECT_FALSE(f.Exists(f.NotesFile("TALLOWEN.V10", "drive_f")));
  // Deleting must still work on the disk that has just refused an insert, otherwise the user could
  // not make room.
  EXPECT_EQ(LPONDBDELETENOTE(kept.front().c_str()), 0);
  EXPECT_EQ(NoteOf(kept.back().c_str()), kept.back());
}

TEST(NotesDatabaseFailures, InterruptedSaveIsRecoveredFromThePreviousVersion) {
  NdbFixture f;
  ASSERT_EQ(LPONDBINSERTNOTE("E:\\A\\ONE", "one"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("E:\\A\\TWO", "two"), 0);
  std::string index = f.NotesFile("VANTIS.V10", "drive_e");
  std::string list = f.NotesFile("BAEJ0001.V10", "drive_e");
  std::string texts = f.NotesFile("CANI0001.V10", "drive_e");
  // The program stopped in the middle of each save: the old file under the previous-version
  // name, the new one missing or cut short.
  std::filesystem::rename(index, f.NotesFile("QUORVANE.V10", "drive_e"));
  std::filesystem::rename(list, f.NotesFile("REDIRIR.V10", "drive_e"));
  // Two bytes are less than the 30-byte list header, and the 100 bytes of texts below are less
  // than one slot, so neither can pass for a complete file. The index is missing altogether.
  f.Put(list, {0x43, 0x41});
  std::filesystem::rename(texts, f.NotesFile("TALLOWEN.V10", "drive_e"));
  f.Put(texts, std::vector<uint8_t>(100, 'z'));
  NdbFixture::Restart();
  EXPECT_EQ(NoteOf("E:\\A\\ONE"), "one");
  EXPECT_EQ(NoteOf("E:\\A\\TWO"), "two");
  EXPECT_TRUE(f.Exists(index));
  EXPECT_FALSE(f.Exists(f.NotesFile("REDIRIR.V10", "drive_e")));
  EXPECT_TRUE(f.Exists(f.NotesFile("BAEJ0001.DMG", "drive_e")));  // the broken file is kept aside
  // Recovery must leave a database that can be saved again, not merely read.
  ASSERT_EQ(LPONDBINSERTNOTE("E:\\A\\THREE", "three"), 0);
  NdbFixture::Restart();
  EXPECT_EQ(NoteOf("E:\\A\\THREE"), "three");
  EXPECT_EQ(NoteOf("E:\\A\\ONE"), "one");
}

TEST(NotesDatabaseFailures, DamagedFilesAreRefusedAndNotWrittenOver) {
  // Each case spoils one file of a directory with two notes, in a way that the sizes, counts,
  // names or slots can reveal.
  struct Case {
    const char* what;
    const char* file;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"index cut short", "VANTIS.V10", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }},
      {"index emptied", "VANTIS.V10", [](std::vector<uint8_t>& b) { b.clear(); }},
      {"index without its count", "VANTIS.V10", [](std::vector<uint8_t>& b) { b.resize(1); }},
      {"index path without NUL", "VANTIS.V10",
       [](std::vector<uint8_t>& b) { std::fill(b.begin() + 2, b.begin() + 82, 'P'); }},
      {"index number against its name", "VANTIS.V10", [](std::vector<uint8_t>& b) { b[2 + 94] = 7; }},
      {"list count too large", "BAEJ0001.V10", [](std::vector<uint8_t>& b) { b[28] = 200; }},
      {"list slot out of range", "BAEJ0001.V10",
       [](std::vector<uint8_t>& b) {
         // The slots 40 and 41 differ from each other, so only the range check can refuse them;
         // the next case keeps the slots in range and repeats one.
         b[30 + 16] = 40;
         b[48 + 16] = 41;
       }},
      {"list slots used twice", "BAEJ0001.V10",
       [](std::vector<uint8_t>& b) {
         b[30 + 16] = 0;
         b[48 + 16] = 0;
       }},
      {"list name without NUL", "BAEJ0001.V10",
       [](std::vector<uint8_t>& b) { std::fill(b.begin() + 32, b.begin() + 46, 'N'); }},
      {"list naming other texts", "BAEJ0001.V10", [](std::vector<uint8_t>& b) { b[7] = '9'; }},
      {"texts cut short", "CANI0001.V10", [](std::vector<uint8_t>& b) { b.resize(300); }},
  };
  for (const Case& c : cases) {
    NdbFixture f;
    ASSERT_EQ(LPONDBINSERTNOTE("E:\\A\\ONE", "one"), 0);
    ASSERT_EQ(LPONDBINSERTNOTE("E:\\A\\TWO", "two"), 0);
    std::string host = f.NotesFile(c.file, "drive_e");
    std::vector<uint8_t> bytes = f.Bytes(host);
    c.damage(bytes);
    f.Put(host, bytes);
    NdbFixture::Restart();
    // The whole directory is refused, even where this note looks intact: texts cut to 300 bytes
    // still contain all of slot 0, yet the read answers 13.
    EXPECT_EQ(NoteOf("E:\\A\\ONE"), "(code 13)") << c.what;
    EXPECT_EQ(LPONDBINSERTNOTE("E:\\A\\THREE", "three"), NDB_ERROR_DAMAGED) << c.what;
    EXPECT_EQ(LPONDBDELETENOTE("E:\\A\\TWO"), NDB_ERROR_DAMAGED) << c.what;
    LPSTR notes = nullptr;
    EXPECT_EQ(LPONDBGETDIRNOTESSTRING("E:\\A", &notes), NDB_ERROR_DAMAGED) << c.what;
    // After a read, an insert, a deletion and a listing the damaged bytes are unchanged, so
    // whatever can be salvaged from them is still there.
    EXPECT_EQ(f.Bytes(host), bytes) << c.what;
  }
}

TEST(NotesDatabaseFailures, DirectoryLimitIsRefusedUpFront) {
  NdbFixture f;
  std::string text(254, 't');
  // 257 slots of 255 bytes make 65535, the largest size a 16-bit word can hold; one more would
  // need 65790.
  for (int i = 0; i < 257; ++i) {
    std::string path = "E:\\A\\N" + std::to_string(i);
    ASSERT_EQ(LPONDBINSERTNOTE(path.c_str(), text.c_str()), 0) << i;
  }
  EXPECT_EQ(LPONDBINSERTNOTE("E:\\A\\ONEMORE", "x"), NDB_ERROR_FULL);
  NdbFixture::Restart();
  // The last note accepted and the first are both read back, since a size or offset that wrapped
  // round would spoil one end of the file.
  EXPECT_EQ(NoteOf("E:\\A\\N256"), text);
  EXPECT_EQ(NoteOf("E:\\A\\N0"), text);
}
