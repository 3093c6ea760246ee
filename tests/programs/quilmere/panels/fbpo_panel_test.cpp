// The function button panel as a user meets it: the slider rolling the command pad out and
// back with the buttons that follow it, the buttons' commands (Help, Select All through the
// view panel, New Folder through the rename module), the refusal flash, ending another
// panel's drag, and restoring the panels after a command-pad dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "fbpo_fixture.h"
#include "filesystem/cu_track.h"
#include "services/res_cursor.h"
#include "operations/rn_internal.h"
#include "operations/rn_rename.h"
#include "view/vpo_drag.h"
#include "view/vpo_outgoing.h"

namespace {

// Each test here drives real panel windows with SendMessage, which returns only after the window
// has handled the message, so the checks can follow at once. A slider click sends a roll message
// to the fixture's bundle, whose recorder notes it and changes gFbpoBundleState; the panel reads
// that state back through its bundleState link. Results are judged in three ways: the messages
// recorded for a window, the buttons' enabled flags, and the pixels on the screen. Tests that
// count messages clear gFbpoHeard just before the action under test, because setup clicks are
// recorded there too.
std::vector<UINT> HeardBy(HWND window) {
  std::vector<UINT> messages;
  for (const FbpoHeard& heard : gFbpoHeard)
    if (heard.to == window) messages.push_back(heard.message);
  return messages;
}

// The defaulted comparison lets one EXPECT_EQ check all three buttons; braced values follow the
// order help, Select All, New Folder.
struct Buttons {
  bool help, selectAll, newFolder;
  bool operator==(const Buttons&) const = default;
};
Buttons Enabled() {
  return {FbpoButtonEnabled(FBPO_BUTTON_HELP) != 0, FbpoButtonEnabled(FBPO_BUTTON_SELECT_ALL) != 0,
          FbpoButtonEnabled(FBPO_BUTTON_NEW_FOLDER) != 0};
}

// Whether `window` shows the program's picture `name` on the screen.
bool Shows(HWND window, const char* name) {
  const HBITMAP picture = LoadBitmap(GetModuleHandle(nullptr), name);
  // A missing picture counts as not shown, so a misspelt name fails an EXPECT_TRUE instead of
  // passing.
  if (picture == 0) return false;
  RECT rect;
  GetWindowRect(window, &rect);
  const HDC memory = CreateCompatibleDC(0);
  const HGDIOBJ old = SelectObject(memory, picture);
  const HDC screen = GetDC(0);
  bool same = true;
  // Samples every second pixel both ways and stops at the first mismatch; a difference confined to
  // odd rows or columns goes unnoticed. The screen DC has its origin at the screen's corner, so
  // the window's own corner is added.
  for (int y = 0; y < FBPO_CONTROL_HEIGHT && same; y += 2)
    for (int x = 0; x < FBPO_CONTROL_WIDTH && same; x += 2)
      same = GetPixel(memory, x, y) == GetPixel(screen, rect.left + x, rect.top + y);
  ReleaseDC(0, screen);
  // The picture has to leave the DC before DeleteObject, since GDI does not delete a bitmap that
  // is still selected.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(picture);
  return same;
}

TEST(FbpoPanel, TheSliderRollsTheCommandPadOutAndBack) {
  FbpoFixture fs;
  const HWND slider = FbpoSliderWindow();
  ASSERT_NE(slider, 0);
  // Forces any pending paint now, so that the first pixel comparison sees the slider drawn.
  UpdateWindow(slider);
  EXPECT_EQ(FbpoSliderState(), FBPO_SLIDER_PAD);
  EXPECT_TRUE(Shows(slider, "SLPBON1"));
  EXPECT_EQ(Enabled(), (Buttons{true, true, true}));

  struct Step {
    UINT toBundle;
    WORD state;
    Buttons buttons;
    const char* picture;
  };
  // The rows depend on their order: the second click rolls back only because the first left the
  // command pad out.
  const Step steps[] = {
      {BPOM_ROLLOUT, FBPO_SLIDER_COMMAND_PAD, {true, false, false}, "SLPBON2"},
      {BPOM_ROLLBACK, FBPO_SLIDER_PAD, {true, true, true}, "SLPBON1"},
  };
  for (const Step& step : steps) {
    gFbpoHeard.clear();
    SetCursorPos(FBPO_X + 20, FBPO_Y + 20);
    SendMessage(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(13, 14));
    // step.state is the state after the release, so the held-down picture belongs to the opposite
    // one: the row ending in FBPO_SLIDER_PAD starts from the command pad and shows SLPBOF2.
    EXPECT_TRUE(Shows(slider, step.state == FBPO_SLIDER_PAD ? "SLPBOF2" : "SLPBOF1"));
    EXPECT_EQ(LPORESGETCLIPCURSOR(nullptr), 1);
    // Moves the pointer 10 pixels each way during the press; without this, the position check
    // below would pass even if nothing put the pointer back.
    SetCursorPos(FBPO_X + 30, FBPO_Y + 30);
    SendMessage(slider, WM_LBUTTONUP, 0, MAKELONG(23, 24));
    // Comparing whole vectors also proves that the bundle got exactly one message.
    EXPECT_EQ(HeardBy(fs.bundle), std::vector<UINT>{step.toBundle});
    EXPECT_EQ(FbpoSliderState(), step.state);
    EXPECT_EQ(Enabled(), step.buttons);
    EXPECT_TRUE(Shows(slider, step.picture));
    EXPECT_EQ(LPORESGETCLIPCURSOR(nullptr), 0);
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, FBPO_X + 20);  // put back where it was pressed
    EXPECT_EQ(cursor.y, FBPO_Y + 20);
  }
}

