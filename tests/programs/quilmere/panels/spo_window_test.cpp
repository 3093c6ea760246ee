// The slate's windows as the mouse meets them: scrolling round the end and by groups, a
// drag released over an item window, an item dragged out to the removal zone, double-clicks
// and clicks refused while the command pad is out.
#include <gtest/gtest.h>

#include "spo_fixture.h"
#include "view/vpo_messages.h"

namespace {

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
int SlotX(int slot) { return SPO_SLOT_X + SPO_SLOT_STEP * slot; }

TEST(SpoWindow, ScrollingWrapsRoundTheEndAndJumpsByGroups) {
  // Four drives, the applet and one folder: six items.
  SpoFixture f("[Storage Slate Folders]\r\nFolder1=C:\\DOCS\r\n");
  ASSERT_EQ(SpoItemCount(), 6);
  EXPECT_EQ(SpoFirstVisible(), 0);  // the first paint showed it
  SendMessage(f.slate, SPOM_SCROLLPREV, 0, 0);
  EXPECT_EQ(SpoFirstVisible(), 5);
  EXPECT_EQ(SpoItemInSlot(1), 0);
  SendMessage(f.slate, SPOM_SCROLLNEXT, 0, 0);
  EXPECT_EQ(SpoFirstVisible(), 0);
  // Right button on the right scroll button: drives -> applet -> folder -> drives.
  const HWND right = SpoButtonWindow(TRUE);
  const HWND left = SpoButtonWindow(FALSE);
  SendMessage(right, WM_RBUTTONUP, 0, 0);
  EXPECT_EQ(SpoFirstVisible(), 4);
  SendMessage(right, WM_RBUTTONUP, 0, 0);
  EXPECT_EQ(SpoFirstVisible(), 5);
  SendMessage(right, WM_RBUTTONUP, 0, 0);
  EXPECT_EQ(SpoFirstVisible(), 0);
  // And back: drives -> folder -> applet.
  SendMessage(left, WM_RBUTTONUP, 0, 0);
  EXPECT_EQ(SpoFirstVisible(), 5);
  SendMessage(left, WM_RBUTTONUP, 0, 0);
  EXPECT_EQ(SpoFirstVisible(), 4);
}

TEST(SpoWindow, ADragReleasedOverAFolderItemMovesTheSelectionThere) {
  SpoFixture f("[Storage Slate Folders]\r\nFolder1=C:\\DOCS\r\n");
  const int folder = f.IndexOf(SPO_TYPE_FOLDER, "C:\\DOCS");
  SendMessage(f.slate, SPOM_SCROLLNEXT, 0, 0);
  int slot = -1;
  for (int s = 0; s < SPO_VISIBLE_SLOTS; ++s)
    if (SpoItemInSlot(s) == folder) slot = s;
  ASSERT_GE(slot, 0);
  SpoFixture::Drag("C:\\SRC\\A.TXT", FALSE, TRUE);
  // Over the free area, then onto the item: the item window takes the mouse.
  SendMessage(f.slate, WM_MOUSEMOVE, 0, At(SlotX(slot) + 50, 30));
  EXPECT_EQ(GetCapture(), f.slate);
  SendMessage(f.slate, WM_MOUSEMOVE, 0, At(SlotX(slot) + 10, 30));
  const HWND item = SpoItemWindow(slot);
  EXPECT_EQ(GetCapture(), item);
  SendMessage(item, WM_LBUTTONUP, MK_CONTROL, At(10, 17));
  ASSERT_EQ(gSpoCalls.size(), 1u);
  EXPECT_EQ(gSpoCalls[0].what, "move");
  EXPECT_EQ(gSpoCalls[0].target, "C:\\DOCS");
  EXPECT_NE(GetCapture(), item);
  EXPECT_EQ(gSpoDragEnds, 1);
}

TEST(SpoWindow, AnItemDraggedToTheRemovalZoneIsRemovedAndElsewhereKept) {
  SpoFixture f("[Storage Slate Files]\r\nFile1=C:\\A.TXT\r\n");
  const int file = f.IndexOf(SPO_TYPE_FILE, "C:\\A.TXT");
  SendMessage(f.slate, SPOM_SCROLLNEXT, 0, 0);  // the file moves into slot 4
  int slot = -1;
  for (int s = 0; s < SPO_VISIBLE_SLOTS; ++s)
    if (SpoItemInSlot(s) == file) slot = s;
  ASSERT_GE(slot, 0);
  const HWND item = SpoItemWindow(slot);
  for (int release : {300, SPO_REMOVAL_X + 10}) {
    SendMessage(item, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    SendMessage(item, WM_MOUSEMOVE, MK_LBUTTON, At(11, 11));  // not yet a drag
    EXPECT_EQ(GetCapture(), item);
    SendMessage(item, WM_MOUSEMOVE, MK_LBUTTON, At(13, 10));
    EXPECT_EQ(GetCapture(), f.slate);
    EXPECT_EQ(SpoItemAt(file).highlight, 1);
    SendMessage(f.slate, WM_LBUTTONUP, 0, At(release, 30));
    EXPECT_EQ(GetCapture(), static_cast<HWND>(0));
  }
  EXPECT_EQ(SpoFileCount(), 0);
  EXPECT_TRUE(SpoChanged());
}

TEST(SpoWindow, DoubleClicksOpenDrivesAndFoldersInTheView) {
  SpoFixture f("[Storage Slate Folders]\r\nFolder1=C:\\DOCS\r\n");
  // Slot 0 holds drive A:, which has no disk: the view panel is asked all the same.
  SendMessage(SpoItemWindow(0), WM_LBUTTONDBLCLK, 0, At(10, 10));
  SendMessage(f.slate, SPOM_SCROLLNEXT, 0, 0);
  SendMessage(SpoItemWindow(4), WM_LBUTTONDBLCLK, 0, At(10, 10));  // the folder
  SendMessage(SpoItemWindow(3), WM_LBUTTONDBLCLK, 0, At(10, 10));  // the applet
  ASSERT_EQ(gSpoHeard.size(), 2u);
  EXPECT_EQ(gSpoHeard[0].message, static_cast<UINT>(VPOM_SELECTDRIVE));
  EXPECT_EQ(gSpoHeard[0].wParam, static_cast<WPARAM>('A'));
  EXPECT_EQ(gSpoHeard[1].message, static_cast<UINT>(VPOM_OPENPATH));
  EXPECT_EQ(gSpoHeard[1].text, "C:\\DOCS");
  ASSERT_EQ(gSpoCalls.size(), 1u);
  EXPECT_EQ(gSpoCalls[0].what, "double-click");
  for (int i = 0; i < SpoItemCount(); ++i) EXPECT_EQ(SpoItemAt(i).highlight, 0);
}

TEST(SpoWindow, ClicksAreRefusedWhileTheCommandPadIsOut) {
  SpoFixture f;
  gSpoBundleState = 2;
  SendMessage(SpoItemWindow(0), WM_LBUTTONDBLCLK, 0, At(10, 10));
  SendMessage(f.slate, WM_LBUTTONDOWN, 0, At(100, 60));
  ASSERT_EQ(gSpoHeard.size(), 2u);
  for (const SpoHeard& heard : gSpoHeard) {
    EXPECT_EQ(heard.window, gSpoSlider);
    EXPECT_EQ(heard.message, static_cast<UINT>(FBPOM_REFUSE));
  }
}

}  // namespace
