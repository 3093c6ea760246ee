// Resolving DOS paths: drives, current directories, "..", case, lengths, and host paths back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "dos/dos_machine.h"
#include "support/temp_machine.h"

namespace {

struct PathCase {
  const char* path;
  int code;
  const char* dosPath;  // when code is 0
  bool exists;
};

TEST(DosResolve, PathsAgainstCurrentDriveAndDirectory) {
  TempMachine machine;
  machine.dir.WriteFile("drive_c/Data/Sub/notes.txt", "x");
  DosMachineGet().drives[2].currentDirectory = "DATA";
  const PathCase cases[] = {
      {"C:\\", 0, "C:\\", true},
      {"c:", 0, "C:\\DATA", true},
      {"sub\\NOTES.TXT", 0, "C:\\DATA\\SUB\\NOTES.TXT", true},
      {"\\data\\sub\\notes.txt", 0, "C:\\DATA\\SUB\\NOTES.TXT", true},
      {"C:/Data/Sub/Notes.Txt", 0, "C:\\DATA\\SUB\\NOTES.TXT", true},
      {"..\\..\\..\\WINDOWS", 0, "C:\\WINDOWS", true},  // ".." stops at the root
      {"C:\\DATA\\.\\SUB\\..\\NEW.TXT", 0, "C:\\DATA\\NEW.TXT", false},
      {"C:\\LONGFILENAME.TEXT", 0, "C:\\LONGFILE.TEX", false},  // DOS truncates to 8.3
      {"C:\\MISSING\\FILE.TXT", 3, nullptr, false},
      {"C:\\DATA\\SUB\\NOTES.TXT\\X", 3, nullptr, false},  // a file is no folder
      {"C:\\DATA\\\\SUB", 3, nullptr, false},
      {"C:\\DATA\\", 3, nullptr, false},
      {"C:\\A+B.TXT", 3, nullptr, false},
      {"C:\\D*\\NOTES.TXT", 3, nullptr, false},
      {"C:\\DATA\\*.TXT", 2, nullptr, false},
      {"", 3, nullptr, false},
      {"Q:\\", 15, nullptr, false},
      {"1:\\", 15, nullptr, false},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    DosResolvedPath out;
    ASSERT_EQ(DosResolve(c.path, out), c.code);
    if (c.code != 0) continue;
    EXPECT_EQ(out.dosPath, c.dosPath);
    EXPECT_EQ(out.exists, c.exists);
    EXPECT_EQ(out.drive, 2);
  }
}

TEST(DosResolve, LengthLimitIsEightyBytesWithTheNul) {
  TempMachine machine;
  // "C:" + eight folders of eight characters = 74 characters.
  std::string dos = "C:", host = machine.DrivePath();
  for (int i = 0; i < 8; ++i) {
    dos += "\\FOLDER_" + std::to_string(i);
    host += "/FOLDER_" + std::to_string(i);
    mkdir(host.c_str(), 0755);
  }
  ASSERT_EQ(dos.size(), 74u);
  DosResolvedPath out;
  EXPECT_EQ(DosResolve((dos + "\\ABCD").c_str(), out), 0) << "79 characters fit";
  EXPECT_EQ(out.dosPath.size(), kDosPathMax);
  EXPECT_EQ(DosResolve((dos + "\\ABCDE").c_str(), out), 3) << "80 do not";
  // What counts is the canonical path, not the text given.
  EXPECT_EQ(DosResolve((dos + "\\..\\..\\..\\..\\..\\..\\..\\..\\..\\NAME.TXT").c_str(), out), 0);
  EXPECT_EQ(out.dosPath, "C:\\NAME.TXT");
  EXPECT_EQ(DosResolve(std::string(200, 'A').c_str(), out), 3);
  EXPECT_EQ(DosResolve(nullptr, out), 3);
}

TEST(DosResolve, HostPathsStayInsideTheDrive) {
  TempMachine machine;
  machine.dir.WriteFile("drive_c/Inner/file.txt", "x");
  DosResolvedPath out;
  ASSERT_EQ(DosResolve("C:\\..\\..\\INNER\\FILE.TXT", out), 0);
  EXPECT_EQ(out.hostPath, machine.DrivePath("Inner/file.txt"));
  ASSERT_EQ(DosResolve("C:\\INNER\\NEW.TXT", out), 0);
  EXPECT_EQ(out.hostPath, machine.DrivePath("Inner/NEW.TXT"));  // made as given, upper case
  EXPECT_FALSE(out.exists);
  EXPECT_EQ(DosPathFromHost(machine.DrivePath("Inner/file.txt")), "C:\\INNER\\FILE.TXT");
  EXPECT_EQ(DosPathFromHost(machine.DrivePath()), "C:\\");
  EXPECT_EQ(DosPathFromHost(machine.dir.Path("machine.ini")), "");
  EXPECT_EQ(DosPathFromHost(machine.DrivePath("Inner/../../machine.ini")), "");
}

TEST(DosResolve, DriveThatIsNotThere) {
  TempMachine machine(
      "[Drives]\nC=drive_c\nD=missing_folder\nE=drive_c\n"
      "[Drive E]\nNotReady=1\n");
  DosResolvedPath out;
  EXPECT_EQ(DosResolve("D:\\FILE.TXT", out), 21);
  EXPECT_EQ(DosResolve("E:\\", out), 21);
  EXPECT_EQ(DosResolve("F:\\", out), 15);
}

}  // namespace