TEST(FbpoPanel, RollbackAndRestoreActOnlyWhileTheCommandPadIsOut) {
  FbpoFixture fs;
  const HWND slider = FbpoSliderWindow();
  SendMessage(slider, FBPOM_ROLLBACK, 0, 0);
  FbpoRestorePanels();
  EXPECT_TRUE(HeardBy(fs.bundle).empty());

  FbpoFixture::Click(slider);
  // Drops the BPOM_ROLLOUT of the click above, leaving only what the restore sends.
  gFbpoHeard.clear();
  FbpoRestorePanels();
  EXPECT_EQ(HeardBy(fs.bundle), std::vector<UINT>{BPOM_ROLLBACK});
  EXPECT_EQ(FbpoSliderState(), FBPO_SLIDER_PAD);
  EXPECT_EQ(Enabled(), (Buttons{true, true, true}));
  EXPECT_TRUE(Shows(slider, "SLPBON1"));

  // The panel window passes the slider's messages on.
  FbpoFixture::Click(slider);
  SendMessage(fs.buttons, FBPOM_ROLLBACK, 0, 0);
  EXPECT_EQ(FbpoSliderState(), FBPO_SLIDER_PAD);
}

TEST(FbpoPanel, EnableGivesBackThePadButtonsOnlyWhileThePadIsShown) {
  FbpoFixture fs;
  const HWND help = FbpoButtonWindow(FBPO_BUTTON_HELP);
  // wParam is a set of buttons, so a message sent to the Help window also switches off the other
  // two.
  SendMessage(help, FBPOM_DISABLE, FBPO_BUTTON_HELP | FBPO_BUTTONS_PAD_ONLY, 0);
  EXPECT_EQ(Enabled(), (Buttons{false, false, false}));
  EXPECT_TRUE(Shows(FbpoButtonWindow(FBPO_BUTTON_NEW_FOLDER), "NFPBOF"));

  // Sets the state directly, without a roll message, so only the panel's query of the bundle can
  // hold back the pad-only buttons.
  gFbpoBundleState = FBPO_BUNDLE_NORMAL + 1;
  SendMessage(help, FBPOM_ENABLE, FBPO_BUTTON_HELP | FBPO_BUTTONS_PAD_ONLY, 0);
  EXPECT_EQ(Enabled(), (Buttons{true, false, false}));

  gFbpoBundleState = FBPO_BUNDLE_NORMAL;
  SendMessage(fs.buttons, FBPOM_ENABLE, FBPO_BUTTON_SELECT_ALL, 0);  // through the panel
  // New Folder was not named in the last message and stays disabled, although the pad is shown
  // again.
  EXPECT_EQ(Enabled(), (Buttons{true, true, false}));
  EXPECT_TRUE(Shows(FbpoButtonWindow(FBPO_BUTTON_SELECT_ALL), "SAPBON"));
}

TEST(FbpoPanel, ButtonsRunTheirCommandOnReleaseUnlessDisabledOrGivenBack) {
  FbpoFixture fs;
  const HWND help = FbpoButtonWindow(FBPO_BUTTON_HELP);
  const HWND newFolder = FbpoButtonWindow(FBPO_BUTTON_NEW_FOLDER);

  SendMessage(help, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(10, 10));
  EXPECT_TRUE(Shows(help, "HEPBOF"));
  EXPECT_EQ(LPORESGETCLIPCURSOR(nullptr), 1);
  SendMessage(help, WM_LBUTTONUP, 0, MAKELONG(10, 10));
  // Must stop the test on failure, because element 0 is read next.
  ASSERT_EQ(gFbpoHeard.size(), 1u);
  // The fixture's help link adds 0x10000 to the command, which keeps it apart from the recorded
  // window messages.
  EXPECT_EQ(gFbpoHeard[0].message, 0x10000u + FBPO_HELP_COMMAND);  // help command 3, data 0
  EXPECT_EQ(gFbpoHeard[0].wParam, 0u);
  EXPECT_TRUE(Shows(help, "HEPBON"));
  EXPECT_EQ(LPORESGETCLIPCURSOR(nullptr), 0);

  FbpoFixture::Click(newFolder);
  EXPECT_EQ(FbpoFixture::newFolders(), 1);

  // Disabled: the press does nothing and the release runs nothing.
  SendMessage(newFolder, FBPOM_DISABLE, FBPO_BUTTON_NEW_FOLDER, 0);
  FbpoFixture::Click(newFolder);
  EXPECT_EQ(FbpoFixture::newFolders(), 1);
  EXPECT_FALSE(FbpoButtonEnabled(FBPO_BUTTON_NEW_FOLDER));

  // Enabled again while held down: the command was taken back.
  SendMessage(newFolder, FBPOM_ENABLE, FBPO_BUTTON_NEW_FOLDER, 0);
  SendMessage(newFolder, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(10, 10));
  SendMessage(newFolder, FBPOM_ENABLE, FBPO_BUTTON_NEW_FOLDER, 0);
  SendMessage(newFolder, WM_LBUTTONUP, 0, MAKELONG(10, 10));
  // Still 1 from the first click: neither the disabled click nor the withdrawn press added to it.
  EXPECT_EQ(FbpoFixture::newFolders(), 1);
}

