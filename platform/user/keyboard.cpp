// Key translation: the US layout's characters for WM_KEYDOWN / WM_SYSKEYDOWN (TranslateMessage
// posts WM_CHAR, WM_SYSCHAR, WM_DEADCHAR or WM_SYSDEADCHAR ahead of the queue), dead keys
// composing ANSI accented letters, and scan codes.
#include <array>
#include <map>
#include <string_view>

#include "kernel/task.h"
#include "user/user_input.h"
#include "user/user_keyboard.h"
#include "user/user_window.h"

namespace {

struct OemKey {
  UINT key;
  char plain;
  char shifted;
  char control;  // 0: none
};
constexpr std::array<OemKey, 11> kOemKeys = {{
    {VK_OEM_1, ';', ':', 0},
    {VK_OEM_PLUS, '=', '+', 0},
    {VK_OEM_COMMA, ',', '<', 0},
    {VK_OEM_MINUS, '-', '_', 0x1F},
    {VK_OEM_PERIOD, '.', '>', 0},
    {VK_OEM_2, '/', '?', 0},
    {VK_OEM_3, '`', '~', 0},
    {VK_OEM_4, '[', '{', 0x1B},
    {VK_OEM_5, '\\', '|', 0x1C},
    {VK_OEM_6, ']', '}', 0x1D},
    {VK_OEM_7, '\'', '"', 0},
}};
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

// Accents: the character a dead key stands for, and the ANSI letters it makes.
struct Accent {
  char accent;
  uint8_t ansi;               // the accent alone (after Space, or before a letter it misses)
  std::string_view letters;   // base letters ...
  std::string_view composed;  // ... and what each becomes (code page 1252)
};
const std::array<Accent, 5> kAccents = {{
    {'`', 0x60, "aeiouAEIOU", "\xE0\xE8\xEC\xF2\xF9\xC0\xC8\xCC\xD2\xD9"},
    {'\'', 0xB4, "aeiouyAEIOUY", "\xE1\xE9\xED\xF3\xFA\xFD\xC1\xC9\xCD\xD3\xDA\xDD"},
    {'^', 0x5E, "aeiouAEIOU", "\xE2\xEA\xEE\xF4\xFB\xC2\xCA\xCE\xD4\xDB"},
    {'~', 0x7E, "anoANO", "\xE3\xF1\xF5\xC3\xD1\xD5"},
    {'"', 0xA8, "aeiouyAEIOU", "\xE4\xEB\xEF\xF6\xFC\xFF\xC4\xCB\xCF\xD6\xDC"},
}};

struct KeyboardState {
  std::map<std::pair<UINT, bool>, char> deadKeys;
  char pendingAccent = 0;
};

KeyboardState& Keyboard() {
  static KeyboardState state;
  return state;
}

const Accent* FindAccent(char accent) {
  for (const Accent& a : kAccents)
    if (a.accent == accent) return &a;
  return nullptr;
}

bool Down(UINT key) { return (UserSyncKeyState(key) & 0x80) != 0; }
bool Toggled(UINT key) { return (UserSyncKeyState(key) & 0x01) != 0; }

// The character of `key` in the current key state, -1 when it makes none.
int CharacterOf(UINT key) {
  const bool shift = Down(VK_SHIFT);
  const bool control = Down(VK_CONTROL);
  if (key >= 'A' && key <= 'Z') {
    if (control) return static_cast<int>(key - 'A' + 1);
    const bool upper = shift != Toggled(VK_CAPITAL);
    return static_cast<int>(upper ? key : key - 'A' + 'a');
  }
  if (key >= '0' && key <= '9') {
    if (control) return -1;
    return shift ? kShiftedDigits[key - '0'] : static_cast<int>(key);
  }
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
    return Toggled(VK_NUMLOCK) ? static_cast<int>('0' + key - VK_NUMPAD0) : -1;
  switch (key) {
    case VK_SPACE:
      return ' ';
    case VK_RETURN:
      return control ? '\n' : '\r';
    case VK_BACK:
      return control ? 0x7F : '\b';
    case VK_TAB:
      return control ? -1 : '\t';
    case VK_ESCAPE:
      return 0x1B;
    case VK_CANCEL:
      return 0x03;
    case VK_MULTIPLY:
      return '*';
    case VK_ADD:
      return '+';
    case VK_SUBTRACT:
      return '-';
    case VK_DIVIDE:
      return '/';
    case VK_DECIMAL:
      return Toggled(VK_NUMLOCK) ? '.' : -1;
    default:
      break;
  }
  for (const OemKey& oem : kOemKeys)
    if (oem.key == key) {
      if (control) return oem.control != 0 ? oem.control : -1;
      return static_cast<uint8_t>(shift ? oem.shifted : oem.plain);
    }
  return -1;
}

void PostFront(Task* task, const MSG& msg) {
  task->posted.push_front(msg);
  SessionWake();
}

// Keys whose characters no host text carries: the host makes text only of printable
// characters, so these keep the table's control characters.
bool MakesControlCharacter(UINT key) {
  return key == VK_RETURN || key == VK_BACK || key == VK_TAB || key == VK_ESCAPE || key == VK_CANCEL;
}

// A key-down of a host that made its characters from the user's layout: those characters
// (in order, ahead of the queue), a beep for any the code page lacks, and the table's
// character only for control keys and Ctrl or Alt combinations that made no text.
BOOL TranslateHostKey(Task* task, const MSG* msg, const UserHostKeyText& host, UINT charMessage) {
  auto make = [&](int ch) {
    return MSG{msg->hwnd, charMessage, static_cast<WPARAM>(static_cast<uint8_t>(ch)), msg->lParam, msg->time, msg->pt};
  };
  if (host.refused > 0) MessageBeep(0);
  if (!host.text.empty()) {
    for (auto ch = host.text.rbegin(); ch != host.text.rend(); ++ch) PostFront(task, make(static_cast<uint8_t>(*ch)));
    return TRUE;
  }
  const UINT key = static_cast<UINT>(msg->wParam) & 0xFF;
  if (!MakesControlCharacter(key) && !Down(VK_CONTROL) && !Down(VK_MENU)) return host.refused > 0;
  const int ch = CharacterOf(key);
  if (ch < 0) return host.refused > 0;
  PostFront(task, make(ch));
  return TRUE;
}

}  // namespace

