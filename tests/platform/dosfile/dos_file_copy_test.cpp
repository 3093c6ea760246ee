// Copies within the host between two open files: the bytes arrive whole in steps and both
// pointers move; where the drive emulates failures or a capacity, or the source has holes,
// the service declines with nothing done, so that the reads and writes answer instead.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "dos/dos_machine.h"
#include "support/session_run.h"
#include "support/temp_machine.h"
#include "win_dosfile.h"

namespace {

constexpr DWORD kStep = 1 << 20;
constexpr size_t kSize = 2 * kStep + 12345;  // two whole steps and a part

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
  return bytes;
}

struct CopyMachine {
  explicit CopyMachine(const std::string& driveD) {
    machine.dir.WriteFile("drive_d/.keep", "");
    machine.dir.WriteFile("machine.ini", "[Drives]\nC=drive_c\nD=drive_d\n[Drive D]\n" + driveD);
    EXPECT_EQ(DosMachineOpen(machine.dir.root), 0);
  }
  TempMachine machine;
};

TEST(DosFileCopy, CopiesInStepsToTheEndAndMovesBothPointers) {
  CopyMachine m("");
  const std::string bytes = Pattern(kSize);
  m.machine.dir.WriteFile("drive_c/SOURCE.DAT", bytes);
  HFILE in = 0, out = 0;
  ASSERT_EQ(DosOpenFile("C:\\SOURCE.DAT", DOS_ACCESS_READ, &in), 0);
  ASSERT_EQ(DosCreateFile("D:\\TARGET.DAT", 0, &out), 0);
  // Read a little first: the copy starts at the pointer.
  char head[10];
  WORD got = 0;
  ASSERT_EQ(DosWriteFile(out, bytes.data(), 0, &got), 0);
  ASSERT_EQ(DosReadFile(in, head, sizeof head, &got), 0);
  ASSERT_EQ(DosWriteFile(out, head, sizeof head, &got), 0);
  size_t total = sizeof head;
  int steps = 0;
  for (DWORD done = 1; done != 0; ++steps) {
    ASSERT_EQ(DosCopyFileData(in, out, kStep, &done), 0);
    EXPECT_LE(done, kStep);
    total += done;
  }
  EXPECT_EQ(total, kSize);
  EXPECT_EQ(steps, 4) << "three steps of data and one that finds the end";
  DWORD position = 0;
  EXPECT_EQ(DosSeekFile(out, 0, DOS_SEEK_CUR, &position), 0);
  EXPECT_EQ(position, kSize);
  EXPECT_EQ(DosCloseFile(in), 0);
  EXPECT_EQ(DosCloseFile(out), 0);
  EXPECT_EQ(ReadText(m.machine.dir.Path("drive_d/TARGET.DAT")), bytes);
}

TEST(DosFileCopy, DeclinesForEmulatedDrivesAndSparseSourcesWithNothingDone) {
  for (const std::string& driveD : {std::string("FailWrite=5\n"), std::string("Capacity=100000000\n")}) {
    CopyMachine m(driveD);
    m.machine.dir.WriteFile("drive_c/SOURCE.DAT", Pattern(1000));
    HFILE in = 0, out = 0;
    ASSERT_EQ(DosOpenFile("C:\\SOURCE.DAT", DOS_ACCESS_READ, &in), 0);
    ASSERT_EQ(DosCreateFile("D:\\TARGET.DAT", 0, &out), 0);
    DWORD done = 99;
    EXPECT_EQ(DosCopyFileData(in, out, kStep, &done), 1) << driveD;
    EXPECT_EQ(done, 0u);
    DosCloseFile(in);
    DosCloseFile(out);
  }
  CopyMachine m("");
  const std::string sparse = m.machine.dir.Path("drive_c/SPARSE.DAT");
  const int fd = open(sparse.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 64 << 20), 0);
  close(fd);
  HFILE in = 0, out = 0;
  ASSERT_EQ(DosOpenFile("C:\\SPARSE.DAT", DOS_ACCESS_READ, &in), 0);
  ASSERT_EQ(DosCreateFile("D:\\TARGET.DAT", 0, &out), 0);
  DWORD done = 99;
  EXPECT_EQ(DosCopyFileData(in, out, kStep, &done), 1) << "a source with holes is copied with its holes kept";
  EXPECT_EQ(done, 0u);
  DosCloseFile(in);
  DosCloseFile(out);
}

}  // namespace
