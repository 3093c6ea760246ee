// DOS file handles: sharing rules among all open files, reads and writes, seeks, date-time,
// handle limits and the refusals DOS gives.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dos/dos_open_files.h"
#include "dosfile_machine.h"
#include "dos/dos_file_table.h"
#include "dos/dos_sidecar.h"
#include "win_dos.h"
#include "win_dosfile.h"

namespace {

constexpr BYTE R = DOS_ACCESS_READ;
constexpr BYTE W = DOS_ACCESS_WRITE;
constexpr BYTE RW = DOS_ACCESS_READWRITE;
constexpr BYTE kCompat = DOS_SHARE_COMPAT;
constexpr BYTE kDenyAll = DOS_SHARE_DENYALL;
constexpr BYTE kDenyWrite = DOS_SHARE_DENYWRITE;
constexpr BYTE kDenyRead = DOS_SHARE_DENYREAD;
constexpr BYTE kDenyNone = DOS_SHARE_DENYNONE;

std::string ReadAll(HFILE file) {
  std::string text;
  char buffer[256];
  WORD got = 0;
  while (DosReadFile(file, buffer, sizeof buffer, &got) == 0 && got > 0) text.append(buffer, got);
  return text;
}

struct SharingCase {
  BYTE first;
  BYTE second;
  bool readOnlyFile;
  WORD expected;
};

TEST(DosFileSharing, SecondOpenFollowsDosTable) {
  const SharingCase cases[] = {
      {kCompat | R, kCompat | RW, false, 0},
      {kCompat | RW, kCompat | R, false, 0},
      {kCompat | R, kDenyWrite | R, false, 5},
      {kCompat | R, kDenyWrite | R, true, 0},  // a read-only file: compatibility reads go along
      {kCompat | RW, kDenyNone | R, false, 5},
      {kDenyAll | R, kCompat | R, false, 32},
      {kDenyAll | R, kDenyNone | R, false, 5},
      {kDenyWrite | R, kDenyWrite | R, false, 0},
      {kDenyWrite | R, kDenyNone | RW, false, 5},
      {kDenyWrite | R, kCompat | R, false, 32},
      {kDenyWrite | R, kCompat | R, true, 0},
      {kDenyRead | RW, kDenyWrite | R, false, 5},  // a copy reading what a shredder holds
      {kDenyRead | W, kDenyRead | W, false, 0},
      {kDenyNone | RW, kDenyNone | R, false, 0},
      {kDenyNone | R, kDenyWrite | W, false, 0},
      {kDenyNone | W, kDenyWrite | R, false, 5},
      {kDenyNone | RW, kCompat | RW, false, 32},
  };
  for (const SharingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "first " << int(c.first) << " second " << int(c.second)
                                    << (c.readOnlyFile ? " read-only" : ""));
    TempMachine machine;
    std::string host = machine.dir.WriteFile("drive_c/SHARED.TXT", "data");
    if (c.readOnlyFile) chmod(host.c_str(), 0444);
    HFILE first = 0, second = 0;
    ASSERT_EQ(DosOpenFile("C:\\SHARED.TXT", c.first, &first), 0);
    EXPECT_EQ(DosOpenFile("C:\\SHARED.TXT", c.second, &second), c.expected);
    if (c.expected == 0) {
      EXPECT_EQ(DosCloseFile(second), 0);
    }
    EXPECT_EQ(DosCloseFile(first), 0);
  }
}

