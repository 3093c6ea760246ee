// The machine: a fresh one's layout, machine.ini's settings and its faults, drive checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "dos/dos_machine.h"
#include "support/temp_machine.h"
#include "windows.h"

namespace {

TEST(DosMachine, FreshMachineLayout) {
  TempMachine machine;
  for (const char* path :
       {"machine.ini", "drive_c/WINDOWS/WIN.INI", "drive_c/WINDOWS/SYSTEM.INI", "drive_c/QUILMERE", "drive_c/TEMP"})
    EXPECT_EQ(access(machine.dir.Path(path).c_str(), F_OK), 0) << path;
  EXPECT_NE(machine.dir.ReadFile("drive_c/WINDOWS/SYSTEM.INI").find("shell=C:\\QUILMERE\\QUILMERE.EXE"),
            std::string::npos);
  std::string ini = machine.dir.ReadFile("machine.ini");
  for (const char* key : {"Width=", "BitsPerPixel=", "Version=", "C=drive_c", "FailWrite=", "[Programs]"})
    EXPECT_NE(ini.find(key), std::string::npos) << key;
  EXPECT_EQ(ini.find("\nH="), std::string::npos) << "only the default machine maps the home";
  DosMachine& opened = DosMachineGet();
  EXPECT_EQ(opened.windowsVersion, 0x0A03);
  EXPECT_TRUE(DosMachineDrive(2));
  EXPECT_FALSE(DosMachineDrive(7));
}

TEST(DosMachine, DefaultMachineMapsTheHome) {
  TempDir data, home;
  const char* oldHome = std::getenv("HOME");
  std::string savedHome = oldHome ? oldHome : "";
  setenv("XDG_DATA_HOME", data.root.c_str(), 1);
  setenv("HOME", home.root.c_str(), 1);
  unsetenv("BRIGHTFELL_MACHINE");
  DosMachineClose();
  EXPECT_EQ(DosMachineGet().directory, data.root + "/brightfell/machine");
  DosDrive* h = DosMachineDrive(7);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->hostRoot, home.root);
  DosMachineClose();
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", savedHome.c_str(), 1);
}

TEST(DosMachine, SettingsAndMalformedValues) {
  testing::internal::CaptureStderr();
  TempMachine machine(
      "[Display]\nWidth=800\nHeight=lots\nBitsPerPixel=4\nPlanes=9\n"
      "[Windows]\nVersion=3.1\n"
      "this line is nothing\n"
      "[Drives]\nA=floppy\nD=/absolute/nowhere/\nHH=x\n"
      "[Drive A]\nType=floppy35\nReadOnly=1\nCapacity=1474560\n"
      "[Drive D]\nType=warp\nFailRead=2,23\nFailWrite=x\n"
      "[Programs]\nnotepad.exe=xdg-open\n");
  std::string errors = testing::internal::GetCapturedStderr();
  DosMachine& opened = DosMachineGet();
  EXPECT_EQ(opened.display.width, 800);
  EXPECT_EQ(opened.display.height, 480);
  EXPECT_EQ(opened.display.bitsPerPixel, 4);
  EXPECT_EQ(opened.display.planes, 1);
  EXPECT_EQ(opened.windowsVersion, 0x0A03);
  DosDrive* a = DosMachineDrive(0);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->hostRoot, machine.dir.Path("floppy"));
  EXPECT_EQ(a->type, DosDriveType::Floppy35);
  EXPECT_TRUE(a->readOnly);
  EXPECT_EQ(a->capacity, 1474560u);
  DosDrive* d = DosMachineDrive(3);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->hostRoot, "/absolute/nowhere");
  EXPECT_EQ(d->faults[size_t(DosFaultOp::Read)].nth, 2u);
  EXPECT_EQ(d->faults[size_t(DosFaultOp::Read)].code, 23);
  EXPECT_EQ(d->faults[size_t(DosFaultOp::Write)].nth, 0u);
  EXPECT_TRUE(DosMachineDrive(2)) << "C: is there when [Drives] does not name it";
  ASSERT_EQ(opened.programs.size(), 1u);
  EXPECT_EQ(opened.programs[0].first, "NOTEPAD.EXE");
  std::string file = machine.dir.Path("machine.ini");
  for (const char* where : {":3: [Display] Height", ":5: [Display] Planes", ":8: \"this line", ":12: [Drives] HH",
                            ":18: [Drive D] Type", ":20: [Drive D] FailWrite"})
    EXPECT_NE(errors.find(file + where), std::string::npos) << where << " in\n" << errors;
}

