// The keys that move in the views: where a key takes the focus, and in each view the
// selection it makes (Shift extends it), the scrolling that keeps it in sight, Backspace to
// the parent folder, F5 reading the folder again, F6 between the tree and the file list.
#include <gtest/gtest.h>

#include <string>

#include "filesystem/fdb_instance.h"
#include "services/fpo_program.h"
#include "support/modal_steps.h"
#include "user/user_input.h"
#include "view/sbo_scrollbar.h"
#include "view/vpio_icons.h"
#include "view/vplbo_list.h"
#include "view/vpo_keys.h"
#include "view/vpto_tree.h"
#include "view/vpto_view.h"
#include "vpo_fixture.h"
#include "win_user.h"

namespace {

TEST(VpoKeys, WhereEachKeyTakesTheFocus) {
  struct Case {
    WPARAM key;
    int focus, total, columns, rows;
    int expected;
  };
  const Case cases[] = {
      // A list of 40, 15 rows shown.
      {VK_DOWN, 3, 40, 1, 15, 4},
      {VK_UP, 3, 40, 1, 15, 2},
      {VK_UP, 0, 40, 1, 15, 0},
      {VK_DOWN, 39, 40, 1, 15, 39},
      {VK_HOME, 20, 40, 1, 15, 0},
      {VK_END, 2, 40, 1, 15, 39},
      {VK_NEXT, 0, 40, 1, 15, 14},
      {VK_NEXT, 30, 40, 1, 15, 39},
      {VK_PRIOR, 20, 40, 1, 15, 6},
      {VK_PRIOR, 5, 40, 1, 15, 0},
      {VK_LEFT, 5, 40, 1, 15, VPO_KEY_NO_MOVE},
      {VK_RIGHT, 5, 40, 1, 15, VPO_KEY_NO_MOVE},
      // No focus yet: the first key lands on the first entry (the last for End, PageDown).
      {VK_DOWN, -1, 40, 1, 15, 0},
      {VK_UP, -1, 40, 1, 15, 0},
      {VK_NEXT, -1, 40, 1, 15, 39},
      // The icon grid: seven to a row, three rows shown.
      {VK_RIGHT, 6, 30, 7, 3, 7},
      {VK_LEFT, 7, 30, 7, 3, 6},
      {VK_DOWN, 3, 30, 7, 3, 10},
      {VK_DOWN, 27, 30, 7, 3, 29},
      {VK_UP, 3, 30, 7, 3, 0},
      {VK_NEXT, 0, 30, 7, 3, 14},
      // Keys that do not move, and an empty list.
      {'A', 3, 40, 1, 15, VPO_KEY_NO_MOVE},
      {VK_RETURN, 3, 40, 1, 15, VPO_KEY_NO_MOVE},
      {VK_DOWN, -1, 0, 1, 15, VPO_KEY_NO_MOVE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VpoKeyMove(c.key, c.focus, c.total, c.columns, c.rows), c.expected)
        << "key " << c.key << " from " << c.focus << " of " << c.total;
  // The top moves only as far as it must, and never past the last full page.
  EXPECT_EQ(VpoKeyTopFor(20, 0, 15, 40), 6);
  EXPECT_EQ(VpoKeyTopFor(3, 10, 15, 40), 3);
  EXPECT_EQ(VpoKeyTopFor(12, 5, 15, 40), 5);
  EXPECT_EQ(VpoKeyTopFor(39, 0, 15, 40), 25);
  EXPECT_EQ(VpoKeyTopFor(2, 0, 15, 10), 0);
}

// A folder of 30 files and a subfolder, the panel started in `view`.
struct KeysFixture : VpoFixture {
  explicit KeysFixture(int view) : VpoFixture("[ViewPanel]\nInitialView=" + std::to_string(view) + "\n", false) {
    UserInputReset();
    Folder("MANY/SUB/DEEP");
    for (int i = 0; i < 30; ++i) Write("MANY/F" + std::to_string(100 + i) + ".TXT");
    VptoResetAll();
    VPORegisterView(VPO_MODE_LIST, VPLBOView());
    VPORegisterView(VPO_MODE_ICON, VPIOView());
    VPORegisterView(VPO_MODE_TREE, VptoView());
    EXPECT_TRUE(SBOInitialize());
    Start();
    EXPECT_TRUE(started);
    OpenPath("C:\\MANY");
  }
  ~KeysFixture() {
    VPOTerminate();
    SBOTerminate();
    VptoResetAll();
    UserInputReset();
  }
  void Key(WPARAM key, bool shift = false) const {
    if (shift) UserInputKey(VK_SHIFT, true);
    PumpMessages();
    Send(WM_KEYDOWN, key, 0);
    if (shift) UserInputKey(VK_SHIFT, false);
    PumpMessages();
  }
  // The entries selected in the current directory, as a string of positions.
  std::string Selection() const {
    std::string shown;
    const LPFDBINSTANCE instance = Current();
    for (WORD i = 0; i <= instance->lastPosition && instance->lastPosition != FDB_NO_POSITION; ++i) {
      BYTE attribute = 0;
      WORD selection = 0;
      LPOFDBGETENTRYATTRIBUTES(instance, i, &attribute, &selection);
      if (selection != 0) shown += (shown.empty() ? "" : " ") + std::to_string(i);
    }
    return shown;
  }
  WORD Top() const { return static_cast<WORD>(Send(VPOM_GETTOP)); }
};

TEST(VpoKeys, TheTreeViewsFileListMovesExtendsAndScrolls) {
  KeysFixture f(VPO_MODE_TREE);
  ASSERT_EQ(f.CurrentPath(), "C:\\MANY");
  f.Key(VK_DOWN);
  EXPECT_EQ(f.Selection(), "0");
  f.Key(VK_DOWN);
  f.Key(VK_DOWN);
  EXPECT_EQ(f.Selection(), "2");
  f.Key(VK_DOWN, true);
  f.Key(VK_DOWN, true);
  EXPECT_EQ(f.Selection(), "2 3 4");
  f.Key(VK_UP, true);
  EXPECT_EQ(f.Selection(), "2 3");
  // End goes to the last entry and scrolls the list to its last page.
  f.Key(VK_END);
  EXPECT_EQ(f.Selection(), "30");
  EXPECT_EQ(f.Top(), 31 - 15);
  f.Key(VK_PRIOR, true);
  EXPECT_EQ(f.Selection(), "16 17 18 19 20 21 22 23 24 25 26 27 28 29 30");
  f.Key(VK_HOME);
  EXPECT_EQ(f.Selection(), "0");
  EXPECT_EQ(f.Top(), 0);

  // F5 reads the folder again: a file made behind the view's back shows.
  f.Write("MANY/NEW.TXT");
  const WORD before = f.Current()->fileCount;
  f.Key(VK_F5);
  EXPECT_EQ(f.CurrentPath(), "C:\\MANY");
  EXPECT_EQ(f.Current()->fileCount, before + 1);
  // Backspace: the parent folder; at the root nothing more.
  f.Key(VK_BACK);
  EXPECT_EQ(f.CurrentPath(), "C:");
  f.Key(VK_BACK);
  EXPECT_EQ(f.CurrentPath(), "C:");

  // F6: the keys move in the tree, opening the folder of the row they reach.
  f.OpenPath("C:\\MANY");
  f.Key(VK_F6);
  f.Key(VK_RIGHT);  // expands Many, whose subfolder is the next row
  f.Key(VK_DOWN);
  EXPECT_EQ(f.CurrentPath(), "C:\\MANY\\SUB");
  f.Key(VK_LEFT);  // Sub is open on Deep: Left folds it
  EXPECT_EQ(f.CurrentPath(), "C:\\MANY\\SUB");
  EXPECT_FALSE(VptoFindNode('C', "C:\\Many\\Sub")->expanded);
  f.Key(VK_LEFT);  // folded: up to the parent
  EXPECT_EQ(f.CurrentPath(), "C:\\MANY");
  f.Key(VK_HOME);
  EXPECT_EQ(f.CurrentPath(), "C:");
  // F6 again: back to the file list.
  f.Key(VK_F6);
  f.Key(VK_DOWN);
  EXPECT_EQ(f.CurrentPath(), "C:");
  EXPECT_EQ(f.Selection(), "0");
}

TEST(VpoKeys, TheListViewMovesInItsDeepestPane) {
  KeysFixture f(VPO_MODE_LIST);
  ASSERT_EQ(f.CurrentPath(), "C:\\MANY");
  f.Key(VK_NEXT);
  EXPECT_EQ(f.Selection(), "30");
  EXPECT_EQ(VPLBOPane(1)->link.top, 31 - 15);
  f.Key(VK_UP, true);
  f.Key(VK_UP, true);
  EXPECT_EQ(f.Selection(), "28 29 30");
  f.Key(VK_HOME);
  EXPECT_EQ(f.Selection(), "0");
  EXPECT_EQ(VPLBOPane(1)->link.top, 0);
  f.Key(VK_BACK);
  EXPECT_EQ(f.CurrentPath(), "C:");
}

TEST(VpoKeys, TheIconViewMovesByCellsAndRows) {
  KeysFixture f(VPO_MODE_ICON);
  ASSERT_EQ(f.CurrentPath(), "C:\\MANY");
  f.Key(VK_RIGHT);
  EXPECT_EQ(f.Selection(), "0");
  f.Key(VK_DOWN);
  EXPECT_EQ(f.Selection(), "7");
  f.Key(VK_RIGHT, true);
  f.Key(VK_DOWN, true);
  EXPECT_EQ(f.Selection(), "7 8 9 10 11 12 13 14 15");
  // End: the last cell, the grid scrolled to show its row.
  f.Key(VK_END);
  EXPECT_EQ(f.Selection(), "30");
  EXPECT_EQ(f.Top(), VpioLastTop(31));
  f.Key(VK_BACK);
  EXPECT_EQ(f.CurrentPath(), "C:");
}

}  // namespace