TEST(DosFileSharing, SameHostFileUnderAnotherNameAndCreateOverOpenFile) {
  TempMachine machine;
  std::string host = machine.dir.WriteFile("drive_c/ONE.TXT", "data");
  ASSERT_EQ(link(host.c_str(), machine.DrivePath("TWO.TXT").c_str()), 0);
  HFILE held = 0, other = 0;
  ASSERT_EQ(DosOpenFile("C:\\ONE.TXT", kDenyWrite | R, &held), 0);
  EXPECT_EQ(DosOpenFile("c:\\two.txt", kDenyNone | RW, &other), 5);
  // A create truncates: it must not get through to a file another handle protects.
  EXPECT_EQ(DosCreateFile("C:\\TWO.TXT", 0, &other), 32);
  EXPECT_EQ(machine.dir.ReadFile("drive_c/ONE.TXT"), "data");
  EXPECT_TRUE(DosFileIsOpen(machine.DrivePath("TWO.TXT")));
  EXPECT_EQ(DosCloseFile(held), 0);
  EXPECT_FALSE(DosFileIsOpen(host));
  EXPECT_EQ(DosOpenFile("C:\\TWO.TXT", kDenyNone | RW, &other), 0);
  EXPECT_EQ(DosCloseFile(other), 0);
}

TEST(DosFile, CreateWriteReadRoundTripAndRefusals) {
  TempMachine machine;
  HFILE file = 0;
  ASSERT_EQ(DosCreateFile("C:\\NEW.TXT", 0, &file), 0);
  WORD done = 0;
  ASSERT_EQ(DosWriteFile(file, "hello world", 11, &done), 0);
  EXPECT_EQ(done, 11);
  ASSERT_EQ(DosSeekFile(file, 0, DOS_SEEK_SET, nullptr), 0);
  EXPECT_EQ(ReadAll(file), "hello world");
  EXPECT_EQ(DosCloseFile(file), 0);
  EXPECT_EQ(DosCloseFile(file), 6);  // closed handles are refused
  char buffer[4];
  EXPECT_EQ(DosReadFile(file, buffer, 4, &done), 6);
  EXPECT_EQ(DosReadFile(0, buffer, 4, &done), 6);

  HFILE reader = 0, writer = 0;
  ASSERT_EQ(DosOpenFile("C:\\NEW.TXT", R, &reader), 0);
  EXPECT_EQ(DosWriteFile(reader, "x", 1, &done), 5);  // opened for reading only
  ASSERT_EQ(DosOpenFile("C:\\NEW.TXT", W, &writer), 0);
  EXPECT_EQ(DosReadFile(writer, buffer, 4, &done), 5);  // opened for writing only
  DosCloseFile(reader);
  DosCloseFile(writer);

  const struct {
    const char* path;
    BYTE mode;
    WORD expected;
  } opens[] = {
      {"C:\\MISSING.TXT", R, 2}, {"C:\\NODIR\\FILE.TXT", R, 3}, {"C:\\WINDOWS", R, 5},  // a directory
      {"Q:\\FILE.TXT", R, 15},   {"C:\\NEW.TXT", 3, 12},                                // no such access
      {"C:\\NEW.TXT", 0x50, 12},                                                        // no such sharing mode
  };
  for (const auto& o : opens) {
    SCOPED_TRACE(o.path);
    EXPECT_EQ(DosOpenFile(o.path, o.mode, &file), o.expected);
  }
  EXPECT_EQ(DosCreateFile("C:\\WINDOWS", 0, &file), 5);
  EXPECT_EQ(DosCreateFile("C:\\LABEL", 0x08, &file), 5);
}

TEST(DosFile, ReadOnlyAttributeRefusesWritersButNotTheCreatingHandle) {
  TempMachine machine;
  HFILE file = 0;
  ASSERT_EQ(DosCreateFile("C:\\RO.TXT", DOS_CREATE_READONLY, &file), 0);
  WORD done = 0;
  EXPECT_EQ(DosWriteFile(file, "abc", 3, &done), 0);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(DosCloseFile(file), 0);
  EXPECT_EQ(DosOpenFile("C:\\RO.TXT", RW, &file), 5);
  EXPECT_EQ(DosOpenFile("C:\\RO.TXT", W, &file), 5);
  EXPECT_EQ(DosCreateFile("C:\\RO.TXT", 0, &file), 5);
  EXPECT_EQ(machine.dir.ReadFile("drive_c/RO.TXT"), "abc");
  ASSERT_EQ(DosOpenFile("C:\\RO.TXT", R, &file), 0);
  EXPECT_EQ(ReadAll(file), "abc");
  DosCloseFile(file);
}