UINT UserKeyboardScanCode(UINT key) {
  static const std::map<UINT, UINT> kScan = [] {
    std::map<UINT, UINT> m;
    const std::string_view rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const UINT starts[] = {16, 30, 44};
    for (int r = 0; r < 3; ++r)
      for (size_t i = 0; i < rows[r].size(); ++i) m[static_cast<UINT>(rows[r][i])] = starts[r] + static_cast<UINT>(i);
    for (UINT d = 1; d <= 9; ++d) m['0' + d] = d + 1;
    m['0'] = 11;
    const std::pair<UINT, UINT> others[] = {
        {VK_ESCAPE, 1}, {VK_OEM_MINUS, 12}, {VK_OEM_PLUS, 13},  {VK_BACK, 14},       {VK_TAB, 15},    {VK_OEM_4, 26},
        {VK_OEM_6, 27}, {VK_RETURN, 28},    {VK_CONTROL, 29},   {VK_OEM_1, 39},      {VK_OEM_7, 40},  {VK_OEM_3, 41},
        {VK_SHIFT, 42}, {VK_OEM_5, 43},     {VK_OEM_COMMA, 51}, {VK_OEM_PERIOD, 52}, {VK_OEM_2, 53},  {VK_MULTIPLY, 55},
        {VK_MENU, 56},  {VK_SPACE, 57},     {VK_CAPITAL, 58},   {VK_NUMLOCK, 69},    {VK_SCROLL, 70}, {VK_HOME, 71},
        {VK_UP, 72},    {VK_PRIOR, 73},     {VK_SUBTRACT, 74},  {VK_LEFT, 75},       {VK_RIGHT, 77},  {VK_ADD, 78},
        {VK_END, 79},   {VK_DOWN, 80},      {VK_NEXT, 81},      {VK_INSERT, 82},     {VK_DELETE, 83}, {VK_F11, 87},
        {VK_F12, 88}};
    for (const auto& [vk, scan] : others) m[vk] = scan;
    for (UINT f = 0; f < 10; ++f) m[VK_F1 + f] = 59 + f;
    return m;
  }();
  auto it = kScan.find(key);
  return it != kScan.end() ? it->second : 0;
}

void UserKeyboardSetDeadKey(UINT virtualKey, bool shifted, char accent) {
  if (FindAccent(accent) == nullptr) return;
  Keyboard().deadKeys[{virtualKey & 0xFF, shifted}] = accent;
}

void UserKeyboardClearDeadKeys() {
  Keyboard().deadKeys.clear();
  Keyboard().pendingAccent = 0;
}

extern "C" {

BOOL WINAPI TranslateMessage(const MSG* msg) {
  Task* task = TaskCurrent();
  if (msg == nullptr) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  const bool system = msg->message == WM_SYSKEYDOWN;
  const UINT key = static_cast<UINT>(msg->wParam) & 0xFF;
  KeyboardState& k = Keyboard();
  auto make = [&](UINT message, int ch) {
    return MSG{msg->hwnd, message, static_cast<WPARAM>(static_cast<uint8_t>(ch)), msg->lParam, msg->time, msg->pt};
  };
  const UINT charMessage = system ? WM_SYSCHAR : WM_CHAR;
  if (UserHostKeyText host; UserTakenHostKeyText(*msg, host)) {
    k.pendingAccent = 0;
    return TranslateHostKey(task, msg, host, charMessage);
  }

  if (auto dead = k.deadKeys.find({key, Down(VK_SHIFT)}); dead != k.deadKeys.end() && !Down(VK_CONTROL)) {
    if (k.pendingAccent != 0) {
      // Two dead keys: the first accent stands alone, the second waits.
      PostFront(task, make(charMessage, FindAccent(k.pendingAccent)->ansi));
    }
    k.pendingAccent = dead->second;
    PostFront(task, make(system ? WM_SYSDEADCHAR : WM_DEADCHAR, FindAccent(dead->second)->ansi));
    return TRUE;
  }
  const int ch = CharacterOf(key);
  if (ch < 0) return FALSE;
  if (k.pendingAccent != 0) {
    const Accent* accent = FindAccent(k.pendingAccent);
    k.pendingAccent = 0;
    if (ch == ' ') {
      PostFront(task, make(charMessage, accent->ansi));
      return TRUE;
    }
    const size_t at = accent->letters.find(static_cast<char>(ch));
    if (at != std::string_view::npos) {
      PostFront(task, make(charMessage, static_cast<uint8_t>(accent->composed[at])));
      return TRUE;
    }
    // No such letter: the accent, then the character, in that order.
    PostFront(task, make(charMessage, ch));
    PostFront(task, make(charMessage, accent->ansi));
    return TRUE;
  }
  PostFront(task, make(charMessage, ch));
  return TRUE;
}

}  // extern "C"
