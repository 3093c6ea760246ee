// Menu objects and the system menu: the standard items in their order, the frame's changes by
// position (Close at 6 replaced, Size at 2 deleted), item queries and their failures, states,
// reverting the system menu, and TrackPopupMenu's WM_COMMAND.
#include "nonclient_fixture.h"

#include "kernel/handle_table.h"

namespace {

using MenuTest = NonClientTest;

struct Item {
  UINT id;
  std::string text;
};

std::vector<Item> ItemsOf(HMENU menu) {
  std::vector<Item> out;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[64];
    GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    out.push_back(Item{GetMenuItemID(menu, i), text});
  }
  return out;
}

void ExpectItems(HMENU menu, const std::vector<Item>& expected) {
  const std::vector<Item> items = ItemsOf(menu);
  ASSERT_EQ(items.size(), expected.size());
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].id, expected[i].id);
    EXPECT_EQ(items[i].text, expected[i].text);
  }
}

TEST_F(MenuTest, TheSystemMenuHasTheStandardItemsInOrder) {
  HWND w = Frame();
  HMENU menu = GetSystemMenu(w, FALSE);
  ASSERT_NE(menu, 0);
  EXPECT_EQ(GetSystemMenu(w, FALSE), menu);  // the same copy every time
  ExpectItems(menu, {{SC_RESTORE, "&Restore"},
                     {SC_MOVE, "&Move"},
                     {SC_SIZE, "&Size"},
                     {SC_MINIMIZE, "Mi&nimize"},
                     {SC_MAXIMIZE, "Ma&ximize"},
                     {0, ""},
                     {SC_CLOSE, "&Close\tAlt+F4"},
                     {0, ""},
                     {SC_TASKLIST, "S&witch To...\tCtrl+Esc"}});
  EXPECT_EQ(GetMenuState(menu, 5, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  // A window without WS_SYSMENU has none.
  HWND plain = CreateWindow("LogWnd", "", WS_POPUP, 0, 0, 10, 10, 0, 0, kTestInstance, nullptr);
  EXPECT_EQ(GetSystemMenu(plain, FALSE), 0);
}

TEST_F(MenuTest, TheFramesChangesByPositionKeepTheCloseCommand) {
  HWND w = Frame(0, 0, WS_VISIBLE);
  HMENU menu = GetSystemMenu(w, FALSE);
  ASSERT_TRUE(ModifyMenu(menu, 6, MF_BYPOSITION | MF_STRING, SC_CLOSE, "&Close Brightfell"));
  ASSERT_TRUE(DeleteMenu(menu, 2, MF_BYPOSITION));
  ExpectItems(menu, {{SC_RESTORE, "&Restore"},
                     {SC_MOVE, "&Move"},
                     {SC_MINIMIZE, "Mi&nimize"},
                     {SC_MAXIMIZE, "Ma&ximize"},
                     {0, ""},
                     {SC_CLOSE, "&Close Brightfell"},
                     {0, ""},
                     {SC_TASKLIST, "S&witch To...\tCtrl+Esc"}});
  // The changed item still closes, by its own letter.
  Pump();
  AltKey(VK_SPACE);
  Key('C');
  Pump();
  EXPECT_EQ(SysCommands(w), (std::vector<WPARAM>{SC_KEYMENU, SC_CLOSE}));
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(MenuTest, InsertAppendModifyDeleteAndTheirFailures) {
  HMENU menu = CreatePopupMenu();
  ASSERT_NE(menu, 0);
  EXPECT_TRUE(AppendMenu(menu, MF_STRING, 10, "Ten"));
  EXPECT_TRUE(AppendMenu(menu, MF_SEPARATOR, 0, nullptr));
  EXPECT_TRUE(InsertMenu(menu, 0, MF_BYPOSITION | MF_STRING, 5, "Five"));
  EXPECT_TRUE(InsertMenu(menu, 99, MF_BYPOSITION | MF_STRING, 20, "Twenty"));  // past the end appends
  EXPECT_TRUE(InsertMenu(menu, 10, MF_BYCOMMAND | MF_STRING, 7, "Seven"));     // before command 10
  ExpectItems(menu, {{5, "Five"}, {7, "Seven"}, {10, "Ten"}, {0, ""}, {20, "Twenty"}});
  EXPECT_FALSE(InsertMenu(menu, 99, MF_BYCOMMAND | MF_STRING, 1, "x"));  // no command 99
  EXPECT_TRUE(ModifyMenu(menu, 10, MF_BYCOMMAND | MF_STRING, 11, "Eleven"));
  EXPECT_EQ(GetMenuItemID(menu, 2), 11u);
  EXPECT_FALSE(ModifyMenu(menu, 10, MF_BYCOMMAND | MF_STRING, 12, "gone"));
  EXPECT_TRUE(DeleteMenu(menu, 3, MF_BYPOSITION));
  EXPECT_FALSE(DeleteMenu(menu, 4, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(menu), 4);
  EXPECT_EQ(GetMenuItemID(menu, 4), 0xFFFFFFFFu);
  EXPECT_EQ(GetMenuItemID(menu, -1), 0xFFFFFFFFu);

  // Strings are cut to the buffer.
  char small[4];
  EXPECT_EQ(GetMenuString(menu, 11, small, sizeof small, MF_BYCOMMAND), 3);
  EXPECT_STREQ(small, "Ele");
  EXPECT_EQ(GetMenuString(menu, 99, small, sizeof small, MF_BYCOMMAND), 0);

  // States: previous state as the result, -1 for a missing item.
  EXPECT_EQ(EnableMenuItem(menu, 5, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(menu, 5, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(menu, 99, MF_BYCOMMAND | MF_GRAYED), -1);
  EXPECT_EQ(CheckMenuItem(menu, 1, MF_BYPOSITION | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(GetMenuState(menu, 7, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));

  // A pop-up item: found by command inside it, destroyed with its parent.
  HMENU sub = CreatePopupMenu();
  AppendMenu(sub, MF_STRING, 100, "Hundred");
  EXPECT_TRUE(AppendMenu(menu, MF_POPUP, sub, "Sub"));
  EXPECT_EQ(GetSubMenu(menu, 4), sub);
  EXPECT_EQ(GetMenuItemID(menu, 4), 0xFFFFFFFFu);
  EXPECT_EQ(GetMenuState(menu, 4, MF_BYPOSITION) >> 8, 1u);
  EXPECT_EQ(EnableMenuItem(menu, 100, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(GetMenuState(sub, 0, MF_BYPOSITION), static_cast<UINT>(MF_GRAYED));
  EXPECT_FALSE(AppendMenu(menu, MF_POPUP, 0x7777, "not a menu"));
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_FALSE(DestroyMenu(menu));

  // Stale and wrong-kind handles fail.
  EXPECT_EQ(GetMenuItemCount(menu), -1);
  EXPECT_FALSE(AppendMenu(menu, MF_STRING, 1, "x"));
  EXPECT_EQ(GetMenuItemCount(static_cast<HMENU>(GetDesktopWindow())), -1);
}

TEST_F(MenuTest, RevertingTheSystemMenuGivesAFreshCopy) {
  HWND w = Frame();
  HMENU menu = GetSystemMenu(w, FALSE);
  DeleteMenu(menu, 2, MF_BYPOSITION);
  EXPECT_EQ(GetSystemMenu(w, TRUE), 0);
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_EQ(GetMenuItemCount(GetSystemMenu(w, FALSE)), 9);
  // The copy goes with its window.
  const int menus = HandleCount(HandleKind::Menu);
  DestroyWindow(w);
  EXPECT_EQ(HandleCount(HandleKind::Menu), menus - 1);
}

TEST_F(MenuTest, TrackPopupMenuPostsTheChosenCommand) {
  HWND w = Small(0, 0, "W", WS_VISIBLE);
  Pump();
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING | MF_GRAYED, 1, "&Grey");
  AppendMenu(menu, MF_STRING, 2, "&Open");
  AppendMenu(menu, MF_STRING, 3, "&Print");
  Key('G');      // greyed: nothing
  Key(VK_DOWN);  // from the first item to Open
  Key(VK_RETURN);
  EXPECT_TRUE(TrackPopupMenu(menu, TPM_LEFTALIGN, 100, 100, 0, w, nullptr));
  MessageLog().clear();
  Pump();
  ASSERT_EQ(CountOf(w, WM_COMMAND), 1);
  for (const LoggedMessage& m : MessageLog()) {
    if (m.message == WM_COMMAND) {
      EXPECT_EQ(m.wParam, 2u);
    }
  }
  DestroyMenu(menu);
}

}  // namespace
