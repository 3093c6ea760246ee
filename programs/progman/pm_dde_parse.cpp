// DDE command strings taken apart, character by character; nothing of the text is trusted.
#include "pm_dde_parse.h"  // beside this file: the fuzz target builds it alone

#include <cctype>

namespace {

// Both limits bound what one string can make the parser store. Going over either, with a 65th
// command or a 17th argument, fails the whole string instead of dropping the surplus.
constexpr size_t kCommandsMax = 64;   // commands taken from one execute string
constexpr size_t kArgumentsMax = 16;  // arguments of one command

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void SkipBlanks(const std::string& text, size_t& at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
}

// For a text of blanks only, `start` runs up to `end`, the second loop stops at once and the
// result is empty.
std::string Trimmed(const std::string& text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && IsBlank(text[start])) ++start;
  while (end > start && IsBlank(text[end - 1])) --end;
  return text.substr(start, end - start);
}

// One argument from `at` up to its comma or the closing parenthesis (not taken).
bool ParseArgument(const std::string& text, size_t& at, std::string& argument) {
  SkipBlanks(text, at);
  argument.clear();
  if (at < text.size() && text[at] == '"') {
    const size_t close = text.find('"', at + 1);
    if (close == std::string::npos) return false;
    argument = text.substr(at + 1, close - at - 1);
    at = close + 1;
    SkipBlanks(text, at);
    // After the closing quote only blanks may come before the comma or parenthesis, so "a"b is
    // refused. Success always leaves `at` on one of those two characters, which the caller then
    // reads without a bounds check.
    return at < text.size() && (text[at] == ',' || text[at] == ')');
  }
  const size_t start = at;
  while (at < text.size() && text[at] != ',' && text[at] != ')') {
    if (text[at] == '(' || text[at] == '[' || text[at] == ']' || text[at] == '"') return false;
    ++at;
  }
  if (at >= text.size()) return false;
  argument = Trimmed(text.substr(start, at - start));
  return true;
}

}  // namespace

bool PmParseDdeCommands(const std::string& text, std::vector<PmDdeCommand>& commands) {
  commands.clear();
  size_t at = 0;
  SkipBlanks(text, at);
  if (at >= text.size()) return false;
  while (at < text.size()) {
    if (text[at] != '[' || commands.size() >= kCommandsMax) return false;
    ++at;
    SkipBlanks(text, at);
    PmDdeCommand command;
    // The cast is needed because isalnum is undefined for negative values, which characters above
    // 127 have where char is signed.
    while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_'))
      command.name += text[at++];
    if (command.name.empty()) return false;
    SkipBlanks(text, at);
    if (at < text.size() && text[at] == '(') {
      ++at;
      SkipBlanks(text, at);
      // "()" is caught here because ParseArgument would give one empty argument for it, as it does
      // for the gap in "(a,,b)".
      if (at < text.size() && text[at] == ')') {
        ++at;
      } else {
        for (;;) {
          std::string argument;
          if (!ParseArgument(text, at, argument) || command.arguments.size() >= kArgumentsMax) return false;
          command.arguments.push_back(argument);
          // Steps past the comma or the parenthesis alike; only the parenthesis ends the list.
          if (text[at++] == ')') break;
        }
      }
      SkipBlanks(text, at);
    }
    if (at >= text.size() || text[at] != ']') return false;
    ++at;
    commands.push_back(std::move(command));
    SkipBlanks(text, at);
  }
  return true;
}
