// A machine and a program for the function button and information panel tests: drive C: of
// a fixed capacity (so that its free space is known to the byte) with a few files and a
// folder, a drive B: that does not answer; the services the panels build on; a frame, a
// bundle that records what it is told and follows BPOM_ROLLOUT / BPOM_ROLLBACK with its
// state, and both panels. The view panel with its list view is started on request.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "filesystem/fdb_instance.h"
#include "filesystem/file_layer.h"
#include "filesystem/rm_bridge.h"
#include "services/drv_pictures.h"
#include "services/fpo_exports.h"
#include "services/fpo_program.h"
#include "panels/fbpo_buttons.h"
#include "panels/fbpo_internal.h"
#include "panels/ipo_info.h"
#include "services/res_cursor.h"
#include "services/er_report.h"
#include "services/mem_lake.h"
#include "support/program_fixture.h"
#include "support/temp_machine.h"
#include "user/user_input.h"
#include "view/sbo_scrollbar.h"
#include "view/vplbo_list.h"
#include "view/vpo_messages.h"
#include "view/vpo_panel.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

struct FbpoHeard {
  HWND to;
  UINT message;
  WPARAM wParam;
};

inline std::vector<FbpoHeard> gFbpoHeard;
inline WORD gFbpoBundleState = FBPO_BUNDLE_NORMAL;

inline LRESULT CALLBACK FbpoRecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER) {
    gFbpoHeard.push_back({window, message, wParam});
    if (message == BPOM_ROLLOUT) gFbpoBundleState = FBPO_BUNDLE_NORMAL + 1;
    if (message == BPOM_ROLLBACK) gFbpoBundleState = FBPO_BUNDLE_NORMAL;
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// The file layer's messages are answered Stop; the others show as they would.
inline WORD FbpoQuietFileMessage(const EeMessage* message) { return IsFileLayerMessage(message) ? 1 : 0; }

struct FbpoFixture {
  static constexpr const char* kSettingsFile = "C:\\QUILMERE.INI";
  // 4000 sectors of 512 bytes: one sector to a cluster.
  static constexpr uint64_t kCapacity = 2048000;

  FbpoFixture()
      : machine("[Drives]\nC=drive_c\nB=drive_b\n[Drive C]\nCapacity=2048000\n[Drive B]\nType=floppy35\nNotReady=1\n") {
    std::filesystem::create_directories(machine.dir.Path("drive_b"));
    // Drive C: holds only the files below, so that its free space is known to the byte.
    for (const auto& entry : std::filesystem::directory_iterator(machine.DrivePath()))
      std::filesystem::remove_all(entry.path());
    std::filesystem::create_directories(machine.DrivePath("DIR/SUB"));
    Write("DIR/A.TXT", 1000);
    Write("DIR/B.TXT", 2500);
    Write("DIR/SUB/C.TXT", 10);
    gFbpoHeard.clear();
    gFbpoBundleState = FBPO_BUNDLE_NORMAL;
    UserInputReset();
    MemInitialize();
    ErSetStartupComplete(TRUE);
    StartFileServices(kSettingsFile, FbpoQuietFileMessage);
    FpoProgram& program = ResetTestProgram(kSettingsFile);
    program.waitCursor = LoadCursor(program.instance, "WAITCUR");
    program.netWaitCursor = LoadCursor(program.instance, "NETWAITCUR");
    program.arrowCursor = LoadCursor(0, IDC_ARROW);
    for (HFONT* font : {&program.boldFont, &program.normalFont})
      *font = CreateFont(FPO_FONT_HEIGHT, 0, 0, 0,
                         font == &program.boldFont ? FPO_FONT_WEIGHT_BOLD : FPO_FONT_WEIGHT_NORMAL, FALSE, FALSE, FALSE,
                         ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS | DEFAULT_PITCH,
                         FPO_FONT_FACE);
    DriveInitializePictures(program.instance, LPOFILEGETDRIVETYPE);

    program.frame = MakeRecorderFrame("FbpoTestRecorder", FbpoRecorderProc);
    bundle = CreateWindow("FbpoTestRecorder", "", WS_CHILD, 0, 0, 10, 10, program.frame, 0, program.instance, nullptr);
    FpoPanelWindows().bundle = bundle;
    FbpoLinks links{};
    links.bundleState = [] { return gFbpoBundleState; };
    links.help = [](WORD command, DWORD data) {
      gFbpoHeard.push_back({0, static_cast<UINT>(0x10000 + command), static_cast<WPARAM>(data)});
    };
    links.newFolder = [] { ++newFolders(); };
    FbpoSetLinks(&links);
    IpoLinks ipoLinks{};
    ipoLinks.bundleState = [] { return gFbpoBundleState; };
    IpoSetLinks(&ipoLinks);
    newFolders() = 0;
    buttons = FbpoInitialize();
    FpoPanelWindows().functionButtons = buttons;
    info = IpoInitialize();
    FpoPanelWindows().informationPanel = info;
  }
  ~FbpoFixture() {
    IpoTerminate();
    if (viewStarted) {
      VPOTerminate();
      SBOTerminate();
      VPORegisterView(VPO_MODE_LIST, nullptr);
    }
    FbpoTerminate();
    FbpoSetLinks(nullptr);
    IpoSetLinks(nullptr);
    FpoPanelWindows() = FpoPanels{};
    DestroyRecorderFrame(Fpo().frame, "FbpoTestRecorder");
    for (HFONT font : {Fpo().boldFont, Fpo().normalFont}) DeleteObject(font);
    DriveTerminatePictures();
    StopFileServices();
    MemTerminate();
    FpoResetProgram();
    UserInputReset();
  }
  FbpoFixture(const FbpoFixture&) = delete;
  FbpoFixture& operator=(const FbpoFixture&) = delete;

  static int& newFolders() {
    static int count = 0;
    return count;
  }

  void Write(const std::string& relative, size_t bytes) const {
    machine.dir.WriteFile("drive_c/" + relative, std::string(bytes, 'x'));
  }

  // The view panel with the list view, showing `path`.
  bool StartView(const char* path) {
    VPORegisterView(VPO_MODE_LIST, VPLBOView());
    SBOInitialize();
    viewStarted = true;
    if (!VPOInitialize()) return false;
    SendMessage(VPOGetWindow(), VPOM_OPENPATH, 0, reinterpret_cast<LPARAM>(path));
    return true;
  }

  std::string Line() const {
    char text[256];
    IpoLineText(text, sizeof text);
    return text;
  }

  // A click (press and release) at `x`, `y` of `window`, as the mouse makes it.
  static void Click(HWND window, int x = 10, int y = 10) {
    SendMessage(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(x, y));
    SendMessage(window, WM_LBUTTONUP, 0, MAKELONG(x, y));
  }

  TempMachine machine;
  HWND bundle = 0;
  HWND buttons = 0;
  HWND info = 0;
  bool viewStarted = false;
};
