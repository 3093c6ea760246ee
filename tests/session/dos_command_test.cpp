// `brightfell dos` end to end: the built command run on a temporary machine, its standard
// output, standard error and exit code.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "dos/dos_machine.h"
#include "support/temp_machine.h"
#include "win_dos.h"
#include "win_dosfile.h"

namespace {

struct CommandRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs `brightfell dos ARGS...` on the machine of `machine` (BRIGHTFELL_MACHINE).
CommandRun Dos(const TempMachine& machine, std::initializer_list<std::string> args) {
  std::string command = Quoted(std::string(BRIGHTFELL_BINARY_DIR) + "/bin/brightfell") + " dos";
  for (const std::string& a : args) command += " " + Quoted(a);
  command += " >" + Quoted(machine.dir.Path("out.txt")) + " 2>" + Quoted(machine.dir.Path("err.txt"));
  int status = std::system(command.c_str());
  CommandRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = machine.dir.ReadFile("out.txt");
  run.err = machine.dir.ReadFile("err.txt");
  return run;
}

constexpr WORD kDate = ((1993 - 1980) << 9) | (5 << 5) | 17;  // 1993-05-17
constexpr WORD kTime = (13 << 11) | (45 << 5) | (30 / 2);     // 13:45:30

// Makes `path` with `contents` and the date-time above, through the DOS services.
void MakeFile(const char* path, const std::string& contents, WORD attributes = 0) {
  HFILE file = 0;
  ASSERT_EQ(DosCreateFile(path, 0, &file), 0) << path;
  WORD done = 0;
  ASSERT_EQ(DosWriteFile(file, contents.data(), static_cast<WORD>(contents.size()), &done), 0);
  ASSERT_EQ(DosSetFileDateTime(file, kDate, kTime), 0);
  ASSERT_EQ(DosCloseFile(file), 0);
  if (attributes) {
    ASSERT_EQ(DosSetAttributes(path, attributes), 0);
  }
}

struct DocsMachine {
  DocsMachine() {
    EXPECT_EQ(DosMakeDirectory("C:\\DOCS"), 0);
    MakeFile("C:\\DOCS\\README.TXT", "hello");
    MakeFile("C:\\DOCS\\BOOT.SYS", std::string("\0\1\2", 3), DOS_ATTR_READONLY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM);
    MakeFile("C:\\DOCS\\PLAIN.DAT", std::string(1234, 'x'), DOS_ATTR_READONLY);  // archive cleared
  }
  TempMachine machine;
};

TEST(DosCommand, DirListsOneTabSeparatedLinePerEntry) {
  DocsMachine m;
  CommandRun run = Dos(m.machine, {"dir", "C:\\DOCS\\*.*"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // "." and ".." carry the folder's own (current) date; the files carry theirs.
  std::string files = run.out.substr(run.out.find("BOOT.SYS"));
  EXPECT_EQ(files,
            "BOOT.SYS\tRHS--\t3\t1993-05-17\t13:45:30\n"
            "PLAIN.DAT\tR----\t1234\t1993-05-17\t13:45:30\n"
            "README.TXT\t---A-\t5\t1993-05-17\t13:45:30\n");
  EXPECT_EQ(run.out.rfind(".\t----D\t0\t", 0), 0u);
  EXPECT_NE(run.out.find("\n..\t----D\t0\t"), std::string::npos);

  CommandRun folder = Dos(m.machine, {"dir", "docs"});  // a folder lists its entries, relative to C:
  EXPECT_EQ(folder.out, run.out);
  CommandRun one = Dos(m.machine, {"dir", "C:\\DOCS\\*.TXT"});
  EXPECT_EQ(one.out, "README.TXT\t---A-\t5\t1993-05-17\t13:45:30\n");
  CommandRun none = Dos(m.machine, {"dir", "C:\\DOCS\\*.XYZ"});
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_EQ(none.err, "brightfell dos: 2 File not found (C:\\DOCS\\*.XYZ)\n");
  CommandRun missing = Dos(m.machine, {"dir", "C:\\NOWHERE\\*.*"});
  EXPECT_EQ(missing.exitCode, 3);
  // A file over 4 GB (sparse: it takes no room) shows its real size.
  const std::string big = m.machine.dir.Path("drive_c/DOCS/HUGE.IMG");
  std::ofstream(big).close();
  ASSERT_EQ(truncate(big.c_str(), 5000000000), 0);
  EXPECT_EQ(Dos(m.machine, {"dir", "C:\\DOCS\\HUGE.IMG"}).out.substr(0, 26), "HUGE.IMG\t---A-\t5000000000\t");
}

TEST(DosCommand, AttribAndDeleteOfAReadOnlyFile) {
  DocsMachine m;
  CommandRun set = Dos(m.machine, {"attrib", "+R", "-a", "+H", "C:\\DOCS\\README.TXT"});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  CommandRun show = Dos(m.machine, {"attrib", "C:\\DOCS\\README.TXT"});
  EXPECT_EQ(show.out, "RH---\tC:\\DOCS\\README.TXT\n");

  CommandRun del = Dos(m.machine, {"del", "C:\\DOCS\\README.TXT"});
  EXPECT_EQ(del.exitCode, 5);
  EXPECT_EQ(del.err, "brightfell dos: 5 Access denied (C:\\DOCS\\README.TXT)\n");
  EXPECT_EQ(del.out, "");
  EXPECT_EQ(m.machine.dir.ReadFile("drive_c/DOCS/README.TXT"), "hello");

  EXPECT_EQ(Dos(m.machine, {"attrib", "-R", "C:\\DOCS\\README.TXT"}).exitCode, 0);
  EXPECT_EQ(Dos(m.machine, {"del", "C:\\DOCS\\README.TXT"}).exitCode, 0);
  EXPECT_EQ(Dos(m.machine, {"del", "C:\\DOCS\\README.TXT"}).exitCode, 2);
  EXPECT_EQ(Dos(m.machine, {"attrib", "+X", "C:\\DOCS\\BOOT.SYS", "EXTRA"}).exitCode, 1);
}

TEST(DosCommand, CopyKeepsContentsAndDateAndNeverEatsItsSource) {
  DocsMachine m;
  ASSERT_EQ(Dos(m.machine, {"mkdir", "C:\\BACKUP"}).exitCode, 0);
  CommandRun copy = Dos(m.machine, {"copy", "C:\\DOCS\\BOOT.SYS", "C:\\BACKUP"});  // into a folder
  EXPECT_EQ(copy.exitCode, 0) << copy.err;
  EXPECT_EQ(m.machine.dir.ReadFile("drive_c/BACKUP/BOOT.SYS"), std::string("\0\1\2", 3));
  // The date and time travel; the attributes do not (the copy is a new, archived file).
  EXPECT_EQ(Dos(m.machine, {"dir", "C:\\BACKUP\\BOOT.SYS"}).out, "BOOT.SYS\t---A-\t3\t1993-05-17\t13:45:30\n");

  EXPECT_EQ(Dos(m.machine, {"copy", "C:\\DOCS\\README.TXT", "C:\\BACKUP\\OTHER.TXT"}).exitCode, 0);
  EXPECT_EQ(m.machine.dir.ReadFile("drive_c/BACKUP/OTHER.TXT"), "hello");
  EXPECT_EQ(Dos(m.machine, {"copy", "C:\\DOCS\\*.*", "C:\\BACKUP\\"}).exitCode, 0);
  EXPECT_EQ(m.machine.dir.ReadFile("drive_c/BACKUP/PLAIN.DAT"), std::string(1234, 'x'));

  CommandRun self = Dos(m.machine, {"copy", "C:\\DOCS\\README.TXT", "C:\\DOCS\\README.TXT"});
  EXPECT_NE(self.exitCode, 0);
  EXPECT_EQ(m.machine.dir.ReadFile("drive_c/DOCS/README.TXT"), "hello");
  CommandRun missing = Dos(m.machine, {"copy", "C:\\DOCS\\NONE.TXT", "C:\\BACKUP"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err, "brightfell dos: 2 File not found (C:\\DOCS\\NONE.TXT)\n");

  CommandRun type = Dos(m.machine, {"type", "C:\\DOCS\\BOOT.SYS"});
  EXPECT_EQ(type.exitCode, 0);
  EXPECT_EQ(type.out, std::string("\0\1\2", 3));
}

TEST(DosCommand, CopyToAFullDiskLeavesNoPartialFile) {
  TempMachine machine;
  mkdir(machine.dir.Path("drive_d").c_str(), 0755);
  machine.dir.WriteFile("machine.ini", "[Drives]\nC=drive_c\nD=drive_d\n[Drive D]\nType=fixed\nCapacity=2048\n");
  ASSERT_EQ(DosMachineOpen(machine.dir.root), 0);
  MakeFile("C:\\BIG.BIN", std::string(5000, 'b'));
  CommandRun copy = Dos(machine, {"copy", "C:\\BIG.BIN", "D:\\"});
  EXPECT_EQ(copy.exitCode, 39);
  EXPECT_EQ(copy.err, "brightfell dos: 39 Code 39 (D:\\BIG.BIN)\n");
  struct stat info;
  EXPECT_NE(stat(machine.dir.Path("drive_d/BIG.BIN").c_str(), &info), 0);

  machine.dir.WriteFile("drive_d/ONE.TXT", "1");
  CommandRun free = Dos(machine, {"free", "d:"});
  EXPECT_EQ(free.exitCode, 0) << free.err;
  EXPECT_EQ(free.out, "1536\n512\n3\n");  // free bytes, bytes per sector, free sectors
  EXPECT_EQ(Dos(machine, {"free", "Q:"}).exitCode, 15);
  // A drive on a big host disk has its real free space, not 36h's 2 GB.
  struct statvfs host {};
  ASSERT_EQ(statvfs(machine.dir.root.c_str(), &host), 0);
  if (uint64_t{host.f_bavail} * host.f_frsize > (3ull << 30)) {
    CommandRun big = Dos(machine, {"free", "c:"});
    EXPECT_EQ(big.exitCode, 0) << big.err;
    EXPECT_GT(std::stoull(big.out), 3ull << 30) << big.out;
  }
}

TEST(DosCommand, FoldersRenamesAndUsage) {
  DocsMachine m;
  EXPECT_EQ(Dos(m.machine, {"ren", "C:\\DOCS\\README.TXT", "NOTES.TXT"}).exitCode, 0);
  EXPECT_EQ(m.machine.dir.ReadFile("drive_c/DOCS/NOTES.TXT"), "hello");
  EXPECT_EQ(Dos(m.machine, {"mkdir", "C:\\DOCS"}).exitCode, 5);
  CommandRun rmdir = Dos(m.machine, {"rmdir", "C:\\DOCS"});
  EXPECT_EQ(rmdir.exitCode, 5);  // not empty
  EXPECT_EQ(rmdir.err, "brightfell dos: 5 Access denied (C:\\DOCS)\n");
  EXPECT_EQ(Dos(m.machine, {"mkdir", "C:\\EMPTY"}).exitCode, 0);
  EXPECT_EQ(Dos(m.machine, {"rmdir", "C:\\EMPTY"}).exitCode, 0);

  CommandRun help = Dos(m.machine, {"help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: brightfell dos"), std::string::npos);
  CommandRun unknown = Dos(m.machine, {"format", "C:"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.err.find("unknown action"), std::string::npos);
  EXPECT_EQ(Dos(m.machine, {"type"}).exitCode, 1);
}

// Host files and folders in and out of the drives, as mtools-style arguments: a path that
// starts with "/", "./", "../" or "~" is the host's.
struct HostAndDrives {
  HostAndDrives() {
    mkdir(machine.dir.Path("drive_d").c_str(), 0755);
    mkdir(machine.dir.Path("host").c_str(), 0755);
    machine.dir.WriteFile("machine.ini",
                          "[Drives]\nC=drive_c\nD=drive_d\nR=drive_r\n[Drive R]\nReadOnly=1\n"
                          "[Drive D]\nCapacity=65536\n");
    mkdir(machine.dir.Path("drive_r").c_str(), 0755);
    machine.dir.WriteFile("host/tree/A very long host name.txt", "long");
    machine.dir.WriteFile("host/tree/.hidden", "dot");
    machine.dir.WriteFile("host/tree/Sub Folder/x.c", "int x;");
    symlink("..", machine.dir.Path("host/tree/Sub Folder/up").c_str());  // a loop back up
    // 1970 and a fraction of a second: no DOS date holds it, the host file keeps it.
    const struct timespec times[2] = {{86400 + 11045, 123456789}, {86400 + 11045, 123456789}};
    utimensat(AT_FDCWD, machine.dir.Path("host/tree/A very long host name.txt").c_str(), times, 0);
    EXPECT_EQ(DosMachineOpen(machine.dir.root), 0);
  }
  std::string Host(const std::string& relative) const { return machine.dir.Path("host/" + relative); }
  static timespec Modified(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mtim;
  }
  static bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
  }
  TempMachine machine;
};

TEST(DosCommand, CopyMovesHostFilesInAndOutUnderTheirHostNamesAndTimes) {
  HostAndDrives m;
  const std::string longName = "A very long host name.txt";
  // Host to drive, one file into a folder, then a whole folder.
  CommandRun in = Dos(m.machine, {"copy", m.Host("tree/" + longName), "C:\\"});
  ASSERT_EQ(in.exitCode, 0) << in.err;
  EXPECT_EQ(m.machine.dir.ReadFile("drive_c/" + longName), "long");
  const timespec original = HostAndDrives::Modified(m.Host("tree/" + longName));
  const timespec copied = HostAndDrives::Modified(m.machine.DrivePath(longName));
  EXPECT_EQ(copied.tv_sec, original.tv_sec);
  EXPECT_EQ(copied.tv_nsec, original.tv_nsec);

  CommandRun tree = Dos(m.machine, {"copy", "-r", m.Host("tree"), "C:\\TREE"});
  EXPECT_EQ(tree.exitCode, 0) << tree.err;
  EXPECT_NE(tree.err.find("up is a link to a folder: skipped"), std::string::npos) << tree.err;
  EXPECT_EQ(m.machine.dir.ReadFile("drive_c/TREE/Sub Folder/x.c"), "int x;");
  EXPECT_EQ(m.machine.dir.ReadFile("drive_c/TREE/.hidden"), "dot");
  EXPECT_FALSE(HostAndDrives::Exists(m.machine.DrivePath("TREE/Sub Folder/up")));

  // dir -l names the host file behind each alias.
  const std::string listed = Dos(m.machine, {"dir", "-l", "C:\\TREE"}).out;
  EXPECT_NE(listed.find("\tA very long host name.txt\n"), std::string::npos) << listed;
  EXPECT_NE(listed.find("\tSub Folder\n"), std::string::npos) << listed;

  // Drive to drive and drive to host keep the host names too.
  EXPECT_EQ(Dos(m.machine, {"copy", "-r", "C:\\TREE", "D:\\"}).exitCode, 0);
  EXPECT_EQ(m.machine.dir.ReadFile("drive_d/TREE/" + longName), "long");
  CommandRun out = Dos(m.machine, {"copy", "-r", "C:\\TREE", m.Host("back")});
  EXPECT_EQ(out.exitCode, 0) << out.err;
  EXPECT_EQ(m.machine.dir.ReadFile("host/back/Sub Folder/x.c"), "int x;");
  EXPECT_EQ(HostAndDrives::Modified(m.Host("back/" + longName)).tv_nsec, original.tv_nsec);
}

// A folder copy gives each folder its source's modification time, once its entries are in
// (making them would move it on), wherever the folder goes.
TEST(DosCommand, CopyKeepsTheTimesOfFolders) {
  HostAndDrives m;
  const struct timespec tree[2] = {{700000000, 250000000}, {700000000, 250000000}};
  const struct timespec sub[2] = {{800000000, 5}, {800000000, 5}};
  ASSERT_EQ(utimensat(AT_FDCWD, m.Host("tree").c_str(), tree, 0), 0);
  ASSERT_EQ(utimensat(AT_FDCWD, m.Host("tree/Sub Folder").c_str(), sub, 0), 0);
  const std::pair<std::vector<std::string>, std::string> copies[] = {
      {{"copy", "-r", m.Host("tree"), "C:\\TREE"}, "drive_c/TREE"},
      {{"copy", "-r", "C:\\TREE", "D:\\"}, "drive_d/TREE"},
      {{"copy", "-r", "D:\\TREE", m.Host("back")}, "host/back"},
  };
  for (const auto& [args, folder] : copies) {
    std::string command = Quoted(std::string(BRIGHTFELL_BINARY_DIR) + "/bin/brightfell") + " dos";
    for (const std::string& a : args) command += " " + Quoted(a);
    command += " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    for (const auto& [relative, time] : {std::pair{"", tree[1]}, std::pair{"/Sub Folder", sub[1]}}) {
      const timespec copied = HostAndDrives::Modified(m.machine.dir.Path(folder + relative));
      EXPECT_EQ(copied.tv_sec, time.tv_sec) << folder << relative;
      EXPECT_EQ(copied.tv_nsec, time.tv_nsec) << folder << relative;
    }
  }
}

TEST(DosCommand, CopyRefusalsNameTheFileAndLeaveNothingBehind) {
  HostAndDrives m;
  m.machine.dir.WriteFile("host/big.bin", std::string(100000, 'b'));
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string error;      // part of standard error
    std::string mustNotBe;  // host path (below the machine) that the refusal leaves absent
  } cases[] = {
      {{"copy", m.Host("tree/.hidden"), "R:\\"}, 19, "(R:\\.hidden)", "drive_r/.hidden"},
      {{"copy", m.Host("big.bin"), "D:\\"}, 39, "(D:\\big.bin)", "drive_d/big.bin"},
      {{"copy", m.Host("missing.txt"), "C:\\"}, 2, "File not found", "drive_c/missing.txt"},
      {{"copy", m.Host("tree"), "C:\\"}, 1, "is a folder: copy it with -r", "drive_c/tree"},
      {{"copy", "-r", m.Host("tree"), m.Host("tree/Sub Folder/inner")},
       1,
       "cannot be copied into itself",
       "host/tree/Sub Folder/inner"},
      {{"copy", m.Host("tree/.hidden"), "C:\\NOWHERE\\"}, 3, "Path not found", "drive_c/NOWHERE"},
  };
  for (const Case& c : cases) {
    std::string command = Quoted(std::string(BRIGHTFELL_BINARY_DIR) + "/bin/brightfell") + " dos";
    for (const std::string& a : c.args) command += " " + Quoted(a);
    command += " 2>" + Quoted(m.machine.dir.Path("err.txt"));
    const int status = std::system(command.c_str());
    const std::string err = m.machine.dir.ReadFile("err.txt");
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exitCode) << c.args[1] << ": " << err;
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
    EXPECT_FALSE(HostAndDrives::Exists(m.machine.dir.Path(c.mustNotBe))) << c.mustNotBe;
  }
  // No temporary file of a refused copy stays in the drives.
  for (const char* drive : {"drive_c", "drive_d", "drive_r"})
    for (const auto& entry : std::filesystem::directory_iterator(m.machine.dir.Path(drive)))
      EXPECT_EQ(entry.path().filename().string().find(".bfcopy-"), std::string::npos) << entry.path();
}

// Drive to drive: a file copied into a folder keeps its host name, and a copy that fails
// (here: the disk fills) leaves the file it was to replace as it was.
TEST(DosCommand, DriveToDriveKeepsHostNamesAndNeverLosesTheOldTarget) {
  HostAndDrives m;
  m.machine.dir.WriteFile("drive_c/Long report name.txt", "report");
  m.machine.dir.WriteFile("drive_c/BIG.BIN", std::string(100000, 'b'));
  m.machine.dir.WriteFile("drive_d/OLD.BIN", "old");
  CommandRun copy = Dos(m.machine, {"copy", "C:\\*.TXT", "D:\\"});
  EXPECT_EQ(copy.exitCode, 0) << copy.err;
  EXPECT_EQ(m.machine.dir.ReadFile("drive_d/Long report name.txt"), "report");
  CommandRun full = Dos(m.machine, {"copy", "C:\\BIG.BIN", "D:\\OLD.BIN"});
  EXPECT_EQ(full.exitCode, 39) << full.err;
  EXPECT_EQ(m.machine.dir.ReadFile("drive_d/OLD.BIN"), "old");
  for (const auto& entry : std::filesystem::directory_iterator(m.machine.dir.Path("drive_d")))
    EXPECT_EQ(entry.path().filename().string().find("~BFC"), std::string::npos) << entry.path();
}

// A sparse file (a disk image, a database) keeps its holes wherever it is copied, as far as
// the host's file system has holes, and reads back byte for byte; one that ends in a hole
// keeps its whole size.
struct SparseImages {
  static constexpr off_t kSize = 8 << 20;
  static constexpr off_t kBlock = 4096;
  SparseImages() {
    mkdir(machine.dir.Path("drive_d").c_str(), 0755);
    mkdir(machine.dir.Path("host").c_str(), 0755);
    mkdir(machine.dir.Path("host/images").c_str(), 0755);
    mkdir(machine.dir.Path("drive_e").c_str(), 0755);
    machine.dir.WriteFile("machine.ini", "[Drives]\nC=drive_c\nD=drive_d\nE=drive_e\n[Drive E]\nCapacity=65536\n");
    EXPECT_EQ(DosMachineOpen(machine.dir.root), 0);
    // Data at both ends and in the middle; the other holds data only at its start.
    both = Make("host/images/both ends.img", {0, kSize / 2 + 1000, kSize - kBlock});
    tail = Make("host/images/tail.img", {0});
    struct stat info {};
    stat(machine.dir.Path("host/images/both ends.img").c_str(), &info);
    holes = static_cast<off_t>(info.st_blocks) * 512 < kSize / 2;
  }
  // A file of kSize bytes holding a block of distinct bytes at each of `offsets`, nothing
  // written between them; its contents.
  std::string Make(const std::string& relative, std::initializer_list<off_t> offsets) {
    std::string contents(static_cast<size_t>(kSize), '\0');
    const int file = open(machine.dir.Path(relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(file, 0);
    for (off_t at : offsets) {
      std::string block(static_cast<size_t>(kBlock), '\0');
      for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(1 + (at + i) % 251);
      EXPECT_EQ(pwrite(file, block.data(), block.size(), at), kBlock);
      contents.replace(static_cast<size_t>(at), block.size(), block);
    }
    EXPECT_EQ(ftruncate(file, kSize), 0);
    close(file);
    return contents;
  }
  // Checks the copies of both images in the host folder `folder` (below the machine).
  void ExpectCopies(const std::string& folder) const {
    for (const auto& [name, contents] : {std::pair{"both ends.img", &both}, std::pair{"tail.img", &tail}}) {
      const std::string path = machine.dir.Path(folder + "/" + name);
      struct stat info {};
      ASSERT_EQ(stat(path.c_str(), &info), 0) << path;
      EXPECT_EQ(info.st_size, kSize) << path;
      EXPECT_TRUE(machine.dir.ReadFile(folder + "/" + name) == *contents) << path << ": contents differ";
      // Fully allocated, the copy would take all of kSize; its data takes a few blocks.
      if (holes) {
        EXPECT_LT(static_cast<off_t>(info.st_blocks) * 512, 1 << 20) << path << " lost its holes";
      }
    }
  }
  TempMachine machine;
  std::string both, tail;
  bool holes = false;  // the host's file system keeps holes (the source images have them)
};

TEST(DosCommand, CopyKeepsTheHolesOfSparseFiles) {
  SparseImages m;
  if (!m.holes) std::printf("the test folder's file system has no holes: allocation not checked\n");
  struct Case {
    std::vector<std::string> args;
    std::string folder;  // where the copies land, below the machine
  } cases[] = {
      {{"copy", "-r", m.machine.dir.Path("host/images"), "C:\\IMAGES"}, "drive_c/IMAGES"},  // host to drive
      {{"copy", "C:\\IMAGES\\*.*", "D:\\"}, "drive_d"},                                     // drive to drive
      {{"copy", "-r", "C:\\IMAGES", "D:\\AGAIN"}, "drive_d/AGAIN"},                         // a drive's folder
      {{"copy", "-r", "D:\\AGAIN", m.machine.dir.Path("host/back")}, "host/back"},          // drive to host
  };
  for (const Case& c : cases) {
    std::string command = Quoted(std::string(BRIGHTFELL_BINARY_DIR) + "/bin/brightfell") + " dos";
    for (const std::string& a : c.args) command += " " + Quoted(a);
    command += " 2>" + Quoted(m.machine.dir.Path("err.txt"));
    const int status = std::system(command.c_str());
    ASSERT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << command << ": " << m.machine.dir.ReadFile("err.txt");
    m.ExpectCopies(c.folder);
  }
  // A hole takes no room on the host, but on a drive with a capacity the file takes its
  // whole size, as on a FAT disk: it does not fit, and nothing of it stays.
  for (const std::string& source : {m.machine.dir.Path("host/images/tail.img"), std::string("C:\\IMAGES\\TAIL.IMG")}) {
    CommandRun full = Dos(m.machine, {"copy", source, "E:\\"});
    EXPECT_EQ(full.exitCode, 39) << source << ": " << full.err;
    EXPECT_TRUE(std::filesystem::is_empty(m.machine.dir.Path("drive_e"))) << source;
  }
  // A copy over an old, fully written target leaves no byte of it in the holes.
  m.machine.dir.WriteFile("drive_d/OLD.IMG", std::string(static_cast<size_t>(SparseImages::kSize) + 5, 'o'));
  EXPECT_EQ(Dos(m.machine, {"copy", "C:\\IMAGES\\TAIL.IMG", "D:\\OLD.IMG"}).exitCode, 0);
  EXPECT_TRUE(m.machine.dir.ReadFile("drive_d/OLD.IMG") == m.tail);
}

}  // namespace