TEST(DosFile, CreateTruncatesAnExistingFile) {
  TempMachine machine;
  machine.dir.WriteFile("drive_c/OLD.TXT", "old contents");
  HFILE file = 0;
  ASSERT_EQ(DosCreateFile("C:\\OLD.TXT", 0, &file), 0);
  DosCloseFile(file);
  EXPECT_EQ(machine.dir.ReadFile("drive_c/OLD.TXT"), "");
}

TEST(DosFile, ALinkOutOfTheDriveIsNeitherReadNorWritten) {
  TempMachine machine;
  // A file outside the drive, reached from it by a symbolic link.
  machine.dir.WriteFile("outside.txt", "keep me");
  ASSERT_EQ(symlink(machine.dir.Path("outside.txt").c_str(), machine.DrivePath("LINK.TXT").c_str()), 0);
  HFILE file = 0;
  EXPECT_EQ(DosOpenFile("C:\\LINK.TXT", R | kDenyNone, &file), 5);
  EXPECT_EQ(DosOpenFile("C:\\LINK.TXT", RW | kDenyNone, &file), 5);
  EXPECT_EQ(DosOpenFile("C:\\LINK.TXT", W | kDenyNone, &file), 5);
  EXPECT_EQ(DosCreateFile("C:\\LINK.TXT", 0, &file), 5);
  EXPECT_EQ(machine.dir.ReadFile("outside.txt"), "keep me");
}

TEST(DosFile, AnOpenFollowsALinkAtTheEndOfThePathOnlyWithinTheDrive) {
  TempMachine machine;
  machine.dir.WriteFile("outside.txt", "keep me");
  machine.dir.WriteFile("drive_c/REAL.TXT", "inside");
  mkdir(machine.DrivePath("SUB").c_str(), 0755);
  const struct {
    const char* name;
    std::string target;
    WORD expected;  // the open's result
  } cases[] = {
      {"IN.TXT", machine.DrivePath("REAL.TXT"), 0},      {"REL.TXT", "REAL.TXT", 0},
      {"OUT.TXT", machine.dir.Path("outside.txt"), 5},   {"LOOP.TXT", machine.DrivePath("LOOP.TXT"), 5},
      {"GONE.TXT", machine.DrivePath("NOWHERE.TXT"), 2}, {"FOLDER.TXT", machine.DrivePath("SUB"), 5},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(symlink(c.target.c_str(), machine.DrivePath(c.name).c_str()), 0);
    HFILE file = 0;
    EXPECT_EQ(DosOpenFile(("C:\\" + std::string(c.name)).c_str(), R | kDenyNone, &file), c.expected) << c.name;
    if (c.expected != 0) continue;
    char bytes[16] = {};
    WORD done = 0;
    EXPECT_EQ(DosReadFile(file, bytes, sizeof bytes, &done), 0);
    EXPECT_EQ(std::string(bytes, done), "inside") << c.name;
    EXPECT_EQ(DosCloseFile(file), 0);
  }
  EXPECT_EQ(machine.dir.ReadFile("outside.txt"), "keep me");
}

struct SeekCase {
  LONG offset;
  BYTE origin;
  WORD expected;
  DWORD position;  // when it succeeds
};

