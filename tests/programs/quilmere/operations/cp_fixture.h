// A machine for the copy engine's tests: drives of every kind an operation meets, the
// services the engine builds on (file layer, directory instances, notes, icon database),
// recorders of the messages the engine and the file layer show with answers given by the
// test, and a stand-in view panel that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "filesystem/fdb_instance.h"
#include "filesystem/file_layer.h"
#include "filesystem/rm_bridge.h"
#include "services/fpo_program.h"
#include "gdi/gdi_screen.h"
#include "icons/idb_database.h"
#include "notes/ndb_database.h"
#include "operations/cp_engine.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "services/mem_lake.h"
#include "support/program_fixture.h"
#include "support/temp_machine.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_profile.h"
#include "win_user.h"

// C: fixed with the program's folder; E: fixed, empty; A: write-protected floppy; B: floppy
// that is not ready; N: network; F: fixed whose second write fails with "write fault" (29);
// S: fixed, a disk of 20480 bytes; D: fixed whose second delete fails; G: fixed whose
// second file creation fails; H: C:'s folder under a second letter; R: fixed whose first
// rename fails.
inline std::string CpMachineIni() {
  // H: is C:'s host folder under a second letter.
  return "[Drives]\nC=drive_c\nE=drive_e\nA=drive_a\nB=drive_b\nN=drive_n\nF=drive_f\nS=drive_s\nD=drive_d\n"
         "G=drive_g\nH=drive_c\nR=drive_r\n"
         "[Drive F]\nType=fixed\nFailWrite=2,29\n"
         "[Drive D]\nType=fixed\nFailDelete=2\n"
         "[Drive G]\nType=fixed\nFailCreate=2,29\n"
         "[Drive R]\nType=fixed\nFailRename=1\n"
         "[Drive S]\nType=fixed\nCapacity=20480\n"
         "[Drive A]\nType=floppy35\nReadOnly=1\n"
         "[Drive B]\nType=floppy525\nNotReady=1\n"
         "[Drive N]\nType=network\n";
}

struct CpShown {
  std::string title;
  std::string text;
};

// What the engine and the file layer showed, and the answers to give (Stop once they run out).
inline std::vector<CpShown> gCpShown;
inline std::deque<WORD> gCpAnswers;

inline WORD CpRecordMessage(LPCSTR title, LPCSTR message) {
  gCpShown.push_back({title, message});
  if (gCpAnswers.empty()) return EE_STOP;
  const WORD answer = gCpAnswers.front();
  gCpAnswers.pop_front();
  return answer;
}
// The same as the message engine's procedure: every message the engine is asked to show.
inline WORD CpRecordEngineMessage(const EeMessage* message) { return CpRecordMessage(message->title, message->text); }

// What the stand-in view panel was told: message, position, instance.
struct CpViewNotice {
  UINT message;
  WORD position;
  LPARAM instance;
};
inline std::vector<CpViewNotice> gCpViewNotices;

