// A machine with the drives the file-system tests need, the services the file layer
// builds on, and a recorder of the messages the layer shows.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "filesystem/cu_track.h"
#include "filesystem/fdb_instance.h"
#include "filesystem/rm_bridge.h"
#include "filesystem/file_layer.h"
#include "services/er_report.h"
#include "services/mem_lake.h"
#include "support/program_fixture.h"
#include "support/temp_machine.h"

// C: fixed, A: write-protected 3.5-inch floppy, B: not-ready 5.25-inch floppy, D: CD-ROM,
// N: network, R: RAM disk, F: fixed whose third file creation fails with "write fault";
// G: fixed whose first file creation and first rename fail, H: fixed whose first delete fails.
inline const char kFsMachineIni[] =
    "[Drives]\nC=drive_c\nA=drive_a\nB=drive_b\nD=drive_d\nN=drive_n\nR=drive_r\nF=drive_f\nG=drive_g\nH=drive_h\n"
    "[Drive A]\nType=floppy35\nReadOnly=1\n"
    "[Drive B]\nType=floppy525\nNotReady=1\n"
    "[Drive D]\nType=cdrom\n"
    "[Drive N]\nType=network\n"
    "[Drive R]\nType=ramdisk\n"
    "[Drive F]\nType=fixed\nFailCreate=3,29\nFailDelete=1,7\n"
    "[Drive G]\nType=fixed\nFailCreate=1\nFailRename=1\n"
    "[Drive H]\nType=fixed\nFailDelete=1\n";

struct FsMessage {
  std::string title;
  std::string text;
};

// Messages shown, and the answers to give (Stop when the list runs out).
inline std::vector<FsMessage> gFsMessages;
inline std::vector<WORD> gFsAnswers;

inline WORD FsRecordMessage(const EeMessage* message) {
  gFsMessages.push_back({message->title, message->text});
  if (gFsAnswers.empty()) return 1;
  WORD answer = gFsAnswers.front();
  gFsAnswers.erase(gFsAnswers.begin());
  return answer;
}

struct FsFixture {
  FsFixture() : machine(kFsMachineIni) {
    for (const char* folder :
         {"drive_a", "drive_b", "drive_d", "drive_n", "drive_r", "drive_f", "drive_g", "drive_h", "drive_c/QUILMERE"})
      std::filesystem::create_directories(machine.dir.Path(folder));
    gFsMessages.clear();
    gFsAnswers.clear();
    MemInitialize();
    ErSetStartupComplete(TRUE);
    StartFileServices(kSettingsFile, FsRecordMessage);
  }
  ~FsFixture() {
    StopFileServices();
    MemTerminate();
  }
  FsFixture(const FsFixture&) = delete;
  FsFixture& operator=(const FsFixture&) = delete;

  static constexpr const char* kSettingsFile = "C:\\QUILMERE\\QUILMERE.INI";
  std::string Host(const std::string& relative) const { return machine.DrivePath(relative); }
  void Write(const std::string& relative, const std::string& contents = "x") const {
    machine.dir.WriteFile("drive_c/" + relative, contents);
  }
  void Folder(const std::string& relative) const { std::filesystem::create_directories(Host(relative)); }

  TempMachine machine;
};
