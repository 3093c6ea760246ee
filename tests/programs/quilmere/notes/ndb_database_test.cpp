// The notes database: where notes live, the files' layout, following items through renames
// and moves, the questions the views and searches ask, and the integrity check.
#include <gtest/gtest.h>

#include "filesystem/fdb_instance.h"

#include <cstring>

#include "notes/ndb_format.h"
#include "notes/ndb_fixture.h"
#include "win_dos.h"

namespace {

// Reads a little-endian word, so the bytes 02 00 give 2. The index is not checked: a caller
// asserts the file's size first.
WORD Get16(const std::vector<uint8_t>& b, size_t at) { return static_cast<WORD>(b[at] | (b[at + 1] << 8)); }
// Copies up to the first NUL from offset `at`, so an equal comparison also shows that the name is
// terminated where its text ends, whatever follows it in the field.
std::string StringAt(const std::vector<uint8_t>& b, size_t at) { return reinterpret_cast<const char*>(&b[at]); }

// The answer for a file not found is 0xFF, which has every attribute bit set. A caller testing one
// bit must therefore know first that the file exists.
BYTE AttributesOf(const char* path) {
  FileFindRecord found{};
  LPOFILESETQUIET();
  // A DOS search leaves out hidden, system and directory entries unless the mask asks for them,
  // and the database files carry the system attribute.
  if (LPOFILEFINDFIRST(path, DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY, &found) != 0) return 0xFF;
  return found.attribute;
}

// Returns a copy, so no test keeps the database's own pointer. A null answer becomes an empty
// string; `code` tells that apart from a real one.
std::string NotesString(const char* directory, WORD* code = nullptr) {
  LPSTR notes = nullptr;
  WORD result = LPONDBGETDIRNOTESSTRING(directory, &notes);
  if (code) *code = result;
  return notes ? notes : "";
}

}  // namespace

// On E: the QUILMERE folder exists only for the notes, so deleting the last note must remove it
// together with the notes folder inside it.
TEST(NotesDatabase, FirstNoteMakesTheDatabaseAndTheLastRemovesIt) {
  NdbFixture f;
  f.Folder("DOCS", "drive_e");
  ASSERT_EQ(LPONDBINSERTNOTE("E:\\DOCS\\MEMO.DOC", "first"), 0);
  for (const char* name : {"VANTIS.V10", "BAEJ0001.V10", "CANI0001.V10"}) {
    ASSERT_TRUE(f.Exists(f.NotesFile(name, "drive_e"))) << name;
    std::string dos = std::string("E:\\Quilmere\\Notes\\") + name;
    EXPECT_TRUE(AttributesOf(dos.c_str()) & DOS_ATTR_SYSTEM) << name;
  }
  EXPECT_EQ(NoteOf("E:\\DOCS\\MEMO.DOC"), "first");

  ASSERT_EQ(LPONDBDELETENOTE("E:\\DOCS\\MEMO.DOC"), 0);
  EXPECT_FALSE(f.Exists(f.Host("QUILMERE", "drive_e")));
  // With no database on the drive the read answers 2. The codes 4099 and 4100 seen in other tests
  // come from an index that is there but lacks the directory or the entry.
  EXPECT_EQ(NoteOf("E:\\DOCS\\MEMO.DOC"), "(code 2)");

  // On C: the program's own folder holds other files: it stays, the notes folder goes.
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\README.TXT", "x"), 0);
  ASSERT_EQ(LPONDBERASENOTE("C:\\README.TXT"), 0);
  EXPECT_FALSE(f.Exists(f.Host("QUILMERE/NOTES")));
  EXPECT_TRUE(f.Exists(f.Host("QUILMERE/QUILMERE.INI")));
}

