// A machine and a program for the storage slate tests: drive C: (fixed) with the settings
// file, a floppy A: without a disk, a network drive N:, a fixed drive F: that does not
// answer; the services the slate builds on; a frame, a view panel and a slider that record
// what they are sent; a fake drag state, copy engine and applet.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "filesystem/cu_track.h"
#include "filesystem/fdb_instance.h"
#include "filesystem/file_layer.h"
#include "filesystem/rm_bridge.h"
#include "services/drv_pictures.h"
#include "services/fpo_program.h"
#include "gdi/gdi_screen.h"
#include "icons/idb_database.h"
#include "panels/spo_slate.h"
#include "services/er_report.h"
#include "services/mem_lake.h"
#include "support/program_fixture.h"
#include "support/temp_machine.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_profile.h"
#include "win_user.h"

// One call the slate made to the engine or the applet.
struct SpoCall {
  std::string what;  // "copy", "move", "merge", "totals", "applet", "double-click"
  LPVOID instance;   // the source's instance
  std::string target;
  DWORD a = 0, b = 0, c = 0;  // move: confirm, recycle; applet: count, size, notes
};

struct SpoHeard {
  HWND window;
  UINT message;
  WPARAM wParam;
  std::string text;  // VPOM_OPENPATH: the path
};

// A message the slate put to the user: its title and message numbers and the text shown.
struct SpoShown {
  UINT title;
  UINT id;
  std::string text;
};

inline std::vector<SpoCall> gSpoCalls;
inline std::vector<SpoHeard> gSpoHeard;
inline std::vector<SpoShown> gSpoShown;
inline std::vector<WORD> gSpoAnswers;  // No when the list runs out
inline OdpoDragThing gSpoDrag{};
inline BOOL gSpoDragging = FALSE;
inline int gSpoDragEnds = 0;
inline WORD gSpoBundleState = SPO_BUNDLE_NORMAL;
inline HWND gSpoSlider = 0;
inline int gSpoInstance = 0;  // its address stands for the dragged directory instance
inline LPFDBINSTANCE SpoFakeInstance() { return reinterpret_cast<LPFDBINSTANCE>(&gSpoInstance); }

inline WORD FAR PASCAL SpoFakeGetInfo(LPSTR name, HICON* icon, HICON* hover) {
  lstrcpyn(name, "Shredder", LPO_APPLET_NAME_SIZE);
  *icon = LoadIcon(0, IDI_APPLICATION);
  *hover = LoadIcon(0, IDI_HAND);
  return 0;
}
inline WORD FAR PASCAL SpoFakeDoubleClick(void) {
  gSpoCalls.push_back({"double-click", nullptr, "", static_cast<DWORD>(CUIsOpen()), 0, 0});
  return 0;
}
inline WORD FAR PASCAL SpoFakeButtonUp(CpSource* source, DWORD count, DWORD size, DWORD notes) {
  gSpoCalls.push_back({"applet", source->pointer, std::to_string(source->kind), count, size, notes});
  return 0;
}
inline const SvcApplet kSpoFakeApplet{
    0, nullptr, nullptr, nullptr, SpoFakeGetInfo, nullptr, SpoFakeDoubleClick, SpoFakeButtonUp};

inline const SpoOperations kSpoFakeOperations{
    [](LPCPSOURCE s, LPCSTR t) -> WORD {
      gSpoCalls.push_back({"copy", s->pointer, t, static_cast<DWORD>(CUIsOpen()), 0, 0});
      return CP_DONE;
    },
    [](LPCPSOURCE s, LPCSTR t, WORD confirm, WORD recycle) -> WORD {
      gSpoCalls.push_back({"move", s->pointer, t, confirm, recycle, 0});
      return CP_DONE;
    },
    [](LPCPSOURCE s, LPCSTR t) -> WORD {
      gSpoCalls.push_back({"merge", s->pointer, t, 0, 0, 0});
      return CP_DONE;
    },
    [](LPCPSOURCE s, DWORD* size, WORD* count, DWORD* notes) -> WORD {
      gSpoCalls.push_back({"totals", s->pointer, "", 0, 0, 0});
      *size = 5000;
      *count = 3;
      *notes = 277;
      return 0;
    },
    []() -> WORD { return 1; },
    [](WORD index) -> const SvcApplet* { return index == 0 ? &kSpoFakeApplet : nullptr; },
};

inline const SpoLinks kSpoFakeLinks{
    [] { return gSpoDragging; },
    [](OdpoDragThing* thing) { *thing = gSpoDrag; },
    [] {
      gSpoDragging = FALSE;
      ++gSpoDragEnds;
    },
    [] { return gSpoBundleState; },
    [] { return gSpoSlider; },
};

// The file layer's messages are answered Stop unheard; the others are recorded.
inline WORD SpoRecordMessage(const EeMessage* message) {
  if (IsFileLayerMessage(message)) return 1;
  gSpoShown.push_back({message->titleId, message->messageId, message->text});
  if (gSpoAnswers.empty()) return 4;  // No
  const WORD answer = gSpoAnswers.front();
  gSpoAnswers.erase(gSpoAnswers.begin());
  return answer;
}

