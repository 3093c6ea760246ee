// The sdl display's keys and buttons: virtual keys from the host's key symbols, so that a
// letter key is the letter the user's layout puts there, and from the key's position for the
// keys every layout shares (function keys, arrows, the keypad).
#pragma once

#include <SDL2/SDL.h>

#include "user/user_input.h"
#include "win_types.h"

struct DisplayKey {
  UINT virtualKey = 0;
  bool extended = false;  // the lParam bit of keys of the extended keyboard
};

// False for keys the programs have no virtual key for.
bool DisplayTranslateKey(SDL_Keycode symbol, SDL_Scancode position, DisplayKey& out);
bool DisplayTranslateButton(Uint8 button, UserMouseButton& out);
