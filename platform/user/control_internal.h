// What the standard controls share: their per-window state tables, notifications and colour
// requests to the parent, the font a control draws with, and the window procedures the
// control classes are registered with.
#pragma once

#include <memory>
#include <unordered_map>

#include "user/user_window.h"
#include "win_dialog.h"
#include "win_font.h"
#include "win_gdi.h"

// Per-window state of one control class, keyed by window handle. An entry is made on
// WM_NCCREATE and goes on WM_NCDESTROY; an entry whose window went without its messages (its
// task ended) is never found again: `Get` checks that the window record is the same.
template <typename State>
struct ControlStates {
  struct Entry {
    const Window* window = nullptr;
    std::unique_ptr<State> state;
  };
  std::unordered_map<HWND, Entry> entries;

  State* Create(HWND hwnd) {
    Entry& e = entries[hwnd];
    e.window = UserWindow(hwnd);
    e.state = std::make_unique<State>();
    return e.state.get();
  }
  State* Get(HWND hwnd) {
    auto it = entries.find(hwnd);
    if (it == entries.end()) return nullptr;
    if (UserWindow(hwnd) != it->second.window) {
      entries.erase(it);
      return nullptr;
    }
    return it->second.state.get();
  }
  void Erase(HWND hwnd) { entries.erase(hwnd); }
};

// WM_COMMAND(id, MAKELPARAM(control, code)) to the control's parent.
void ControlNotify(HWND control, WORD code);

// Asks the parent for the colours of `control` (CTLCOLOR_* type): the parent's WM_CTLCOLOR
// answer sets the DC's colours and mode and gives the brush; without a parent, or when it
// answers no brush, the default procedure's colours are used.
HBRUSH ControlColor(HWND control, HDC hdc, int type);

// The font a control draws with: the one set by WM_SETFONT, else the system font.
HFONT ControlFont(HFONT set);

// The focus went to `control`: a control of a dialog tells the dialog manager, which moves
// the default push button's look.
void ControlFocusGained(HWND control);

// The window procedures of the control classes.
LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