TEST(DosFile, SeekOriginsAndLimits) {
  TempMachine machine;
  machine.dir.WriteFile("drive_c/TEN.BIN", "0123456789");
  HFILE file = 0;
  ASSERT_EQ(DosOpenFile("C:\\TEN.BIN", RW, &file), 0);
  const SeekCase cases[] = {
      {4, DOS_SEEK_SET, 0, 4},   {2, DOS_SEEK_CUR, 0, 6},    {-1, DOS_SEEK_CUR, 0, 5},
      {0, DOS_SEEK_END, 0, 10},  {-3, DOS_SEEK_END, 0, 7},   {5, DOS_SEEK_END, 0, 15},  // past the end is allowed
      {-1, DOS_SEEK_SET, 25, 0}, {-11, DOS_SEEK_END, 25, 0}, {0, 3, 1, 0},
  };
  for (const SeekCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " from " << int(c.origin));
    DWORD position = 0xDEAD;
    EXPECT_EQ(DosSeekFile(file, c.offset, c.origin, &position), c.expected);
    if (c.expected == 0) {
      EXPECT_EQ(position, c.position);
    }
  }
  // A refused seek leaves the pointer where it was (15).
  DWORD position = 0;
  EXPECT_EQ(DosSeekFile(file, 0, DOS_SEEK_CUR, &position), 0);
  EXPECT_EQ(position, 15u);
  // Writing past the end fills the gap with zeros.
  WORD done = 0;
  ASSERT_EQ(DosWriteFile(file, "X", 1, &done), 0);
  EXPECT_EQ(machine.dir.ReadFile("drive_c/TEN.BIN"), std::string("0123456789\0\0\0\0\0X", 16));
  // A write of nothing cuts the file at the pointer.
  ASSERT_EQ(DosSeekFile(file, 3, DOS_SEEK_SET, nullptr), 0);
  ASSERT_EQ(DosWriteFile(file, nullptr, 0, &done), 0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(machine.dir.ReadFile("drive_c/TEN.BIN"), "012");
  DosCloseFile(file);
}

TEST(DosFile, DateTimeRoundTripsAtTwoSecondResolution) {
  TempMachine machine;
  HFILE file = 0;
  ASSERT_EQ(DosCreateFile("C:\\STAMP.TXT", 0, &file), 0);
  const WORD date = ((1993 - 1980) << 9) | (5 << 5) | 17;  // 1993-05-17
  const WORD time = (13 << 11) | (45 << 5) | (31 / 2);     // 13:45:30 (31 s is not storable)
  ASSERT_EQ(DosSetFileDateTime(file, date, time), 0);
  WORD gotDate = 0, gotTime = 0;
  ASSERT_EQ(DosGetFileDateTime(file, &gotDate, &gotTime), 0);
  EXPECT_EQ(gotDate, date);
  EXPECT_EQ(gotTime, time);
  DosCloseFile(file);
  // The stamp is on the host file and holds for a read-only open.
  ASSERT_EQ(DosOpenFile("C:\\STAMP.TXT", R, &file), 0);
  ASSERT_EQ(DosGetFileDateTime(file, &gotDate, &gotTime), 0);
  EXPECT_EQ(gotDate, date);
  EXPECT_EQ(gotTime, time);
  const WORD leapDay = ((2000 - 1980) << 9) | (2 << 5) | 29;
  EXPECT_EQ(DosSetFileDateTime(file, leapDay, 0), 0);  // allowed on a read-only handle
  ASSERT_EQ(DosGetFileDateTime(file, &gotDate, &gotTime), 0);
  EXPECT_EQ(gotDate, leapDay);
  EXPECT_EQ(gotTime, 0);
  DosCloseFile(file);
}

TEST(DosFile, DuplicateSharesThePointerAndKeepsTheFileOpen) {
  TempMachine machine;
  machine.dir.WriteFile("drive_c/DUP.TXT", "abcdef");
  HFILE file = 0, copy = 0;
  ASSERT_EQ(DosOpenFile("C:\\DUP.TXT", kDenyAll | R, &file), 0);
  ASSERT_EQ(DosDuplicateHandle(file, &copy), 0);
  EXPECT_NE(copy, file);
  char buffer[3];
  WORD done = 0;
  ASSERT_EQ(DosReadFile(file, buffer, 3, &done), 0);
  ASSERT_EQ(DosCloseFile(file), 0);
  EXPECT_EQ(ReadAll(copy), "def");
  HFILE other = 0;
  EXPECT_EQ(DosOpenFile("C:\\DUP.TXT", kDenyNone | R, &other), 5);  // still held deny-all
  EXPECT_EQ(DosCloseFile(copy), 0);
  EXPECT_EQ(DosOpenFile("C:\\DUP.TXT", kDenyNone | R, &other), 0);
  DosCloseFile(other);
}

