// WinExec: program modules become tasks (with their command line and previous instance),
// executable host files and [Programs] aliases host processes with host paths for DOS paths,
// and every failure its code.
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "session_fixture.h"
#include "dos/dos_machine.h"
#include "win_dos.h"

namespace {

TEST(ExecCommandLine, SplitsWithoutAShell) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
    const char* rest;
  };
  const Case cases[] = {
      {"", {}, ""},
      {"   ", {}, ""},
      {"PROG", {"PROG"}, ""},
      {"  prog   a  b ", {"prog", "a", "b"}, "a  b "},
      {"\"C:\\MY PROG.EXE\" \"two words\" x", {"C:\\MY PROG.EXE", "two words", "x"}, "\"two words\" x"},
      {"p $(rm -rf x) `y` ;z", {"p", "$(rm", "-rf", "x)", "`y`", ";z"}, "$(rm -rf x) `y` ;z"},
      {"p \"unclosed quote", {"p", "unclosed quote"}, "\"unclosed quote"},
  };
  for (const Case& c : cases) {
    const ExecCommandLine line = ExecSplitCommandLine(c.line);
    EXPECT_EQ(line.words, c.words) << c.line;
    EXPECT_EQ(line.rest, c.rest) << c.line;
  }
}

using WinExecTest = SessionTest;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

void WriteExecutable(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
  chmod(path.c_str(), 0755);
}

// Waits for a host process to have written `path` completely (it ends its text with "END").
std::string WaitForOutput(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    const std::string text = ReadAll(path);
    if (text.find("END") != std::string::npos) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "";
}

