// The clock panel as a window: the picture it shows at a fixed time and latitude, and
// holding a dragged item until the drag leaves again or a target takes it.
#include "panels/odpo_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "services/fpo_program.h"
#include "gdi/gdi_screen.h"
#include "kernel/clock.h"
#include "panels/odpo_internal.h"
#include "services/mem_lake.h"
#include "support/temp_machine.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_profile.h"
#include "win_user.h"

namespace {

constexpr char kFrameClass[] = "OdpoTestFrame";
constexpr char kSettings[] = "C:\\QUILMERE.INI";

// The drag state and the function button panel, as the clock sees them through its links.
struct FakePanels {
  BOOL dragging = FALSE;
  OdpoDragThing thing{};
  std::vector<UINT> buttonMessages;
  int padMarkClears = 0;
  WORD bundleState = ODPO_BUNDLE_NORMAL;
};
FakePanels gFake;
HWND gFrame = 0;

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == FBPOM_ENABLE || message == FBPOM_DISABLE || message == FBPOM_REFUSE) {
    gFake.buttonMessages.push_back(message);
    EXPECT_TRUE(message == FBPOM_REFUSE || wParam == ODPO_BUTTONS_HELD);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

const OdpoLinks kLinks = {
    [] { return gFake.dragging; },
    [](OdpoDragThing* thing) { *thing = gFake.thing; },
    [](const OdpoDragThing* thing) {
      gFake.thing = *thing;
      gFake.dragging = TRUE;
    },
    [] { gFake.dragging = FALSE; },
    [] { ++gFake.padMarkClears; },
    [] { return gFake.bundleState; },
    [] { return gFrame; },
    [] { return gFrame; },
};

class OdpoWindowTest : public ::testing::Test {
 protected:
  TempMachine machine;
  HWND panel = 0;

  void SetUp() override {
    GdiScreenOpen(DosDisplaySettings{640, 480, 1, 24, true, 1});
    gFake = FakePanels{};
    ASSERT_TRUE(MemInitialize());
    Fpo().instance = GetModuleHandle(nullptr);
    std::strcpy(Fpo().settingsFile, kSettings);
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandle(nullptr);
    wc.lpszClassName = kFrameClass;
    RegisterClass(&wc);
    gFrame = CreateWindow(kFrameClass, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 640, 400, 0, 0, GetModuleHandle(nullptr),
                          nullptr);
    ASSERT_NE(gFrame, 0);
    Fpo().frame = gFrame;
    OdpoSetLinks(&kLinks);
  }

  void Start(const char* clock, const char* latitude, const char* saving = "0") {
    setenv("BRIGHTFELL_CLOCK", clock, 1);
    ClockReset();
    WritePrivateProfileString(ODPO_SETTINGS_SECTION, ODPO_KEY_LATITUDE, latitude, kSettings);
    WritePrivateProfileString(ODPO_SETTINGS_SECTION, ODPO_KEY_DAYLIGHT_SAVING, saving, kSettings);
    panel = OdpoInitialize();
    ASSERT_NE(panel, 0);
    UpdateWindow(panel);
  }

  void TearDown() override {
    OdpoTerminate();
    OdpoSetLinks(nullptr);
    DestroyWindow(gFrame);
    UnregisterClass(kFrameClass, GetModuleHandle(nullptr));
    MemTerminate();
    FpoResetProgram();
    unsetenv("BRIGHTFELL_CLOCK");
    ClockReset();
  }

  static LPARAM At(int x, int y) { return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)); }

  void DragThingOver(BOOL group) {
    gFake.dragging = TRUE;
    gFake.thing = OdpoDragThing{};
    gFake.thing.group = group;
    gFake.thing.folder = !group;
    std::strcpy(gFake.thing.name, group ? "Bundle" : "Docs");
    std::strcpy(gFake.thing.path, "C:\\DOCS");
    SendMessage(panel, WM_MOUSEMOVE, 0, At(50, 40));
  }
};

// Whether the panel shows the program's picture `name` at (8, 8) on the screen.
bool PanelShowsPicture(const char* name) {
  const HBITMAP picture = LoadBitmap(GetModuleHandle(nullptr), name);
  if (picture == 0) return false;
  BITMAP info{};
  GetObject(picture, sizeof info, &info);
  const HDC memory = CreateCompatibleDC(0);
  const HGDIOBJ old = SelectObject(memory, picture);
  const HDC screen = GetDC(0);
  bool same = true;
  for (int y = 0; y < 40 && same; y += 3)
    for (int x = 0; x < info.bmWidth && same; x += 3)
      same = GetPixel(memory, x, y) == GetPixel(screen, ODPO_X + 8 + x, ODPO_Y + 8 + y);
  ReleaseDC(0, screen);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(picture);
  return same;
}

TEST_F(OdpoWindowTest, ShowsThePictureForTheTimeAndSignedLatitude) {
  // 1 January 1993, 4:00: the long southern summer day has begun at 60 south; the north is dark.
  Start("1993-01-01T04:00:00", "-60");
  EXPECT_STREQ(OdpoPictureName(), "ODPODay1");
  EXPECT_TRUE(PanelShowsPicture("ODPODay1"));
  EXPECT_TRUE(OdpoTimerStarted());
}

