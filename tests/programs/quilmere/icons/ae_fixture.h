// A machine for the launcher tests: drive C: with the program's settings file, a drive B:
// that does not answer, and a host script standing in for every program, which records the
// working directory and the arguments it was started with. Messages the launcher shows are
// recorded and answered from a list.
#pragma once

#include <sys/stat.h>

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
#include "support/program_fixture.h"
#include "support/temp_machine.h"
#include "win_kernel.h"
#include "win_profile.h"

// A message the launcher put to the user: its title and message numbers and the text shown.
struct AeMessage {
  UINT title;
  UINT id;
  std::string text;
  // Whether the text names the file `name` as the start failures do, in angle brackets.
  bool Names(const std::string& name) const { return text.find("<" + name + ">") != std::string::npos; }
};
inline std::vector<AeMessage> gAeMessages;
inline std::vector<WORD> gAeAnswers;  // Stop when the list runs out

// The file layer's messages are answered Stop unheard; the others are recorded.
inline WORD AeRecordMessage(const EeMessage* message) {
  if (IsFileLayerMessage(message)) return 1;
  gAeMessages.push_back({message->titleId, message->messageId, message->text});
  if (gAeAnswers.empty()) return 1;
  WORD answer = gAeAnswers.front();
  gAeAnswers.erase(gAeAnswers.begin());
  return answer;
}

// What one start of the recording script saw.
struct AeStart {
  std::string directory;
  std::vector<std::string> arguments;
};

struct AeFixture {
  // `winIni` / `settings`: the "Extensions" lines of WIN.INI and of QUILMERE.INI.
  explicit AeFixture(const std::string& winIni = "", const std::string& settings = "") {
    std::filesystem::create_directories(machine.dir.Path("records"));
    std::filesystem::create_directories(machine.dir.Path("drive_b"));
    script = WriteScript("record.sh");
    machine.dir.WriteFile("machine.ini",
                          "[Drives]\nC=drive_c\nB=drive_b\n[Drive B]\nType=floppy35\nNotReady=1\n"
                          "[Programs]\nNOTEPAD.EXE=" +
                              script + "\nVIEW.EXE=" + script + "\n");
    DosMachineOpen(machine.dir.root);
    machine.dir.WriteFile("drive_c/WINDOWS/WIN.INI", "[Extensions]\n" + winIni);
    machine.dir.WriteFile("drive_c/QUILMERE/QUILMERE.INI", "[Extensions]\n" + settings);
    gAeMessages.clear();
    gAeAnswers.clear();
    MemInitialize();
    ErSetStartupComplete(TRUE);
    EESetMessageProc(AeRecordMessage);
    FileSetSettingsFile(kSettingsFile);
    FileInitialize();
    FpoResetProgram();
    lstrcpyn(Fpo().settingsFile, kSettingsFile, sizeof Fpo().settingsFile);
    AeInitialize();
  }
  ~AeFixture() {
    AeTerminate();
    AeSetDriveCheckProc(nullptr);
    FileTerminate();
    EESetMessageProc(nullptr);
    MemTerminate();
  }
  AeFixture(const AeFixture&) = delete;
  AeFixture& operator=(const AeFixture&) = delete;

  static constexpr const char* kSettingsFile = "C:\\QUILMERE\\QUILMERE.INI";

  // The recording script as the host file `relative` below drive C: (or the machine).
  std::string WriteScript(const std::string& relative) const {
    const std::string records = machine.dir.Path("records");
    const std::string path = machine.dir.WriteFile(
        relative, "#!/bin/sh\nd='" + records +
                      "'\n{ pwd -P; printf '\\0'; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; }"
                      " > \"$d/tmp.$$\" && mv \"$d/tmp.$$\" \"$d/rec.$$\"\n");
    chmod(path.c_str(), 0755);
    return path;
  }
  void Write(const std::string& relative, const std::string& contents = "x") const {
    machine.dir.WriteFile("drive_c/" + relative, contents);
  }
  std::string Host(const std::string& relative) const {
    return std::filesystem::weakly_canonical(machine.DrivePath(relative)).string();
  }

  // The starts recorded so far, waiting up to a few seconds for `count` of them (the
  // programs run on their own, after WinExec returned).
  std::vector<AeStart> Starts(size_t count) const {
    std::vector<AeStart> starts;
    for (int attempt = 0; attempt < 500; ++attempt) {
      starts.clear();
      for (const auto& file : std::filesystem::directory_iterator(machine.dir.Path("records"))) {
        if (file.path().filename().string().rfind("rec.", 0) != 0) continue;
        std::string text = machine.dir.ReadFile("records/" + file.path().filename().string());
        AeStart start;
        size_t at = 0;
        bool first = true;
        while (at < text.size()) {
          size_t end = text.find('\0', at);
          if (end == std::string::npos) end = text.size();
          std::string part = text.substr(at, end - at);
          if (first) {
            if (!part.empty() && part.back() == '\n') part.pop_back();
            start.directory = part;
            first = false;
          } else {
            start.arguments.push_back(part);
          }
          at = end + 1;
        }
        starts.push_back(start);
      }
      if (starts.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return starts;
  }

  TempMachine machine;
  std::string script;
};
