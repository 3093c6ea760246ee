// Folders, current directories, rename and delete: DOS's results and error codes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "dos/dos_error.h"
#include "dos/dos_names.h"
#include "support/temp_machine.h"
#include "win_dosfile.h"
#include "windows.h"

namespace {

bool HostExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

TEST(DosFolders, MakeRemoveAndCurrentDirectories) {
  TempMachine machine("[Drives]\nC=drive_c\nD=drive_d\n");
  mkdir(machine.dir.Path("drive_d").c_str(), 0755);
  machine.dir.WriteFile("drive_c/FULL/FILE.TXT", "x");
  machine.dir.WriteFile("drive_c/FILE.TXT", "x");
  EXPECT_EQ(DosMakeDirectory("C:\\NEW"), 0);
  EXPECT_TRUE(HostExists(machine.DrivePath("NEW")));
  EXPECT_EQ(DosChangeDirectory("C:\\NEW"), 0);
  EXPECT_EQ(DosChangeDirectory("D:\\"), 0);
  EXPECT_EQ(DosGetCurrentDrive(), 2);  // changing D:'s directory leaves C: current

  struct Case {
    const char* what;
    WORD (*call)(LPCSTR);
    const char* path;
    WORD code;
  };
  const Case cases[] = {
      {"mkdir existing folder", DosMakeDirectory, "C:\\NEW", 5},
      {"mkdir over a file", DosMakeDirectory, "C:\\FILE.TXT", 5},
      {"mkdir missing parent", DosMakeDirectory, "C:\\NO\\SUB", 3},
      {"mkdir root", DosMakeDirectory, "C:\\", 5},
      {"mkdir no drive", DosMakeDirectory, "Q:\\X", 15},
      {"rmdir current of C:", DosRemoveDirectory, "C:\\NEW", 16},
      {"rmdir current of D: (its root)", DosRemoveDirectory, "D:\\", 16},
      {"rmdir not empty", DosRemoveDirectory, "C:\\FULL", 5},
      {"rmdir missing", DosRemoveDirectory, "C:\\GONE", 3},
      {"rmdir a file", DosRemoveDirectory, "C:\\FILE.TXT", 3},
      {"chdir missing", DosChangeDirectory, "C:\\GONE", 3},
      {"chdir a file", DosChangeDirectory, "C:\\FILE.TXT", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(c.path), c.code) << c.what;
    if (c.code) {
      EXPECT_EQ(DosLastExtendedError().code, c.code) << c.what << ": the failure is kept for 59h";
    }
  }

  char current[DOS_CURRENT_DIRECTORY_SIZE];
  ASSERT_EQ(DosGetCurrentDirectory(0, current), 0);
  EXPECT_STREQ(current, "NEW");
  ASSERT_EQ(DosGetCurrentDirectory(4, current), 0);
  EXPECT_STREQ(current, "");
  EXPECT_EQ(DosGetCurrentDirectory(26, current), 15);
  ASSERT_EQ(DosChangeDirectory(".."), 0);
  EXPECT_EQ(DosRemoveDirectory("NEW"), 0);
  EXPECT_FALSE(HostExists(machine.DrivePath("NEW")));
}

TEST(DosFolders, DepthLimitLeavesRoomForAName) {
  TempMachine machine;
  std::string path = "C:";
  int made = 0;
  while (true) {
    std::string next = path + "\\FOLDER" + std::to_string(made % 10);
    if (DosMakeDirectory(next.c_str()) != 0) break;
    path = next;
    ++made;
  }
  // "C:" + 63 characters of folders at most; a 12-character name still fits in 79.
  EXPECT_LE(path.size() - 2, 63u);
  EXPECT_GT(path.size() - 2, 63u - 8);
  EXPECT_LE((path + "\\NAMENAME.EXT").size(), 79u);
}

TEST(DosDrives, SelectAndLastDrive) {
  TempMachine machine("[Drives]\nC=drive_c\nH=drive_c\n");
  EXPECT_EQ(DosSelectDrive(7), 8);  // H: is the last letter
  EXPECT_EQ(DosGetCurrentDrive(), 7);
  EXPECT_EQ(DosSelectDrive(20), 8);  // no such drive: nothing changes
  EXPECT_EQ(DosGetCurrentDrive(), 7);
  TempMachine small;
  EXPECT_EQ(DosSelectDrive(2), 5);  // never fewer than DOS's E:
}

TEST(DosRename, RenamesMovesAndRefusals) {
  TempMachine machine("[Drives]\nC=drive_c\nD=drive_d\n");
  mkdir(machine.dir.Path("drive_d").c_str(), 0755);
  machine.dir.WriteFile("drive_c/A/ONE.TXT", "1");
  machine.dir.WriteFile("drive_c/A/TWO.TXT", "2");
  machine.dir.WriteFile("drive_c/B/KEEP.TXT", "k");
  machine.dir.WriteFile("drive_c/CUR/X", "");
  ASSERT_EQ(DosChangeDirectory("C:\\CUR"), 0);
  struct Case {
    const char* from;
    const char* to;
    WORD code;
  };
  const Case cases[] = {
      {"C:\\A\\ONE.TXT", "C:\\A\\TWO.TXT", 5},  // the new name exists
      {"C:\\A\\ONE.TXT", "D:\\ONE.TXT", 17},
      {"C:\\A\\NONE.TXT", "C:\\A\\NEW.TXT", 2},
      {"C:\\A\\ONE.TXT", "C:\\NO\\ONE.TXT", 3},
      {"C:\\A", "C:\\B\\A", 5},       // folders are not moved
      {"C:\\CUR", "C:\\CURRENT", 5},  // a current directory stays
      {"C:\\", "C:\\ROOT", 2},
      {"C:\\A\\ONE.TXT", "C:\\B\\MOVED.TXT", 0},  // files move within the drive
      {"C:\\A", "C:\\RENAMED", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DosRename(c.from, c.to), c.code) << c.from << " -> " << c.to;
  EXPECT_EQ(machine.dir.ReadFile("drive_c/B/MOVED.TXT"), "1");
  EXPECT_TRUE(HostExists(machine.DrivePath("RENAMED/TWO.TXT")));
  EXPECT_EQ(machine.dir.ReadFile("drive_c/B/KEEP.TXT"), "k");
}

TEST(DosRename, HostNameDosCannotSeeIsNeverOverwritten) {
  TempMachine machine;
  machine.dir.WriteFile("drive_c/new.txt", "host");  // DOS sees it as NEW.TXT
  machine.dir.WriteFile("drive_c/OLD.TXT", "dos");
  EXPECT_EQ(DosRename("C:\\OLD.TXT", "C:\\NEW.TXT"), 5);
  EXPECT_EQ(machine.dir.ReadFile("drive_c/new.txt"), "host");
}

// A renamed or new entry keeps the host name it is given only where that name's own DOS
// name is the one asked for and the host has no entry of that name: the entry always
// arrives under the DOS name asked for.
TEST(DosRename, HostNamesAreKeptWhereTheyGiveTheDosNameAskedFor) {
  TempMachine machine;
  machine.dir.WriteFile("drive_c/DST/Taken name.txt", "there");
  struct Case {
    const char* hostName;
    bool folder;
    const char* expectedHost;  // the host name the entry has afterwards
  };
  const std::string longAlias = DosAliasName("A long host name.txt", 0);
  const std::string folderAlias = DosAliasName("Long folder", 0);
  const struct {
    Case c;
    std::string dosName;
  } cases[] = {
      {{"A long host name.txt", false, "A long host name.txt"}, longAlias},
      {{"readme.txt", false, "readme.txt"}, "README.TXT"},
      {{".profile", false, ".profile"}, DosAliasName(".profile", 0)},
      {{"Other name.txt", false, "MISMATCH.TXT"}, "MISMATCH.TXT"},  // its DOS name is another
      {{"bad/name.txt", false, "BAD.TXT"}, "BAD.TXT"},
      {{"", false, "EMPTY.TXT"}, "EMPTY.TXT"},
      {{".brightfell-attrs", false, "SIDECAR"}, "SIDECAR"},  // the platform's own name
      {{"Long folder", true, "Long folder"}, folderAlias},
  };
  int n = 0;
  for (const auto& [c, dosName] : cases) {
    SCOPED_TRACE(std::string(c.hostName) + " as " + dosName);
    const std::string target = "C:\\DST\\" + dosName;
    if (c.folder) {
      EXPECT_EQ(DosMakeDirectoryWithHostName(target.c_str(), c.hostName), 0);
    } else {
      const std::string source = "C:\\SRC" + std::to_string(n++) + ".TMP";
      machine.dir.WriteFile("drive_c/SRC" + std::to_string(n - 1) + ".TMP", "moved");
      EXPECT_EQ(DosRenameWithHostName(source.c_str(), target.c_str(), c.hostName), 0);
    }
    EXPECT_TRUE(HostExists(machine.DrivePath(std::string("DST/") + c.expectedHost)));
    DosHostEntry entry{};
    ASSERT_EQ(DosGetHostEntry(target.c_str(), &entry), 0) << "the DOS name asked for finds it";
    EXPECT_STREQ(entry.hostName, c.expectedHost);
  }
  // A host entry of that name is never replaced: the DOS name is made instead.
  machine.dir.WriteFile("drive_c/SRCX.TMP", "moved");
  EXPECT_EQ(DosRenameWithHostName("C:\\SRCX.TMP", "C:\\DST\\NEW.TXT", "Taken name.txt"), 0);
  EXPECT_EQ(machine.dir.ReadFile("drive_c/DST/Taken name.txt"), "there");
  EXPECT_EQ(machine.dir.ReadFile("drive_c/DST/NEW.TXT"), "moved");
}

// The host's figures of an entry: its name, 64-bit size and time to the nanosecond, set
// back exactly, also before 1980.
TEST(DosHostEntries, FiguresAndExactTimes) {
  TempMachine machine("[Drives]\nC=drive_c\nR=drive_r\n[Drive R]\nReadOnly=1\n");
  machine.dir.WriteFile("drive_c/A long name.txt", "12345");
  machine.dir.WriteFile("drive_r/FILE.TXT", "");
  const std::string alias = "C:\\" + DosAliasName("A long name.txt", 0);
  DosHostEntry entry{};
  ASSERT_EQ(DosGetHostEntry(alias.c_str(), &entry), 0);
  EXPECT_STREQ(entry.hostName, "A long name.txt");
  EXPECT_EQ(entry.size, 5u);
  ASSERT_EQ(DosSetHostTime(alias.c_str(), 1, 500000000), 0);
  ASSERT_EQ(DosGetHostEntry(alias.c_str(), &entry), 0);
  EXPECT_EQ(entry.modifiedSeconds, 1);
  EXPECT_EQ(entry.modifiedNanoseconds, 500000000);
  EXPECT_EQ(DosSetHostTime(alias.c_str(), 1, 1000000000), 87);
  EXPECT_EQ(DosSetHostTime("C:\\NONE.TXT", 1, 0), 2);
  EXPECT_EQ(DosSetHostTime("R:\\FILE.TXT", 1, 0), 19);
  EXPECT_EQ(DosGetHostEntry("C:\\NONE.TXT", &entry), 2);
  ASSERT_EQ(DosGetHostEntry("C:\\", &entry), 0);
  EXPECT_STREQ(entry.hostName, "");
  // A link's figures are those of what it leads to, under the link's own name.
  ASSERT_EQ(symlink("A long name.txt", machine.DrivePath("LINK.TXT").c_str()), 0);
  ASSERT_EQ(DosGetHostEntry("C:\\LINK.TXT", &entry), 0);
  EXPECT_STREQ(entry.hostName, "LINK.TXT");
  EXPECT_EQ(entry.size, 5u);
  EXPECT_EQ(entry.modifiedNanoseconds, 500000000);
  // An open file's figures are those its path gives, the link's own name included.
  HFILE file = 0;
  for (const std::string& path : {alias, std::string("C:\\LINK.TXT")}) {
    SCOPED_TRACE(path);
    DosHostEntry byPath{}, byHandle{};
    ASSERT_EQ(DosGetHostEntry(path.c_str(), &byPath), 0);
    ASSERT_EQ(DosOpenFile(path.c_str(), DOS_ACCESS_READ, &file), 0);
    ASSERT_EQ(DosGetOpenFileHostEntry(file, &byHandle), 0);
    ASSERT_EQ(DosCloseFile(file), 0);
    EXPECT_STREQ(byHandle.hostName, byPath.hostName);
    EXPECT_EQ(byHandle.size, byPath.size);
    EXPECT_EQ(byHandle.allocatedBytes, byPath.allocatedBytes);
    EXPECT_EQ(byHandle.modifiedSeconds, byPath.modifiedSeconds);
    EXPECT_EQ(byHandle.modifiedNanoseconds, byPath.modifiedNanoseconds);
  }
  EXPECT_EQ(DosGetOpenFileHostEntry(file, &entry), 6);  // closed
  // The same through an open handle, and it stays after the close.
  ASSERT_EQ(DosOpenFile(alias.c_str(), DOS_ACCESS_READWRITE, &file), 0);
  ASSERT_EQ(DosSetFileHostTime(file, -86400, 123456789), 0);
  EXPECT_EQ(DosSetFileHostTime(file, 1, -1), 87);
  ASSERT_EQ(DosCloseFile(file), 0);
  ASSERT_EQ(DosGetHostEntry(alias.c_str(), &entry), 0);
  EXPECT_EQ(entry.modifiedSeconds, -86400);
  EXPECT_EQ(entry.modifiedNanoseconds, 123456789);
  ASSERT_EQ(DosOpenFile("R:\\FILE.TXT", DOS_ACCESS_READ, &file), 0);
  EXPECT_EQ(DosSetFileHostTime(file, 1, 0), 19);
  DosCloseFile(file);
  EXPECT_EQ(DosSetFileHostTime(file, 1, 0), 6) << "a closed handle";
}

TEST(DosDelete, Refusals) {
  TempMachine machine;
  machine.dir.WriteFile("drive_c/FILE.TXT", "x");
  machine.dir.WriteFile("drive_c/LOCKED.TXT", "x");
  machine.dir.WriteFile("drive_c/DIR/X", "x");
  ASSERT_EQ(DosSetAttributes("C:\\LOCKED.TXT", DOS_ATTR_READONLY), 0);
  EXPECT_EQ(DosDelete("C:\\LOCKED.TXT"), 5);
  EXPECT_EQ(DosDelete("C:\\DIR"), 5);
  EXPECT_EQ(DosDelete("C:\\MISSING.TXT"), 2);
  EXPECT_EQ(DosDelete("C:\\*.TXT"), 2);  // 41h takes no wildcards
  EXPECT_EQ(DosDelete("C:\\FILE.TXT"), 0);
  EXPECT_FALSE(HostExists(machine.DrivePath("FILE.TXT")));
  EXPECT_TRUE(HostExists(machine.DrivePath("LOCKED.TXT")));
}

TEST(DosDelete, OpenFilesAreNeitherDeletedNorRenamed) {
  TempMachine machine;
  machine.dir.WriteFile("drive_c/OPEN.TXT", "x");
  HFILE file = 0;
  ASSERT_EQ(DosOpenFile("C:\\OPEN.TXT", DOS_ACCESS_READ, &file), 0);
  EXPECT_EQ(DosDelete("C:\\OPEN.TXT"), 32);
  EXPECT_EQ(DosRename("C:\\OPEN.TXT", "C:\\OTHER.TXT"), 32);
  ASSERT_EQ(DosCloseFile(file), 0);
  EXPECT_EQ(DosRename("C:\\OPEN.TXT", "C:\\OTHER.TXT"), 0);
}

}  // namespace
