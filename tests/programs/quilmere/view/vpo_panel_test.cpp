// The panel around the chain: the view mode and its setting, changing views through the
// view interface, the refusal of clicks while the command pad is out, the services lent to
// applets, the frame drawn while no view is plugged in, and the bundle rebuilt from the
// chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/sbo_messages.h"
#include "view/vpo_drag.h"
#include "vpo_fixture.h"
#include "win_gdi.h"

namespace {

// A stand-in view that records the messages the panel passes on.
struct ViewLog {
  std::vector<std::pair<int, UINT>> heard;  // (view mode, message)
  HCURSOR cursor = 0;
};
// One log serves every view procedure and the cursor callback: those are plain function pointers
// and cannot carry a log of their own. It outlives each test, so a test must empty it before it
// counts.
ViewLog& Log() {
  static ViewLog log;
  return log;
}

// Each Mode gives a procedure of its own, so a log entry tells which view heard the message.
template <int Mode>
LRESULT CALLBACK RecordingView(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Below WM_USER only WM_LBUTTONDOWN and WM_CREATE are logged. A test that wants to see another
  // mouse or window message arrive has to add it here.
  if (message >= WM_USER || message == WM_LBUTTONDOWN || message == WM_CREATE) Log().heard.push_back({Mode, message});
  if (message == VPOM_SETVIEW) {
    EXPECT_EQ(wParam, static_cast<WPARAM>(Mode));
  }
  return DefWindowProc(window, message, wParam, lParam);
}

void RegisterViews() {
  // Only the list view gets a cursor callback, so a cursor check through the log needs the panel
  // in list mode.
  const VpoView list{RecordingView<1>, [](HCURSOR cursor) { Log().cursor = cursor; }, nullptr};
  const VpoView icon{RecordingView<2>, nullptr, nullptr};
  const VpoView tree{RecordingView<3>, nullptr, nullptr};
  VPORegisterView(VPO_MODE_LIST, &list);
  VPORegisterView(VPO_MODE_ICON, &icon);
  VPORegisterView(VPO_MODE_TREE, &tree);
}

// The base is built without starting the panel, because the first view is set up during Start: the
// views must be registered and the old log dropped before it.
struct ViewsFixture : VpoFixture {
  explicit ViewsFixture(const std::string& settings) : VpoFixture(settings, false) {
    Log() = ViewLog{};
    RegisterViews();
    Start();
  }
};

TEST(VpoPanel, TheViewModeComesFromTheSettingsFile) {
  // A missing value, 0 and 7 all lead to the tree view; 1 and 2 choose their own view.
  const std::pair<std::string, WORD> cases[] = {
      {"", VPO_MODE_TREE},
      {"[ViewPanel]\nInitialView=0\n", VPO_MODE_TREE},
      {"[ViewPanel]\nInitialView=7\n", VPO_MODE_TREE},
      {"[ViewPanel]\nInitialView=1\n", VPO_MODE_LIST},
      {"[ViewPanel]\nInitialView=2\n", VPO_MODE_ICON},
  };
  for (const auto& [settings, mode] : cases) {
    ViewsFixture fs(settings);
    ASSERT_TRUE(fs.started);
    EXPECT_EQ(VPOGetViewMode(), mode) << settings;
    // The view of that mode made its windows; none was sent WM_CREATE for the panel.
    EXPECT_EQ(Log().heard, (std::vector<std::pair<int, UINT>>{{mode, VPOM_SETVIEW}})) << settings;
  }
}

TEST(VpoPanel, ChangingTheViewHandsTheChainOverAndWritesTheSetting) {
  ViewsFixture fs("[ViewPanel]\nInitialView=1\n");
  Log().heard.clear();
  fs.Send(VPOM_SETVIEW, VPO_MODE_LIST);  // the active list view: nothing, nothing written
  EXPECT_TRUE(Log().heard.empty());
  EXPECT_EQ(fs.Setting("ViewPanel", "InitialView"), "1");
  // A null value deletes the key, so the "2" read after the switch can only have been written by
  // the switch itself.
  WritePrivateProfileString("ViewPanel", "InitialView", nullptr, VpoFixture::kSettingsFile);

  fs.Send(VPOM_SETVIEW, VPO_MODE_ICON);
  // The order counts: the list view is deactivated before the icon view is told to set itself up.
  EXPECT_EQ(Log().heard, (std::vector<std::pair<int, UINT>>{{1, VPOM_DEACTIVATE}, {2, VPOM_SETVIEW}}));
  EXPECT_EQ(fs.Setting("ViewPanel", "InitialView"), "2");
  // Asking for the active icon view adds nothing, so the log stays at the two entries of the
  // switch.
  fs.Send(VPOM_SETVIEW, VPO_MODE_ICON);
  EXPECT_EQ(Log().heard.size(), 2u);

  fs.Send(VPOM_SETVIEW, VPO_MODE_TREE);
  Log().heard.clear();
  // Deleted again, so that the "3" below shows that rebuilding the active tree view writes the
  // setting too.
  WritePrivateProfileString("ViewPanel", "InitialView", nullptr, VpoFixture::kSettingsFile);
  fs.Send(VPOM_SETVIEW, VPO_MODE_TREE);  // the active tree view is built again
  EXPECT_EQ(Log().heard, (std::vector<std::pair<int, UINT>>{{3, VPOM_DEACTIVATE}, {3, VPOM_SETVIEW}}));
  EXPECT_EQ(fs.Setting("ViewPanel", "InitialView"), "3");

  // 0 and 4 lie just outside the modes 1 to 3, and 0x101 would pass for mode 1 if only its low
  // byte were looked at. The log keeps the two entries from the rebuild.
  for (WPARAM bad : {0u, 4u, 0x101u}) fs.Send(VPOM_SETVIEW, bad);
  EXPECT_EQ(VPOGetViewMode(), VPO_MODE_TREE);
  EXPECT_EQ(Log().heard.size(), 2u);
}

TEST(VpoPanel, MessagesReachTheActiveViewAndClicksAreRefusedWhileThePadIsOut) {
  ViewsFixture fs("[ViewPanel]\nInitialView=1\n");
  // Static, so that the lambda below can read it without a capture. It is set again on the next
  // line because the initialiser runs once, while this test leaves the value FALSE.
  static BOOL bundleNormal = TRUE;
  bundleNormal = TRUE;
  VPOSetBundleStateQuery([]() { return bundleNormal; });
  VPOSetSliderWindow(fs.slider);
  Log().heard.clear();
  fs.Send(VPOM_GETINSTANCE);
  fs.Send(SBOM_SCROLLTO, 3);
  fs.Send(WM_LBUTTONDOWN);
  EXPECT_EQ(Log().heard,
            (std::vector<std::pair<int, UINT>>{{1, VPOM_GETINSTANCE}, {1, SBOM_SCROLLTO}, {1, WM_LBUTTONDOWN}}));

  bundleNormal = FALSE;
  Log().heard.clear();
  gVpoHeard.clear();
  // Each of the three clicks is answered with 0 and causes one message of its own, hence the three
  // entries expected in gVpoHeard.
  for (UINT click : {WM_LBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONDBLCLK}) EXPECT_EQ(fs.Send(click), 0);
  EXPECT_TRUE(Log().heard.empty());
  ASSERT_EQ(gVpoHeard.size(), 3u);
  EXPECT_EQ(gVpoHeard[0].message, static_cast<UINT>(FBPOM_REFUSE));
  fs.Send(VPOM_GETTOP);  // other messages still pass
  EXPECT_EQ(Log().heard.size(), 1u);

  // The class cursor goes to the panel and to the active view's classes.
  const HCURSOR wait = Fpo().waitCursor;
  VPOSetCursor(wait);
  EXPECT_EQ(Log().cursor, wait);
  EXPECT_EQ(static_cast<HCURSOR>(GetClassWord(fs.panel, GCW_HCURSOR)), wait);
}

TEST(VpoPanel, AppletsReachOnlyThePanelsOwnMessages) {
  VpoFixture fs;
  fs.Folder("A");
  const char path[] = "C:\\A";
  EXPECT_EQ(LPOVPOSENDMESSAGE(VPOM_OPENPATH, 0, reinterpret_cast<LPARAM>(path)), 0);
  EXPECT_EQ(fs.CurrentPath(), "C:\\A");
  EXPECT_EQ(LPOVPOSENDMESSAGE(VPOM_GETINSTANCE, 0, 0), reinterpret_cast<LRESULT>(fs.Current()));
  // DefWindowProc destroys a window on WM_CLOSE, so a panel still alive afterwards shows that the
  // message was held back. The last two values sit directly outside the range VPOM_FIRST to
  // VPOM_LAST.
  for (UINT foreign : {UINT{WM_CLOSE}, UINT{WM_DESTROY}, UINT{VPOM_FIRST - 1}, UINT{VPOM_LAST + 1}})
    LPOVPOSENDMESSAGE(static_cast<WORD>(foreign), 0, 0);
  EXPECT_TRUE(IsWindow(fs.panel));
}

TEST(VpoPanel, TheWaitCursorFollowsTheDriveKind) {
  VpoFixture fs;
  const FpoProgram& program = Fpo();
  const std::pair<char, HCURSOR> cases[] = {
      {'N', program.netWaitCursor}, {'C', program.waitCursor}, {'q', program.waitCursor}};
  // A known cursor to start from. Each case then begins with the cursor the case before it left:
  // 'C' must return and remember the network cursor set for 'N'.
  SetCursor(program.arrowCursor);
  for (const auto& [letter, cursor] : cases) {
    const HCURSOR before = GetCursor();
    EXPECT_EQ(LPOVPOSETWAITCURSOR(static_cast<BYTE>(letter)), before) << letter;
    EXPECT_EQ(GetCursor(), cursor) << letter;
    EXPECT_EQ(Fpo().previousCursor, before) << letter;
  }
  // If both cursors were the same handle, the cases above could not tell a network drive from the
  // others.
  ASSERT_NE(program.netWaitCursor, program.waitCursor);
}

TEST(VpoPanel, WithoutAViewThePanelDrawsItsFrameAndBackground) {
  VpoFixture fs;
  ASSERT_TRUE(fs.started);
  RECT place;
  GetWindowRect(fs.panel, &place);
  EXPECT_EQ(place.right - place.left, VPO_WIDTH);
  EXPECT_EQ(place.bottom - place.top, VPO_HEIGHT);
  // UpdateWindow paints at once, so the pixels read from the screen below are those of this paint.
  InvalidateRect(fs.panel, nullptr, FALSE);
  UpdateWindow(fs.panel);
  const HDC screen = GetDC(0);
  const HDC pieces = CreateCompatibleDC(screen);
  const HGDIOBJ before = SelectObject(pieces, VPOGetPicture("VPOTOP"));
  bool topShown = true;
  // Compares every seventh pixel of row 3 with the picture and stops at the first difference.
  for (int x = 0; x < VPO_WIDTH && topShown; x += 7)
    topShown = GetPixel(pieces, x, 3) == GetPixel(screen, place.left + x, place.top + 3);
  // The picture has to be out of the memory DC before that DC is deleted.
  SelectObject(pieces, before);
  DeleteDC(pieces);
  EXPECT_TRUE(topShown);
  EXPECT_EQ(GetPixel(screen, place.left + VPO_WIDTH / 2, place.top + VPO_HEIGHT / 2), RGB(0, 0, 128));
  ReleaseDC(0, screen);
}

TEST(VpoPanel, TheBundleIsRebuiltFromTheWholeChain) {
  VpoFixture fs;
  fs.Folder("A/B");
  fs.OpenPath("C:\\A\\B");
  // Emptied after the path is opened, so that only what the rebuild sends is counted.
  gVpoHeard.clear();
  VPORebuildBundle();
  ASSERT_EQ(gVpoHeard.size(), 3u);
  EXPECT_EQ(gVpoHeard[0].message, static_cast<UINT>(BPOM_NEWROOT));
  EXPECT_STREQ(reinterpret_cast<LPFDBINSTANCE>(gVpoHeard[0].lParam)->path, "C:");
  EXPECT_EQ(gVpoHeard[1].message, static_cast<UINT>(BPOM_SETCOUNT));
  EXPECT_STREQ(reinterpret_cast<LPFDBINSTANCE>(gVpoHeard[2].lParam)->path, "C:\\A");
}

TEST(VpoPanel, ThePanelCanBeStartedAgainAfterItsShutDown) {
  VpoFixture fs;
  fs.Folder("A");
  fs.OpenPath("C:\\A");
  VPOTerminate();
  EXPECT_EQ(VPOGetWindow(), (HWND)0);
  // The fixture still holds the old handle here, which must no longer name a window.
  EXPECT_FALSE(IsWindow(fs.panel));
  fs.Start();
  EXPECT_TRUE(fs.started);
  // The folder opened before the shutdown is gone: the new start begins without a current
  // directory.
  EXPECT_EQ(fs.Current(), nullptr);
  EXPECT_NE(VPOGetImage(), (HBITMAP)0);
}

}  // namespace

