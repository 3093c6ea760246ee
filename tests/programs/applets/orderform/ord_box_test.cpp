// Orderly as the program meets it: loaded from the Applets directory, named on the slate,
// and its order form shown over the frame on a double-click or a drop, closed by a click
// and not by keys. The box is driven by steps run whenever its modal loop goes idle.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "filesystem/file_layer.h"
#include "filesystem/rm_bridge.h"
#include "services/fpo_program.h"
#include "foundation/svc_applets.h"
#include "gdi/gdi_screen.h"
#include "services/er_report.h"
#include "services/mem_lake.h"
#include "support/modal_steps.h"
#include "support/screen_picture.h"
#include "support/program_fixture.h"
#include "support/temp_machine.h"
#include "user/user_input.h"
#include "win_dialog.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_module.h"
#include "win_user.h"

namespace {

constexpr int kCaption = 20;
constexpr int kFrameX = 12;
constexpr int kFrameY = 30;
// Where the shipped 310 x 380 picture stands: centred over the frame below its caption.
constexpr int kBoxX = kFrameX + 165;
constexpr int kBoxY = kFrameY + kCaption + 10;
constexpr int kBoxWidth = 315;
constexpr int kBoxHeight = 385;

using Step = std::function<void(HWND box)>;

std::deque<Step>& Steps() {
  static std::deque<Step> steps;
  return steps;
}

// The box's modal loop has nothing to do: the next step runs. With none left the box is
// ended, so that a test that went wrong fails rather than hangs.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERIDLE) {
    const HWND box = static_cast<HWND>(LOWORD(lParam));
    if (Steps().empty()) {
      EndDialog(box, -2);
      return 0;
    }
    Step step = std::move(Steps().front());
    Steps().pop_front();
    step(box);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The file layer's messages are answered Stop; the others show as they would.
WORD QuietMessage(const EeMessage* message) { return IsFileLayerMessage(message) ? 1 : 0; }

class OrderlyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GdiScreenOpen(DosDisplaySettings{640, 480, 1, 4, true, 1});
    UserInputReset();
    Steps().clear();
    // The build's Orderly, alone in the Applets directory.
    std::filesystem::remove_all(machine.DrivePath("QUILMERE/APPLETS"));
    std::filesystem::create_directories(machine.DrivePath("QUILMERE/APPLETS"));
    std::filesystem::copy_file(ORDERLY_MODULE, machine.DrivePath("QUILMERE/APPLETS/ORDERLY.APP"));
    MemInitialize();
    ErSetStartupComplete(TRUE);
    EESetMessageProc(QuietMessage);
    RealModeInitialize();
    FileInitialize();