// Pins the offsets of all three files, since notes already on a disk must stay readable. The index
// is a word count and 110-byte records, a list is a 30-byte header and 18-byte entries, and the
// texts are bare 255-byte slots.
TEST(NotesDatabase, FilesKeepTheirByteLayout) {
  NdbFixture f;
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\README.TXT", "root file"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\DOCS", "a directory"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\DOCS\\MEMO.DOC", "memo"), 0);

  std::vector<uint8_t> index = f.Bytes(f.NotesFile("VANTIS.V10"));
  // Three notes make only two records: the notes on README.TXT and on the directory DOCS both
  // belong to C:, while the note on MEMO.DOC belongs to C:\DOCS.
  ASSERT_EQ(index.size(), 2u + 2 * 110);
  EXPECT_EQ(Get16(index, 0), 2);
  EXPECT_EQ(StringAt(index, 2), "C:");
  EXPECT_EQ(StringAt(index, 2 + 80), "BAEJ0001.v10");
  // The number at offset 94 matches the digits in the list's file name at offset 80: 1 goes with
  // BAEJ0001.
  EXPECT_EQ(Get16(index, 2 + 94), 1);
  // The second record starts at 2 + 110 = 112.
  EXPECT_EQ(StringAt(index, 112), "C:\\DOCS");
  EXPECT_EQ(Get16(index, 112 + 94), 2);
  for (size_t at = 96; at < 110; ++at) EXPECT_EQ(index[2 + at], 0) << "working field byte " << at;

  // The record C: holds both the root file and the directory, in name order.
  std::vector<uint8_t> list = f.Bytes(f.NotesFile("BAEJ0001.V10"));
  ASSERT_EQ(list.size(), 30u + 2 * 18);
  EXPECT_EQ(StringAt(list, 0), "CANI0001.v10");
  for (size_t at = 14; at < 28; ++at) EXPECT_EQ(list[at], 0);
  EXPECT_EQ(Get16(list, 28), 2);
  // DOCS was inserted second yet is listed first. Sorting moves only the list entries: the word at
  // offset 16 still points to slot 1, and README.TXT at 30 + 18 = 48 still points to slot 0.
  EXPECT_EQ(StringAt(list, 30 + 2), "DOCS");
  EXPECT_EQ(Get16(list, 30 + 16), 1);
  EXPECT_EQ(StringAt(list, 48 + 2), "README.TXT");
  EXPECT_EQ(Get16(list, 48 + 16), 0);

  std::vector<uint8_t> texts = f.Bytes(f.NotesFile("CANI0001.V10"));
  // There is no header, so slot n starts at n * 255 and the second text is at 255.
  ASSERT_EQ(texts.size(), 2u * 255);
  EXPECT_EQ(StringAt(texts, 0), "root file");
  EXPECT_EQ(StringAt(texts, 255), "a directory");

  EXPECT_EQ(NotesString("C:"), "\\DOCS\\README.TXT\\");
  EXPECT_EQ(NotesString("C:\\DOCS"), "\\MEMO.DOC\\");
}

// ONE, TWO and THREE take the numbers 1, 2 and 3. Deleting TWO's only note frees 2 and removes
// both its files, and FOUR then takes that number.
TEST(NotesDatabase, NumbersAreReusedAndRecordsStayInOrder) {
  NdbFixture f;
  for (const char* path : {"C:\\ONE\\A", "C:\\TWO\\A", "C:\\THREE\\A"}) ASSERT_EQ(LPONDBINSERTNOTE(path, path), 0);
  ASSERT_EQ(LPONDBDELETENOTE("C:\\TWO\\A"), 0);
  EXPECT_FALSE(f.Exists(f.NotesFile("BAEJ0002.V10")));
  EXPECT_FALSE(f.Exists(f.NotesFile("CANI0002.V10")));
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\FOUR\\A", "four"), 0);

  std::vector<uint8_t> index = f.Bytes(f.NotesFile("VANTIS.V10"));
  ASSERT_EQ(Get16(index, 0), 3);
  EXPECT_EQ(StringAt(index, 2), "C:\\ONE");
  // FOUR stands between ONE and THREE: records are ordered by number, neither by name nor by time
  // of insertion.
  EXPECT_EQ(StringAt(index, 112), "C:\\FOUR");
  EXPECT_EQ(Get16(index, 112 + 94), 2);
  EXPECT_EQ(StringAt(index, 222), "C:\\THREE");
  // The restart makes the answers below come from the files, so a record paired with another
  // directory's list would show up.
  NdbFixture::Restart();
  EXPECT_EQ(NoteOf("C:\\ONE\\A"), "C:\\ONE\\A");
  EXPECT_EQ(NoteOf("C:\\FOUR\\A"), "four");
  EXPECT_EQ(NoteOf("C:\\THREE\\A"), "C:\\THREE\\A");
}

