// The installation programs as a user meets them: dosprobe run by an installation script
// from a terminal and inside a session, Ondraset's DOS part started from a terminal, and
// Ondraset in a session with a running Program Manager, with one it has to start, with
// none, and with one that refuses the commands.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/shell_group_parse.h"
#include "support/session_run.h"
#include "support/temp_dir.h"
#include "support/temp_machine.h"

namespace {

constexpr const char kOndraset[] = "C:\\QUILMERE\\ONDRASET.EXE";
constexpr const char kProgman[] = "C:\\WINDOWS\\PROGMAN.EXE";
constexpr const char kCloseWithAltF4[] = "hold alt\nkey F4\nrelease alt\nidle\n";
// The OK button of the completion window, which stands at the screen's top left corner.
constexpr const char kClickOk[] = "click 168 163\nidle\n";

struct HostRun {
  int exitCode = -1;
  std::string output;  // standard output
};

// Runs `program` with no arguments in host folder `folder`, with `unset` taken from and then `set`
// added to this process's environment; what it printed and its exit code.
HostRun RunHost(const std::string& program, const std::string& folder,
                const std::vector<std::pair<std::string, std::string>>& set, const std::vector<std::string>& unset) {
  int pipeEnds[2];
  HostRun run;
  if (pipe(pipeEnds) != 0) return run;
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], 1);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    if (chdir(folder.c_str()) != 0) _exit(127);
    for (const std::string& name : unset) unsetenv(name.c_str());
    for (const auto& [name, value] : set) setenv(name.c_str(), value.c_str(), 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  char buffer[512];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    run.output.append(buffer, static_cast<size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

std::string MachineIni(const std::string& driveOptions) { return "[Drives]\nC=drive_c\n\n[Drive C]\n" + driveOptions; }

TEST(Dosprobe, ExitCodeTellsWindowsAndRoomOnC) {
  const struct {
    const char* name;
    const char* driveOptions;
    std::vector<std::pair<std::string, std::string>> set;
    int code;
  } cases[] = {
      {"terminal, room", "Capacity=100000000\n", {}, 0},
      {"session, room", "Capacity=100000000\n", {{"BRIGHTFELL_SESSION", "1"}, {"WINDIR", "C:\\WINDOWS"}}, 1},
      {"session flag off", "Capacity=100000000\n", {{"BRIGHTFELL_SESSION", "0"}}, 0},
      // A WINDIR left in a terminal's environment is no Windows: nothing answered 4680h.
      {"terminal with windir", "Capacity=100000000\n", {{"windir", "C:\\WINDOWS"}}, 0},
      {"session, C: nearly full", "Capacity=1000000\n", {{"BRIGHTFELL_SESSION", "1"}}, 3},
      {"terminal, C: nearly full", "Capacity=1000000\n", {}, 3},
      {"C: does not answer", "NotReady=1\n", {{"BRIGHTFELL_SESSION", "1"}}, 3},
  };
  for (const auto& c : cases) {
    TempMachine machine(MachineIni(c.driveOptions));
    const HostRun run = RunHost(DOSPROBE_PROGRAM, machine.dir.root, c.set, {"BRIGHTFELL_SESSION", "WINDIR", "windir"});
    EXPECT_EQ(run.exitCode, c.code) << c.name;
    EXPECT_EQ(run.output, "") << c.name;
  }
}

// A probe changes nothing: run from a terminal where no machine is yet, it leaves none
// behind, and C: (which is not there) has no room.
TEST(Dosprobe, WithoutAMachineItMakesNoneAndFindsNoRoom) {
  TempDir scratch;
  for (const std::string& folder : {scratch.Path("none"), scratch.Path("empty")}) {
    if (folder.ends_with("empty")) std::filesystem::create_directories(folder);
    const HostRun run =
        RunHost(DOSPROBE_PROGRAM, scratch.root, {{"BRIGHTFELL_MACHINE", folder}}, {"BRIGHTFELL_SESSION"});
    EXPECT_EQ(run.exitCode, 3) << folder;
    EXPECT_TRUE(!std::filesystem::exists(folder) || std::filesystem::is_empty(folder)) << folder;
  }
}

TEST(OndrasetDos, FromATerminalItTellsHowToRunItFromWindows) {
  TempMachine machine;
  const std::string disk = machine.DrivePath("INSTALL/DISK1");
  std::filesystem::create_directories(disk);
  const std::string program = machine.DrivePath("QUILMERE/ONDRASET.EXE");
  ASSERT_TRUE(std::filesystem::exists(program));
  const HostRun run = RunHost(program, disk, {}, {"BRIGHTFELL_SESSION"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output,
            "\nA program called Ondraset.exe will automatically create the\n"
            "Fernwick Demo Program Manger group and add the Brightfell\n"
            "icon to it.\n\n"
            "Return to Windows and from the Program Manager use the\n"
            "File Run... menu option to bring up the Run... dialog box.\n"
            "When Run... prompts you for a file name, enter\n"
            "C:\\Install\\Disk1\\Ondraset.exe.\n\n");
  // Outside the machine's drives it names the current directory of the machine.
  const HostRun outside = RunHost(program, "/", {}, {"BRIGHTFELL_SESSION"});
  EXPECT_EQ(outside.exitCode, 0);
  EXPECT_NE(outside.output.find("\nC:\\Ondraset.exe.\n"), std::string::npos) << outside.output;
}

// Which Program Manager a machine has: none, the recording stand-in, or the one every new
// machine gets.
enum class ProgramManager { None, StandIn, Installed };

// A machine for Ondraset in a session.
struct InstallMachine {
  explicit InstallMachine(ProgramManager programManager) {
    work = machine.dir.Path("work");
    std::filesystem::create_directories(work);
    const std::string installed = machine.DrivePath("WINDOWS/PROGMAN.EXE");
    if (programManager == ProgramManager::None) std::filesystem::remove(installed);
    if (programManager == ProgramManager::StandIn)
      std::filesystem::copy_file(PROGMAN_SERVER, installed, std::filesystem::copy_options::overwrite_existing);
  }
  SessionRun Run(const std::vector<std::string>& args, const std::string& script) {
    return RunBrightfell(BRIGHTFELL_COMMAND, machine.dir.root, work, args, script);
  }
  std::string Log() const { return ReadText(machine.DrivePath("WINDOWS/PROGMAN.LOG")); }
  Picture Shot(const std::string& name) const {
    Picture p;
    EXPECT_TRUE(ReadPng(work + "/" + name, p)) << name;
    return p;
  }
  TempMachine machine;
  std::string work;
};

const std::string kConversation =
    "initiate PROGMAN PROGMAN\n"
    "execute [creategroup(Fernwick Demo,C:\\WINDOWS\\FWDEMO.GRP)]\n"
    "execute [additem(c:\\quilmere\\quilmere.exe,Brightfell Demo,c:\\quilmere\\quilmere.exe,0)]\n"
    "terminate\n";

int Differences(const Picture& a, const Picture& b) {
  int differing = 0;
  for (size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i) differing += a.rgb[i] != b.rgb[i];
  return differing;
}

TEST(OndrasetSession, CreatesTheGroupThroughARunningProgramManager) {
  InstallMachine m(ProgramManager::StandIn);
  // The Program Manager runs first and starts the installer once its window is there.
  const SessionRun run = m.Run({kProgman, kOndraset}, std::string("idle\nscreenshot done.png\n") + kClickOk);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(m.Log(), "started\n" + kConversation);
}

TEST(OndrasetSession, StartsTheProgramManagerOnceWhenNoneRuns) {
  InstallMachine m(ProgramManager::StandIn);
  // Enter presses the OK button.
  const SessionRun run = m.Run({kOndraset}, "idle\nscreenshot done.png\nkey Enter\nidle\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(m.Log(), "started\n" + kConversation);
}

TEST(OndrasetSession, SaysSoAndFailsWhenTheGroupIsNotCreated) {
  InstallMachine good(ProgramManager::StandIn);
  ASSERT_EQ(good.Run({kOndraset}, std::string("idle\nscreenshot done.png\n") + kCloseWithAltF4).exitCode, 0);
  const Picture done = good.Shot("done.png");

  // No Program Manager at all: the completion window comes at once, with the failure.
  InstallMachine none(ProgramManager::None);
  const SessionRun noServer = none.Run({kOndraset}, std::string("idle\nscreenshot failed.png\n") + kCloseWithAltF4);
  EXPECT_EQ(noServer.exitCode, 1) << noServer.errors;
  EXPECT_EQ(none.Log(), "");
  const Picture failed = none.Shot("failed.png");
  EXPECT_GT(Differences(done, failed), 0);

  // A Program Manager that refuses: both commands were still asked for, and the same
  // failure shows.
  InstallMachine refusing(ProgramManager::StandIn);
  std::ofstream(refusing.machine.DrivePath("WINDOWS/PROGMAN.NAK")) << "";
  const SessionRun refused = refusing.Run({kOndraset}, std::string("idle\nscreenshot refused.png\n") + kCloseWithAltF4);
  EXPECT_EQ(refused.exitCode, 1) << refused.errors;
  EXPECT_EQ(refusing.Log(), "started\n" + kConversation);
  EXPECT_EQ(Differences(failed, refusing.Shot("refused.png")), 0);
}

// A fresh machine as a new user has it: Ondraset starts the Program Manager of C:\WINDOWS,
// which makes the group file in the Windows 3.1 layout with the item and its icon, lists it
// in PROGMAN.INI and shows it; Ondraset ends with 0 and the Program Manager stays.
TEST(OndrasetSession, OnAFreshMachineTheProgramManagerMakesTheGroup) {
  InstallMachine m(ProgramManager::Installed);
  const SessionRun run =
      m.Run({kOndraset}, std::string("idle\n") + kClickOk + "screenshot progman.png\n" + kCloseWithAltF4);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::string ini = ReadText(m.machine.DrivePath("WINDOWS/PROGMAN.INI"));
  EXPECT_NE(ini.find("[Groups]\r\nGroup1=C:\\WINDOWS\\FWDEMO.GRP\r\nOrder=1\r\n"), std::string::npos) << ini;

  const std::string file = ReadText(m.machine.DrivePath("WINDOWS/FWDEMO.GRP"));
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  const ShellGroupContents group = ShellParseGroup(bytes, file.size());
  ASSERT_EQ(group.status, SHELL_GROUP_OK);
  EXPECT_EQ(group.name, "Fernwick Demo");
  ASSERT_EQ(group.entries.size(), 1u);
  EXPECT_STREQ(group.entries[0].name, "Brightfell Demo");
  EXPECT_EQ(group.entries[0].command, "c:\\quilmere\\quilmere.exe");
  // The item carries its icon in the screen's colours (8 bits a pixel on a new machine), so
  // that Quilmere's group dialog shows it from the file.
  EXPECT_NE(group.entries[0].iconHeader, nullptr);
  EXPECT_EQ(group.iconColours, 256);

  // The group window inside the frame shows the item's icon and its title.
  const Picture shot = m.Shot("progman.png");
  EXPECT_GT(ColoursIn(shot, 40, 48, 88, 82), 4) << "no icon in the group window";
  EXPECT_GT(ColoursIn(shot, 20, 84, 110, 118), 1) << "no title under the icon";
}

// Run again, the installer finds the group there: it is not made a second time, and the
// item goes into it once more, as the installer asks.
TEST(OndrasetSession, ASecondInstallationAddsToTheGroupThatIsThere) {
  InstallMachine m(ProgramManager::Installed);
  const std::string script = std::string("idle\n") + kClickOk + kCloseWithAltF4;
  ASSERT_EQ(m.Run({kOndraset}, script).exitCode, 0);
  const SessionRun again = m.Run({kOndraset}, script);
  EXPECT_EQ(again.exitCode, 0) << again.errors;
  const std::string ini = ReadText(m.machine.DrivePath("WINDOWS/PROGMAN.INI"));
  EXPECT_EQ(ini.find("Group2="), std::string::npos) << ini;
  const std::string file = ReadText(m.machine.DrivePath("WINDOWS/FWDEMO.GRP"));
  const ShellGroupContents group = ShellParseGroup(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  ASSERT_EQ(group.status, SHELL_GROUP_OK);
  EXPECT_EQ(group.entries.size(), 2u);
}

// With the Program Manager as the shell of the session, the installer finds it running.
TEST(OndrasetSession, WithTheProgramManagerAsTheShellTheGroupIsMade) {
  InstallMachine m(ProgramManager::Installed);
  std::ofstream(m.machine.DrivePath("WINDOWS/SYSTEM.INI")) << "[boot]\nshell=C:\\WINDOWS\\PROGMAN.EXE\n";
  // The shell's close asks to end the session; Enter answers OK.
  const SessionRun run = m.Run({kProgman, kOndraset}, std::string("idle\n") + kClickOk +
                                                          "hold alt\nkey F4\nrelease alt\nidle\nkey Enter\nidle\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::string file = ReadText(m.machine.DrivePath("WINDOWS/FWDEMO.GRP"));
  const ShellGroupContents group = ShellParseGroup(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  ASSERT_EQ(group.status, SHELL_GROUP_OK);
  ASSERT_EQ(group.entries.size(), 1u);
}

// With Quilmere as the shell (as a new machine has it), starting the installer from its
// command line: the Program Manager is started once and makes the group all the same.
TEST(OndrasetSession, WithQuilmereAsTheShellTheGroupIsMade) {
  InstallMachine m(ProgramManager::Installed);
  std::ofstream(m.machine.DrivePath("QUILMERE/QUILMERE.INI")) << "[IntroPanel]\r\nMinDisplayTime=0\r\n";
  const SessionRun run = m.Run({"C:\\QUILMERE\\QUILMERE.EXE", kOndraset}, std::string("idle\n") + kClickOk + "quit\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::string file = ReadText(m.machine.DrivePath("WINDOWS/FWDEMO.GRP"));
  const ShellGroupContents group = ShellParseGroup(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  ASSERT_EQ(group.status, SHELL_GROUP_OK);
  ASSERT_EQ(group.entries.size(), 1u);
  EXPECT_NE(ReadText(m.machine.DrivePath("WINDOWS/PROGMAN.INI")).find("Group1=C:\\WINDOWS\\FWDEMO.GRP"),
            std::string::npos);
}

// A Program Manager that takes the command and never answers: while Ondraset waits, the
// wait cursor and a line saying what it waits for show in the middle of the screen, and go
// once the wait is over.
TEST(OndrasetSession, AWaitForTheProgramManagerIsShown) {
  InstallMachine m(ProgramManager::StandIn);
  std::ofstream(m.machine.DrivePath("WINDOWS/PROGMAN.MUT")) << "";
  const SessionRun run = m.Run({kOndraset}, std::string("wait 1500\nscreenshot waiting.png\nwait 2500\nidle\n") +
                                                "screenshot failed.png\n" + kCloseWithAltF4);
  EXPECT_EQ(run.exitCode, 1) << run.errors;
  EXPECT_NE(m.Log().find("gone"), std::string::npos) << m.Log();
  const Picture waiting = m.Shot("waiting.png");
  const Picture failed = m.Shot("failed.png");
  // The notice (420 x 44) stands in the middle of the 640 x 480 screen, with its text.
  EXPECT_GT(ColoursIn(waiting, 120, 220, 520, 260), 1);
  EXPECT_GT(DifferencesIn(waiting, failed, 110, 218, 530, 262), 500);
}

}  // namespace