    const HINSTANCE instance = GetModuleHandle(nullptr);
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "OrderlyTestFrame";
    RegisterClass(&wc);
    frame = CreateWindow("OrderlyTestFrame", "Brightfell", WS_POPUP | WS_VISIBLE, kFrameX, kFrameY, FPO_FRAME_WIDTH,
                         kCaption + FPO_FRAME_EXTRA_HEIGHT, 0, 0, instance, nullptr);
    ASSERT_NE(frame, 0);
    FpoResetProgram();
    FpoProgram& program = Fpo();
    program.instance = instance;
    program.frame = frame;
    program.captionHeight = kCaption;
    GetWindowRect(frame, &program.frameRect);
    std::strcpy(program.programDirectory, "C:\\QUILMERE\\");
    shadow = LoadBitmap(instance, "FDBSHADOW");
    program.shadowBrush = CreatePatternBrush(shadow);
    const ErEnvironment environment{instance, frame, kCaption, 0, 0, program.shadowBrush, nullptr};
    ErSetEnvironment(&environment);
    UpdateWindow(frame);
    PumpMessages();
    ASSERT_TRUE(SvcInitialize());
    ASSERT_EQ(SvcAppletCount(), 1);
    orderly = SvcAppletAt(0);
  }

  void TearDown() override {
    SvcTerminate();
    ErSetEnvironment(nullptr);
    DeleteObject(Fpo().shadowBrush);
    DeleteObject(shadow);
    DestroyWindow(frame);
    UnregisterClass("OrderlyTestFrame", GetModuleHandle(nullptr));
    PumpMessages();
    FileTerminate();
    EESetMessageProc(nullptr);
    MemTerminate();
    FpoResetProgram();
  }

  // The steps that look at the open box: its place, its picture, keys that do not close it
  // and the click that does. `shot` names a screenshot of the open box; `also` looks at
  // more while it is open. (Each step makes input: the modal loop goes idle again only
  // after a message.)
  void ExpectTheBoxUntilClicked(
      const std::string& shot, std::function<void()> also = [] {}) {
    Steps().push_back([this, shot, also](HWND box) {
      also();
      RECT rect;
      GetWindowRect(box, &rect);
      EXPECT_EQ(rect.left, kBoxX);
      EXPECT_EQ(rect.top, kBoxY);
      EXPECT_EQ(rect.right - rect.left, kBoxWidth);
      EXPECT_EQ(rect.bottom - rect.top, kBoxHeight);
      EXPECT_TRUE(ScreenShowsPicture("DEVUDURBITMAP", kBoxX, kBoxY, orderly->library)) << "the order form is not shown";
      GdiScreenshot(std::string(BRIGHTFELL_BINARY_DIR) + "/tests/applets/orderform/" + shot, nullptr);
      shown = true;
      for (const UINT key : {UINT{VK_ESCAPE}, UINT{VK_RETURN}, UINT{'X'}}) {
        UserInputKey(key, true);
        UserInputKey(key, false);
      }
    });
    Steps().push_back([](HWND box) {
      EXPECT_TRUE(IsWindowVisible(box)) << "a key closed the box";
      // A click near the box's far corner, on the picture.
      UserInputMouseMove(kBoxX + 300, kBoxY + 370);
      UserInputMouseButton(UserMouseButton::Left, true);
      UserInputMouseButton(UserMouseButton::Left, false);
    });
  }

  TempMachine machine{"[Drives]\nC=drive_c\n"};
  HWND frame = 0;
  HBITMAP shadow = 0;
  const SvcApplet* orderly = nullptr;
  bool shown = false;
};

TEST_F(OrderlyTest, IsNamedOnTheSlateWithItsTwoIcons) {
  char name[LPO_APPLET_NAME_SIZE] = "";
  HICON icon = 0, hover = 0;
  EXPECT_EQ(orderly->version(LPO_HOST_VERSION), LPO_APPLET_VERSION);
  EXPECT_EQ(orderly->getInfo(name, &icon, &hover), 0);
  EXPECT_STREQ(name, "Devud Ur!");
  EXPECT_NE(icon, 0);
  EXPECT_NE(hover, 0);
  EXPECT_NE(icon, hover);
  EXPECT_EQ(orderly->invokeWinhelp(), 0);
}

TEST_F(OrderlyTest, ADoubleClickShowsTheOrderFormOverTheFrameUntilItIsClicked) {
  ExpectTheBoxUntilClicked("orderly_box.png");
  EXPECT_EQ(orderly->doubleClick(), 0);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(Steps().empty()) << "the click did not close the box";
  PumpMessages();
  // The frame is whole again where the box stood.
  const HDC screen = GetDC(0);
  EXPECT_EQ(GetPixel(screen, kBoxX + 100, kBoxY + 100), RGB(255, 255, 255));
  ReleaseDC(0, screen);
}

TEST_F(OrderlyTest, ADropFreesTheDragConfinementAndShowsTheFormChangingNoFile) {
  machine.dir.WriteFile("drive_c/DOCS/KEEP.TXT", "kept");
  RECT slate{kFrameX, kFrameY, kFrameX + 100, kFrameY + 60};
  ClipCursor(&slate);
  ExpectTheBoxUntilClicked("orderly_drop.png", [] {
    RECT clip;
    GetClipCursor(&clip);
    EXPECT_EQ(clip.right - clip.left, 640) << "the drag's confinement is still on";
    EXPECT_EQ(clip.bottom - clip.top, 480);
  });
  EXPECT_EQ(orderly->buttonUp(nullptr, 1, 4, 0), 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(machine.dir.ReadFile("drive_c/DOCS/KEEP.TXT"), "kept");
  ClipCursor(nullptr);
}

}  // namespace