TEST(NotesDatabase, NumberWhoseFilesAreLeftOverIsNotTaken) {
  NdbFixture f;
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\ONE\\A", "one"), 0);
  // Number 2 is free in the index, but a file of that name is on the disk. The new directory must
  // pass on to 3, or its save would replace a file the index knows nothing about.
  f.Put(f.NotesFile("BAEJ0002.V10"), {1, 2, 3});  // left by some earlier failure
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\TWO\\A", "two"), 0);
  EXPECT_EQ(f.Bytes(f.NotesFile("BAEJ0002.V10")).size(), 3u);
  EXPECT_TRUE(f.Exists(f.NotesFile("BAEJ0003.V10")));
  NdbFixture::Restart();
  EXPECT_EQ(NoteOf("C:\\TWO\\A"), "two");
}

TEST(NotesDatabase, DeletingKeepsEveryOtherTextWithItsNote) {
  // Slot 0 of three, the last slot, and a middle one; each time after a restart as well.
  for (const char* victim : {"C:\\D\\A", "C:\\D\\C", "C:\\D\\B"}) {
    NdbFixture f;
    // Each note's text is its own path, so a text that ends up with the wrong note is recognised
    // at once.
    for (const char* path : {"C:\\D\\A", "C:\\D\\B", "C:\\D\\C", "C:\\D\\E"})
      ASSERT_EQ(LPONDBINSERTNOTE(path, path), 0);
    ASSERT_EQ(LPONDBDELETENOTE(victim), 0);
    // The first pass reads what the deletion left in memory, the second what it left on the disk.
    for (int pass = 0; pass < 2; ++pass) {
      for (const char* path : {"C:\\D\\A", "C:\\D\\B", "C:\\D\\C", "C:\\D\\E"})
        EXPECT_EQ(NoteOf(path), std::strcmp(path, victim) == 0 ? "(code 4100)" : path) << victim << " " << pass;
      NdbFixture::Restart();
    }
    // Four slots become three, 765 bytes: the freed slot is closed up, not left as a hole, so the
    // slot numbers in the list must be adjusted along with the texts.
    EXPECT_EQ(f.Bytes(f.NotesFile("CANI0001.V10")).size(), 3u * 255);
  }
}

TEST(NotesDatabase, InsertReplacesAndLimitsAreKept) {
  NdbFixture f;
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\A.TXT", "old"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\A.TXT", "new"), 0);
  EXPECT_EQ(NoteOf("C:\\A.TXT"), "new");
  ASSERT_EQ(LPONDBCHANGETEXTOFNOTE("C:\\A.TXT", "changed"), 0);
  EXPECT_EQ(NoteOf("C:\\A.TXT"), "changed");
  // The two codes differ in how far the lookup gets: C: has a record but no entry B.TXT, while
  // C:\NONE has no record at all.
  EXPECT_EQ(LPONDBCHANGETEXTOFNOTE("C:\\B.TXT", "x"), NDB_ERROR_NO_ENTRY);
  EXPECT_EQ(LPONDBCHANGETEXTOFNOTE("C:\\NONE\\B.TXT", "x"), NDB_ERROR_NO_RECORD);

  std::string longText(400, 'y');
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\LONG.TXT", longText.c_str()), 0);
  // A slot has 255 bytes and one is for the NUL, so 400 characters are cut to 254 and the insert
  // still succeeds.
  EXPECT_EQ(NoteOf("C:\\LONG.TXT"), std::string(254, 'y'));

  std::string deep = "C:\\" + std::string(77, 'D');  // 80 characters: no room in a record
  // The first path's directory needs 80 characters and a NUL in an 80-byte field, and the
  // 15-character name does not fit an entry either. The other paths lack an item name, a drive, or
  // a letter for the drive.
  struct Case {
    std::string path;
    WORD code;
  } cases[] = {
      {deep + "\\A.TXT", NDB_ERROR_TOO_LONG},
      {"C:\\LONGERNAME.TEXT", NDB_ERROR_TOO_LONG},
      {"C:", NDB_ERROR_BAD_PATH},
      {"C:\\DIR\\", NDB_ERROR_BAD_PATH},
      {"README.TXT", NDB_ERROR_BAD_PATH},
      {"1:\\A", NDB_ERROR_BAD_PATH},
  };
  for (const Case& c : cases) EXPECT_EQ(LPONDBINSERTNOTE(c.path.c_str(), "x"), c.code) << c.path;
  EXPECT_EQ(LPONDBINSERTNOTE(nullptr, "x"), NDB_ERROR_BAD_PATH);
  EXPECT_EQ(LPONDBGETTEXTOFNOTE("C:\\A.TXT", nullptr), NDB_ERROR_BAD_PATH);
}

