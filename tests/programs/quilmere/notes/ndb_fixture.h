// A machine for the notes database tests: drives of every kind the database meets, the
// services it builds on, and a recorder of the file layer's messages.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "filesystem/file_layer.h"
#include "filesystem/rm_bridge.h"
#include "notes/ndb_database.h"
#include "services/er_report.h"
#include "services/mem_lake.h"
#include "support/program_fixture.h"
#include "support/temp_machine.h"

// C: fixed (with the program's folder), E: fixed and empty, A: write-protected floppy,
// D: CD-ROM, N: network. `extra` adds drives or faults.
inline std::string NdbMachineIni(const std::string& extra = "") {
  return "[Drives]\nC=drive_c\nE=drive_e\nA=drive_a\nD=drive_d\nN=drive_n\n" + extra +
         "[Drive A]\nType=floppy35\nReadOnly=1\n"
         "[Drive D]\nType=cdrom\n"
         "[Drive N]\nType=network\n";
}

// The file layer's messages are answered Stop; the others show as they would.
inline WORD NdbAnswerStop(const EeMessage* message) { return IsFileLayerMessage(message) ? 1 : 0; }

struct NdbFixture {
  explicit NdbFixture(const std::string& extraIni = "") : machine(NdbMachineIni(extraIni)) {
    for (const char* folder : {"drive_a", "drive_d", "drive_e", "drive_n", "drive_f", "drive_c/QUILMERE"})
      std::filesystem::create_directories(machine.dir.Path(folder));
    machine.dir.WriteFile("drive_c/QUILMERE/QUILMERE.INI", "");
    MemInitialize();
    ErSetStartupComplete(TRUE);
    EESetMessageProc(NdbAnswerStop);
    RealModeInitialize();
    FileInitialize();
    NdbInitialize();
  }
  ~NdbFixture() {
    NdbTerminate();
    FileTerminate();
    EESetMessageProc(nullptr);
    MemTerminate();
  }
  NdbFixture(const NdbFixture&) = delete;
  NdbFixture& operator=(const NdbFixture&) = delete;

  // Drops everything the database holds in memory, as a restart of the program would.
  static void Restart() {
    NdbTerminate();
    NdbInitialize();
  }

  // Host path of `relative` on the drive whose host folder is `drive` ("drive_c").
  std::string Host(const std::string& relative, const std::string& drive = "drive_c") const {
    return machine.dir.Path(drive + "/" + relative);
  }
  std::string NotesFile(const std::string& name, const std::string& drive = "drive_c") const {
    return Host("QUILMERE/NOTES/" + name, drive);
  }
  bool Exists(const std::string& host) const { return std::filesystem::exists(host); }
  std::vector<uint8_t> Bytes(const std::string& host) const {
    std::ifstream in(host, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Put(const std::string& host, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void Folder(const std::string& relative, const std::string& drive = "drive_c") const {
    std::filesystem::create_directories(Host(relative, drive));
  }
  void File(const std::string& relative, const std::string& drive = "drive_c") const {
    machine.dir.WriteFile(drive + "/" + relative, "x");
  }

  TempMachine machine;
};

// The note of `path`, or "(code N)" when there is none.
inline std::string NoteOf(const char* path) {
  char text[NDB_TEXT_BUFFER_SIZE];
  WORD code = LPONDBGETTEXTOFNOTE(path, text);
  return code == 0 ? std::string(text) : "(code " + std::to_string(code) + ")";
}
