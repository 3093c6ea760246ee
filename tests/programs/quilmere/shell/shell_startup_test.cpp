// The shell start-up: run as the shell it starts the load and run lists, the Startup group
// (from Windows 3.1 on) and the command-line program; Shift skips all but the last; as an
// ordinary program it starts nothing. Host scripts stand in for every program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/grp_builder.h"
#include "shell/shell_fixture.h"
#include "shell/shell_startup.h"
#include "user/user_input.h"
#include "win_profile.h"
#include "win_user.h"

namespace {

using Names = std::vector<std::string>;

// A machine with four programs, WIN.INI lists naming two of them, a Startup group naming
// one with an application directory, and SYSTEM.INI naming `shell`.
void Prepare(const ShellFixture& f, const std::string& shell) {
  for (const char* program : {"WINDOWS/CLOCK.EXE", "WINDOWS/CALC.EXE", "WORK/EDIT.EXE", "BIN/TOOL.EXE"})
    f.Program(program);
  f.Write("APPS/NOTES.TXT", "x");
  f.Write("WINDOWS/WIN.INI", "[windows]\nload=clock.exe   calc.exe\nrun=\n");
  f.Write("WINDOWS/SYSTEM.INI", shell.empty() ? "[boot]\n" : "[boot]\nshell=" + shell + "\n");
  GrpFile grp;
  grp.emptySlotsFirst = 1;
  grp.items = {{"Editor", "C:\\APPS\\EDIT.EXE NOTES.TXT", "C:\\WORK", true, 0}};
  f.Write("WINDOWS/STARTUP.GRP", grp.Build());
  LPOFILESETPATH("C:\\WINDOWS", 0);
}

TEST(ShellStartup, AsTheShellEveryListTheStartupGroupAndTheCommandLineRun) {
  ShellFixture f;
  Prepare(f, "C:\\QUILMERE\\QUILMERE.EXE");
  EXPECT_EQ(ShellStartup("C:\\BIN\\TOOL.EXE -x"), 1);
  EXPECT_NE(ShellGetLake(), 0);
  const std::vector<ShellRun> runs = f.Runs(4);
  ASSERT_EQ(runs.size(), 4u);
  Names names;
  for (const ShellRun& run : runs) {
    names.push_back(run.program);
    if (run.program == "EDIT.EXE") {
      // Rewritten for the application directory, started in the item's own directory.
      EXPECT_EQ(run.directory, f.Host("APPS"));
      EXPECT_EQ(run.arguments, Names{"NOTES.TXT"});
    } else if (run.program == "TOOL.EXE") {
      EXPECT_EQ(run.arguments, Names{"-x"});
    }
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Names{"CALC.EXE", "CLOCK.EXE", "EDIT.EXE", "TOOL.EXE"}));
  EXPECT_TRUE(gShellLauncherMessages.empty());
  // The directory current before is current again.
  char path[FILE_LONG_PATH_SIZE];
  LPOFILEGETDIRECTORY(path);
  EXPECT_STREQ(path, "C:\\WINDOWS");
  ShellTerminate();
  EXPECT_EQ(ShellGetLake(), 0);
}

TEST(ShellStartup, AsAnOrdinaryProgramNothingIsStarted) {
  for (const char* shell : {"progman.exe", "C:\\QUILMERE\\QUILMERE.EXE.BAK", "C:\\QUILMERE.EXE\\PROGMAN.EXE", ""}) {
    ShellFixture f;
    Prepare(f, shell);
    EXPECT_EQ(ShellStartup("C:\\BIN\\TOOL.EXE"), 1);
    EXPECT_TRUE(f.Runs(0).empty()) << shell;
    ShellTerminate();
  }
}

TEST(ShellStartup, WithoutSystemIniNothingIsStarted) {
  ShellFixture f;
  Prepare(f, "");
  std::filesystem::remove(f.machine.DrivePath("WINDOWS/SYSTEM.INI"));
  EXPECT_EQ(ShellStartup("C:\\BIN\\TOOL.EXE"), 1);
  for (const ShellRun& run : f.Runs(0)) ADD_FAILURE() << run.program;
  ShellTerminate();
}

TEST(ShellStartup, ShiftHeldDownLeavesOnlyTheCommandLineProgram) {
  ShellFixture f;
  Prepare(f, "quilmere.EXE");
  UserInputKey(VK_SHIFT, true);
  EXPECT_EQ(ShellStartup("C:\\BIN\\TOOL.EXE"), 1);
  UserInputKey(VK_SHIFT, false);
  EXPECT_EQ(f.Programs(1), Names{"TOOL.EXE"});
  ShellTerminate();
}

TEST(ShellStartup, TheStartupGroupIsReadFromWindows31On) {
  struct Case {
    const char* version;
    bool group;
  } cases[] = {{"3.00", false}, {"3.10", true}, {"3.1", true}, {"4.0", false}, {"3.11", true}};
  for (const Case& c : cases) {
    ShellFixture f(std::string("[Windows]\nVersion=") + c.version + "\n");
    Prepare(f, "C:\\QUILMERE\\QUILMERE.EXE");
    EXPECT_EQ(ShellStartup(""), 1);
    const Names expected = c.group ? Names{"CALC.EXE", "CLOCK.EXE", "EDIT.EXE"} : Names{"CALC.EXE", "CLOCK.EXE"};
    EXPECT_EQ(f.Programs(expected.size()), expected) << c.version;
    ShellTerminate();
  }
}

TEST(ShellStartup, AListNameThatCannotBeStartedDoesNotStopTheOthers) {
  ShellFixture f;
  Prepare(f, "C:\\QUILMERE\\QUILMERE.EXE");
  f.Write("WINDOWS/WIN.INI", "[windows]\nload=gone.exe " + std::string(100, 'x') + ".exe clock.exe\nrun=calc.exe\n");
  std::filesystem::remove(f.machine.DrivePath("WINDOWS/STARTUP.GRP"));  // no group, nothing said
  EXPECT_EQ(ShellStartup(nullptr), 1);
  EXPECT_EQ(f.Programs(2), (Names{"CALC.EXE", "CLOCK.EXE"}));
  EXPECT_EQ(gShellLauncherMessages.size(), 2u);
  ShellTerminate();
}

}  // namespace