TEST(NotesDatabase, NotesFollowRenamesCopiesAndMoves) {
  NdbFixture f;
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\DOC\\A.TXT", "a"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\DOC\\B.TXT", "b"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\DOC\\SUB\\S.TXT", "s"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\DOCS\\T.TXT", "t"), 0);

  // Records below the directory must follow it, so C:\DOC\SUB changes too. C:\DOCS only begins
  // with the same characters and must stay: the match has to end at a backslash or at the end of
  // the path.
  ASSERT_EQ(LPONDBRENAMEDIRECTORY("C:\\DOC", "C:\\PAPERS"), 0);
  EXPECT_EQ(NoteOf("C:\\PAPERS\\A.TXT"), "a");
  EXPECT_EQ(NoteOf("C:\\PAPERS\\SUB\\S.TXT"), "s");
  EXPECT_EQ(NoteOf("C:\\DOCS\\T.TXT"), "t");
  EXPECT_EQ(NoteOf("C:\\DOC\\A.TXT"), "(code 4099)");
  // A new path that would not fit its record changes nothing.
  std::string tooLong = "C:\\" + std::string(74, 'P');
  // The new path has 77 characters and would fit by itself, but with \SUB it reaches 81. Every
  // affected record has to be measured before the first one is changed.
  EXPECT_EQ(LPONDBRENAMEDIRECTORY("C:\\PAPERS", tooLong.c_str()), NDB_ERROR_TOO_LONG);
  NdbFixture::Restart();
  EXPECT_EQ(NoteOf("C:\\PAPERS\\SUB\\S.TXT"), "s");

  ASSERT_EQ(LPONDBRENAMENOTE("C:\\PAPERS\\A.TXT", "C:\\PAPERS\\Z.TXT"), 0);
  EXPECT_EQ(NoteOf("C:\\PAPERS\\Z.TXT"), "a");
  // Two entries of one name would hand one of them the other's note.
  EXPECT_EQ(LPONDBCHANGENAMEOFNOTE("C:\\PAPERS\\Z.TXT", "C:\\PAPERS\\B.TXT"), NDB_ERROR_NAME_TAKEN);
  EXPECT_EQ(NoteOf("C:\\PAPERS\\B.TXT"), "b");

  // Copying and merging both leave the source its note, whether the destination is on another
  // drive or on the same one.
  ASSERT_EQ(LPONDBCOPYNOTE("C:\\PAPERS\\B.TXT", "E:\\B.TXT"), 0);
  ASSERT_EQ(LPONDBMERGENOTE("C:\\PAPERS\\B.TXT", "C:\\B.TXT"), 0);
  EXPECT_EQ(NoteOf("E:\\B.TXT"), "b");
  EXPECT_EQ(NoteOf("C:\\PAPERS\\B.TXT"), "b");
  ASSERT_EQ(LPONDBMOVENOTE("C:\\PAPERS\\Z.TXT", "E:\\Z.TXT"), 0);
  EXPECT_EQ(NoteOf("E:\\Z.TXT"), "a");
  // The record of C:\PAPERS is still there because B.TXT has a note, hence the code for a missing
  // entry and not for a missing record.
  EXPECT_EQ(NoteOf("C:\\PAPERS\\Z.TXT"), "(code 4100)");

  // A move whose destination cannot take the note keeps it at the source.
  EXPECT_NE(LPONDBMOVENOTE("C:\\PAPERS\\B.TXT", "A:\\B.TXT"), 0);
  EXPECT_EQ(NoteOf("C:\\PAPERS\\B.TXT"), "b");
  EXPECT_EQ(LPONDBMOVENOTE("C:\\PAPERS\\NONE.TXT", "E:\\NONE.TXT"), NDB_ERROR_NO_ENTRY);
}