namespace {

// At namespace level because the finish procedure is a lambda without captures.
int gFinished = 0;

TEST(VpoPanel, AReleaseOverAViewEndsAnotherPanelsDragWithoutADrop) {
  ViewsFixture fs("[ViewPanel]\nInitialView=2\n");
  gFinished = 0;
  VPOSetDragFinishProc([]() { ++gFinished; });
  Log().heard.clear();
  // Set to something other than the arrow, so that the arrow found after the release proves a
  // change.
  SetCursor(Fpo().waitCursor);
  VPODragState() = VpoDragState{TRUE, FALSE};
  fs.Send(WM_LBUTTONUP);
  EXPECT_EQ(gFinished, 1);
  EXPECT_FALSE(VPODragState().panelDrag);
  EXPECT_EQ(GetCursor(), Fpo().arrowCursor);
  EXPECT_TRUE(Log().heard.empty());

  // The view's own selection drag keeps the release.
  VPODragState() = VpoDragState{TRUE, TRUE};
  fs.Send(WM_LBUTTONUP);
  EXPECT_EQ(gFinished, 1);
  EXPECT_TRUE(VPODragState().panelDrag);
  // The drag state and the finish procedure outlast the test, so both are put back for the tests
  // that follow.
  VPODragState() = VpoDragState{};
  VPOSetDragFinishProc(nullptr);
}

}  // namespace

namespace {

TEST(VpoPanel, AClassThatCannotBeRegisteredIsAnAbnormality) {
  VpoFixture fs("", false);
  // Taking the panel's class name for the same instance first makes the panel's own registration
  // fail. The fixture is therefore created without starting the panel.
  WNDCLASS taken{};
  taken.lpfnWndProc = DefWindowProc;
  taken.hInstance = Fpo().instance;
  taken.lpszClassName = VPO_CLASS;
  ASSERT_NE(RegisterClass(&taken), 0);
  try {
    VPOInitialize();
    // Reached only if VPOInitialize returns instead of throwing.
    ADD_FAILURE() << "no report";
  } catch (const ErAbnormality& report) {
    EXPECT_EQ(report.unit, 100);
    EXPECT_EQ(report.function, 1001);
    EXPECT_EQ(report.checkpoint, 2);
    EXPECT_EQ(report.extra, 33u);
  }
  // Shutting down must also work after a start that failed halfway. The class was registered by
  // the test, so the test removes it, which succeeds only while it is still registered.
  VPOTerminate();
  EXPECT_TRUE(UnregisterClass(VPO_CLASS, Fpo().instance));  // the panel left the class alone
}

}  // namespace
