// Keyboard internals: the US layout's scan codes and characters, and the key state that
// GetKeyState reports.
#pragma once

#include <cstdint>
#include <string>

#include "win_user.h"

// The set-1 scan code of `virtualKey` on a US keyboard (0 when it has none).
UINT UserKeyboardScanCode(UINT virtualKey);
// The GetKeyState byte (0x80 down, 0x01 toggled) as of the last input message taken.
uint8_t UserSyncKeyState(UINT virtualKey);
// The characters a host key made (UserInputHostKey), as the task took the key-down.
struct UserHostKeyText {
  bool fromHost = false;
  std::string text;  // code page 1252
  int refused = 0;
};
// True when `msg` is the key-down last taken and came from such a host; its characters.
bool UserTakenHostKeyText(const MSG& msg, UserHostKeyText& out);
// The screen that confines the pointer.
void UserInputSetScreen(const RECT& screen);
