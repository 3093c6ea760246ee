// The view panel's start-up and shut-down, the mode setting, opening the last used drive,
// the class cursors and the small setters other modules use.
#include <cstring>
#include <initializer_list>

#include "filesystem/file_layer.h"
#include "services/fpo_program.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "view/vpo_internal.h"
#include "view/vpo_messages.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_profile.h"
#include "win_user.h"

namespace {

// "VPO Lake" is made like the other panels' Lakes.
constexpr WORD kLakeFlags = 66;
constexpr WORD kLakeDropFlags = 66;
constexpr WORD kLakeBlockSize = 16352;

// Failure to register the class.
constexpr WORD kUnitPanel = ER_MODULE_VIEW_PANEL * 10;
constexpr WORD kFunctionInitialize = ER_MODULE_VIEW_PANEL * 100 + 1;
constexpr WORD kCheckpointClass = 2;
constexpr DWORD kExtraClass = 33;

constexpr char kDriveSection[] = "DriveDirectory";
constexpr char kLastDriveKey[] = "LastDriveAccessed";

// Static and therefore zero at program start, so views can be registered before VPOInitialize
// runs.
VpoState gVpo;

// A missing setting reads as 0, which is outside the range 1 to 3 and so gives the tree view, as
// does any other value out of range.
WORD ReadMode(void) {
  const int mode = GetPrivateProfileInt(VPO_SETTINGS_SECTION, VPO_SETTINGS_MODE_KEY, 0, Fpo().settingsFile);
  return mode >= VPO_MODE_LIST && mode <= VPO_MODE_TREE ? static_cast<WORD>(mode) : VPO_MODE_TREE;
}

char Upper(char letter) { return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter; }

// The free-space call serves only as a probe: both figures are dropped and only its result code
// counts, 0 meaning that the drive answered.
BOOL DriveAnswers(char letter) {
  DWORD freeBytes = 0;
  WORD writable = 0;
  LPOFILESETQUIET();
  return LPOFILEGETFREEDISKSPACE(letter, &freeBytes, &writable) == 0;
}

}  // namespace

VpoState& Vpo(void) { return gVpo; }

void VPORegisterView(WORD mode, const VpoView* view) {
  if (mode < VPO_MODE_LIST || mode > VPO_MODE_TREE) return;
  // The structure is copied, so the caller's VpoView need not outlive the call. Null stores an
  // empty entry, which unplugs the mode.
  gVpo.views[mode] = view != nullptr ? *view : VpoView{};
}

// Each step that fails returns at once and leaves what was already made in gVpo. VPOTerminate
// tests the Lake, window, class flag and image one by one, so it can clear up after a partial
// start.
BOOL VPOInitialize(void) {
  const FpoProgram& program = Fpo();
  gVpo.lake = LPOMEMCREATELAKE(VPO_LAKE_NAME, kLakeFlags, kLakeDropFlags, kLakeBlockSize);
  if (gVpo.lake == 0) return FALSE;
  if (!VpoLoadPictures(program.instance)) return FALSE;

  WNDCLASS windowClass{};
  windowClass.style = CS_SAVEBITS;
  windowClass.lpfnWndProc = VPOWNDPROC;
  windowClass.hInstance = program.instance;
  windowClass.hCursor = LoadCursor(0, IDC_ARROW);
  // Without a class brush Windows fills no background of its own; painting is left to the window
  // procedure.
  windowClass.hbrBackground = 0;
  windowClass.lpszClassName = VPO_CLASS;
  if (!RegisterClass(&windowClass)) {
    ErReport(kUnitPanel, kFunctionInitialize, kCheckpointClass, kExtraClass);
    return FALSE;
  }
  gVpo.classRegistered = TRUE;

  gVpo.window = CreateWindow(VPO_CLASS, "", WS_CHILD | WS_VISIBLE, VPO_X, VPO_Y, VPO_WIDTH, VPO_HEIGHT, program.frame,
                             0, program.instance, nullptr);
  if (gVpo.window == 0) return FALSE;
  FpoPanelWindows().viewPanel = gVpo.window;
  {
    // The bitmap takes its colour format from this DC; one made compatible with a new memory DC
    // would be monochrome.
    HoldWindowDC screen(0);
    gVpo.image = CreateCompatibleBitmap(screen, VPO_IMAGE_WIDTH, VPO_IMAGE_HEIGHT);
  }
  if (gVpo.image == 0) return FALSE;

  VpoChainReset(gVpo.lake);
  VpoBatchClear();
  gVpo.mode = ReadMode();
  // The view's procedure is called directly because `forwarding` is still FALSE, so the panel does
  // not pass messages on yet. The chain must be reset and the mode set first: the mode picks the
  // view, and the view takes its links from the chain.
  if (const VpoView* view = VpoActiveView()) view->procedure(gVpo.window, VPOM_SETVIEW, gVpo.mode, 0);
  gVpo.forwarding = TRUE;
  return TRUE;
}

