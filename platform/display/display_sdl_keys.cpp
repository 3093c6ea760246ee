// Virtual keys of the sdl display (see display_sdl_keys.h).
#include "display/display_sdl_keys.h"

#include "win_user.h"

namespace {

// Turns SDL key and mouse events into the virtual keys and button values of the Windows side.
// DisplayTranslateKey clears its result, then tries the layout's symbol, first as a letter and
// then in kSymbolKeys, and hands whatever remains to ByPosition, which works out runs of
// consecutive scancodes and looks up the rest in kPositionKeys. The tables are constant and no
// state is kept between calls. Mouse buttons go through a separate switch.
struct PositionKey {
  SDL_Scancode position;
  UINT virtualKey;
  // Tells apart keys that share a virtual key: the main Return and the keypad's Enter both give
  // VK_RETURN, but only the latter is extended. The two Shift keys are both false, so they come
  // out identical.
  bool extended;
};

// By position: keys whose meaning no layout changes, and the US punctuation keys for symbols
// that are no US punctuation (an umlaut key keeps the virtual key of its place).
constexpr PositionKey kPositionKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, false},
    {SDL_SCANCODE_TAB, VK_TAB, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, false},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_5, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, true},
    {SDL_SCANCODE_HOME, VK_HOME, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, true},
    {SDL_SCANCODE_END, VK_END, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, true},
    {SDL_SCANCODE_UP, VK_UP, true},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, false},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, true},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, false},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, false},
    {SDL_SCANCODE_LALT, VK_MENU, false},
    {SDL_SCANCODE_RALT, VK_MENU, true},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, false},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, false},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, false},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, false},
};

// By symbol: the US punctuation, wherever the layout puts it.
struct SymbolKey {
  SDL_Keycode symbol;
  UINT virtualKey;
};
constexpr SymbolKey kSymbolKeys[] = {
    {SDLK_MINUS, VK_OEM_MINUS},    {SDLK_EQUALS, VK_OEM_PLUS}, {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_RIGHTBRACKET, VK_OEM_6}, {SDLK_BACKSLASH, VK_OEM_5}, {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_QUOTE, VK_OEM_7},        {SDLK_BACKQUOTE, VK_OEM_3}, {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_PERIOD, VK_OEM_PERIOD},  {SDLK_SLASH, VK_OEM_2},
};

// Only a table match writes `extended`; the computed ranges rely on the caller having cleared
// `out`. On false, `out` is left as it came in.
bool ByPosition(SDL_Scancode code, DisplayKey& out) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
    out.virtualKey = static_cast<UINT>('A' + (code - SDL_SCANCODE_A));
  } else if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
    // SDL numbers the digit row 1 to 9 and then 0, while the characters start at '0', so 0 needs
    // its own branch.
    out.virtualKey = static_cast<UINT>('1' + (code - SDL_SCANCODE_1));
  } else if (code == SDL_SCANCODE_0) {
    out.virtualKey = '0';
  } else if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
    out.virtualKey = static_cast<UINT>(VK_F1 + (code - SDL_SCANCODE_F1));
  } else if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
    // SDL_SCANCODE_KP_7 is 6 past KP_1, which gives VK_NUMPAD0 + 1 + 6, or VK_NUMPAD7. Num Lock
    // plays no part here.
    out.virtualKey = static_cast<UINT>(VK_NUMPAD0 + 1 + (code - SDL_SCANCODE_KP_1));
  } else if (code == SDL_SCANCODE_KP_0) {
    out.virtualKey = VK_NUMPAD0;
  } else {
    for (const PositionKey& k : kPositionKeys)
      if (k.position == code) {
        out.virtualKey = k.virtualKey;
        out.extended = k.extended;
        return true;
      }
    return false;
  }
  return true;
}

}  // namespace

bool DisplayTranslateKey(SDL_Keycode symbol, SDL_Scancode position, DisplayKey& out) {
  // Must come first: the letter and symbol paths set only `virtualKey`, so a reused `out` would
  // otherwise keep an old `extended`.
  out = DisplayKey{};
  // The keypad and the digit row keep their places (an AZERTY digit row still gives VK 1..0).
  const bool keypad = position >= SDL_SCANCODE_KP_DIVIDE && position <= SDL_SCANCODE_KP_PERIOD;
  if (!keypad && symbol >= SDLK_a && symbol <= SDLK_z) {
    out.virtualKey = static_cast<UINT>('A' + (symbol - SDLK_a));
    return true;
  }
  // On a French layout the 6 key yields '-'; without this test it would match SDLK_MINUS and give
  // VK_OEM_MINUS instead of '6'.
  const bool digitRow = position >= SDL_SCANCODE_1 && position <= SDL_SCANCODE_0;
  if (!keypad && !digitRow)
    for (const SymbolKey& k : kSymbolKeys)
      if (k.symbol == symbol) {
        out.virtualKey = k.virtualKey;
        return true;
      }
  // Also catches letter keys of non-Latin layouts: a Cyrillic symbol matches nothing above, so the
  // key at SDL_SCANCODE_Q gives 'Q'.
  return ByPosition(position, out);
}

// Unlike DisplayTranslateKey, this leaves `out` untouched when it returns false, as it does for
// the side buttons, so callers must check the result before reading it.
bool DisplayTranslateButton(Uint8 button, UserMouseButton& out) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      out = UserMouseButton::Left;
      return true;
    case SDL_BUTTON_RIGHT:
      out = UserMouseButton::Right;
      return true;
    case SDL_BUTTON_MIDDLE:
      out = UserMouseButton::Middle;
      return true;
    default:
      return false;
  }
}