TEST(NotesDatabase, PathsAreTheSameNameWhateverTheirCase) {
  NdbFixture f;
  // The views spell entries "Proj" and "Read.me", the file layer "PROJ" and "READ.ME".
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\Work\\Proj\\Read.me", "r"), 0);
  EXPECT_EQ(NoteOf("C:\\WORK\\PROJ\\READ.ME"), "r");
  ASSERT_EQ(LPONDBRENAMEDIRECTORY("c:\\WORK\\proj", "C:\\Work\\Plan"), 0);
  EXPECT_EQ(NoteOf("C:\\WORK\\PLAN\\READ.ME"), "r");
  ASSERT_EQ(LPONDBRENAMENOTE("C:\\WORK\\PLAN\\read.me", "C:\\Work\\Plan\\Notes.txt"), 0);
  EXPECT_EQ(NoteOf("c:\\work\\plan\\notes.TXT"), "r");
  // The listing, which spells its entries in mixed case, marks the entries that have one,
  // however the note's path was spelt.
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\WORK\\PLAN\\OTHER.TXT", "o"), 0);
  // The notes so far needed no real files, but a listing shows what is on the disk, so the items
  // are made now.
  f.Folder("WORK");
  f.Folder("WORK/PLAN");
  f.File("WORK/PLAN/NOTES.TXT");
  f.File("WORK/PLAN/OTHER.TXT");
  ASSERT_TRUE(FdbInitialize());
  WORD code = 0;
  LPFDBINSTANCE listing = LPOFDBCREATEINSTANCE("C:\\WORK\\PLAN", "*.*", &code);
  ASSERT_NE(listing, nullptr) << code;
  // Both entries are checked by position whatever their order; the name is fetched only for the
  // failure message.
  for (WORD position = 0; position < 2; ++position) {
    char name[FDB_NAME_SIZE] = {};
    LPOFDBGETENTRYNAME(listing, position, name);
    EXPECT_NE(LPOFDBGETNOTESTATE(listing, position), 0) << name;
  }
  LPOFDBDELETEINSTANCE(listing);
  FdbTerminate();
  ASSERT_EQ(LPONDBDELETENOTE("C:\\Work\\Plan\\Notes.txt"), 0);
  EXPECT_NE(NoteOf("C:\\WORK\\PLAN\\NOTES.TXT"), "r");
}

TEST(NotesDatabase, NotesStringAnswers) {
  NdbFixture f;
  WORD code = 0;
  // N: and D: both get the remote-drive code, which a caller can tell from a local drive that
  // merely has no notes.
  NotesString("N:\\", &code);
  EXPECT_EQ(code, NDB_ERROR_REMOTE_DRIVE);
  NotesString("D:", &code);
  EXPECT_EQ(code, NDB_ERROR_REMOTE_DRIVE);
  NotesString("E:", &code);
  EXPECT_EQ(code, NDB_ERROR_NO_NOTES);
  ASSERT_EQ(LPONDBINSERTNOTE("E:\\DOCS\\A.TXT", "x"), 0);
  // Once E: has a database, a directory without notes answers NO_RECORD, where the whole drive
  // answered NO_NOTES before.
  NotesString("E:\\OTHER", &code);
  EXPECT_EQ(code, NDB_ERROR_NO_RECORD);
  EXPECT_EQ(NotesString("E:\\DOCS", &code), "\\A.TXT\\");
  EXPECT_EQ(code, 0);
  // A list whose texts went missing.
  std::filesystem::remove(f.NotesFile("CANI0001.V10", "drive_e"));
  NdbFixture::Restart();
  // Missing texts count as no notes; texts that are there but cut short are reported as damaged
  // instead.
  NotesString("E:\\DOCS", &code);
  EXPECT_EQ(code, NDB_ERROR_NO_NOTES);
}

