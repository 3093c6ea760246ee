// The program manager as a user meets it: its groups in windows inside the frame, an item
// started by a double click and by Enter in its working directory, new groups and items
// made through the menu and the dialogs, an item deleted, a group minimised and found so at
// the next start, and a damaged group file reported and kept.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "pm_grp.h"
#include "support/session_run.h"
#include "support/temp_machine.h"

namespace {

constexpr const char kProgman[] = "C:\\WINDOWS\\PROGMAN.EXE";
constexpr const char kClose[] = "hold alt\nkey F4\nrelease alt\nidle\n";
// The first item's icon in the first group window, which stands at the frame's top left.
constexpr const char kFirstItem[] = "64 66";
// The command menu opens where the right button goes up; its lines are 18 pixels apart.
constexpr const char kMenuAt[] = "400 300";
constexpr int kMenuNewGroupY = 328;
constexpr int kMenuNewItemY = 346;

struct ProgmanMachine {
  ProgmanMachine() {
    work = machine.dir.Path("work");
    records = machine.dir.Path("records");
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(records);
    std::filesystem::create_directories(machine.DrivePath("WORK"));
    // A host program that records its working directory and arguments.
    const std::string recorder = machine.DrivePath("TOOLS/REC.EXE");
    std::filesystem::create_directories(machine.DrivePath("TOOLS"));
    std::ofstream(recorder) << "#!/bin/sh\n{ pwd -P; echo \"$@\"; } > '" << records << "'/run.$$\n";
    chmod(recorder.c_str(), 0755);
  }
  void Group(const std::string& file, const PmGroup& group) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(PmBuildGroup(group, bytes));
    std::ofstream(machine.DrivePath("WINDOWS/" + file), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void Ini(const std::string& text) { std::ofstream(machine.DrivePath("WINDOWS/PROGMAN.INI")) << text; }
  SessionRun Run(const std::string& script) {
    return RunBrightfell(BRIGHTFELL_COMMAND, machine.dir.root, work, {kProgman}, script);
  }
  PmGroupStatus Read(const std::string& file, PmGroup& group) {
    std::ifstream in(machine.DrivePath("WINDOWS/" + file), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return PmParseGroup(bytes.data(), bytes.size(), group);
  }
  // What the started programs recorded, waiting a little for `count` of them.
  std::vector<std::string> Runs(size_t count) {
    std::vector<std::string> runs;
    for (int attempt = 0; attempt < 300 && runs.size() < count; ++attempt) {
      runs.clear();
      for (const auto& entry : std::filesystem::directory_iterator(records))
        runs.push_back(std::string(std::istreambuf_iterator<char>(std::ifstream(entry.path()).rdbuf()), {}));
      if (runs.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return runs;
  }
  Picture Shot(const std::string& name) const {
    Picture p;
    EXPECT_TRUE(ReadPng(work + "/" + name, p)) << name;
    return p;
  }
  TempMachine machine;
  std::string work;
  std::string records;
};

PmGroup ToolsGroup() {
  PmGroup group;
  group.name = "Tools";
  PmItem item;
  item.name = "Recorder";
  item.command = "C:\\TOOLS\\REC.EXE one two";
  item.directory = "C:\\WORK";
  item.x = 20;
  item.y = 4;
  group.items.push_back(item);
  return group;
}

TEST(ProgmanWindows, ADoubleClickAndEnterStartTheItemInItsWorkingDirectory) {
  ProgmanMachine m;
  m.Group("TOOLS.GRP", ToolsGroup());
  m.Ini("[Groups]\nGroup1=C:\\WINDOWS\\TOOLS.GRP\nOrder=1\n");
  const SessionRun run = m.Run(std::string("idle\nscreenshot groups.png\ndblclick ") + kFirstItem +
                               "\nidle\nscreenshot started.png\nkey Enter\nidle\n" + kClose);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<std::string> runs = m.Runs(2);
  ASSERT_EQ(runs.size(), 2u) << (runs.empty() ? "" : runs[0]);
  const std::string work = std::filesystem::canonical(m.machine.DrivePath("WORK")).string();
  for (const std::string& r : runs) EXPECT_EQ(r, work + "\none two\n");
  // The group window with its caption, the item's (stock) icon and its title.
  const Picture shot = m.Shot("groups.png");
  EXPECT_GT(ColoursIn(shot, 40, 48, 88, 82), 2);
  EXPECT_GT(ColoursIn(shot, 20, 84, 110, 100), 1);
}

// Ctrl+Tab goes on to the next group; its selected item starts with Enter.
TEST(ProgmanWindows, CtrlTabGoesToTheNextGroup) {
  ProgmanMachine m;
  m.Group("TOOLS.GRP", ToolsGroup());
  PmGroup other = ToolsGroup();
  other.name = "Other";
  other.items[0].command = "C:\\TOOLS\\REC.EXE other";
  m.Group("OTHER.GRP", other);
  m.Ini("[Groups]\nGroup1=C:\\WINDOWS\\TOOLS.GRP\nGroup2=C:\\WINDOWS\\OTHER.GRP\nOrder=1 2\n");
  // "Other" comes up on top; its item is selected by the arrow key, Ctrl+Tab goes to
  // "Tools", whose item is selected the same way and started.
  const SessionRun run = m.Run(
      std::string("idle\nkey Right\nhold ctrl\nkey Tab\nrelease ctrl\nidle\nkey Right\nkey Enter\nidle\n") + kClose);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<std::string> runs = m.Runs(1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NE(runs[0].find("one two"), std::string::npos) << runs[0];
}

TEST(ProgmanWindows, NewGroupAndNewItemThroughTheMenuAreWrittenToTheirFiles) {
  ProgmanMachine m;
  const std::string menu = std::string("click ") + kMenuAt + " right\nidle\n";
  const SessionRun run =
      m.Run("idle\n" + menu + "click 450 " + std::to_string(kMenuNewGroupY) +
            "\nidle\ntype \"Games\"\nkey Enter\nidle\n" + menu + "click 450 " + std::to_string(kMenuNewItemY) +
            "\nidle\ntype \"Rec\"\nkey Tab\ntype \"C:\\\\TOOLS\\\\REC.EXE\"\nkey Tab\n"
            "type \"C:\\\\WORK\"\nkey Enter\nidle\nscreenshot made.png\n" +
            kClose);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::string ini = ReadText(m.machine.DrivePath("WINDOWS/PROGMAN.INI"));
  EXPECT_NE(ini.find("Group1=C:\\WINDOWS\\GAMES.GRP"), std::string::npos) << ini;
  PmGroup games;
  ASSERT_EQ(m.Read("GAMES.GRP", games), PM_GROUP_OK);
  EXPECT_EQ(games.name, "Games");
  ASSERT_EQ(games.items.size(), 1u);
  EXPECT_EQ(games.items[0].name, "Rec");
  EXPECT_EQ(games.items[0].command, "C:\\TOOLS\\REC.EXE");
  EXPECT_EQ(games.items[0].directory, "C:\\WORK");
}

TEST(ProgmanWindows, DeleteAsksAndTakesTheItemOut) {
  ProgmanMachine m;
  m.Group("TOOLS.GRP", ToolsGroup());
  m.Ini("[Groups]\nGroup1=C:\\WINDOWS\\TOOLS.GRP\nOrder=1\n");
  // No first: the item stays. Yes: it goes.
  const SessionRun run = m.Run(std::string("idle\nclick ") + kFirstItem +
                               "\nidle\nkey Delete\nidle\nscreenshot ask.png\n"
                               "key N\nidle\nkey Delete\nidle\nkey Enter\nidle\n" +
                               kClose);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  PmGroup tools;
  ASSERT_EQ(m.Read("TOOLS.GRP", tools), PM_GROUP_OK);
  EXPECT_TRUE(tools.items.empty());
}

TEST(ProgmanWindows, AMinimisedGroupIsMinimisedAtTheNextStart) {
  ProgmanMachine m;
  m.Group("TOOLS.GRP", ToolsGroup());
  m.Ini("[Groups]\nGroup1=C:\\WINDOWS\\TOOLS.GRP\nOrder=1\n");
  // The group window's minimise button, at the right of its caption. With SaveSettings=0
  // the state is not kept, then it is.
  m.Ini("[Groups]\nGroup1=C:\\WINDOWS\\TOOLS.GRP\nOrder=1\n[Settings]\nSaveSettings=0\n");
  ASSERT_EQ(m.Run(std::string("idle\nclick 292 36\nidle\n") + kClose).exitCode, 0);
  PmGroup tools;
  ASSERT_EQ(m.Read("TOOLS.GRP", tools), PM_GROUP_OK);
  EXPECT_EQ(tools.showCommand, 1);  // SW_SHOWNORMAL
  m.Ini("[Groups]\nGroup1=C:\\WINDOWS\\TOOLS.GRP\nOrder=1\n");
  ASSERT_EQ(m.Run(std::string("idle\nclick 292 36\nidle\nscreenshot minimised.png\n") + kClose).exitCode, 0);
  ASSERT_EQ(m.Read("TOOLS.GRP", tools), PM_GROUP_OK);
  EXPECT_EQ(tools.showCommand, 2);  // SW_SHOWMINIMIZED
  ASSERT_EQ(m.Run(std::string("idle\nscreenshot again.png\n") + kClose).exitCode, 0);
  const Picture minimised = m.Shot("minimised.png");
  const Picture again = m.Shot("again.png");
  EXPECT_EQ(DifferencesIn(minimised, again, 0, 0, 640, 480), 0);
  // No group window where it stood, an icon at the bottom left.
  EXPECT_EQ(ColoursIn(again, 40, 48, 88, 82), 1);
  EXPECT_GT(ColoursIn(again, 20, 424, 56, 460), 2);
}

TEST(ProgmanWindows, ADamagedGroupFileIsReportedAndKept) {
  ProgmanMachine m;
  const std::string damaged = "PMCC\x01\x02\xFF\xFF and nothing that holds together";
  std::ofstream(m.machine.DrivePath("WINDOWS/BAD.GRP"), std::ios::binary) << damaged;
  m.Ini("[Groups]\nGroup1=C:\\WINDOWS\\BAD.GRP\nOrder=1\n");
  const SessionRun run =
      m.Run(std::string("idle\nscreenshot report.png\nkey Enter\nidle\nscreenshot after.png\n") + kClose);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_GT(DifferencesIn(m.Shot("report.png"), m.Shot("after.png"), 0, 0, 640, 480), 1000) << "no report";
  EXPECT_EQ(ReadText(m.machine.DrivePath("WINDOWS/BAD.GRP")), damaged);
  EXPECT_NE(ReadText(m.machine.DrivePath("WINDOWS/PROGMAN.INI")).find("Group1=C:\\WINDOWS\\BAD.GRP"),
            std::string::npos);
}

// As the shell named in SYSTEM.INI, the program manager starts the items of its start-up
// group, and its close ends the session after asking.
TEST(ProgmanWindows, AsTheShellItStartsTheStartupGroup) {
  ProgmanMachine m;
  PmGroup startup = ToolsGroup();
  startup.name = "StartUp";
  m.Group("STARTUP.GRP", startup);
  m.Group("TOOLS.GRP", ToolsGroup());
  m.Ini("[Groups]\nGroup1=C:\\WINDOWS\\STARTUP.GRP\nGroup2=C:\\WINDOWS\\TOOLS.GRP\n");
  std::ofstream(m.machine.DrivePath("WINDOWS/SYSTEM.INI")) << "[boot]\nshell=C:\\WINDOWS\\PROGMAN.EXE\n";
  const SessionRun run = RunBrightfell(BRIGHTFELL_COMMAND, m.machine.dir.root, m.work, {},
                                       std::string("idle\n") + kClose + "screenshot ask.png\nkey Enter\nidle\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(m.Runs(1).size(), 1u);
  // Only the start-up group runs: a moment later there is still one run.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m.records), std::filesystem::directory_iterator()), 1);
}

}  // namespace
