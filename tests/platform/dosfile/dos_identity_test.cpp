// Committing an open file (68h) and a file's host identity: what tells a file from another
// that took its name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "dosfile_machine.h"
#include "win_dos.h"
#include "win_dosfile.h"

namespace {

// Checks that an open file can be committed, that a file's identity tells it from a successor, and
// that write access for others is noticed. Files are often made or swapped directly on the host
// and then examined through DOS paths. The helper takes two identities as equal only when device,
// file, size and change value all agree, so one differing field is enough to tell them apart.
bool Same(const DosFileIdentity& a, const DosFileIdentity& b) {
  return a.deviceLow == b.deviceLow && a.deviceHigh == b.deviceHigh && a.fileLow == b.fileLow &&
         a.fileHigh == b.fileHigh && a.size == b.size && a.changed == b.changed;
}

TEST(DosCommit, AWrittenFileIsCommittedAndABadHandleRefused) {
  DriveDMachine m;
  HFILE file = 0;
  ASSERT_EQ(DosCreateFile("D:\\NEW.TXT", 0, &file), 0);
  WORD done = 0;
  ASSERT_EQ(DosWriteFile(file, "data", 4, &done), 0);
  EXPECT_EQ(DosCommitFile(file), 0);
  EXPECT_EQ(DosCloseFile(file), 0);
  EXPECT_EQ(DosCommitFile(file), 6) << "a closed handle";
  EXPECT_EQ(std::filesystem::file_size(m.Path("NEW.TXT")), 4u);
}

TEST(DosIdentity, TellsAFileFromAnotherThatTookItsName) {
  DriveDMachine m;
  std::ofstream(m.Path("A.TXT")) << "first";
  DosFileIdentity first{}, again{}, replaced{}, grown{};
  ASSERT_EQ(DosGetFileIdentity("D:\\A.TXT", &first), 0);
  ASSERT_EQ(DosGetFileIdentity("d:\\a.txt", &again), 0);
  EXPECT_TRUE(Same(first, again)) << "the same file under any spelling";
  EXPECT_EQ(first.size, 5u);

  // Another file of the same size under the same name, as a swapped disk has it.
  std::ofstream(m.Path("B.TXT")) << "other";
  // The rename puts another host file under the old name. Both hold five bytes, so the size cannot
  // tell them apart and some other field must differ.
  std::filesystem::rename(m.Path("B.TXT"), m.Path("A.TXT"));
  ASSERT_EQ(DosGetFileIdentity("D:\\A.TXT", &replaced), 0);
  EXPECT_FALSE(Same(first, replaced));
  // Appending keeps the same host file but takes its size from 5 to 6, so the size alone already
  // makes the identities differ.
  std::ofstream(m.Path("A.TXT"), std::ios::app) << "+";
  ASSERT_EQ(DosGetFileIdentity("D:\\A.TXT", &grown), 0);
  EXPECT_FALSE(Same(replaced, grown));

  DosFileIdentity none{};
  EXPECT_EQ(DosGetFileIdentity("D:\\MISSING.TXT", &none), 2);
  EXPECT_EQ(DosGetFileIdentity("D:\\NOFOLDER\\A.TXT", &none), 3);
}

TEST(DosIdentity, TellsWhetherOthersThanTheOwnerMayChangeAFileOrFolder) {
  DriveDMachine m;
  std::filesystem::create_directories(m.Path("DIR"));
  std::ofstream(m.Path("DIR/A.APP")) << "module";
  struct Case {
    const char* path;
    const char* host;
    mode_t mode;
    BOOL expected;
  };
  // Write permission for the group (0664) or for everyone else (0646) is enough for TRUE. Write
  // permission for the owner alone, as in 0644 and 0755, is not.
  const Case cases[] = {
      {"D:\\DIR\\A.APP", "DIR/A.APP", 0644, FALSE},
      {"D:\\DIR\\A.APP", "DIR/A.APP", 0664, TRUE},
      {"D:\\DIR\\A.APP", "DIR/A.APP", 0646, TRUE},
      {"D:\\DIR", "DIR", 0755, FALSE},
      {"D:\\DIR", "DIR", 0775, TRUE},
      {"D:\\DIR", "DIR", 0777, TRUE},
  };
  for (const Case& c : cases) {
    chmod(m.Path(c.host).c_str(), c.mode);
    // The value 2 is neither TRUE nor FALSE, so an answer that was not stored fails the
    // comparison.
    BOOL writable = 2;
    EXPECT_EQ(DosIsWritableByOthers(c.path, &writable), 0) << c.path << " " << std::oct << c.mode;
    EXPECT_EQ(writable, c.expected) << c.path << " " << std::oct << c.mode;
  }
  // A link is judged by what it reaches: that is what would be loaded.
  chmod(m.Path("DIR/A.APP").c_str(), 0666);
  symlink(m.Path("DIR/A.APP").c_str(), m.Path("B.APP").c_str());
  BOOL writable = FALSE;
  EXPECT_EQ(DosIsWritableByOthers("D:\\B.APP", &writable), 0);
  EXPECT_TRUE(writable);
  EXPECT_EQ(DosIsWritableByOthers("D:\\NONE.APP", &writable), 2);
}

}  // namespace
