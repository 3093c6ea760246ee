// Running Quilmere the way a user meets it: a fresh machine (the build's programs installed
// in C:\QUILMERE), the headless display, an input script, then the screenshots, the exit
// code and the settings file.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/session_run.h"
#include "support/temp_machine.h"

using QuilmereRun = SessionRun;

class QuilmereMachine {
 public:
  // `machineIni`: the machine's settings (screen, mouse, version); empty for the default.
  explicit QuilmereMachine(const std::string& machineIni = "") : machine(machineIni) {
    work = machine.dir.Path("work");
    std::filesystem::create_directories(work);
    // The intro's wait would only slow the tests down.
    WriteSettings("[IntroPanel]\r\nMinDisplayTime=0\r\n");
  }

  std::string SettingsPath() const { return machine.DrivePath("QUILMERE/QUILMERE.INI"); }
  void WriteSettings(const std::string& text) const { std::ofstream(SettingsPath(), std::ios::binary) << text; }
  std::string Settings() const { return ReadText(SettingsPath()); }
  // The program is an ordinary program, not the Windows shell.
  void MakeProgramManagerTheShell() const {
    std::ofstream(machine.DrivePath("WINDOWS/SYSTEM.INI"), std::ios::binary) << "[boot]\r\nshell=progman.exe\r\n";
  }

  // Runs `brightfell ARGS` with `script`; screenshots land in `work`.
  QuilmereRun Run(const std::vector<std::string>& args, const std::string& script) {
    return RunBrightfell(BRIGHTFELL_COMMAND, machine.dir.root, work, args, script);
  }

  bool Has(const std::string& shot) const { return std::filesystem::exists(work + "/" + shot); }
  Picture Shot(const std::string& name) const {
    Picture screen;
    EXPECT_TRUE(ReadPng(work + "/" + name, screen)) << name;
    return screen;
  }

  TempMachine machine;
  std::string work;
};