void VPOOpenLastDrive(void) {
  const char* settingsFile = Fpo().settingsFile;
  char remembered[4] = "";
  GetPrivateProfileString(kDriveSection, kLastDriveKey, "", remembered, sizeof remembered, settingsFile);
  const char settingsDrive = Upper(settingsFile[0]);
  char letter = Upper(remembered[0]);
  // The range test comes first, so DriveAnswers is asked only about a real letter. A remembered
  // "d" becomes 'D' and is probed; if it does not answer, the drive of the settings file is opened
  // without a probe.
  if (letter < 'A' || letter > 'Z' || !DriveAnswers(letter)) letter = settingsDrive;
  if (gVpo.window != 0) SendMessage(gVpo.window, VPOM_SELECTDRIVE, static_cast<BYTE>(letter), 0);
}

void VPOTerminate(void) {
  if (const VpoView* view = VpoActiveView()) {
    // This has to come before the lists are emptied: the view rests its displayed links in the
    // ancestors list, where the loop below finds them and gives back their instances.
    if (gVpo.window != 0) view->procedure(gVpo.window, VPOM_DEACTIVATE, VPO_MODE_NONE, 0);
  }
  // Cleared before the window is destroyed, so that the messages of its destruction do not go on
  // to a view that has already shut down.
  gVpo.forwarding = FALSE;
  // The links go with the Lake; their instances are given back without telling the bundle,
  // which is ending too.
  VpoLinkState state;
  for (VpoList list : {VPO_DESCENDANTS, VPO_ANCESTORS})
    while (VpoPopLink(list, &state)) LPOFDBDELETEINSTANCE(state.instance);
  // The chain lets go of the Lake before the Lake is destroyed.
  VpoChainReset(0);
  VpoBatchClear();
  if (gVpo.lake != 0) LPOMEMDESTROYLAKE(gVpo.lake);
  // The panel is a child of the frame and goes with it, so the handle may already be dead here.
  if (gVpo.window != 0 && IsWindow(gVpo.window)) DestroyWindow(gVpo.window);
  if (FpoPanelWindows().viewPanel == gVpo.window) FpoPanelWindows().viewPanel = 0;
  // Windows refuses to unregister a class while a window of it exists, hence after DestroyWindow.
  if (gVpo.classRegistered) UnregisterClass(VPO_CLASS, Fpo().instance);
  VpoDeletePictures();
  if (gVpo.image != 0) DeleteObject(gVpo.image);
  // The plugged-in views stay: they are registered once for the program's life.
  VpoView views[VPO_MODE_COUNT];
  std::memcpy(views, gVpo.views, sizeof views);
  // Clears every handle and the mode, so the getters return 0 again as before start-up.
  gVpo = VpoState{};
  std::memcpy(gVpo.views, views, sizeof views);
}

void VPOSetCursor(HCURSOR cursor) {
  // Changes the panel's own class only; the view's window classes are reached through its
  // setCursor, which may be null.
  if (gVpo.window != 0) SetClassWord(gVpo.window, GCW_HCURSOR, cursor);
  if (const VpoView* view = VpoActiveView()) {
    if (view->setCursor != nullptr) view->setCursor(cursor);
  }
}

HWND VPOGetWindow(void) { return gVpo.window; }
HBITMAP VPOGetImage(void) { return gVpo.image; }
WORD VPOGetViewMode(void) { return gVpo.mode; }
void VPOSetSavedTop(WORD top) { gVpo.savedTop = top; }
WORD VPOGetSavedTop(void) { return gVpo.savedTop; }
void VPOSetBundleStateQuery(BOOL (*isNormal)(void)) { gVpo.bundleIsNormal = isNormal; }
void VPOSetSliderWindow(HWND slider) { gVpo.slider = slider; }