TEST_F(OdpoWindowTest, NightPictureAndOutOfRangeLatitudeHeldAtThePole) {
  // North pole in January: the table's polar-night value (61 minutes either side of noon)
  // still makes a short day around noon, so look in the evening.
  Start("1993-01-01T18:00:00", "120");
  EXPECT_FALSE(OdpoCurrentSun().isDay);
  EXPECT_EQ(std::strncmp(OdpoPictureName(), "ODPONight", 9), 0);
  EXPECT_TRUE(PanelShowsPicture(OdpoPictureName()));
}

TEST_F(OdpoWindowTest, ADragPassingOverAndAwayLeavesTheClock) {
  Start("1993-06-30T12:00:00", "40", "1");
  DragThingOver(TRUE);
  EXPECT_TRUE(OdpoHoldsItem());
  EXPECT_EQ(GetCapture(), panel);
  EXPECT_STREQ(OdpoHeld().name, "Bundle");
  SendMessage(panel, WM_MOUSEMOVE, 0, At(60, 20));  // still inside
  EXPECT_TRUE(OdpoHoldsItem());
  SendMessage(panel, WM_MOUSEMOVE, 0, At(-5, 20));  // left
  EXPECT_FALSE(OdpoHoldsItem());
  EXPECT_NE(GetCapture(), panel);
  EXPECT_TRUE(PanelShowsPicture(OdpoPictureName()));
  EXPECT_TRUE(gFake.buttonMessages.empty());
}

TEST_F(OdpoWindowTest, ADropStaysHeldUntilDraggedOutAndTaken) {
  Start("1993-06-30T12:00:00", "40", "1");
  DragThingOver(FALSE);
  SendMessage(panel, WM_LBUTTONUP, 0, At(50, 40));
  EXPECT_TRUE(OdpoHoldsItem());
  EXPECT_FALSE(gFake.dragging);
  EXPECT_NE(GetCapture(), panel);
  ASSERT_EQ(gFake.buttonMessages, std::vector<UINT>{FBPOM_DISABLE});
  EXPECT_FALSE(PanelShowsPicture(OdpoPictureName()));

  // A press and a move of 2 pixels is no drag yet; 3 pixels start it.
  SendMessage(panel, WM_LBUTTONDOWN, MK_LBUTTON, At(30, 30));
  SendMessage(panel, WM_MOUSEMOVE, MK_LBUTTON, At(32, 30));
  EXPECT_FALSE(gFake.dragging);
  SendMessage(panel, WM_MOUSEMOVE, MK_LBUTTON, At(33, 30));
  ASSERT_TRUE(gFake.dragging);
  EXPECT_STREQ(gFake.thing.name, "Docs");
  EXPECT_TRUE(gFake.thing.folder);

  // The target took the drop.
  gFake.dragging = FALSE;
  OdpoEndHeldItemDrag();
  EXPECT_FALSE(OdpoHoldsItem());
  EXPECT_EQ(gFake.buttonMessages.back(), static_cast<UINT>(FBPOM_ENABLE));
  EXPECT_TRUE(PanelShowsPicture(OdpoPictureName()));
  // Another target ending its drop later leaves the panel alone but clears the pad mark.
  const int clears = gFake.padMarkClears;
  OdpoEndHeldItemDrag();
  EXPECT_EQ(gFake.padMarkClears, clears + 1);
}

// A drag started elsewhere (a trail entry of the pad) confined the pointer to the upper
// panels; the drop on the clock ends that drag, so the pointer is free again.
TEST_F(OdpoWindowTest, ADropFromAnotherPanelFreesThePointer) {
  Start("1993-06-30T12:00:00", "40", "1");
  const RECT upperPanels{0, 0, 640, 160};
  ClipCursor(&upperPanels);
  DragThingOver(TRUE);
  SendMessage(panel, WM_LBUTTONUP, 0, At(50, 40));
  EXPECT_TRUE(OdpoHoldsItem());
  RECT after{};
  GetClipCursor(&after);
  EXPECT_TRUE(after.left == 0 && after.top == 0 && after.right == 640 && after.bottom == 480)
      << after.left << "," << after.top << "," << after.right << "," << after.bottom;
}

TEST_F(OdpoWindowTest, TheHeldItemIsNotRepaintedByTheTimerAndButtonsAreRefusedWhileRolledOut) {
  Start("1993-06-30T12:00:00", "40", "1");
  DragThingOver(TRUE);
  SendMessage(panel, WM_LBUTTONUP, 0, At(50, 40));
  SendMessage(panel, WM_TIMER, ODPO_TIMER_ID, 0);
  UpdateWindow(panel);
  EXPECT_FALSE(PanelShowsPicture(OdpoPictureName()));

  gFake.bundleState = 2;
  gFake.buttonMessages.clear();
  SendMessage(panel, WM_LBUTTONDOWN, MK_LBUTTON, At(30, 30));
  SendMessage(panel, WM_MOUSEMOVE, MK_LBUTTON, At(40, 30));
  EXPECT_EQ(gFake.buttonMessages, std::vector<UINT>{FBPOM_REFUSE});
  EXPECT_FALSE(gFake.dragging);
  EXPECT_TRUE(OdpoHoldsItem());
}

}  // namespace