TEST(DosMachine, DriveChecksAndFaultInjection) {
  TempMachine machine(
      "[Drives]\nC=drive_c\nA=drive_c/TEMP\nN=missing\n"
      "[Drive A]\nReadOnly=1\n"
      "[Drive C]\nFailMkDir=2\nFailDelete=1,29\nFailRename=1,21\n");
  EXPECT_EQ(DosMakeDirectory("A:\\X"), 19);
  DosFindRecord record;
  EXPECT_EQ(DosFindFirst("A:\\*.*", 0x17, &record), 2) << "a write-protected drive still reads";
  EXPECT_EQ(DosMakeDirectory("N:\\X"), 21);
  EXPECT_EQ(DosChangeDirectory("N:\\"), 21);
  EXPECT_EQ(DosMakeDirectory("C:\\ONE"), 0);
  EXPECT_EQ(DosMakeDirectory("C:\\TWO"), 5) << "the second mkdir fails";
  EXPECT_EQ(DosMakeDirectory("C:\\TWO"), 0) << "and a retry goes through";
  machine.dir.WriteFile("drive_c/F.TXT", "");
  EXPECT_EQ(DosDelete("C:\\F.TXT"), 29);
  EXPECT_EQ(access(machine.DrivePath("F.TXT").c_str(), F_OK), 0) << "a failed delete leaves the file";
  EXPECT_EQ(DosRename("C:\\F.TXT", "C:\\G.TXT"), 21);
  EXPECT_EQ(DosRename("C:\\F.TXT", "C:\\G.TXT"), 0);
  EXPECT_EQ(DosDelete("C:\\G.TXT"), 0);
  DosDrive* a = DosMachineDrive(0);
  EXPECT_EQ(DosDriveCheck(*a, DosFaultOp::Read), 0);
  EXPECT_EQ(DosDriveCheck(*a, DosFaultOp::Write), 19);
}

TEST(DosMachine, InstallsTheProgramsThatExist) {
  TempMachine machine;
  TempDir bin;
  bin.WriteFile("quilmere", "module");
  bin.WriteFile("libmulcher.so", "applet");
  bin.WriteFile("PROGMAN.EXE", "program manager");
  EXPECT_EQ(DosMachineInstallPrograms(bin.root), 3);
  EXPECT_EQ(machine.dir.ReadFile("drive_c/WINDOWS/PROGMAN.EXE"), "program manager");
  EXPECT_EQ(machine.dir.ReadFile("drive_c/QUILMERE/QUILMERE.EXE"), "module");
  EXPECT_EQ(machine.dir.ReadFile("drive_c/QUILMERE/APPLETS/MULCHER.APP"), "applet");
}

TEST(DosWindowsDirectories, NamesAndOpenFile) {
  TempMachine machine;
  char buffer[80];
  EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 10u);
  EXPECT_STREQ(buffer, "C:\\WINDOWS");
  EXPECT_EQ(GetSystemDirectory(buffer, 5), 18u) << "too small: the size needed";
  EXPECT_EQ(GetTempDrive(0), 'C');
  int unique = GetTempFileName(0, "ABCD", 0, buffer);
  ASSERT_NE(unique, 0);
  EXPECT_EQ(std::string(buffer).substr(0, 12), "C:\\TEMP\\~ABC");
  DosResolvedPath made;
  ASSERT_EQ(DosResolve(buffer, made), 0);
  EXPECT_TRUE(made.exists);

  OFSTRUCT ofs;
  DosChangeDirectory("C:\\WINDOWS");
  EXPECT_EQ(OpenFile("win.ini", &ofs, OF_EXIST), 1);
  EXPECT_STREQ(ofs.szPathName, "C:\\WINDOWS\\WIN.INI");
  EXPECT_EQ(OpenFile("none.ini", &ofs, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(ofs.nErrCode, 2);
  EXPECT_EQ(OpenFile("C:\\WINDOWS", &ofs, OF_EXIST), HFILE_ERROR) << "a folder is no file";
  EXPECT_EQ(OpenFile("..\\new\\..\\x.txt", &ofs, OF_PARSE), 0);
  EXPECT_STREQ(ofs.szPathName, "C:\\X.TXT");
}

}  // namespace