inline LRESULT CALLBACK CpViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER + 500) {
    gCpViewNotices.push_back({message, static_cast<WORD>(wParam), lParam});
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

struct CpFixture : ::testing::Test {
  CpFixture() : machine(CpMachineIni()) {}

  void SetUp() override {
    for (const char* folder : {"drive_a", "drive_e", "drive_n", "drive_f", "drive_s", "drive_d", "drive_g", "drive_r",
                               "drive_c/QUILMERE/ICONS"})
      std::filesystem::create_directories(machine.dir.Path(folder));
    machine.dir.WriteFile("drive_c/QUILMERE/QUILMERE.INI", "");
    gCpShown.clear();
    gCpAnswers.clear();
    gCpViewNotices.clear();
    GdiScreenOpen(DosDisplaySettings{640, 480, 1, 24, true, 1});
    MemInitialize();
    ErSetStartupComplete(TRUE);
    StartFileServices(kSettings, CpRecordEngineMessage);
    NdbInitialize();
    FpoResetProgram();
    Fpo().instance = GetModuleHandle(nullptr);
    Fpo().frame = GetDesktopWindow();
    std::strcpy(Fpo().programDirectory, "C:\\QUILMERE\\");
    std::strcpy(Fpo().settingsFile, kSettings);
    ASSERT_TRUE(FpoLoadKindPictures());
    ASSERT_EQ(IdbInitialize(), 0);
    ASSERT_TRUE(CpInitialize());
    WNDCLASS wc{};
    wc.lpfnWndProc = CpViewProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = "CpTestView";
    RegisterClass(&wc);
    FpoPanelWindows().viewPanel =
        CreateWindow("CpTestView", "", WS_POPUP, 0, 0, 10, 10, 0, 0, GetModuleHandle(nullptr), nullptr);
  }

  void TearDown() override {
    for (LPFDBINSTANCE instance : instances) LPOFDBDELETEINSTANCE(instance);
    DestroyWindow(FpoPanelWindows().viewPanel);
    FpoPanelWindows().viewPanel = 0;
    UnregisterClass("CpTestView", GetModuleHandle(nullptr));
    CpTerminate();
    IdbTerminate();
    NdbTerminate();
    StopFileServices();
    MemTerminate();
  }

  static constexpr const char* kSettings = "C:\\QUILMERE\\QUILMERE.INI";

  // Host path of `relative` on the drive whose host folder is `drive`.
  std::string Host(const std::string& relative, const std::string& drive = "drive_c") const {
    return machine.dir.Path(drive + "/" + relative);
  }
  void Put(const std::string& relative, const std::string& contents = "x", const std::string& drive = "drive_c") const {
    std::filesystem::create_directories(std::filesystem::path(Host(relative, drive)).parent_path());
    machine.dir.WriteFile(drive + "/" + relative, contents);
  }
  void Folder(const std::string& relative, const std::string& drive = "drive_c") const {
    std::filesystem::create_directories(Host(relative, drive));
  }
  std::string Read(const std::string& relative, const std::string& drive = "drive_c") const {
    std::ifstream in(Host(relative, drive), std::ios::binary);
    if (!in) return "(missing)";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool Exists(const std::string& relative, const std::string& drive = "drive_c") const {
    return std::filesystem::exists(Host(relative, drive));
  }
  // Every name below a host folder, relative to it, sorted.
  std::vector<std::string> Tree(const std::string& relative, const std::string& drive = "drive_c") const {
    std::vector<std::string> names;
    const std::filesystem::path root = Host(relative, drive);
    if (!std::filesystem::exists(root)) return names;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
      const std::string name = std::filesystem::relative(item.path(), root).generic_string();
      if (name.rfind(".brightfell", 0) == 0 || name.find("/.brightfell") != std::string::npos) continue;
      names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // An instance of `directory` with the entries `names` selected (none: all of them).
  LPFDBINSTANCE Select(const char* directory, const std::vector<std::string>& names = {}) {
    WORD code = 0;
    LPFDBINSTANCE instance = LPOFDBCREATEINSTANCE(directory, "*.*", &code);
    EXPECT_NE(instance, nullptr) << directory << " code " << code;
    if (instance == nullptr) return nullptr;
    instances.push_back(instance);
    const WORD count = instance->lastPosition == FDB_NO_POSITION ? 0 : instance->lastPosition + 1;
    for (WORD p = 0; p < count; ++p) {
      char name[FDB_NAME_SIZE];
      LPOFDBGETENTRYNAME(instance, p, name);
      bool wanted = names.empty();
      for (const std::string& n : names) wanted = wanted || lstrcmpi(n.c_str(), name) == 0;
      if (wanted) LPOFDBSELECTBYINDEX(instance, p, 1);
      // The note state as the view panel's listing has it.
      char path[CP_PATH_SIZE], text[NDB_TEXT_BUFFER_SIZE];
      wsprintf(path, "%s\\%s", directory, name);
      AnsiUpper(path);
      if (LPONDBGETTEXTOFNOTE(path, text) == 0) LPOFDBSETNOTESTATE(instance, p, 1);
    }
    return instance;
  }
  // The display position of `name` in `instance`.
  static WORD PositionOf(LPFDBINSTANCE instance, const char* name) {
    const WORD count = instance->lastPosition == FDB_NO_POSITION ? 0 : instance->lastPosition + 1;
    for (WORD p = 0; p < count; ++p) {
      char entry[FDB_NAME_SIZE];
      LPOFDBGETENTRYNAME(instance, p, entry);
      if (lstrcmpi(entry, name) == 0) return p;
    }
    return FDB_NO_POSITION;
  }
  CpSource Source(LPFDBINSTANCE instance) { return CpSource{CP_SOURCE_SELECTION, instance}; }

  static DWORD StampOf(const char* path) {
    FileFindRecord found{};
    if (FileFindFirst(path, 0x17, &found) != 0) return 0;
    return (static_cast<DWORD>(found.date) << 16) | found.time;
  }
  static BYTE AttributeOf(const char* path) {
    FileFindRecord found{};
    if (FileFindFirst(path, 0x17, &found) != 0) return 0xFF;
    return found.attribute;
  }
  // The engine's messages shown, by their text's beginning after the prefix.
  static std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const CpShown& shown : gCpShown) texts.push_back(shown.text.size() > 7 ? shown.text.substr(7) : shown.text);
    return texts;
  }

  TempMachine machine;
  std::vector<LPFDBINSTANCE> instances;
};

// 2020-06-15 10:20:34 as a DOS stamp (seconds 34, an even number).
constexpr DWORD kOldStamp =
    (static_cast<DWORD>(((2020 - 1980) << 9) | (6 << 5) | 15) << 16) | ((10 << 11) | (20 << 5) | 17);
constexpr DWORD kNewStamp =
    (static_cast<DWORD>(((2021 - 1980) << 9) | (3 << 5) | 2) << 16) | ((9 << 11) | (5 << 5) | 3);
