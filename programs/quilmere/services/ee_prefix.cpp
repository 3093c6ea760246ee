// Reading a coded message: the buttons, default and sign named by its seven-character
// prefix, and the cutting of its body into the dialog's lines.
#include "services/ee_engine.h"

namespace {

constexpr int kFirstX = 90;  // slot 0 when all four slots hold buttons
constexpr int kButtonRowWidth = 315;
constexpr int kCentringPitch = 80;  // a button and its gap, for centring the row
constexpr char kDefaultMark = '*';
constexpr char kLineFeed = '\n';

struct Letter {
  char letter;
  WORD code;
};

constexpr Letter kButtonLetters[] = {
    {'S', EE_STOP}, {'R', EE_RETRY}, {'Y', EE_YES}, {'N', EE_NO}, {'A', EE_ALL}, {'O', EE_OKAY},
};

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

WORD ButtonOf(char c) {
  const char upper = ToUpper(c);
  for (const Letter& entry : kButtonLetters)
    if (entry.letter == upper) return entry.code;
  return EE_BUTTON_NONE;
}

EeSign SignOf(char c) {
  switch (c) {
    case 'H':
      return EE_SIGN_HAND;
    case 'L':
      return EE_SIGN_LIGHT;
    case 'Q':
      return EE_SIGN_QUESTION;
    case 'S':
      return EE_SIGN_STOP;
    default:
      return EE_SIGN_EXCLAMATION;
  }
}

}  // namespace

EeParseStatus EeParsePrefix(const char* text, EePrefix* prefix) {
  *prefix = EePrefix{};
  prefix->defaultSlot = EE_NO_DEFAULT;
  // At most one "*", so the slots read no further than character 4.
  int at = 0;
  for (int slot = 0; slot < EE_SLOT_COUNT; ++slot) {
    char c = text[at++];
    if (c == kDefaultMark) {
      if (prefix->defaultSlot != EE_NO_DEFAULT) return EE_PARSE_TWO_DEFAULTS;
      prefix->defaultSlot = slot;
      c = text[at++];
    }
    prefix->enabled[slot] = IsUpper(c) ? TRUE : FALSE;
    prefix->code[slot] = ButtonOf(c);
    if (prefix->code[slot] != EE_BUTTON_NONE) ++prefix->buttonCount;
  }
  prefix->sign = SignOf(text[EE_SIGN_INDEX]);
  if (prefix->buttonCount == 0) return EE_PARSE_NO_BUTTON;
  prefix->firstX = prefix->buttonCount == EE_SLOT_COUNT
                       ? kFirstX
                       : kFirstX + (kButtonRowWidth - kCentringPitch * prefix->buttonCount) / 2;
  return EE_PARSE_OK;
}

int EeSplitLines(char* message, const char* lines[EE_LINE_MAX]) {
  for (int i = 0; i < EE_LINE_MAX; ++i) lines[i] = nullptr;
  // A message cut short by its formatting keeps an empty first line, never one past its end.
  int length = 0;
  while (message[length] != '\0') ++length;
  const int bodyStart = length < EE_PREFIX_LENGTH ? length : EE_PREFIX_LENGTH;
  lines[0] = message + bodyStart;
  int count = 1;
  for (int at = EE_PREFIX_LENGTH + 1; at < length; ++at) {
    if (message[at] != kLineFeed) continue;
    message[at] = '\0';
    if (count == EE_LINE_MAX) break;  // the rest after the fourth line is dropped
    lines[count++] = message + at + 1;
  }
  return count;
}
