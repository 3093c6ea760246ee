// The file layer: the retry and quiet rules, drive types, free space and writability, the
// drive-directory memory, path limits and the change notices.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "fs_fixture.h"
#include "win_profile.h"

namespace {

// Runs the file layer against a simulated machine and checks the DOS-style code each call returns
// together with what the user would have seen. Each test builds its own FsFixture, which empties
// gFsMessages and gFsAnswers and starts the services; dialogs then land in gFsMessages and take
// their answers from gFsAnswers. Change notices go through a listener into gNotices, which the
// fixture does not clear. Drive faults are counted per drive letter, so the order of calls on F:,
// G: and H: decides which one fails.
struct Notice {
  std::string path;
  WORD isDirectory;
  WORD kind;
  std::string newName;
};
std::vector<Notice> gNotices;
// The new name is read for kind 2 alone, so a null pointer in another kind of notice never reaches
// std::string.
void RecordNotice(LPCSTR path, WORD isDirectory, WORD kind, LPCSTR newName) {
  gNotices.push_back({path, isDirectory, kind, kind == 2 ? newName : ""});
}

// The first seven characters of a message's text carry its button and icon codes, as in "*O   S!"
// or "*RS  X!"; the wording comes after them.
std::string Prefix(const FsMessage& message) { return message.text.substr(0, 7); }

TEST(FileLayer, QuietCoversExactlyTheNextDialogCall) {
  FsFixture fs;
  LPFILERECORD record = nullptr;
  LPOFILESETQUIET();
  char drive = 0;
  LPOFILEGETDRIVE(&drive);  // not dialog-capable: quiet stays
  // This open uses up the quiet request and fails without a dialog. The same open repeated below
  // must show one, which proves that quiet lasted for a single call.
  EXPECT_EQ(LPOFILEOPEN("C:\\MISSING.TXT", 0, &record), 2);
  EXPECT_TRUE(gFsMessages.empty());
  EXPECT_EQ(LPOFILEOPEN("C:\\MISSING.TXT", 0, &record), 2);
  ASSERT_EQ(gFsMessages.size(), 1u);
  // File not found is not worth a retry: one OK button and the stop sign.
  EXPECT_EQ(Prefix(gFsMessages[0]), "*O   S!");
  EXPECT_NE(gFsMessages[0].text.find("File not found"), std::string::npos);
  EXPECT_EQ(gFsMessages[0].title, "Brightfell Problem");
}

TEST(FileLayer, RetryRepeatsTheCallWhileDosSuggestsIt) {
  FsFixture fs;
  LPFILERECORD record = nullptr;
  // Set after the fixture is built, because its constructor empties the list. The first attempt
  // and two retries all fail, so three messages are shown before Stop returns code 19.
  gFsAnswers = {2, 2, 1};  // Retry, Retry, Stop
  EXPECT_EQ(LPOFILECREATE("A:\\NEW.TXT", 0, &record), 19);
  ASSERT_EQ(gFsMessages.size(), 3u);
  EXPECT_EQ(Prefix(gFsMessages[0]), "*RS  X!");
  EXPECT_NE(gFsMessages[0].text.find("Disk is write protected"), std::string::npos);

  gFsMessages.clear();
  FileFindRecord find{};
  // The answer list is used up by now, so the recorder replies 1, which is Stop, and one message
  // is all that appears.
  EXPECT_EQ(LPOFILEFINDFIRST("B:\\*.*", 0x17, &find), 21);  // not ready: Stop at once
  ASSERT_EQ(gFsMessages.size(), 1u);
  EXPECT_NE(gFsMessages[0].text.find("Problem reading drive\n<B>.\nDrive is not ready."), std::string::npos);
}

TEST(FileLayer, InjectedFailuresAndCodesWithoutText) {
  FsFixture fs;
  LPFILERECORD record = nullptr;
  // Drive F: is set up to fail its third create with code 29, so exactly two files have to succeed
  // first. Another create added here would move the fault.
  for (int i = 0; i < 2; ++i) {
    std::string path = "F:\\F" + std::to_string(i) + ".TXT";
    ASSERT_EQ(LPOFILECREATE(path.c_str(), 0, &record), 0);
    ASSERT_EQ(LPOFILECLOSE(record, 0), 0);
  }
  EXPECT_EQ(LPOFILECREATE("F:\\F2.TXT", 0, &record), 29);  // the third create fails
  ASSERT_EQ(gFsMessages.size(), 1u);
  EXPECT_EQ(Prefix(gFsMessages[0]), "*O   S!");
  EXPECT_NE(gFsMessages[0].text.find("Write fault"), std::string::npos);

  gFsMessages.clear();
  // F: also fails its first delete with code 7. The layer has no wording for that code, so the
  // message falls back to the number.
  EXPECT_EQ(LPOFILEDELETE("F:\\F0.TXT"), 7);
  ASSERT_EQ(gFsMessages.size(), 1u);
  EXPECT_NE(gFsMessages[0].text.find("Code 7"), std::string::npos);
  // A failing rename says so, naming the new path.
  gFsMessages.clear();
  // The file is written straight into the host folder because G: fails the first create made
  // through the machine. That leaves the rename as the one fault under test.
  fs.machine.dir.WriteFile("drive_g/OLD.TXT", "x");
  EXPECT_EQ(LPOFILERENAME("G:\\OLD.TXT", "G:\\NEW.TXT", 0), 5);
  ASSERT_EQ(gFsMessages.size(), 1u);
  EXPECT_NE(gFsMessages[0].text.find("Problem renaming\n<G:\\NEW.TXT>.\nAccess denied."), std::string::npos)
      << gFsMessages[0].text;
}

TEST(FileLayer, AFolderTooDeepForDosIsReportedAsAPathTooLong) {
  FsFixture fs;
  // "\\ABCDEFG1\\...\\ABCDEFG7" takes 63 of the 64 bytes DOS keeps for a folder's path.
  std::string path = "C:";
  for (int i = 1; i <= 7; ++i) {
    path += "\\ABCDEFG" + std::to_string(i);
    ASSERT_EQ(LPOFILECREATEDIRECTORY(path.c_str()), 0) << path;
  }
  // Seven more characters bring the folder's path to 70, past the 64 bytes, and the layer must
  // report the length and not a missing path.
  EXPECT_EQ(LPOFILECREATEDIRECTORY((path + "\\DEEPER").c_str()), FILE_ERROR_PATH_TOO_LONG);
  ASSERT_EQ(gFsMessages.size(), 1u);
  EXPECT_NE(gFsMessages[0].text.find("Path is too long."), std::string::npos) << gFsMessages[0].text;
  // A missing parent is still "Path not found".
  gFsMessages.clear();
  EXPECT_EQ(LPOFILECREATEDIRECTORY("C:\\NOSUCH\\SUB"), FILE_ERROR_PATH_NOT_FOUND);
  ASSERT_EQ(gFsMessages.size(), 1u);
  EXPECT_NE(gFsMessages[0].text.find("Path not found."), std::string::npos) << gFsMessages[0].text;
}

TEST(FileLayer, SearchesThatFindNothingAreSilent) {
  FsFixture fs;
  FileFindRecord find{};
  for (const char* pattern : {"C:\\NOSUCH.*", "C:\\NODIR\\*.*", "Q:\\*.*"})
    EXPECT_EQ(LPOFILEFINDFIRST(pattern, 0x17, &find), 2) << pattern;
  // A create that fails does speak up. The count of one below therefore covers both halves: this
  // message appeared and the three searches before it added none.
  EXPECT_EQ(LPOFILECREATEDIRECTORY("C:\\QUILMERE"), 5);  // exists: "Access denied"
  EXPECT_EQ(gFsMessages.size(), 1u);
}

TEST(FileLayer, DriveTypesComeFromTheMachine) {
  FsFixture fs;
  // Z: is not configured and gives 0. Lower-case 'c' gives the same 3 as 'C', so the letter's case
  // does not matter.
  const std::pair<char, WORD> cases[] = {{'A', 18}, {'B', 17}, {'C', 3}, {'D', 20},
                                         {'N', 4},  {'R', 16}, {'Z', 0}, {'c', 3}};
  for (auto [letter, type] : cases) EXPECT_EQ(LPOFILEGETDRIVETYPE(letter), type) << letter;
}

TEST(FileLayer, WritabilityNeverTouchesAUsersFile) {
  FsFixture fs;
  fs.Write("R", "keep me");
  DWORD freeBytes = 0;
  // Neither outcome stores 9, so a call that forgot to set the flag would show up.
  WORD writable = 9;
  ASSERT_EQ(LPOFILEGETFREEDISKSPACE('C', &freeBytes, &writable), 0);
  EXPECT_EQ(writable, 1);
  EXPECT_GT(FileGetLastBytesPerSector(), 0);
  EXPECT_EQ(fs.machine.dir.ReadFile("drive_c/R"), "keep me");

  ASSERT_EQ(LPOFILEGETFREEDISKSPACE('A', &freeBytes, &writable), 0);
  EXPECT_EQ(writable, 0);
  ASSERT_EQ(LPOFILEGETFREEDISKSPACE('N', &freeBytes, &writable), 0);
  EXPECT_EQ(writable, 1);
  for (const char* drive : {"drive_c", "drive_a", "drive_n"}) {
    size_t entries = 0;
    // Counts names that begin with BFW or equal ~BFW, the names a leftover write probe would have.
    // The conditional applies to the whole "or" expression, so each entry adds 1 or 0.
    for (const auto& entry : std::filesystem::directory_iterator(fs.machine.dir.Path(drive)))
      entries += entry.path().filename().string().rfind("BFW", 0) == 0 || entry.path().filename() == "~BFW" ? 1 : 0;
    EXPECT_EQ(entries, 0u) << drive;
  }
  // A default-constructed directory_iterator is the end iterator, so equality means the folder is
  // empty.
  EXPECT_EQ(
      std::filesystem::directory_iterator(fs.machine.dir.Path("drive_n")) == std::filesystem::directory_iterator(),
      true);
  EXPECT_NE(LPOFILEGETFREEDISKSPACE('B', &freeBytes, nullptr), 0);
}

TEST(FileLayer, AOneOffFaultNeitherMakesADriveReadOnlyNorLeavesTheProbeFileBehind) {
  FsFixture fs;
  // G: the probe's first create fails; H: the probe file's first delete fails.
  for (const char* drive : {"drive_g", "drive_h"}) {
    // Index 6 of "drive_g" is the 'g', which becomes drive letter 'G'.
    const char letter = static_cast<char>(std::toupper(drive[6]));
    DWORD freeBytes = 0;
    WORD writable = 9;
    ASSERT_EQ(LPOFILEGETFREEDISKSPACE(letter, &freeBytes, &writable), 0) << drive;
    // One failed create or delete must not be taken for write protection, so the flag is still 1
    // on both drives.
    EXPECT_EQ(writable, 1) << drive;
    EXPECT_EQ(std::filesystem::directory_iterator(fs.machine.dir.Path(drive)), std::filesystem::directory_iterator())
        << drive << ": nothing is left in the root";
  }
  EXPECT_TRUE(gFsMessages.empty());
}

TEST(FileLayer, PathsBeyondTheLimitFailWithTheirMessage) {
  FsFixture fs;
  // The path has 3 + 40 + 1 + 40 = 84 characters. Both calls below must refuse it with the same
  // code and one message each, and the message shows it shortened after "C:\".
  std::string longPath = "C:\\" + std::string(40, 'A') + "\\" + std::string(40, 'B');
  LPFILERECORD record = nullptr;
  EXPECT_EQ(LPOFILECREATE(longPath.c_str(), 0, &record), FILE_ERROR_PATH_TOO_LONG);
  EXPECT_EQ(LPOFILECREATEDIRECTORY(longPath.c_str()), FILE_ERROR_PATH_TOO_LONG);
  ASSERT_EQ(gFsMessages.size(), 2u);
  EXPECT_EQ(Prefix(gFsMessages[0]), "*O   S!");
  EXPECT_NE(gFsMessages[0].text.find("Path is too long"), std::string::npos);
  EXPECT_NE(gFsMessages[0].text.find("<C:\\..."), std::string::npos) << gFsMessages[0].text;
}

TEST(FileLayer, AFolderChainNamesTheFolderAndEveryFolderAboveItQuietly) {
  FsFixture fs;
  fs.Folder("ONE/TWO");
  // The drive's current folder is ONE: "C:" alone must still mean the root here.
  ASSERT_EQ(LPOFILESETPATH("C:\\ONE", 1), 0);
  DosFileIdentity root{}, one{}, two{};
  ASSERT_EQ(FileGetIdentity("C:\\", &root), 0);
  ASSERT_EQ(FileGetIdentity("C:\\ONE", &one), 0);
  ASSERT_EQ(FileGetIdentity("C:\\ONE\\TWO", &two), 0);
  struct Case {
    const char* folder;
    std::vector<const DosFileIdentity*> chain;
  };
  // A chain runs from the folder itself up to the root. A trailing backslash changes nothing, and
  // a missing last folder is left out, so "C:\ONE\MISSING" gives ONE and the root.
  const Case cases[] = {
      {"C:\\ONE\\TWO", {&two, &one, &root}},
      {"C:\\ONE\\TWO\\", {&two, &one, &root}},
      {"C:\\ONE", {&one, &root}},
      {"C:", {&root}},
      {"C:\\", {&root}},
      {"C:\\ONE\\MISSING", {&one, &root}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    DosFileIdentity chain[4] = {};
    const WORD count = FileGetFolderChain(c.folder, chain, 4);
    // The count must match before the loop runs, since the loop indexes the expected chain by it.
    ASSERT_EQ(count, c.chain.size());
    for (WORD i = 0; i < count; ++i) EXPECT_TRUE(FileSameIdentity(chain[i], *c.chain[i])) << i;
  }
  DosFileIdentity only[1] = {};
  EXPECT_EQ(FileGetFolderChain("C:\\ONE\\TWO", only, 1), 1) << "no more than it has room for";
  EXPECT_FALSE(FileSameIdentity(one, two));
  EXPECT_EQ(FileGetIdentity("C:\\NONE", &one), 2);
  EXPECT_TRUE(gFsMessages.empty()) << "identities are asked for quietly";
}

TEST(FileLayer, PathsAndDrives) {
  FsFixture fs;
  fs.Folder("DIR/SUB.EXT");
  char path[FILE_PATH_SIZE];
  // The trailing backslash is accepted here but is gone when the directory is read back. The root
  // is the exception and keeps its own, as "C:\".
  EXPECT_EQ(LPOFILESETPATH("C:\\DIR\\SUB.EXT\\", 1), 0);
  ASSERT_EQ(LPOFILEGETDIRECTORY(path), 0);
  EXPECT_STREQ(path, "C:\\DIR\\SUB.EXT");
  EXPECT_EQ(LPOFILESETPATH("C:\\", 1), 0);
  ASSERT_EQ(LPOFILEGETDIRECTORY(path), 0);
  EXPECT_STREQ(path, "C:\\");
  // Quiet is asked for once, ahead of the failing path change. The drive calls after it must not
  // add a message either, although Z: fails with 102.
  LPOFILESETQUIET();
  EXPECT_EQ(LPOFILESETPATH("Q:\\X", 0), 15);
  EXPECT_EQ(LPOFILESETDRIVE('Z'), 102);
  EXPECT_EQ(LPOFILESETDRIVE('C'), 0);
  EXPECT_EQ(LPOFILEGETPATH('C', path), 0);
  EXPECT_STREQ(path, "C:\\");
  EXPECT_TRUE(gFsMessages.empty());
}

TEST(FileLayer, CloseAndSetDateTimeStampTheFile) {
  FsFixture fs;
  LPFILERECORD record = nullptr;
  ASSERT_EQ(LPOFILECREATE("C:\\STAMP.TXT", 0, &record), 0);
  WORD done = 0;
  ASSERT_EQ(LPOFILEWRITE(record, "abc", 3, &done), 0);
  EXPECT_EQ(done, 3);
  // DOS packs the date in the high word as years since 1980, month and day, and the time in the
  // low word as hours, minutes and two-second units. The 7 therefore means 14 seconds, and an odd
  // second could not be stored.
  const DWORD stamp = (static_cast<DWORD>((12 << 9) | (3 << 5) | 4) << 16) | ((13 << 11) | (14 << 5) | 7);
  ASSERT_EQ(LPOFILECLOSE(record, stamp), 0);
  FileFindRecord find{};
  ASSERT_EQ(FileFindFirst("C:\\STAMP.TXT", 0, &find), 0);
  EXPECT_EQ((static_cast<DWORD>(find.date) << 16) | find.time, stamp);
  DWORD foundSize = find.size;  // packed field: compared by value
  EXPECT_EQ(foundSize, 3u);
  // With a stamp of 0, the check looks just at the low five bits of the time, the seconds field,
  // which must be zero.
  ASSERT_EQ(LPOFILESETDATETIME("C:\\STAMP.TXT", 0), 0);
  ASSERT_EQ(FileFindFirst("C:\\STAMP.TXT", 0, &find), 0);
  EXPECT_EQ(find.time & 0x1F, 0);
  EXPECT_THROW(LPOFILECLOSE(record, 0), ErAbnormality);  // the tag is gone
}

TEST(FileLayer, ChangesAreNoticedInsideABracketOnly) {
  FsFixture fs;
  // The list is global and may hold notices from an earlier run of this test in the same process.
  gNotices.clear();
  CUSetNoticeListener(RecordNotice);
  fs.Folder("OLD");
  fs.Write("A.TXT");
  // This goes through the file layer with the listener already set, but before CUBegin, so it must
  // not be noticed.
  ASSERT_EQ(LPOFILECREATEDIRECTORY("C:\\OUTSIDE"), 0);
  EXPECT_TRUE(gNotices.empty());
  CUBegin(1);
  // The bracket yields four notices from three calls. A folder rename is one notice of kind 2 with
  // the bare new name, a file rename is kind 1 for the old path and then kind 0 for the new one,
  // and the folder delete is kind 1.
  ASSERT_EQ(LPOFILERENAME("C:\\OLD", "C:\\NEW", 1), 0);
  ASSERT_EQ(LPOFILERENAME("C:\\A.TXT", "C:\\B.TXT", 0), 0);
  ASSERT_EQ(LPOFILEDELETEDIRECTORY("C:\\OUTSIDE"), 0);
  CUEnd();
  // Taken off before the next ASSERT, which would leave the test at once on failure and keep the
  // listener installed for later tests.
  CUSetNoticeListener(nullptr);
  ASSERT_EQ(gNotices.size(), 4u);
  EXPECT_EQ(gNotices[0].path, "C:\\OLD");
  EXPECT_EQ(gNotices[0].kind, 2);
  EXPECT_EQ(gNotices[0].newName, "NEW");
  EXPECT_EQ(gNotices[1].path, "C:\\A.TXT");
  EXPECT_EQ(gNotices[1].kind, 1);
  EXPECT_EQ(gNotices[2].path, "C:\\B.TXT");
  EXPECT_EQ(gNotices[2].kind, 0);
  EXPECT_EQ(gNotices[3].isDirectory, 1);
  EXPECT_EQ(gNotices[3].kind, 1);
}

TEST(FileLayer, DriveDirectoryMemory) {
  FsFixture fs;
  fs.Folder("DIR/SUB");
  FileSetDriveDirectory("C:\\DIR\\SUB");
  char path[FILE_PATH_SIZE];
  EXPECT_EQ(FileGetDriveDirectory('c', path), 1);
  EXPECT_STREQ(path, "C:\\DIR\\SUB");
  // Removed behind the layer's back. The next lookup has to notice that the remembered folder is
  // gone, return 0 and fall back to the bare drive.
  std::filesystem::remove(fs.Host("DIR/SUB"));
  EXPECT_EQ(FileGetDriveDirectory('C', path), 0);
  EXPECT_STREQ(path, "C:");
  // Too long for its slot: not remembered at all.
  std::string deep = "C:\\" + std::string(8, 'D') + ("\\" + std::string(8, 'E')) + ("\\" + std::string(8, 'F')) +
                     ("\\" + std::string(8, 'G')) + ("\\" + std::string(8, 'H')) + ("\\" + std::string(8, 'I')) +
                     ("\\" + std::string(8, 'J'));
  // The path has 3 + 8 + 6 * 9 = 65 characters. The lookup that follows returns 1 with "C:", so no
  // shortened path was kept.
  FileSetDriveDirectory(deep.c_str());
  EXPECT_EQ(FileGetDriveDirectory('C', path), 1);
  EXPECT_STREQ(path, "C:");
  FileSaveDriveDirectories();
  char value[FILE_PATH_SIZE];
  // The function returns the number of characters copied. A missing key would give "unset" and 5,
  // so 0 shows that C is stored with an empty value.
  EXPECT_EQ(GetPrivateProfileString("DriveDirectory", "C", "unset", value, sizeof value, FsFixture::kSettingsFile), 0);
  GetPrivateProfileString("DriveDirectory", "LastDriveAccessed", "", value, sizeof value, FsFixture::kSettingsFile);
  EXPECT_STREQ(value, "C");
  EXPECT_THROW(FileSetDriveDirectory("1:\\X"), ErAbnormality);

  // A stored value longer than a slot is ignored when loading.
  WritePrivateProfileString("DriveDirectory", "A", (std::string(70, 'X')).c_str(), FsFixture::kSettingsFile);
  // The key is in lower case, yet the value must come back for drive N:, without its drive and
  // leading backslash in the file.
  WritePrivateProfileString("DriveDirectory", "n", "NETDIR", FsFixture::kSettingsFile);
  // Stopping and starting the layer makes it load the values just written to the settings file.
  FileTerminate();
  FileInitialize();
  EXPECT_EQ(FileGetDriveDirectory('A', path), 1);
  EXPECT_STREQ(path, "A:");
  // Writing a file inside NETDIR creates the folder, without which the lookup would fall back as
  // it did for the removed one.
  fs.machine.dir.WriteFile("drive_n/NETDIR/KEEP", "");
  EXPECT_EQ(FileGetDriveDirectory('N', path), 1);
  EXPECT_STREQ(path, "N:\\NETDIR");
}

}  // namespace
