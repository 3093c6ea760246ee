// The list of the help engine's search box: a bordered child window of text lines, one of
// them selected, moved with the mouse, the arrow keys, Page Up/Down, Home and End, with a
// scroll bar when the items do not all fit. It tells its parent WM_COMMAND(id,
// MAKELPARAM(list, code)) with HELP_LIST_SELCHANGE when the selection moves and
// HELP_LIST_DBLCLK on a double click.
#pragma once

#include <string>
#include <vector>

#include "win_types.h"

inline constexpr const char kHelpListClass[] = "BrightfellHelpList";
inline constexpr WORD HELP_LIST_SELCHANGE = 1;
inline constexpr WORD HELP_LIST_DBLCLK = 2;

// Registers the class for the calling task (once). False when it cannot be.
bool HelpListRegister();

// Puts `items` into the list, selects the first (none when empty) and shows it from the top.
void HelpListSetItems(HWND list, std::vector<std::string> items);

// Selects item `index` (clamped), scrolled into view; tells the parent when it changed.
void HelpListSelect(HWND list, int index);

// The selected item, -1 when the list is empty.
int HelpListSelection(HWND list);
