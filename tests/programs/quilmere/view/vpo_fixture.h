// A machine and a program for the view panel tests: drive C: with the settings file and a
// small tree, a drive B: that does not answer and a network drive N:; the services the
// panel builds on; a frame, a bundle that records what it is told, a slider that records
// refusals, and the panel itself.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "filesystem/fdb_instance.h"
#include "filesystem/file_layer.h"
#include "filesystem/rm_bridge.h"
#include "services/drv_pictures.h"
#include "services/fpo_program.h"
#include "services/er_report.h"
#include "services/mem_lake.h"
#include "support/program_fixture.h"
#include "support/temp_machine.h"
#include "view/vpo_messages.h"
#include "view/vpo_outgoing.h"
#include "view/vpo_panel.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_profile.h"
#include "win_user.h"

// One message the bundle or the slider heard; records of a batch carry `batch` = its number.
struct VpoHeard {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  int batch;
};

// A message the panel put to the user: its title and message numbers and the text shown.
struct VpoShown {
  UINT title;
  UINT id;
  std::string text;
};

inline std::vector<VpoHeard> gVpoHeard;
inline int gVpoBatches = 0;
inline std::vector<VpoShown> gVpoShown;
inline std::vector<WORD> gVpoAnswers;  // Stop when the list runs out

// The file layer's messages are answered Stop unheard; the others are recorded.
inline WORD VpoRecordMessage(const EeMessage* message) {
  if (IsFileLayerMessage(message)) return 1;
  gVpoShown.push_back({message->titleId, message->messageId, message->text});
  if (gVpoAnswers.empty()) return 1;
  const WORD answer = gVpoAnswers.front();
  gVpoAnswers.erase(gVpoAnswers.begin());
  return answer;
}

inline LRESULT CALLBACK VpoRecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == BPOM_BATCH) {
    ++gVpoBatches;
    const VpoBundleRecord* records = reinterpret_cast<const VpoBundleRecord*>(lParam);
    for (WPARAM i = 0; i < wParam; ++i)
      gVpoHeard.push_back({records[i].message, records[i].wParam, records[i].lParam, gVpoBatches});
    return 0;
  }
  if (message >= WM_USER) {
    gVpoHeard.push_back({message, wParam, lParam, 0});
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

struct VpoFixture {
  static constexpr const char* kSettingsFile = "C:\\QUILMERE\\QUILMERE.INI";

  // `settings`: the settings file's text before start-up.
  explicit VpoFixture(const std::string& settings = "", bool start = true)
      : machine(
            "[Drives]\nC=drive_c\nB=drive_b\nN=drive_n\n[Drive B]\nType=floppy35\nNotReady=1\n"
            "[Drive N]\nType=network\n") {
    for (const char* folder : {"drive_b", "drive_n", "drive_c/QUILMERE"})
      std::filesystem::create_directories(machine.dir.Path(folder));
    machine.dir.WriteFile("drive_c/QUILMERE/QUILMERE.INI", settings);
    gVpoHeard.clear();
    gVpoBatches = 0;
    gVpoShown.clear();
    gVpoAnswers.clear();
    MemInitialize();
    ErSetStartupComplete(TRUE);
    StartFileServices(kSettingsFile, VpoRecordMessage);
    FpoProgram& program = ResetTestProgram(kSettingsFile);
    program.waitCursor = LoadCursor(program.instance, "WAITCUR");
    program.netWaitCursor = LoadCursor(program.instance, "NETWAITCUR");
    program.arrowCursor = LoadCursor(0, IDC_ARROW);
    DriveInitializePictures(program.instance, LPOFILEGETDRIVETYPE);

    program.frame = MakeRecorderFrame("VpoTestRecorder", VpoRecorderProc);
    bundle = CreateWindow("VpoTestRecorder", "", WS_CHILD, 0, 0, 10, 10, program.frame, 0, program.instance, nullptr);
    slider = CreateWindow("VpoTestRecorder", "", WS_CHILD, 0, 0, 10, 10, program.frame, 0, program.instance, nullptr);
    FpoPanelWindows().bundle = bundle;
    if (start) Start();
  }
  ~VpoFixture() {
    VPOTerminate();
    for (WORD mode = VPO_MODE_LIST; mode <= VPO_MODE_TREE; ++mode) VPORegisterView(mode, nullptr);
    VPOSetBundleStateQuery(nullptr);
    VPOSetSliderWindow(0);
    FpoPanelWindows() = FpoPanels{};
    DestroyRecorderFrame(Fpo().frame, "VpoTestRecorder");
    DriveTerminatePictures();
    StopFileServices();
    MemTerminate();
  }
  VpoFixture(const VpoFixture&) = delete;
  VpoFixture& operator=(const VpoFixture&) = delete;

  void Start() {
    started = VPOInitialize();
    panel = VPOGetWindow();
  }

  void Folder(const std::string& relative) const { std::filesystem::create_directories(machine.DrivePath(relative)); }
  void Write(const std::string& relative, const std::string& contents = "x") const {
    machine.dir.WriteFile("drive_c/" + relative, contents);
  }
  std::string Setting(const char* section, const char* key) const {
    char value[32] = "";
    GetPrivateProfileString(section, key, "", value, sizeof value, kSettingsFile);
    return value;
  }

  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return SendMessage(panel, message, wParam, lParam);
  }
  LRESULT OpenPath(const char* path) const { return Send(VPOM_OPENPATH, 0, reinterpret_cast<LPARAM>(path)); }
  LPFDBINSTANCE Current() const { return reinterpret_cast<LPFDBINSTANCE>(Send(VPOM_GETINSTANCE)); }
  std::string CurrentPath() const {
    const LPFDBINSTANCE current = Current();
    return current != nullptr ? current->path : "";
  }
  // The chain's paths from the root, as it rests in the ancestors list.
  std::vector<std::string> Chain() const {
    std::vector<std::string> paths;
    VpoLinkState state;
    for (WORD i = VpoLinkCount(VPO_ANCESTORS); i > 0; --i)
      if (VpoReadLink(VPO_ANCESTORS, static_cast<WORD>(i - 1), &state)) paths.push_back(state.instance->path);
    return paths;
  }

  TempMachine machine;
  HWND bundle = 0;
  HWND slider = 0;
  HWND panel = 0;
  BOOL started = FALSE;
};
