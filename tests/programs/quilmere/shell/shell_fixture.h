// A machine for the shell tests: drive C: with a Windows directory, SYSTEM.INI and WIN.INI,
// the file layer, memory and the launcher started, and host scripts standing in for the
// programs, each recording its name, working directory and arguments when it runs.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "dos/dos_machine.h"
#include "filesystem/file_layer.h"
#include "services/fpo_program.h"
#include "icons/ae_launch.h"
#include "services/er_report.h"
#include "services/mem_lake.h"
#include "shell/shell_role.h"
#include "support/program_fixture.h"
#include "support/temp_machine.h"
#include "win_kernel.h"

struct ShellRun {
  std::string program;  // the file name it was started as
  std::string directory;
  std::vector<std::string> arguments;
};

// The launcher's messages (a drive not ready, a start that failed) are recorded and the file
// layer's answered, both with Stop; the shell's own show as they would.
inline std::vector<std::string> gShellLauncherMessages;
inline WORD ShellRecordMessage(const EeMessage* message) {
  if (IsFileLayerMessage(message)) return 1;
  const UINT id = message->messageId;
  if (id != IDS_AE_DRIVE_NOT_READY && (id < IDS_AE_START_FAILED || id > IDS_AE_NAME_NOT_PASSABLE)) return 0;
  gShellLauncherMessages.push_back(message->text);
  return 1;
}

struct ShellFixture {
  // `machineIni`: lines added to machine.ini ([Windows] Version, [Display] ...).
  explicit ShellFixture(const std::string& machineIni = "") {
    std::filesystem::create_directories(machine.dir.Path("records"));
    machine.dir.WriteFile("machine.ini", "[Drives]\nC=drive_c\n" + machineIni);
    DosMachineOpen(machine.dir.root);
    Write("WINDOWS/WIN.INI", "[windows]\n");
    Write("QUILMERE/QUILMERE.INI", "");
    gShellLauncherMessages.clear();
    MemInitialize();
    ErSetStartupComplete(TRUE);
    EESetMessageProc(ShellRecordMessage);
    FileSetSettingsFile(kSettingsFile);
    FileInitialize();
    FpoResetProgram();
    lstrcpyn(Fpo().settingsFile, kSettingsFile, sizeof Fpo().settingsFile);
    AeInitialize();
    ShellForgetRole();
  }
  ~ShellFixture() {
    AeTerminate();
    FileTerminate();
    EESetMessageProc(nullptr);
    MemTerminate();
  }
  ShellFixture(const ShellFixture&) = delete;
  ShellFixture& operator=(const ShellFixture&) = delete;

  static constexpr const char* kSettingsFile = "C:\\QUILMERE\\QUILMERE.INI";

  void Write(const std::string& relative, const std::string& contents) const {
    machine.dir.WriteFile("drive_c/" + relative, contents);
  }
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    Write(relative, std::string(bytes.begin(), bytes.end()));
  }
  // A recording program at `relative` below drive C:.
  void Program(const std::string& relative) const {
    const std::string records = machine.dir.Path("records");
    const std::string path = machine.dir.WriteFile(
        "drive_c/" + relative,
        "#!/bin/sh\nd='" + records +
            "'\n{ basename \"$0\"; pwd -P; printf '\\0'; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; }"
            " > \"$d/tmp.$$\" && mv \"$d/tmp.$$\" \"$d/rec.$$\"\n");
    chmod(path.c_str(), 0755);
  }
  std::string Host(const std::string& relative) const {
    return std::filesystem::weakly_canonical(machine.DrivePath(relative)).string();
  }

  // The runs recorded, waiting up to a few seconds for `count` of them (the programs run on
  // their own), then a moment longer for any that should not be there.
  std::vector<ShellRun> Runs(size_t count) const {
    std::vector<ShellRun> runs;
    for (int attempt = 0; attempt < 500; ++attempt) {
      runs.clear();
      for (const auto& file : std::filesystem::directory_iterator(machine.dir.Path("records"))) {
        if (file.path().filename().string().rfind("rec.", 0) != 0) continue;
        const std::string text = machine.dir.ReadFile("records/" + file.path().filename().string());
        ShellRun run;
        const size_t nameEnd = text.find('\n');
        const size_t directoryEnd = text.find('\0');
        run.program = text.substr(0, nameEnd);
        run.directory = text.substr(nameEnd + 1, directoryEnd - nameEnd - 2);
        for (size_t at = directoryEnd + 1; at < text.size();) {
          const size_t end = text.find('\0', at);
          run.arguments.push_back(text.substr(at, end - at));
          at = end + 1;
        }
        runs.push_back(run);
      }
      if (runs.size() > count || (runs.size() == count && attempt >= 20)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return runs;
  }
  // The names of the programs run (sorted: they run on their own, in any order).
  std::vector<std::string> Programs(size_t count) const {
    std::vector<std::string> names;
    for (const ShellRun& run : Runs(count)) names.push_back(run.program);
    std::sort(names.begin(), names.end());
    return names;
  }

  TempMachine machine;
};