TEST(FbpoPanel, SelectAllSelectsTheFilesOfTheCurrentDirectory) {
  FbpoFixture fs;
  ASSERT_TRUE(fs.StartView("C:\\DIR"));
  const LPFDBINSTANCE current = reinterpret_cast<LPFDBINSTANCE>(SendMessage(VPOGetWindow(), VPOM_GETINSTANCE, 0, 0));
  ASSERT_NE(current, nullptr);
  ASSERT_STREQ(current->path, "C:\\DIR");
  EXPECT_EQ(current->selectedCount, 0);
  gFbpoHeard.clear();
  FbpoFixture::Click(FbpoButtonWindow(FBPO_BUTTON_SELECT_ALL));
  EXPECT_EQ(current->selectedCount, 2);  // A.TXT and B.TXT, not the folder
  // 1000 bytes of A.TXT plus 2500 of B.TXT; the 10 bytes in SUB are not counted.
  EXPECT_EQ(current->selectedSize, 3500u);
  bool bundleTold = false;
  for (const FbpoHeard& heard : gFbpoHeard)
    bundleTold =
        bundleTold || (heard.to == fs.bundle && (heard.message == BPOM_SETCOUNT || heard.message == BPOM_BATCH));
  EXPECT_TRUE(bundleTold);
}

TEST(FbpoPanel, NewFolderMakesTheFolderThroughTheRenameModule) {
  FbpoFixture fs;
  FbpoLinks links{};
  links.bundleState = [] { return gFbpoBundleState; };
  FbpoSetLinks(&links);  // New Folder is CreateNewFolder again
  ASSERT_TRUE(fs.StartView("C:\\DIR"));
  ASSERT_TRUE(CUInitialize());
  // Answers the name prompt with FRESH and 1 in place of the box, so the click below runs through
  // without user input.
  const RnNameBoxProc before = RenameSetNameBox([](WORD, LPSTR text) {
    lstrcpy(text, "FRESH");
    return 1;
  });
  FbpoFixture::Click(FbpoButtonWindow(FBPO_BUTTON_NEW_FOLDER));
  RenameSetNameBox(before);
  CUTerminate();
  // Either case is accepted, since the host's file system may tell FRESH from fresh.
  EXPECT_TRUE(std::filesystem::is_directory(fs.machine.DrivePath("DIR/FRESH")) ||
              std::filesystem::is_directory(fs.machine.DrivePath("DIR/fresh")));
  EXPECT_TRUE(FbpoButtonEnabled(FBPO_BUTTON_NEW_FOLDER));
}

TEST(FbpoPanel, ARefusalFlashesTheSliderAndLeavesItAsItWas) {
  FbpoFixture fs;
  const HWND slider = FbpoSliderWindow();
  // Rolls the command pad out first, so the refusal is tested against a state other than the
  // starting one.
  FbpoFixture::Click(slider);
  gFbpoHeard.clear();
  SendMessage(slider, FBPOM_REFUSE, 0, 0);
  EXPECT_TRUE(gFbpoHeard.empty());
  EXPECT_EQ(FbpoSliderState(), FBPO_SLIDER_COMMAND_PAD);
  EXPECT_TRUE(Shows(slider, "SLPBON2"));
}

TEST(FbpoPanel, AReleaseOverThePanelEndsAnotherPanelsDrag) {
  FbpoFixture fs;
  for (HWND target : {fs.buttons, FbpoSliderWindow(), FbpoButtonWindow(FBPO_BUTTON_SELECT_ALL)}) {
    // Set again for each target, because the release in the previous round ended the drag and
    // restored the arrow.
    VPODragState().panelDrag = TRUE;
    LPOFPOSETCURSOREVERYWHERE(Fpo().waitCursor);
    SendMessage(target, WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(VPODragState().panelDrag);
    // Reads the cursor from the window class, where it outlasts a single SetCursor call.
    EXPECT_EQ(static_cast<HCURSOR>(GetClassWord(target, GCW_HCURSOR)), Fpo().arrowCursor);
    // The release came without a press, so it must end the drag without also running New Folder or
    // moving the slider.
    EXPECT_EQ(FbpoFixture::newFolders(), 0);
    EXPECT_EQ(FbpoSliderState(), FBPO_SLIDER_PAD);
  }
}

}  // namespace
