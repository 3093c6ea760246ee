// A machine and a program for the bundle tests: drive C: with a folder of files and a deep
// chain of folders; the services the pad builds on; a frame, recorders standing in for the
// information panel, the function button panel and the view panel; and the bundle itself.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "filesystem/fdb_instance.h"
#include "filesystem/file_layer.h"
#include "filesystem/rm_bridge.h"
#include "services/drv_pictures.h"
#include "services/fpo_program.h"
#include "gdi/gdi_screen.h"
#include "icons/idb_database.h"
#include "panels/bpo_bundle.h"
#include "services/er_report.h"
#include "services/mem_lake.h"
#include "support/program_fixture.h"
#include "support/temp_machine.h"
#include "user/user_input.h"
#include "view/vpo_outgoing.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_profile.h"
#include "win_user.h"

// One private message a stand-in panel heard.
struct BpoHeard {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
inline std::vector<BpoHeard> gBpoHeard;

inline LRESULT CALLBACK BpoRecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER) {
    gBpoHeard.push_back({window, message, wParam, lParam});
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// The file layer's messages are answered Stop; the others show as they would.
inline WORD BpoQuietFileMessage(const EeMessage* message) { return IsFileLayerMessage(message) ? 1 : 0; }

struct BpoFixture : ::testing::Test {
  static constexpr const char* kSettingsFile = "C:\\QUILMERE\\QUILMERE.INI";

  TempMachine machine;
  HWND frame = 0;
  HWND information = 0;
  HWND functionButtons = 0;
  HWND view = 0;
  HWND bundle = 0;
  std::vector<LPFDBINSTANCE> instances;

  void SetUp() override {
    GdiScreenOpen(DosDisplaySettings{640, 480, 1, 24, true, 1});
    UserInputReset();
    for (const char* folder : {"QUILMERE", "DOCS/SUB", "L1/L2/L3/L4/L5/L6"})
      std::filesystem::create_directories(machine.DrivePath(folder));
    machine.dir.WriteFile("drive_c/QUILMERE/QUILMERE.INI", "");
    for (const char* file : {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"})
      machine.dir.WriteFile(std::string("drive_c/DOCS/") + file, "text");
    machine.dir.WriteFile("drive_c/L1/L2/L3/L4/L5/L6/DEEP.TXT", "deep");
    gBpoHeard.clear();
    ASSERT_TRUE(MemInitialize());
    StartFileServices(kSettingsFile, BpoQuietFileMessage);
    FpoResetProgram();
    FpoPanelWindows() = FpoPanels{};
    FpoProgram& program = Fpo();
    program.instance = GetModuleHandle(nullptr);
    std::strcpy(program.programDirectory, "C:\\QUILMERE\\");
    std::strcpy(program.settingsFile, kSettingsFile);
    program.arrowCursor = LoadCursor(0, IDC_ARROW);
    program.waitCursor = LoadCursor(program.instance, "WAITCUR");
    program.navyBrush = CreateSolidBrush(FPO_NAVY_RGB);
    program.blueBrush = CreateSolidBrush(FPO_BLUE_RGB);
    program.dragRect = RECT{0, 0, 638, 161};
    ASSERT_TRUE(FpoLoadKindPictures());
    DriveInitializePictures(program.instance, LPOFILEGETDRIVETYPE);
    ASSERT_EQ(IdbInitialize(), 0);

    frame = MakeRecorderFrame("BpoTestRecorder", BpoRecorderProc);
    program.frame = frame;
    information = Stand();
    functionButtons = Stand();
    view = Stand();
    FpoPanels& panels = FpoPanelWindows();
    panels.informationPanel = information;
    panels.functionButtons = functionButtons;
    panels.viewPanel = view;
    bundle = BPOInitialize();
    ASSERT_NE(bundle, 0);
    panels.bundle = bundle;
    program.startupComplete = TRUE;
    ErSetStartupComplete(TRUE);
  }

  void TearDown() override {
    BPOTerminate();
    BPOSetLinks(nullptr);
    BPOSetOperations(nullptr);
    BPOSetCommands(nullptr);
    for (LPFDBINSTANCE instance : instances) LPOFDBDELETEINSTANCE(instance);
    FpoPanelWindows() = FpoPanels{};
    DestroyRecorderFrame(frame, "BpoTestRecorder");
    IdbTerminate();
    DriveTerminatePictures();
    DeleteObject(Fpo().navyBrush);
    DeleteObject(Fpo().blueBrush);
    StopFileServices();
    MemTerminate();
    ErSetStartupComplete(FALSE);
    FpoResetProgram();
  }

  HWND Stand() const {
    return CreateWindow("BpoTestRecorder", "", WS_CHILD, 0, 0, 10, 10, frame, 0, Fpo().instance, nullptr);
  }

  // A directory instance of `path`, deleted at the end of the test.
  LPFDBINSTANCE Open(const char* path) {
    WORD code = 0;
    const LPFDBINSTANCE instance = LPOFDBCREATEINSTANCE(path, "*.*", &code);
    EXPECT_NE(instance, nullptr) << path << " code " << code;
    if (instance != nullptr) instances.push_back(instance);
    return instance;
  }
  // Selects (or deselects) the entry `name` of `instance`.
  static void Select(LPFDBINSTANCE instance, const char* name, bool on = true) {
    for (WORD position = 0; instance->lastPosition != FDB_NO_POSITION && position <= instance->lastPosition;
         ++position) {
      char entry[FDB_NAME_SIZE];
      LPOFDBGETENTRYNAME(instance, position, entry);
      if (lstrcmpi(entry, name) == 0) {
        LPOFDBSELECTBYINDEX(instance, position, on ? 1 : 0);
        return;
      }
    }
    ADD_FAILURE() << "no entry " << name;
  }

  LRESULT Send(UINT message, WPARAM wParam = 0, LPFDBINSTANCE instance = nullptr) const {
    return SendMessage(bundle, message, wParam, reinterpret_cast<LPARAM>(instance));
  }
  void NewRoot(LPFDBINSTANCE root) const { Send(BPOM_NEWROOT, 'C', root); }
  // Selects `name` in `instance` alone and tells the bundle, as a view does.
  void SelectOne(LPFDBINSTANCE instance, const char* name) const {
    Select(instance, name);
    Send(BPOM_SETCOUNT, 1, instance);
  }

  // The trail as display names, with "*" after the current entry.
  static std::vector<std::string> Trail() {
    std::vector<std::string> names;
    for (WORD i = 0; i < BPOTrailLength(); ++i) {
      std::string name = reinterpret_cast<LPCSTR>(LPOBPOQUERYENTRY(i, BPO_QUERY_NAME));
      const uintptr_t kind = LPOBPOQUERYENTRY(i, BPO_QUERY_KIND);
      if (kind >= BPO_SUB_ROOT) name += "*";
      names.push_back(name);
    }
    return names;
  }
  static uintptr_t Query(WORD index, WORD selector) { return LPOBPOQUERYENTRY(index, selector); }

  // The messages `window` heard, by number.
  static std::vector<UINT> HeardBy(HWND window) {
    std::vector<UINT> messages;
    for (const BpoHeard& heard : gBpoHeard)
      if (heard.window == window) messages.push_back(heard.message);
    return messages;
  }

  // A trail of the root and the folders L1 to L6 chosen in turn, the file DEEP.TXT current:
  // eight entries. Every instance along the way is returned, the root's first.
  std::vector<LPFDBINSTANCE> DeepTrail() {
    std::vector<LPFDBINSTANCE> chain;
    std::string path = "C:";
    chain.push_back(Open(path.c_str()));
    NewRoot(chain[0]);
    for (int level = 1; level <= 6; ++level) {
      const std::string name = "L" + std::to_string(level);
      SelectOne(chain.back(), name.c_str());
      path += "\\" + name;
      chain.push_back(Open(path.c_str()));
    }
    SelectOne(chain.back(), "DEEP.TXT");
    return chain;
  }
};
