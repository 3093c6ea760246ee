// Following symbolic links on a drive: a link that stays on the drive is what it leads to,
// one that leads out of the drive is refused, loops and dangling links end.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "dos/dos_machine.h"
#include "support/temp_machine.h"
#include "win_dos.h"
#include "win_dosfile.h"

namespace {

// C: with a real folder and links of every kind beside it; a folder and a file outside.
struct LinkedDrive {
  TempMachine machine;
  LinkedDrive() {
    machine.dir.WriteFile("drive_c/REAL/FILE.TXT", "inside");
    machine.dir.WriteFile("outside/SECRET.TXT", "outside");
    machine.dir.WriteFile("outside.txt", "keep me");
    Link("REAL", "IN");                        // relative, inside
    Link(machine.DrivePath("REAL"), "ABSIN");  // absolute, inside
    Link("../drive_c/REAL", "BACKIN");         // out of the drive and back in
    Link(".", "SELF");                         // a loop of folders
    Link(machine.dir.Path("outside"), "OUT");  // absolute, outside
    Link("../outside", "RELOUT");              // relative, climbing out
    Link("REAL/../..", "UP");                  // climbing out through a folder
    Link("/", "ROOT");
    Link(machine.dir.Path("outside.txt"), "OUTFILE.TXT");  // a file outside
    Link("REAL/FILE.TXT", "INFILE.TXT");                   // a file inside
    Link("NOTHERE.TXT", "DANGLE.TXT");                     // dangling, inside
    Link(machine.dir.Path("made.txt"), "DANGOUT.TXT");     // dangling, outside
    Link("NODIR/X.TXT", "NOWHERE.TXT");                    // dangling through a missing folder
    Link("LOOPB", "LOOPA");                                // links that lead to each other
    Link("LOOPA", "LOOPB");
  }
  void Link(const std::string& target, const std::string& name) {
    EXPECT_EQ(symlink(target.c_str(), machine.DrivePath(name).c_str()), 0) << name;
  }
};

struct ResolveCase {
  const char* path;
  int code;              // of DosResolve
  const char* realPath;  // below C:'s host folder, when code is 0
  bool exists;
};

TEST(DosResolveLinks, ALinkIsItsTargetOnlyWhileItStaysOnTheDrive) {
  LinkedDrive drive;
  const ResolveCase cases[] = {
      {"C:\\IN\\FILE.TXT", 0, "REAL/FILE.TXT", true},
      {"C:\\IN", 0, "REAL", true},
      {"C:\\ABSIN\\FILE.TXT", 0, "REAL/FILE.TXT", true},
      {"C:\\BACKIN\\FILE.TXT", 0, "REAL/FILE.TXT", true},
      {"C:\\SELF\\SELF\\SELF\\REAL\\FILE.TXT", 0, "REAL/FILE.TXT", true},
      {"C:\\INFILE.TXT", 0, "REAL/FILE.TXT", true},
      {"C:\\IN\\NEW.TXT", 0, "REAL/NEW.TXT", false},
      {"C:\\DANGLE.TXT", 0, "NOTHERE.TXT", false},  // making it makes the target, on the drive
      {"C:\\OUT", 5, nullptr, false},
      {"C:\\OUT\\SECRET.TXT", 5, nullptr, false},
      {"C:\\OUT\\NEW.TXT", 5, nullptr, false},
      {"C:\\RELOUT\\SECRET.TXT", 5, nullptr, false},
      {"C:\\UP", 5, nullptr, false},
      {"C:\\UP\\OUTSIDE.TXT", 5, nullptr, false},
      {"C:\\ROOT", 5, nullptr, false},
      {"C:\\ROOT\\ETC", 5, nullptr, false},
      {"C:\\SELF\\OUT\\SECRET.TXT", 5, nullptr, false},
      {"C:\\OUTFILE.TXT", 5, nullptr, false},
      {"C:\\DANGOUT.TXT", 5, nullptr, false},
      {"C:\\NOWHERE.TXT", 3, nullptr, false},
      {"C:\\LOOPA", 5, nullptr, false},
      {"C:\\LOOPA\\X.TXT", 3, nullptr, false},
  };
  for (const ResolveCase& c : cases) {
    SCOPED_TRACE(c.path);
    DosResolvedPath out;
    ASSERT_EQ(DosResolve(c.path, out), c.code);
    if (c.code != 0) continue;
    char* driveReal = realpath(drive.machine.DrivePath().c_str(), nullptr);
    EXPECT_EQ(out.realPath, std::string(driveReal) + "/" + c.realPath);
    free(driveReal);
    EXPECT_EQ(out.exists, c.exists);
  }
}

TEST(DosResolveLinks, ALinkOutIsAnEntryThatNothingGoesThrough) {
  LinkedDrive drive;
  HFILE file = 0;
  WORD attributes = 0;
  DosFindRecord record{};
  EXPECT_EQ(DosOpenFile("C:\\OUTFILE.TXT", 0, &file), 5);
  EXPECT_EQ(DosCreateFile("C:\\OUTFILE.TXT", 0, &file), 5);
  EXPECT_EQ(DosCreateFile("C:\\DANGOUT.TXT", 0, &file), 5);
  EXPECT_EQ(DosCreateFile("C:\\OUT\\NEW.TXT", 0, &file), 5);
  EXPECT_EQ(DosGetAttributes("C:\\OUTFILE.TXT", &attributes), 5);
  EXPECT_EQ(DosSetAttributes("C:\\OUTFILE.TXT", DOS_ATTR_READONLY), 5);
  EXPECT_EQ(DosFindFirst("C:\\OUT\\*.*", 0x17, &record), 5);
  EXPECT_EQ(DosChangeDirectory("C:\\OUT"), 5);
  EXPECT_EQ(DosMakeDirectory("C:\\OUT\\NEW"), 5);
  EXPECT_EQ(DosDelete("C:\\OUT\\SECRET.TXT"), 5);
  EXPECT_EQ(DosRename("C:\\OUT\\SECRET.TXT", "C:\\SECRET.TXT"), 5);
  DosFileIdentity identity{};
  EXPECT_EQ(DosGetFileIdentity("C:\\OUT", &identity), 5);
  struct stat info {};
  ASSERT_EQ(stat(drive.machine.dir.Path("outside.txt").c_str(), &info), 0);
  EXPECT_NE(info.st_mode & S_IWUSR, 0u) << "the file outside stays writable";
  EXPECT_EQ(drive.machine.dir.ReadFile("outside/SECRET.TXT"), "outside");
  struct stat made {};
  EXPECT_NE(lstat(drive.machine.dir.Path("made.txt").c_str(), &made), 0);
  // The link itself is an entry of the drive: it may go, and what it leads to stays.
  EXPECT_EQ(DosDelete("C:\\OUTFILE.TXT"), 0);
  EXPECT_EQ(drive.machine.dir.ReadFile("outside.txt"), "keep me");
}

TEST(DosResolveLinks, ALinkOnTheDriveIsWrittenAndMarkedAsItsTarget) {
  LinkedDrive drive;
  HFILE file = 0;
  ASSERT_EQ(DosOpenFile("C:\\INFILE.TXT", 2, &file), 0);
  WORD written = 0;
  ASSERT_EQ(DosWriteFile(file, "INSIDE", 6, &written), 0);
  DosCloseFile(file);
  EXPECT_EQ(drive.machine.dir.ReadFile("drive_c/REAL/FILE.TXT"), "INSIDE");
  EXPECT_EQ(DosSetAttributes("C:\\INFILE.TXT", DOS_ATTR_READONLY), 0);
  WORD attributes = 0;
  ASSERT_EQ(DosGetAttributes("C:\\REAL\\FILE.TXT", &attributes), 0);
  EXPECT_NE(attributes & DOS_ATTR_READONLY, 0);
  ASSERT_EQ(DosCreateFile("C:\\DANGLE.TXT", 0, &file), 0);
  DosCloseFile(file);
  struct stat made {};
  EXPECT_EQ(lstat(drive.machine.DrivePath("NOTHERE.TXT").c_str(), &made), 0);
}

TEST(DosFileIdentity, TwoLettersOverOneFolderNameOneFile) {
  TempMachine machine("[Drives]\nC=drive_c\nD=drive_c\n");
  machine.dir.WriteFile("drive_c/DATA/A.TXT", "a");
  machine.dir.WriteFile("drive_c/DATA/B.TXT", "b");
  ASSERT_EQ(link(machine.DrivePath("DATA/A.TXT").c_str(), machine.DrivePath("DATA/HARD.TXT").c_str()), 0);
  DosFileIdentity c{}, d{}, other{}, hard{};
  ASSERT_EQ(DosGetFileIdentity("C:\\DATA\\A.TXT", &c), 0);
  ASSERT_EQ(DosGetFileIdentity("D:\\DATA\\A.TXT", &d), 0);
  ASSERT_EQ(DosGetFileIdentity("C:\\DATA\\B.TXT", &other), 0);
  ASSERT_EQ(DosGetFileIdentity("C:\\DATA\\HARD.TXT", &hard), 0);
  EXPECT_TRUE(c.deviceLow == d.deviceLow && c.deviceHigh == d.deviceHigh && c.fileLow == d.fileLow &&
              c.fileHigh == d.fileHigh);
  EXPECT_FALSE(c.fileLow == other.fileLow && c.fileHigh == other.fileHigh);
  EXPECT_EQ(c.links, 2u);
  EXPECT_EQ(hard.fileLow, c.fileLow);
  EXPECT_EQ(other.links, 1u);
  EXPECT_EQ(DosGetFileIdentity("C:\\DATA\\NONE.TXT", &other), 2);
}

}  // namespace
