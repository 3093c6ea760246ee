// Drive and device queries from the machine's drive table, the DOS version and clock, and the
// multiplex answers that tell a program whether Windows runs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "dos/dos_machine.h"
#include "kernel/clock.h"
#include "support/temp_machine.h"
#include "win_dosfile.h"

namespace {

constexpr const char* kDrivesIni =
    "[Drives]\nA=drive_a\nB=drive_b\nC=drive_c\nD=drive_d\nE=drive_e\nF=drive_f\nG=drive_g\n"
    "[Drive A]\nType=floppy35\n[Drive B]\nType=floppy525\n[Drive C]\nType=fixed\n"
    "[Drive D]\nType=ramdisk\n[Drive E]\nType=cdrom\n[Drive F]\nType=network\n"
    "[Drive G]\nType=cdrom\n";

struct DrivesMachine {
  DrivesMachine() {
    for (const char* d : {"drive_a", "drive_b", "drive_d", "drive_e", "drive_f", "drive_g"})
      mkdir(machine.dir.Path(d).c_str(), 0755);
    machine.dir.WriteFile("machine.ini", kDrivesIni);
    EXPECT_EQ(DosMachineOpen(machine.dir.root), 0);
  }
  TempMachine machine;
};

TEST(DosDevice, DriveTableAnswers) {
  DrivesMachine machine;
  const struct {
    int drive;       // 0 = A:
    int systemType;  // GetDriveType
    int fatCount;    // 0: no parameter block
    int deviceType;  // 440Dh device type, -1: refused
  } cases[] = {
      {0, DRIVE_REMOVABLE, 2, DOS_DEVICE_35_1440K},
      {1, DRIVE_REMOVABLE, 2, DOS_DEVICE_525_1200K},
      {2, DRIVE_FIXED, 2, DOS_DEVICE_FIXED},
      {3, DRIVE_FIXED, 1, DOS_DEVICE_FIXED},  // a RAM disk has one FAT
      {4, DRIVE_REMOTE, 0, -1},               // CD-ROM drives answer as remote
      {5, DRIVE_REMOTE, 0, -1},
      {7, 0, 0, -1},  // H: is no drive
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drive);
    EXPECT_EQ(GetDriveType(c.drive), c.systemType);
    EXPECT_EQ(DosGetDriveFatCount(c.drive), c.fatCount);
    BYTE block[DOS_DEVICE_PARAMETERS_SIZE] = {};
    WORD code = DosGetDeviceParameters(static_cast<BYTE>(c.drive + 1), block);
    if (c.deviceType < 0) {
      EXPECT_NE(code, 0);
    } else {
      ASSERT_EQ(code, 0);
      EXPECT_EQ(block[1], c.deviceType);
      EXPECT_EQ(block[7] | (block[8] << 8), 512);  // bytes per sector in the BPB
    }
  }
  BYTE block[DOS_DEVICE_PARAMETERS_SIZE] = {};
  ASSERT_EQ(DosGetDeviceParameters(1, block), 0);
  EXPECT_EQ(block[2] & 1, 0);                           // removable
  EXPECT_EQ(block[7 + 8] | (block[7 + 9] << 8), 2880);  // 1.44 MB of sectors
}

TEST(DosDevice, CdromExtensionsListTheCdromDrives) {
  DrivesMachine machine;
  WORD first = 99;
  EXPECT_EQ(DosCdromInstallCheck(&first), 2);
  EXPECT_EQ(first, 4);  // E:
  BYTE letters[26];
  std::fill(std::begin(letters), std::end(letters), 0xAA);
  EXPECT_EQ(DosCdromDriveLetters(letters), 2);
  EXPECT_EQ(letters[0], 4);
  EXPECT_EQ(letters[1], 6);
  EXPECT_EQ(letters[2], 0);
  EXPECT_EQ(letters[25], 0);
}

TEST(DosDevice, NoCdromDrives) {
  TempMachine machine("[Drives]\nC=drive_c\n[Drive C]\nType=fixed\n");
  WORD first = 99;
  EXPECT_EQ(DosCdromInstallCheck(&first), 0);
}

TEST(DosDevice, VersionModeAndClock) {
  setenv("BRIGHTFELL_CLOCK", "1994-03-06T08:09:10", 1);
  ClockReset();                        // the clock reads its start once: an earlier test may have started it
  EXPECT_EQ(DosGetVersion(), 0x0005);  // 5.0
  EXPECT_EQ(DosGetCpuMode(), 0);       // protected mode
  WORD year = 0;
  BYTE month = 0, day = 0, weekday = 9, hour = 0, minute = 0, second = 0, hundredths = 0;
  DosGetDate(&year, &month, &day, &weekday);
  DosGetTime(&hour, &minute, &second, &hundredths);
  EXPECT_EQ(year, 1994);
  EXPECT_EQ(month, 3);
  EXPECT_EQ(day, 6);
  EXPECT_EQ(weekday, 0);  // a Sunday
  EXPECT_EQ(hour, 8);
  EXPECT_EQ(minute, 9);
  EXPECT_LT(hundredths, 100);
  unsetenv("BRIGHTFELL_CLOCK");
  ClockReset();
}

TEST(DosMultiplex, WindowsRunsOnlyInsideASession) {
  TempMachine machine("[Drives]\nC=drive_c\n[Windows]\nVersion=3.10\n");
  unsetenv("BRIGHTFELL_SESSION");
  EXPECT_EQ(DosMultiplexEnhancedWindows() & 0xFF, 0x00);  // AL 00h: not running
  EXPECT_EQ(DosMultiplexStandardWindows() & 0xFF, 0x80);  // nobody answered
  setenv("BRIGHTFELL_SESSION", "0", 1);
  EXPECT_EQ(DosMultiplexEnhancedWindows() & 0xFF, 0x00);
  setenv("BRIGHTFELL_SESSION", "1", 1);
  EXPECT_EQ(DosMultiplexEnhancedWindows(), 0x0A03);  // enhanced mode 3.10: AL 3, AH 10
  unsetenv("BRIGHTFELL_SESSION");
}

}  // namespace
