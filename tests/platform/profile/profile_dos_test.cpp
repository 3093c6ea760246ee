// Settings files named by DOS paths on the machine: WIN.INI, bare names in the Windows
// directory, and the drive's protection, readiness and injected faults.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "kernel/profile.h"
#include "support/temp_machine.h"
#include "win_profile.h"

namespace {

std::string Read(LPCSTR section, LPCSTR key, LPCSTR file, LPCSTR fallback = "?") {
  char buffer[256];
  int n = GetPrivateProfileString(section, key, fallback, buffer, sizeof buffer, file);
  return std::string(buffer, static_cast<size_t>(n));
}

TEST(ProfileDos, WinIniAndBareNamesLiveInTheWindowsDirectory) {
  TempMachine machine;
  ProfileStoreForget();
  ASSERT_TRUE(WriteProfileString("Extensions", "txt", "notepad.exe ^.txt"));
  char buffer[160];
  ASSERT_EQ(GetProfileString("extensions", "TXT", "", buffer, sizeof buffer), 17);
  EXPECT_STREQ(buffer, "notepad.exe ^.txt");
  EXPECT_NE(machine.dir.ReadFile("drive_c/WINDOWS/WIN.INI").find("txt=notepad.exe ^.txt\r\n"), std::string::npos);
  EXPECT_EQ(Read("Extensions", "txt", "win.ini"), "notepad.exe ^.txt");
  EXPECT_EQ(Read("Extensions", "txt", "C:\\WINDOWS\\WIN.INI"), "notepad.exe ^.txt");
  EXPECT_EQ(GetProfileInt("Nowhere", "x", -4), -4);
  ASSERT_TRUE(WriteProfileString("Extensions", "txt", nullptr));
  EXPECT_EQ(Read("Extensions", "txt", "win.ini"), "?");

  // A private file by its full path; the settings file's folder exists, the file not yet.
  const char kSettings[] = "C:\\QUILMERE\\QUILMERE.INI";
  ASSERT_TRUE(WritePrivateProfileString("Sunset/Sunrise", "Latitude", "-33", kSettings));
  EXPECT_EQ(GetPrivateProfileInt("SUNSET/SUNRISE", "latitude", 0, kSettings), -33);
  EXPECT_EQ(machine.dir.ReadFile("drive_c/QUILMERE/QUILMERE.INI"), "[Sunset/Sunrise]\r\nLatitude=-33\r\n");
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", "C:\\NOFOLDER\\X.INI"));
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", "Q:\\X.INI"));  // no such drive
  EXPECT_EQ(Read("S", "K", "Q:\\X.INI", "none"), "none");
  EXPECT_EQ(Read("S", "K", nullptr, "none"), "none");
}

struct DriveCase {
  const char* what;
  const char* options;  // the [Drive C] lines of machine.ini
  bool readable;        // a read sees the file
  bool firstWrite;      // the first write goes through
  bool secondWrite;
};

TEST(ProfileDos, DriveProtectionAndFaultsRefuseWrites) {
  const DriveCase cases[] = {
      {"write-protected", "ReadOnly=1\n", true, false, false},
      {"not ready", "NotReady=1\n", false, false, false},
      {"first write fails", "FailWrite=1,29\n", true, false, true},
      {"first rename fails", "FailRename=1,5\n", true, false, true},
  };
  const char kFile[] = "C:\\QUILMERE\\QUILMERE.INI";
  const std::string kOld = "[S]\r\nK=old\r\n";
  for (const DriveCase& c : cases) {
    TempMachine machine(std::string("[Drives]\nC=drive_c\n[Drive C]\n") + c.options);
    ProfileStoreForget();
    machine.dir.WriteFile("drive_c/QUILMERE/QUILMERE.INI", kOld);
    EXPECT_EQ(Read("S", "K", kFile), c.readable ? "old" : "?") << c.what;
    EXPECT_EQ(WritePrivateProfileString("S", "K", "new", kFile) != 0, c.firstWrite) << c.what;
    EXPECT_EQ(machine.dir.ReadFile("drive_c/QUILMERE/QUILMERE.INI"), kOld) << c.what;
    EXPECT_EQ(WritePrivateProfileString("S", "K", "new", kFile) != 0, c.secondWrite) << c.what;
    if (c.secondWrite) {
      EXPECT_EQ(Read("S", "K", kFile), "new") << c.what;
    }
  }
  // A new file is not made on a write-protected drive, nor when its making fails.
  for (const char* options : {"ReadOnly=1\n", "FailCreate=1,82\n"}) {
    TempMachine machine(std::string("[Drives]\nC=drive_c\n[Drive C]\n") + options);
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", "C:\\QUILMERE\\NEW.INI")) << options;
    struct stat st {};
    EXPECT_NE(stat(machine.DrivePath("QUILMERE/NEW.INI").c_str(), &st), 0) << options;
  }
}

}  // namespace