TEST(NotesDatabase, SearchesMarkAndListMatchingNotes) {
  NdbFixture f;
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\A\\ONE", "the budget 1992"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\A\\TWO", "holiday"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\A\\THREE", "Budget"), 0);
  ASSERT_EQ(LPONDBINSERTNOTE("C:\\B\\FOUR", "budget again"), 0);

  HDROPLET drop = 0;
  LPVOID address = nullptr;
  WORD count = 0;
  ASSERT_EQ(LPONDBSEARCHDRIVENOTES('C', "budget", &drop, &address, &count), 0);
  // The count is of directories with a match, not of notes: C:\A and C:\B make 2.
  ASSERT_EQ(count, 2);
  auto* results = static_cast<NdbSearchResult*>(address);
  EXPECT_STREQ(results[0].directory, "C:\\A");
  ASSERT_EQ(results[0].matchCount, 1);  // the search is case-sensitive
  auto* matches = static_cast<NdbMatch*>(results[0].matches);
  EXPECT_STREQ(matches[0].name, "ONE");
  EXPECT_STREQ(matches[0].text, "the budget 1992");
  EXPECT_EQ(results[1].matchCount, 1);
  // Results and matches are read before this call, which takes the drive, handle and address of
  // the search together.
  EXPECT_EQ(LPONDBFREEMARKEDMEMORY('C', drop, address), 0);

  // The 7 is a marker: if it survives, the search did not touch the structure.
  NdbSearchResult none{nullptr, 7, 0, nullptr};
  ASSERT_EQ(LPONDBSEARCHDIRFORSUBSTRING("C:\\NOWHERE", "x", &none), 0);
  EXPECT_EQ(none.matchCount, 7);  // no record: left as it was
  // Here the directory has a record, so the structure is filled in even though nothing matches.
  ASSERT_EQ(LPONDBSEARCHDIRFORSUBSTRING("C:\\A", "zzz", &none), 0);
  EXPECT_EQ(none.matchCount, 0);
  EXPECT_EQ(none.matches, nullptr);
  EXPECT_EQ(NoteOf("C:\\A\\TWO"), "holiday");
}

TEST(NotesDatabase, IntegrityCheckRemovesWhatIsGone) {
  NdbFixture f;
  f.Folder("KEEP");
  f.File("KEEP/HERE.TXT");
  f.File("ROOT.TXT");
  for (const char* path : {"C:\\ROOT.TXT", "C:\\GONE1\\A", "C:\\GONE2\\B", "C:\\KEEP\\HERE.TXT", "C:\\KEEP\\LOST1.TXT",
                           "C:\\KEEP\\LOST2.TXT"})
    ASSERT_EQ(LPONDBINSERTNOTE(path, path), 0);
  // The records are numbered C: 1, GONE1 2, GONE2 3 and KEEP 4. Two neighbours are missing on
  // purpose: a loop that steps on after a removal would skip the second.
  ASSERT_EQ(LPONDBCHECKINDEXINTEGRITY('C'), 0);

  std::vector<uint8_t> index = f.Bytes(f.NotesFile("VANTIS.V10"));
  ASSERT_EQ(Get16(index, 0), 2);  // the two consecutive records of removed directories are gone
  EXPECT_FALSE(f.Exists(f.NotesFile("BAEJ0002.V10")));
  EXPECT_FALSE(f.Exists(f.NotesFile("CANI0003.V10")));
  EXPECT_EQ(NoteOf("C:\\ROOT.TXT"), "C:\\ROOT.TXT");
  EXPECT_EQ(NoteOf("C:\\KEEP\\HERE.TXT"), "C:\\KEEP\\HERE.TXT");
  EXPECT_EQ(NoteOf("C:\\KEEP\\LOST1.TXT"), "(code 4100)");
  // LOST1 and LOST2 are neighbours in the list too, so the same trap is tested for entries.
  EXPECT_EQ(NotesString("C:\\KEEP"), "\\HERE.TXT\\");
  NdbFixture::Restart();
  EXPECT_EQ(NoteOf("C:\\KEEP\\HERE.TXT"), "C:\\KEEP\\HERE.TXT");

  // Nothing left: the database goes.
  std::filesystem::remove(f.Host("ROOT.TXT"));
  std::filesystem::remove_all(f.Host("KEEP"));
  ASSERT_EQ(LPONDBCHECKINDEXINTEGRITY('C'), 0);
  EXPECT_FALSE(f.Exists(f.Host("QUILMERE/NOTES")));
}