TEST(DosFile, HandleLimitPerTaskAndCloseAll) {
  TempMachine machine;
  machine.dir.WriteFile("drive_c/MANY.TXT", "x");
  std::vector<HFILE> files;
  HFILE file = 0;
  for (int i = 0; i < kDosMaxHandlesPerTask; ++i) {
    ASSERT_EQ(DosOpenFile("C:\\MANY.TXT", kDenyNone | R, &file), 0) << i;
    files.push_back(file);
  }
  EXPECT_EQ(DosOpenFile("C:\\MANY.TXT", kDenyNone | R, &file), 4);
  EXPECT_EQ(DosCreateFile("C:\\MORE.TXT", 0, &file), 4);
  ASSERT_EQ(DosCloseFile(files.back()), 0);
  files.pop_back();
  EXPECT_EQ(DosOpenFile("C:\\MANY.TXT", kDenyNone | R, &file), 0);
  files.push_back(file);
  DosCloseAllFiles();
  for (HFILE f : files) EXPECT_EQ(DosCloseFile(f), 6);
  EXPECT_FALSE(DosFileIsOpen(machine.DrivePath("MANY.TXT")));
}

TEST(DosFile, WriteProtectedAndNotReadyDrives) {
  {
    DriveDMachine machine("ReadOnly=1\n");
    std::string host = machine.Path("KEEP.TXT");
    machine.machine.dir.WriteFile("drive_d/KEEP.TXT", "keep");
    HFILE file = 0;
    EXPECT_EQ(DosCreateFile("D:\\NEW.TXT", 0, &file), 19);
    // The open goes ahead as on a real write-protected disk; its writes fail.
    ASSERT_EQ(DosOpenFile("D:\\KEEP.TXT", RW, &file), 0);
    WORD done = 7;
    EXPECT_EQ(DosWriteFile(file, "x", 1, &done), 19);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(DosWriteFile(file, nullptr, 0, &done), 19);  // no truncation either
    EXPECT_EQ(DosSetFileDateTime(file, 0x2000, 0), 19);
    EXPECT_EQ(ReadAll(file), "keep");
    DosCloseFile(file);
    EXPECT_EQ(machine.machine.dir.ReadFile("drive_d/KEEP.TXT"), "keep");
  }
  {
    DriveDMachine machine("NotReady=1\n");
    machine.machine.dir.WriteFile("drive_d/THERE.TXT", "x");
    HFILE file = 0;
    EXPECT_EQ(DosOpenFile("D:\\THERE.TXT", R, &file), 21);
    EXPECT_EQ(DosCreateFile("D:\\NEW.TXT", 0, &file), 21);
  }
}

// The drive's host folder taken away after the services used it: the next open, create and
// search answer "not ready", and so do they once it is back as a file.
TEST(DosFile, ADriveWhoseFolderWentIsNotReadyAtTheNextOperation) {
  DriveDMachine machine;
  machine.machine.dir.WriteFile("drive_d/SUB/THERE.TXT", "x");
  HFILE file = 0;
  for (int look = 0; look < 2; ++look) {
    ASSERT_EQ(DosOpenFile("D:\\SUB\\THERE.TXT", R, &file), 0);
    ASSERT_EQ(DosCloseFile(file), 0);
  }
  std::string host = machine.Path("");
  host.pop_back();
  ASSERT_EQ(std::rename(host.c_str(), (host + ".gone").c_str()), 0);
  EXPECT_EQ(DosOpenFile("D:\\SUB\\THERE.TXT", R, &file), 21);
  EXPECT_EQ(DosCreateFile("D:\\SUB\\NEW.TXT", 0, &file), 21);
  DosFindRecord record{};
  EXPECT_EQ(DosFindFirst("D:\\SUB\\*.*", 0, &record), 21);
  machine.machine.dir.WriteFile("drive_d", "");
  EXPECT_EQ(DosOpenFile("D:\\SUB\\THERE.TXT", R, &file), 21);
}

