// The notes database across what happens to a disk between two uses: a power cut in the
// middle of a save (every new version is on the disk before the old one goes), an index
// left empty or cut short, a floppy swapped in its drive, the notes folder shredded while
// the program holds the notes in memory, and a save retried after a failure.
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "notes/ndb_fixture.h"

// What the platform asks the host to commit and to delete, in order, while `gRecording`
// is set. These definitions take the place of the C library's for the whole test program;
// they record and then call the library's own.
namespace {
bool gRecording = false;
std::vector<std::string> gEvents;

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string PathOfDescriptor(int fd) {
  char target[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
  return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}
}  // namespace

extern "C" int fsync(int fd) {
  static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  if (gRecording) gEvents.push_back("commit " + Upper(PathOfDescriptor(fd)));
  return real(fd);
}

extern "C" int unlink(const char* path) {
  static auto real = reinterpret_cast<int (*)(const char*)>(dlsym(RTLD_NEXT, "unlink"));
  const int result = real(path);
  if (gRecording && result == 0) gEvents.push_back("delete " + Upper(path));
  return result;
}

namespace {

constexpr const char* kFloppy = "F=drive_f\n[Drive F]\nType=floppy35\n";

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(NotesDurability, EveryNewVersionIsCommittedWithItsFolderBeforeThePreviousOneIsDeleted) {
  NdbFixture f;
  ASSERT_EQ(LPONDBINSERTNOTE("E:\\A\\ONE", "one"), 0);
  gEvents.clear();
  gRecording = true;
  // A second note rewrites the texts, the list and (for a new folder) the index.
  EXPECT_EQ(LPONDBINSERTNOTE("E:\\A\\TWO", "two"), 0);
  EXPECT_EQ(LPONDBINSERTNOTE("E:\\B\\THREE", "three"), 0);
  EXPECT_EQ(LPONDBDELETENOTE("E:\\A\\ONE"), 0);
  gRecording = false;

  const std::string folder = Upper(f.Host("QUILMERE/NOTES", "drive_e"));
  struct Kind {
    const char* previous;
    const char* current;  // how the new version's name begins
  };
  const Kind kinds[] = {{"QUORVANE.V10", "VANTIS.V10"}, {"REDIRIR.V10", "BAEJ"}, {"TALLOWEN.V10", "CANI"}};
  int previousDeleted = 0;
  std::vector<std::string> committed;  // since the last deletion of a previous version
  for (const std::string& event : gEvents) {
    if (event.rfind("commit ", 0) == 0) {
      committed.push_back(event.substr(7));
      continue;
    }
    const std::string path = event.substr(7);
    for (const Kind& kind : kinds) {
      if (!EndsWith(path, std::string("/") + kind.previous)) continue;
      ++previousDeleted;
      const std::string newVersion = folder + "/" + kind.current;
      EXPECT_TRUE(std::any_of(committed.begin(), committed.end(),
                              [&](const std::string& c) { return c.rfind(newVersion, 0) == 0; }))
          << kind.previous << " deleted before its new version was committed";
      EXPECT_TRUE(std::find(committed.begin(), committed.end(), folder) != committed.end())
          << kind.previous << " deleted before the folder's entries were committed";
      committed.clear();
    }
  }
  EXPECT_GE(previousDeleted, 6) << "every save keeps its previous version until the end";
}

TEST(NotesDurability, AnEmptyOrShortIndexIsNeverTakenForNoNotes) {
  struct Case {
    const char* what;
    bool previousThere;  // the previous version of the index is on the disk
    size_t keep;         // bytes of the index left
    BYTE count;          // written over the record count, 0: left
    bool listsThere;     // the folders' lists are still on the disk
    const char* one;     // the note on E:\A\ONE (the first record) afterwards
    WORD inserted;       // a note in a new folder
    const char* two;     // the note on E:\B\TWO (the second record)
  };
  const Case cases[] = {
      {"emptied, previous version there", true, 0, 0, true, "one", 0, "two"},
      {"emptied, lists there", false, 0, 0, true, "(code 13)", NDB_ERROR_DAMAGED, "(code 13)"},
      {"count alone, lists there", false, 2, 0, true, "(code 13)", NDB_ERROR_DAMAGED, "(code 13)"},
      {"second record cut short", false, 2 + 110 + 50, 0, true, "one", NDB_ERROR_DAMAGED, "(code 13)"},
      {"count beyond the records", false, 2 + 2 * 110, 9, true, "one", 0, "two"},
      {"emptied, no list left", false, 0, 0, false, "(code 4099)", 0, "(code 4099)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NdbFixture f;
    ASSERT_EQ(LPONDBINSERTNOTE("E:\\A\\ONE", "one"), 0);
    ASSERT_EQ(LPONDBINSERTNOTE("E:\\B\\TWO", "two"), 0);
    const std::string index = f.NotesFile("VANTIS.V10", "drive_e");
    std::vector<uint8_t> bytes = f.Bytes(index);
    ASSERT_EQ(bytes.size(), 2u + 2 * 110);
    if (c.previousThere) std::filesystem::copy_file(index, f.NotesFile("QUORVANE.V10", "drive_e"));
    bytes.resize(c.keep);
    if (c.count != 0) bytes[0] = c.count;
    f.Put(index, bytes);
    if (!c.listsThere)
      for (const char* name : {"BAEJ0001.V10", "CANI0001.V10", "BAEJ0002.V10", "CANI0002.V10"})
        std::filesystem::remove(f.NotesFile(name, "drive_e"));
    NdbFixture::Restart();

    EXPECT_EQ(NoteOf("E:\\A\\ONE"), c.one);
    EXPECT_EQ(NoteOf("E:\\B\\TWO"), c.two);
    EXPECT_EQ(LPONDBINSERTNOTE("E:\\C\\NEW", "new"), c.inserted);
    NdbFixture::Restart();
    if (c.inserted != 0) {
      EXPECT_EQ(f.Bytes(index), bytes) << "a damaged index is left for whoever mends it";
      EXPECT_EQ(NoteOf("E:\\C\\NEW"), "(code 13)");
    } else {
      EXPECT_EQ(NoteOf("E:\\C\\NEW"), "new");
    }
    EXPECT_EQ(NoteOf("E:\\A\\ONE"), c.one) << "after the restart";
    EXPECT_EQ(NoteOf("E:\\B\\TWO"), c.two) << "after the restart";
  }
}

// Makes the notes of floppy F: the disk `disk` (a host folder) holds, as a swap would.
void PutDisk(const NdbFixture& f, const std::string& disk) {
  std::filesystem::remove_all(f.Host("QUILMERE", "drive_f"));
  std::filesystem::copy(disk, f.Host("QUILMERE", "drive_f"), std::filesystem::copy_options::recursive);
}

TEST(NotesDurability, AFloppySwappedInItsDriveIsReadAgainAndKeepsItsOwnNotes) {
  NdbFixture f(kFloppy);
  f.File("X.TXT", "drive_f");
  // The second disk: its own note on F:\X.TXT, kept aside while the first disk is in.
  const std::string second = f.machine.dir.Path("second_disk");
  ASSERT_EQ(LPONDBINSERTNOTE("F:\\X.TXT", "second disk"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("F:\\Y.TXT", "also second"), 0);
  std::filesystem::copy(f.Host("QUILMERE", "drive_f"), second, std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(f.Host("QUILMERE", "drive_f"));
  NdbFixture::Restart();

  ASSERT_EQ(LPONDBINSERTNOTE("F:\\X.TXT", "first disk"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("F:\\Y.TXT", "also first"), 0);
  EXPECT_EQ(NoteOf("F:\\X.TXT"), "first disk");
  LPSTR notes = nullptr;
  ASSERT_EQ(LPONDBGETDIRNOTESSTRING("F:", &notes), 0);

  PutDisk(f, second);
  EXPECT_EQ(NoteOf("F:\\X.TXT"), "second disk");
  ASSERT_EQ(LPONDBINSERTNOTE("F:\\Z.TXT", "third on second"), 0);
  NdbFixture::Restart();
  EXPECT_EQ(NoteOf("F:\\X.TXT"), "second disk") << "nothing of the first disk is written over the second";
  EXPECT_EQ(NoteOf("F:\\Y.TXT"), "also second");
  EXPECT_EQ(NoteOf("F:\\Z.TXT"), "third on second");

  // Only the texts of the disk differ (edited elsewhere): the dialog shows the disk's.
  ASSERT_EQ(LPONDBCHANGETEXTOFNOTE("F:\\X.TXT", "changed here"), 0);
  const std::string texts = f.NotesFile("CANI0001.V10", "drive_f");
  std::vector<uint8_t> bytes = f.Bytes(texts);
  const std::string elsewhere = "changed elsewhere";
  std::copy(elsewhere.begin(), elsewhere.end() + 1, bytes.begin());
  std::filesystem::remove(texts);
  f.Put(texts, bytes);
  EXPECT_EQ(NoteOf("F:\\X.TXT"), elsewhere);
}

TEST(NotesDurability, ANoteSavedAfterTheNotesFolderWasShreddedIsThereAtTheNextStart) {
  for (const char* gone : {"QUILMERE/NOTES", "QUILMERE", "QUILMERE/NOTES/VANTIS.V10"}) {
    SCOPED_TRACE(gone);
    NdbFixture f;
    ASSERT_EQ(LPONDBINSERTNOTE("E:\\A\\ONE", "one"), 0);
    ASSERT_EQ(LPONDBINSERTNOTE("E:\\B\\TWO", "two"), 0);
    EXPECT_EQ(NoteOf("E:\\A\\ONE"), "one");
    std::filesystem::remove_all(f.Host(gone, "drive_e"));
    // The same folder as before, so that its record is still in memory.
    ASSERT_EQ(LPONDBINSERTNOTE("E:\\A\\THREE", "three"), 0);
    EXPECT_EQ(NoteOf("E:\\B\\TWO").rfind("(code", 0), 0u) << "what was shredded stays shredded";
    NdbFixture::Restart();
    EXPECT_EQ(NoteOf("E:\\A\\THREE"), "three");
    EXPECT_EQ(NoteOf("E:\\A\\ONE").rfind("(code", 0), 0u);
    EXPECT_EQ(NoteOf("E:\\B\\TWO").rfind("(code", 0), 0u);
  }
}

TEST(NotesDurability, ASaveRetriedAfterAFailedListWriteLeavesNoOrphanText) {
  // Creates on F: 1 texts, 2 list, 3 index of the first note; then 4 texts, 5 list.
  NdbFixture f("F=drive_f\n[Drive F]\nType=fixed\nFailCreate=5,29\n");
  ASSERT_EQ(LPONDBINSERTNOTE("F:\\A\\ONE", "one"), 0);
  ASSERT_NE(LPONDBINSERTNOTE("F:\\A\\TWO", "two"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("F:\\A\\TWO", "two"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("F:\\A\\FOUR", "four"), 0);
  NdbFixture::Restart();
  EXPECT_EQ(NoteOf("F:\\A\\ONE"), "one");
  EXPECT_EQ(NoteOf("F:\\A\\TWO"), "two");
  EXPECT_EQ(NoteOf("F:\\A\\FOUR"), "four");
  EXPECT_EQ(f.Bytes(f.NotesFile("CANI0001.V10", "drive_f")).size(), 3u * 255) << "one slot per note";
}

}  // namespace
