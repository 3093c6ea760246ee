// Free space (36h) in 16-bit DOS figures, capacity-limited drives and short writes on them.
#include <gtest/gtest.h>

#include <string>

#include "dosfile_machine.h"
#include "win_dosfile.h"

namespace {

constexpr BYTE kDriveD = 4;  // 36h numbering: 1 = A:

DOSFREESPACE FreeSpaceOf(BYTE drive) {
  DOSFREESPACE space{};
  EXPECT_EQ(DosGetFreeSpace(drive, &space), 0);
  return space;
}

TEST(DosFreeSpace, CapacityGeometryAndClamping) {
  const struct {
    const char* capacity;
    WORD sectorsPerCluster;
    WORD totalClusters;
  } cases[] = {
      {"1474560", 1, 2880},        // a 1.44 MB floppy
      {"104857600", 4, 51200},     // 100 MB: the smallest cluster that keeps 16 bits
      {"10737418240", 64, 65535},  // 10 GB: reported as DOS did, just under 2 GB
      {"1000", 1, 1},              // not a whole number of sectors
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    DriveDMachine machine(std::string("Capacity=") + c.capacity + "\n");
    DOSFREESPACE space = FreeSpaceOf(kDriveD);
    EXPECT_EQ(space.bytesPerSector, 512);
    EXPECT_EQ(space.sectorsPerCluster, c.sectorsPerCluster);
    EXPECT_EQ(space.totalClusters, c.totalClusters);
    EXPECT_LE(space.freeClusters, space.totalClusters);
    // The product the programs take stays within 32 bits.
    EXPECT_LE(uint64_t{space.freeClusters} * space.sectorsPerCluster * space.bytesPerSector, 0xFFFFFFFFull);
  }
}

TEST(DosFreeSpace, ACdRomHasNoFreeSpace) {
  // E: a CD-ROM over D:'s folder, which has room.
  DriveDMachine machine("", "E=drive_d\n[Drive E]\nType=cdrom\n");
  EXPECT_GT(FreeSpaceOf(kDriveD).freeClusters, 0);
  const DOSFREESPACE space = FreeSpaceOf(kDriveD + 1);
  EXPECT_GT(space.totalClusters, 0);
  EXPECT_EQ(space.freeClusters, 0);
}

TEST(DosFreeSpace, UsedFilesCountInWholeClusters) {
  DriveDMachine machine("Capacity=10240\n");  // 20 clusters of 512 bytes
  EXPECT_EQ(FreeSpaceOf(kDriveD).freeClusters, 20);
  machine.machine.dir.WriteFile("drive_d/ONE.TXT", "x");                         // one cluster
  machine.machine.dir.WriteFile("drive_d/SUB/TWO.BIN", std::string(1025, 'y'));  // three
  EXPECT_EQ(FreeSpaceOf(kDriveD).freeClusters, 16);
}

TEST(DosFreeSpace, HostDriveAndErrors) {
  DriveDMachine machine("NotReady=1\n");
  DOSFREESPACE space = FreeSpaceOf(3);  // C: on the host's own disk
  EXPECT_EQ(space.bytesPerSector, 512);
  EXPECT_GE(space.sectorsPerCluster, 1);
  EXPECT_LE(space.sectorsPerCluster, 64);
  EXPECT_GT(space.totalClusters, 0);
  DOSFREESPACE current{};
  ASSERT_EQ(DosGetFreeSpace(0, &current), 0);  // 0: the current drive, C:
  EXPECT_EQ(current.totalClusters, space.totalClusters);
  EXPECT_EQ(DosGetFreeSpace(kDriveD, &space), 21);
  EXPECT_EQ(DosGetFreeSpace(17, &space), 15);  // Q:
}

TEST(DosFreeSpace, FullCapacityGivesShortWritesNotErrors) {
  DriveDMachine machine("Capacity=4096\n");                                  // 8 clusters
  machine.machine.dir.WriteFile("drive_d/OLD.TXT", std::string(1000, 'o'));  // takes 2
  HFILE file = 0;
  ASSERT_EQ(DosCreateFile("D:\\BIG.BIN", 0, &file), 0);
  std::string block(5000, 'b');
  WORD done = 0;
  ASSERT_EQ(DosWriteFile(file, block.data(), static_cast<WORD>(block.size()), &done), 0);
  EXPECT_EQ(done, 3072);  // the six free clusters
  ASSERT_EQ(DosWriteFile(file, block.data(), 10, &done), 0);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(FreeSpaceOf(kDriveD).freeClusters, 0);
  // Overwriting inside the file needs no new clusters.
  ASSERT_EQ(DosSeekFile(file, 0, DOS_SEEK_SET, nullptr), 0);
  ASSERT_EQ(DosWriteFile(file, "head", 4, &done), 0);
  EXPECT_EQ(done, 4);
  // Cutting the file frees its clusters again.
  ASSERT_EQ(DosSeekFile(file, 512, DOS_SEEK_SET, nullptr), 0);
  ASSERT_EQ(DosWriteFile(file, nullptr, 0, &done), 0);
  EXPECT_EQ(FreeSpaceOf(kDriveD).freeClusters, 5);
  DosCloseFile(file);
  EXPECT_EQ(machine.machine.dir.ReadFile("drive_d/OLD.TXT"), std::string(1000, 'o'));
}

// A write of nothing past the end extends the file, and the bytes it adds take clusters as
// written ones do: an end the drive has no room for is refused and the file stays as it was.
TEST(DosFreeSpace, AnEndSetPastTheRoomLeftIsRefused) {
  DriveDMachine machine("Capacity=4096\n");  // 8 clusters
  HFILE file = 0;
  ASSERT_EQ(DosCreateFile("D:\\HOLE.BIN", 0, &file), 0);
  WORD done = 0;
  ASSERT_EQ(DosSeekFile(file, 3000, DOS_SEEK_SET, nullptr), 0);
  ASSERT_EQ(DosWriteFile(file, nullptr, 0, &done), 0);  // 6 clusters: there is room
  EXPECT_EQ(FreeSpaceOf(kDriveD).freeClusters, 2);
  ASSERT_EQ(DosSeekFile(file, 5000000, DOS_SEEK_SET, nullptr), 0);
  EXPECT_EQ(DosWriteFile(file, nullptr, 0, &done), 39);  // no room for 5 MB
  DosCloseFile(file);
  EXPECT_EQ(machine.machine.dir.ReadFile("drive_d/HOLE.BIN").size(), 3000u);
}

TEST(DosFreeSpace, WriteFillsTheSlackOfTheLastCluster) {
  DriveDMachine machine("Capacity=1024\n");                               // 2 clusters
  machine.machine.dir.WriteFile("drive_d/A.TXT", std::string(600, 'a'));  // both clusters
  HFILE file = 0;
  ASSERT_EQ(DosOpenFile("D:\\A.TXT", DOS_ACCESS_READWRITE, &file), 0);
  ASSERT_EQ(DosSeekFile(file, 0, DOS_SEEK_END, nullptr), 0);
  WORD done = 0;
  ASSERT_EQ(DosWriteFile(file, std::string(1000, 'z').data(), 1000, &done), 0);
  EXPECT_EQ(done, 424);
  DosCloseFile(file);
}

}  // namespace
