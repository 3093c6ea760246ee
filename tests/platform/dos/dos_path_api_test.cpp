// The DOS path of a host path as programs ask for it: into their own buffer, with the size
// needed when it is too small.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/temp_machine.h"
#include "win_dos.h"

namespace {

TEST(DosGetPathFromHost, CopiesThePathOfAHostFileOnADrive) {
  TempMachine machine;
  machine.dir.WriteFile("drive_c/Inner/file.txt", "x");
  struct Case {
    std::string host;
    const char* dos;
  };
  const Case cases[] = {
      {machine.DrivePath("Inner/file.txt"), "C:\\INNER\\FILE.TXT"},
      {machine.DrivePath("Inner/"), "C:\\INNER"},
      {machine.DrivePath(), "C:\\"},
      {machine.dir.Path("machine.ini"), ""},               // beside the drives, on none
      {machine.DrivePath("Inner/../../machine.ini"), ""},  // out of the drive again
      {"/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    char buffer[OFS_MAXPATHNAME];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(DosGetPathFromHost(c.host.c_str(), buffer, sizeof buffer), std::strlen(c.dos));
    EXPECT_STREQ(buffer, c.dos);
  }
}

TEST(DosGetPathFromHost, TooSmallABufferGetsTheSizeNeededAndIsLeftAlone) {
  TempMachine machine;
  machine.dir.WriteFile("drive_c/Inner/file.txt", "x");
  const std::string host = machine.DrivePath("Inner/file.txt");
  const UINT needed = sizeof "C:\\INNER\\FILE.TXT";  // with the NUL
  char buffer[32];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(DosGetPathFromHost(host.c_str(), buffer, needed - 1), needed);
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(DosGetPathFromHost(host.c_str(), nullptr, 0), needed);
  EXPECT_EQ(DosGetPathFromHost(host.c_str(), buffer, needed), needed - 1);  // just fits
  EXPECT_STREQ(buffer, "C:\\INNER\\FILE.TXT");
  EXPECT_EQ(DosGetPathFromHost(nullptr, buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "");
}

}  // namespace