TEST_F(WinExecTest, FailuresGiveTheOriginalCodes) {
  std::ofstream(machine.DrivePath("README.TXT")) << "text";
  std::ofstream(machine.DrivePath("BROKEN.EXE")) << "MZ not a program of this machine";
  std::filesystem::create_directory(machine.DrivePath("FOLDER.EXE"));
  // A machine without its Program Manager: the bare name is then found nowhere.
  std::filesystem::remove(machine.DrivePath("WINDOWS/PROGMAN.EXE"));
  struct Case {
    const char* command;
    UINT code;
  };
  const Case cases[] = {
      {"", WINEXEC_FILE_NOT_FOUND},
      {"C:\\NOSUCH.EXE", WINEXEC_FILE_NOT_FOUND},
      {"NOSUCH", WINEXEC_FILE_NOT_FOUND},
      {"PROGMAN", WINEXEC_FILE_NOT_FOUND},
      {"C:\\NODIR\\PROG.EXE", WINEXEC_PATH_NOT_FOUND},
      {"Q:\\PROG.EXE", WINEXEC_PATH_NOT_FOUND},
      {"C:\\README.TXT", WINEXEC_INVALID_EXE},
      {"C:\\BROKEN.EXE arg", WINEXEC_INVALID_EXE},
      {"C:\\FOLDER.EXE", WINEXEC_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) EXPECT_EQ(WinExec(c.command, SW_SHOWNORMAL), c.code) << c.command;
  EXPECT_EQ(WinExec(nullptr, SW_SHOWNORMAL), static_cast<UINT>(WINEXEC_FILE_NOT_FOUND));
  EXPECT_EQ(SessionLiveTaskCount(), 0);
}

TEST_F(WinExecTest, AModuleStartsAsATaskThatHasRunWhenWinExecReturns) {
  const UINT first = WinExec("testprog   first  run", SW_SHOWNORMAL);  // bare name, .EXE added
  ASSERT_GE(first, 32u);
  // The new task made its window before WinExec came back.
  EXPECT_NE(FindWindow("SessionTestWindow", "first  run"), 0);
  EXPECT_EQ(Record().lastInstance, first);
  EXPECT_EQ(Record().lastPrevInstance, 0);

  const UINT second = WinExec("C:\\TESTPROG.EXE second", SW_SHOWMINNOACTIVE);
  ASSERT_GE(second, 32u);
  EXPECT_EQ(Record().runs, 2);
  EXPECT_EQ(Record().lastPrevInstance, first);  // the second instance sees the first
  EXPECT_STREQ(Record().lastCommandLine, "second");
  const HWND secondWindow = FindWindow("SessionTestWindow", "second");
  ASSERT_NE(secondWindow, 0);
  EXPECT_TRUE(IsIconic(secondWindow));
  EXPECT_EQ(SessionLiveTaskCount(), 2);
  EXPECT_NE(GetWindowTask(secondWindow), GetWindowTask(FindWindow("SessionTestWindow", "first  run")));
}

// A program started again after its last instance ended sees no previous instance and
// registers its window class anew: the classes went with the last task of the program.
TEST_F(WinExecTest, AProgramStartedAgainAfterItEndedRegistersItsClassAnew) {
  ASSERT_GE(WinExec("testprog once", SW_SHOWNORMAL), 32u);
  const HWND once = FindWindow("SessionTestWindow", "once");
  ASSERT_NE(once, 0);
  SendMessage(once, WM_CLOSE, 0, 0);
  ASSERT_TRUE(RunUntil([] { return SessionLiveTaskCount() == 0; }));
  ASSERT_GE(WinExec("testprog again", SW_SHOWNORMAL), 32u);
  EXPECT_EQ(Record().lastPrevInstance, 0);
  EXPECT_NE(FindWindow("SessionTestWindow", "again"), 0) << "the class was still the ended program's";
  EXPECT_EQ(SessionLiveTaskCount(), 1);
}

TEST_F(WinExecTest, HostProgramsGetHostPathsAndTheirArgumentsAsGiven) {
  const std::string out = machine.dir.root + "/out.txt";
  const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > " + out + "\npwd >> " +
                             out + "\necho END >> " + out + "\n";
  WriteExecutable(machine.DrivePath("TOOL.EXE"), script);
  std::filesystem::create_directory(machine.DrivePath("DOCS"));
  std::ofstream(machine.DrivePath("DOCS/A.TXT")) << "a";
  ASSERT_EQ(DosChangeDirectory("C:\\DOCS"), 0);

  ASSERT_EQ(WinExec("C:\\TOOL.EXE C:\\DOCS\\A.TXT \"two words\" $(touch${IFS}x) z:\\none", 1),
            static_cast<UINT>(WINEXEC_HOST_PROCESS));
  const std::string text = WaitForOutput(out);
  const std::string docs = std::filesystem::canonical(machine.DrivePath("DOCS")).string();
  EXPECT_EQ(text, "[" + docs + "/A.TXT]\n[two words]\n[$(touch${IFS}x)]\n[z:\\none]\n" + docs + "\nEND\n");
}

TEST(WinExecAlias, ABareNameOfTheProgramsSectionRunsTheHostCommand) {
  TempDir scratch;
  const std::string tool = scratch.root + "/tool.sh";
  const std::string out = scratch.root + "/out.txt";
  WriteExecutable(tool, "#!/bin/sh\necho \"$0|$1|$2\" > " + out + "\necho END >> " + out + "\n");
  TempMachine machine;
  // A new machine names the host's opener for the document programs; the user puts another
  // command in its place.
  std::string ini = machine.dir.ReadFile("machine.ini");
  const size_t opener = ini.find("NOTEPAD.EXE=xdg-open\n");
  ASSERT_NE(opener, std::string::npos);
  ini.replace(opener, std::strlen("NOTEPAD.EXE=xdg-open"), "NOTEPAD.EXE=" + tool + " --fixed");
  machine.dir.WriteFile("machine.ini", ini);
  ASSERT_EQ(DosMachineOpen(machine.dir.root), 0);
  SessionResetEnd();
  std::ofstream(machine.DrivePath("NOTE.TXT")) << "n";
  const std::string note = std::filesystem::canonical(machine.DrivePath("NOTE.TXT")).string();
  for (const char* command : {"notepad C:\\NOTE.TXT", "C:\\WINDOWS\\NOTEPAD.EXE C:\\NOTE.TXT"}) {
    std::filesystem::remove(out);
    ASSERT_EQ(WinExec(command, SW_SHOWNORMAL), static_cast<UINT>(WINEXEC_HOST_PROCESS)) << command;
    EXPECT_EQ(WaitForOutput(out), tool + "|--fixed|" + note + "\nEND\n") << command;
  }
}

}  // namespace