// A file written through DOS is marked for backup when it is closed, whatever its other
// attributes; one only read keeps them as they were.
TEST(DosFile, ClosingAWrittenFileSetsTheArchiveBit) {
  struct Case {
    WORD before;
    bool write;
    WORD after;
  };
  const Case cases[] = {
      {0, true, DOS_ATTR_ARCHIVE},
      {DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM, true, DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_ARCHIVE},
      {DOS_ATTR_ARCHIVE, true, DOS_ATTR_ARCHIVE},
      {DOS_ATTR_HIDDEN, false, DOS_ATTR_HIDDEN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    TempMachine machine;
    machine.dir.WriteFile("drive_c/F.TXT", "abc");
    ASSERT_EQ(DosSetAttributes("C:\\F.TXT", c.before), 0);
    HFILE file = 0;
    ASSERT_EQ(DosOpenFile("C:\\F.TXT", c.write ? RW : R, &file), 0);
    WORD done = 0;
    if (c.write)
      ASSERT_EQ(DosWriteFile(file, "x", 1, &done), 0);
    else
      EXPECT_EQ(ReadAll(file), "abc");
    ASSERT_EQ(DosCloseFile(file), 0);
    WORD attributes = 0;
    ASSERT_EQ(DosGetAttributes("C:\\F.TXT", &attributes), 0);
    EXPECT_EQ(attributes, c.after);
  }
  // Made read-only while open for writing: the mark still gets there, and read-only stays.
  TempMachine machine;
  HFILE file = 0;
  ASSERT_EQ(DosCreateFile("C:\\RO.TXT", 0, &file), 0);
  ASSERT_EQ(DosSetAttributes("C:\\RO.TXT", DOS_ATTR_READONLY), 0);
  WORD done = 0;
  ASSERT_EQ(DosWriteFile(file, "x", 1, &done), 0);
  ASSERT_EQ(DosCloseFile(file), 0);
  WORD attributes = 0;
  ASSERT_EQ(DosGetAttributes("C:\\RO.TXT", &attributes), 0);
  EXPECT_EQ(attributes, DOS_ATTR_READONLY | DOS_ATTR_ARCHIVE);
}

TEST(DosFile, InjectedReadAndWriteFaults) {
  // The second write fails as a full disk (a short write), the first read with a read fault.
  DriveDMachine machine("FailWrite=2,39\nFailRead=1,30\n");
  HFILE file = 0;
  ASSERT_EQ(DosCreateFile("D:\\F.TXT", 0, &file), 0);
  WORD done = 0;
  EXPECT_EQ(DosWriteFile(file, "abc", 3, &done), 0);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(DosWriteFile(file, "def", 3, &done), 0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(DosWriteFile(file, "ghi", 3, &done), 0);  // only the nth fails
  EXPECT_EQ(done, 3);
  ASSERT_EQ(DosSeekFile(file, 0, DOS_SEEK_SET, nullptr), 0);
  char buffer[8];
  EXPECT_EQ(DosReadFile(file, buffer, 8, &done), 30);
  EXPECT_EQ(DosReadFile(file, buffer, 8, &done), 0);
  EXPECT_EQ(std::string(buffer, done), "abcghi");
  DosCloseFile(file);

  DriveDMachine failing("FailWrite=1,29\n");
  ASSERT_EQ(DosCreateFile("D:\\G.TXT", 0, &file), 0);
  EXPECT_EQ(DosWriteFile(file, "abc", 3, &done), 29);
  DOSEXTENDEDERROR error{};
  DosGetExtendedError(&error);
  EXPECT_EQ(error.code, 29);
  DosCloseFile(file);
}

}  // namespace

namespace {

// The host names of a folder, sorted.
std::vector<std::string> HostNames(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.emplace_back(entry->d_name);
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(DosFile, AnUnnamedFileShowsOnlyOnceLinkedAndNeverTakesAnEntrysName) {
  DriveDMachine machine;
  machine.machine.dir.WriteFile("drive_d/TAKEN.TXT", "theirs");
  const std::vector<std::string> before = HostNames(machine.Path(""));
  HFILE file = 0;
  const WORD made = DosCreateUnnamedFile("D:\\COPY.TXT", &file);
  if (made == 1) GTEST_SKIP() << "the host folder cannot hold unnamed files";
  ASSERT_EQ(made, 0);
  WORD done = 0;
  ASSERT_EQ(DosWriteFile(file, "copied", 6, &done), 0);
  DosFindRecord record{};
  EXPECT_EQ(HostNames(machine.Path("")), before);  // nothing under any name while written
  EXPECT_NE(DosFindFirst("D:\\COPY.TXT", 0, &record), 0);
  // Never over an entry, whether it was there before or came meanwhile.
  EXPECT_EQ(DosLinkUnnamedFile(file, "D:\\TAKEN.TXT", nullptr), 5);
  EXPECT_EQ(machine.machine.dir.ReadFile("drive_d/TAKEN.TXT"), "theirs");
  ASSERT_EQ(DosLinkUnnamedFile(file, "D:\\COPY.TXT", nullptr), 0);
  EXPECT_EQ(DosLinkUnnamedFile(file, "D:\\AGAIN.TXT", nullptr), 5);  // it has its name now
  ASSERT_EQ(DosCloseFile(file), 0);
  EXPECT_EQ(machine.machine.dir.ReadFile("drive_d/COPY.TXT"), "copied");
  EXPECT_EQ(DosFindFirst("D:\\COPY.TXT", 0, &record), 0);

  // Closed before it is linked, it leaves nothing behind.
  const std::vector<std::string> named = HostNames(machine.Path(""));
  ASSERT_EQ(DosCreateUnnamedFile("D:\\LOST.TXT", &file), 0);
  ASSERT_EQ(DosWriteFile(file, "half", 4, &done), 0);
  ASSERT_EQ(DosCloseFile(file), 0);
  EXPECT_EQ(HostNames(machine.Path("")), named);
  EXPECT_NE(DosFindFirst("D:\\LOST.TXT", 0, &record), 0);

  // A name that is taken is refused at once; a kept host name is given as a rename gives it.
  EXPECT_EQ(DosCreateUnnamedFile("D:\\TAKEN.TXT", &file), 5);
  ASSERT_EQ(DosCreateUnnamedFile("D:\\LONGCO~1.TXT", &file), 0);
  ASSERT_EQ(DosLinkUnnamedFile(file, "D:\\LONGCO~1.TXT", "Long copy name.txt"), 0);
  ASSERT_EQ(DosCloseFile(file), 0);
  EXPECT_EQ(machine.machine.dir.ReadFile("drive_d/Long copy name.txt"), "");
}

TEST(DosFile, AnUnnamedFileWhoseLinkFailsLeavesNothing) {
  DriveDMachine machine("FailRename=1,5\n");
  HFILE file = 0;
  const WORD made = DosCreateUnnamedFile("D:\\COPY.TXT", &file);
  if (made == 1) GTEST_SKIP() << "the host folder cannot hold unnamed files";
  ASSERT_EQ(made, 0);
  WORD done = 0;
  ASSERT_EQ(DosWriteFile(file, "copied", 6, &done), 0);
  EXPECT_EQ(DosLinkUnnamedFile(file, "D:\\COPY.TXT", nullptr), 5);
  ASSERT_EQ(DosCloseFile(file), 0);
  EXPECT_TRUE(HostNames(machine.Path("")).empty());
}

TEST(DosFile, ALinkedUnnamedFileIsArchivedAtCloseWhateverWasSetMeanwhile) {
  // A linked copy is archived as it stands; attributes set on it while it is open are
  // kept, and the close of a written file sets the archive bit again among them.
  struct Case {
    WORD setWhileOpen;  // 0xFFFF: nothing set
    bool writeAfter;
    WORD expected;
  };
  const Case cases[] = {
      {0xFFFF, false, DOS_ATTR_ARCHIVE},
      {0, false, DOS_ATTR_ARCHIVE},
      {0, true, DOS_ATTR_ARCHIVE},
      {DOS_ATTR_HIDDEN, false, DOS_ATTR_HIDDEN | DOS_ATTR_ARCHIVE},
      {DOS_ATTR_SYSTEM, true, DOS_ATTR_SYSTEM | DOS_ATTR_ARCHIVE},
  };
  for (const Case& c : cases) {
    DriveDMachine machine;
    HFILE file = 0;
    const WORD made = DosCreateUnnamedFile("D:\\COPY.TXT", &file);
    if (made == 1) GTEST_SKIP() << "the host folder cannot hold unnamed files";
    ASSERT_EQ(made, 0);
    WORD done = 0;
    ASSERT_EQ(DosWriteFile(file, "copied", 6, &done), 0);
    ASSERT_EQ(DosLinkUnnamedFile(file, "D:\\COPY.TXT", nullptr), 0);
    if (c.setWhileOpen != 0xFFFF) {
      ASSERT_EQ(DosSetAttributes("D:\\COPY.TXT", c.setWhileOpen), 0);
    }
    if (c.writeAfter) {
      ASSERT_EQ(DosWriteFile(file, "!", 1, &done), 0);
    }
    ASSERT_EQ(DosCloseFile(file), 0);
    WORD attributes = 0;
    ASSERT_EQ(DosGetAttributes("D:\\COPY.TXT", &attributes), 0);
    EXPECT_EQ(attributes, c.expected) << c.setWhileOpen << (c.writeAfter ? " then written" : "");
  }
}

TEST(DosFile, ALinkedUnnamedFileTakesNoOldSidecarRecordOfItsName) {
  // A record under the name outlives its file when the file goes beside DOS. The view of the
  // folder is read first (exact from then on), then the record comes: by the platform's own
  // sidecar, or written beside DOS into a folder that had none.
  for (const bool besideDos : {false, true}) {
    DriveDMachine machine;
    DosSidecarForce(true);
    DosFindRecord record{};
    EXPECT_NE(DosFindFirst("D:\\COPY.TXT", 0, &record), 0);  // the folder's view, read now
    if (besideDos) {
      machine.machine.dir.WriteFile("drive_d/.brightfell-attrs", "A 06 COPY.TXT\n");
    } else {
      machine.machine.dir.WriteFile("drive_d/COPY.TXT", "theirs");
      ASSERT_EQ(DosSetAttributes("D:\\COPY.TXT", DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM), 0);
      ASSERT_EQ(unlink(machine.Path("COPY.TXT").c_str()), 0);
    }
    EXPECT_NE(DosFindFirst("D:\\COPY.TXT", DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM, &record), 0);
    HFILE file = 0;
    const WORD made = DosCreateUnnamedFile("D:\\COPY.TXT", &file);
    if (made == 1) {
      DosSidecarForce(false);
      GTEST_SKIP() << "the host folder cannot hold unnamed files";
    }
    ASSERT_EQ(made, 0);
    WORD done = 0;
    ASSERT_EQ(DosWriteFile(file, "copied", 6, &done), 0);
    ASSERT_EQ(DosLinkUnnamedFile(file, "D:\\COPY.TXT", nullptr), 0);
    ASSERT_EQ(DosCloseFile(file), 0);
    WORD attributes = 0;
    ASSERT_EQ(DosGetAttributes("D:\\COPY.TXT", &attributes), 0);
    EXPECT_EQ(attributes, DOS_ATTR_ARCHIVE) << (besideDos ? "record written beside DOS" : "the platform's record");
    DosSidecarForce(false);
  }
}
