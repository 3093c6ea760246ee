// Running the `brightfell` command the way a user meets it: a machine with the demo program
// installed as C:\DEMO\DEMO.EXE, the headless display, an input script, and then the
// screenshots (pixels) and the files the program wrote.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/session_run.h"
#include "support/temp_machine.h"
#include "win_user.h"

using UiRun = SessionRun;

// A system colour as a screenshot shows it (0x00RRGGBB).
inline uint32_t SysColorRgb(int index) {
  const DWORD c = GetSysColor(index);
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

class UiTest {
 public:
  UiTest() {
    std::filesystem::create_directories(machine.DrivePath("DEMO"));
    std::filesystem::copy_file(DEMO_PROGRAM, machine.DrivePath("DEMO/DEMO.EXE"));
    work = machine.dir.Path("work");
    std::filesystem::create_directories(work);
  }

  // Runs `brightfell ARGS` with `script`; screenshots land in `work`.
  UiRun Run(const std::vector<std::string>& args, const std::string& script) {
    return RunBrightfell(BRIGHTFELL_COMMAND, machine.dir.root, work, args, script);
  }

  std::string Log() const { return ReadText(machine.DrivePath("DEMO/DEMO.LOG")); }

  Picture Shot(const std::string& name) const {
    Picture picture;
    EXPECT_TRUE(ReadPng(work + "/" + name, picture)) << name;
    return picture;
  }

  TempMachine machine;
  std::string work;
};