inline LRESULT CALLBACK SpoRecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER) {
    std::string text;
    if (message == 1629 && lParam != 0) text = reinterpret_cast<LPCSTR>(lParam);
    gSpoHeard.push_back({window, message, wParam, text});
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

struct SpoFixture {
  static constexpr const char* kSettingsFile = "C:\\QUILMERE\\QUILMERE.INI";

  explicit SpoFixture(const std::string& settings = "")
      : machine(
            "[Drives]\nC=drive_c\nA=drive_a\nN=drive_n\nF=drive_f\n[Drive A]\nType=floppy35\nNotReady=1\n"
            "[Drive N]\nType=network\n[Drive F]\nType=fixed\nNotReady=1\n") {
    for (const char* folder : {"drive_a", "drive_n", "drive_f", "drive_c/QUILMERE"})
      std::filesystem::create_directories(machine.dir.Path(folder));
    machine.dir.WriteFile("drive_c/QUILMERE/QUILMERE.INI", settings);
    GdiScreenOpen(DosDisplaySettings{640, 480, 1, 24, true, 1});
    gSpoCalls.clear();
    gSpoHeard.clear();
    gSpoShown.clear();
    gSpoAnswers.clear();
    gSpoDrag = OdpoDragThing{};
    gSpoDragging = FALSE;
    gSpoDragEnds = 0;
    gSpoBundleState = SPO_BUNDLE_NORMAL;
    MemInitialize();
    ErSetStartupComplete(TRUE);
    ErSetContextWord(ER_CONTEXT_NONE);
    StartFileServices(kSettingsFile, SpoRecordMessage);
    FpoProgram& program = ResetTestProgram(kSettingsFile);
    lstrcpyn(program.programDirectory, "C:\\QUILMERE\\", sizeof program.programDirectory);
    program.waitCursor = LoadCursor(program.instance, "WAITCUR");
    program.arrowCursor = LoadCursor(0, IDC_ARROW);
    program.blueBrush = CreateSolidBrush(FPO_BLUE_RGB);
    FpoLoadKindPictures();
    IdbInitialize();
    CUInitialize();
    DriveInitializePictures(program.instance, LPOFILEGETDRIVETYPE);

    program.frame = MakeRecorderFrame("SpoTestRecorder", SpoRecorderProc);
    view = CreateWindow("SpoTestRecorder", "", WS_CHILD, 0, 200, 10, 10, program.frame, 0, program.instance, nullptr);
    gSpoSlider =
        CreateWindow("SpoTestRecorder", "", WS_CHILD, 0, 300, 10, 10, program.frame, 0, program.instance, nullptr);
    FpoPanelWindows().viewPanel = view;
    SpoSetLinks(&kSpoFakeLinks);
    SpoSetOperations(&kSpoFakeOperations);
    slate = SpoInitialize();
    if (slate != 0) UpdateWindow(slate);
  }
  ~SpoFixture() {
    SpoTerminate();
    SpoSetLinks(nullptr);
    SpoSetOperations(nullptr);
    FpoPanelWindows() = FpoPanels{};
    DestroyRecorderFrame(Fpo().frame, "SpoTestRecorder");
    DeleteObject(Fpo().blueBrush);
    DriveTerminatePictures();
    CUTerminate();
    IdbTerminate();
    StopFileServices();
    MemTerminate();
  }
  SpoFixture(const SpoFixture&) = delete;
  SpoFixture& operator=(const SpoFixture&) = delete;

  void Folder(const std::string& relative) const { std::filesystem::create_directories(machine.DrivePath(relative)); }
  void Write(const std::string& relative) const { machine.dir.WriteFile("drive_c/" + relative, "x"); }
  void Remove(const std::string& relative) const { std::filesystem::remove_all(machine.DrivePath(relative)); }
  std::string Setting(const char* section, const char* key) const {
    char value[128] = "";
    GetPrivateProfileString(section, key, "", value, sizeof value, kSettingsFile);
    return value;
  }
  std::string Text(int index) const {
    char text[SPO_PATH_SIZE];
    SpoItemText(index, text, sizeof text);
    return text;
  }
  // The texts of the items of `type`, in table order.
  std::vector<std::string> Texts(WORD type) const {
    std::vector<std::string> texts;
    for (int i = 0; i < SpoItemCount(); ++i)
      if (SpoItemAt(i).type == type) texts.push_back(Text(i));
    return texts;
  }
  int IndexOf(WORD type, const std::string& text) const {
    for (int i = 0; i < SpoItemCount(); ++i)
      if (SpoItemAt(i).type == type && Text(i) == text) return i;
    return -1;
  }
  // A drag of the fake state: a folder, a single file or a group.
  static void Drag(const char* path, BOOL folder, BOOL group = FALSE) {
    gSpoDrag = OdpoDragThing{};
    gSpoDrag.folder = folder;
    gSpoDrag.group = group;
    lstrcpyn(gSpoDrag.path, path, sizeof gSpoDrag.path);
    gSpoDrag.instance = SpoFakeInstance();
    gSpoDragging = TRUE;
  }

  TempMachine machine;
  HWND view = 0;
  HWND slate = 0;
};
