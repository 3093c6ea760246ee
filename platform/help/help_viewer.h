// The help engine's viewer: one window a help file, in a task of its own (so that it stays
// usable while the program that asked for it sits in a modal loop), with a button bar
// (Contents, Search, Back, << and >>), the topic's title and its text with links, scrolled
// with its scroll bar or the keys.
//
// Keys: Tab and Shift+Tab pick the next and previous link, Enter follows it, Backspace goes
// back, the arrows, Page Up/Down, Home and End scroll, Alt with a button's underlined letter
// pushes it, Escape closes the window.
#pragma once

#include <memory>
#include <string>

#include "help/help_file.h"
#include "win_types.h"

// Where a viewer stands when it opens, in screen pixels (the window, frame included).
inline constexpr int kHelpViewerLeft = 100;
inline constexpr int kHelpViewerTop = 30;
inline constexpr int kHelpViewerWidth = 520;
inline constexpr int kHelpViewerHeight = 420;

// The viewer showing the file at canonical DOS path `dosPath`, or 0.
HWND HelpViewerFind(const std::string& dosPath);

// Shows `file` (read from `dosPath`) at topic `topic` in a new viewer task owned by `owner`
// (HELP_QUIT from that task closes it). Returns once the window is there, handling the
// messages other tasks send the caller meanwhile. False when it could not be made.
bool HelpViewerOpen(const std::string& dosPath, std::shared_ptr<const HelpFile> file, int topic, HTASK owner);

// Brings `viewer` to the front at topic `topic` (a later WinHelp for the same file).
void HelpViewerShowTopic(HWND viewer, int topic);

// Asks every viewer owned by `owner` to close.
void HelpViewerCloseOwnedBy(HTASK owner);
