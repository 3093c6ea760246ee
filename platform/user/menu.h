// Menu internals: the menu objects behind HMENU, shared by the menu API, the pop-up tracking
// and the system menu.
#pragma once

#include <string>
#include <vector>

#include "win_menu.h"

struct MenuItem {
  UINT flags = 0;  // MF_* state and kind bits (MF_BYPOSITION never kept)
  UINT id = 0;     // command id; 0 for separators and pop-ups
  HMENU popup = 0;
  std::string text;  // "&" marks the mnemonic; "\t" starts the accelerator text
};

struct Menu {
  HMENU handle = 0;
  bool popup = false;
  std::vector<MenuItem> items;
};

Menu* MenuFromHandle(HMENU menu);
// A new empty menu; nullptr when no handle is left.
Menu* MenuCreate(bool popup);
// The index of the item `item` names (by command or by position), -1 when none. By command,
// pop-up menus are searched too: `*owner` is set to the menu that holds it.
int MenuFindItem(Menu* menu, UINT item, UINT flags, Menu** owner);

// The mnemonic character (upper case) of an item's text, 0 when it has none.
char MenuMnemonic(const std::string& text);

// ---- Tracking (menu_popup.cpp) ---------------------------------------------------------------
struct MenuTrackRequest {
  HMENU menu = 0;
  HWND owner = 0;            // gets WM_INITMENU, WM_INITMENUPOPUP and WM_MENUSELECT
  POINT at{0, 0};            // screen: the menu's top-left corner (moved to stay on the screen)
  RECT anchor{0, 0, 0, 0};   // screen: what opened the menu; the menu goes above it when it
                             // does not fit below, and a click there does not cancel
  bool system = false;       // the system menu (MF_SYSMENU in WM_MENUSELECT)
  bool byMouse = false;      // opened by a button that is still down: its release chooses
  bool rightButton = false;  // the right button chooses too
  DWORD opened = 0;          // time of the click that opened it (0: by keyboard)
};
struct MenuTrackResult {
  bool chosen = false;
  UINT id = 0;
  bool anchorDoubleClick = false;  // a second click on the anchor within the double-click time
};
MenuTrackResult MenuTrack(const MenuTrackRequest& request);
// As MenuTrack with `at` as the menu's top-left, top-centre or top-right (TPM_*ALIGN).
MenuTrackResult MenuTrackAligned(const MenuTrackRequest& request, UINT align);
// The size (pixels, frame included) the pop-up menu takes on the screen.
SIZE MenuPopupSize(HMENU menu);
