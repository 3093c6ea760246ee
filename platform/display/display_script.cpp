// The script language of scripted input: lines taken apart into commands, every mistake
// reported with its line.
#include <cctype>
#include <charconv>
#include <cstring>

#include "display/display_script.h"
#include "win_user.h"

namespace {

constexpr int kCoordinateMin = -32768;  // what a 16-bit screen coordinate holds
constexpr int kCoordinateMax = 32767;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A line's words: blanks separate them, a word in double quotes may hold blanks and the
// escapes \" \\ \n \t; an unquoted # starts a comment. `quoted` tells which words were.
struct Words {
  std::vector<std::string> words;
  std::vector<bool> quoted;
};

bool SplitLine(const std::string& line, Words& out, std::string& error) {
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string word;
      ++i;
      bool closed = false;
      while (i < n) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\') {
          if (i >= n) break;
          const char e = line[i++];
          switch (e) {
            case 'n':
              d = '\n';
              break;
            case 't':
              d = '\t';
              break;
            case '"':
            case '\\':
              d = e;
              break;
            default:
              error = std::string("unknown escape \\") + e + " in quoted text";
              return false;
          }
        }
        word += d;
      }
      if (!closed) {
        error = "quoted text has no closing \"";
        return false;
      }
      out.words.push_back(word);
      out.quoted.push_back(true);
    } else {
      size_t start = i;
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') ++i;
      out.words.push_back(line.substr(start, i - start));
      out.quoted.push_back(false);
    }
  }
  return true;
}

bool ParseInt(const std::string& word, int low, int high, int& value) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  return ec == std::errc() && ptr == end && value >= low && value <= high;
}

struct KeyName {
  const char* name;
  UINT virtualKey;
  bool extended;
};

constexpr KeyName kKeyNames[] = {
    {"enter", VK_RETURN, false},   {"escape", VK_ESCAPE, false}, {"tab", VK_TAB, false},
    {"backspace", VK_BACK, false}, {"delete", VK_DELETE, true},  {"insert", VK_INSERT, true},
    {"home", VK_HOME, true},       {"end", VK_END, true},        {"pageup", VK_PRIOR, true},
    {"pagedown", VK_NEXT, true},   {"left", VK_LEFT, true},      {"right", VK_RIGHT, true},
    {"up", VK_UP, true},           {"down", VK_DOWN, true},      {"space", VK_SPACE, false},
    {"ctrl", VK_CONTROL, false},   {"shift", VK_SHIFT, false},   {"alt", VK_MENU, false},
};

bool ParseKeyName(const std::string& word, ScriptKeyStroke& key) {
  const std::string name = Lower(word);
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    key.virtualKey = static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
    return true;
  }
  for (const KeyName& k : kKeyNames) {
    if (name == k.name) {
      key.virtualKey = k.virtualKey;
      key.extended = k.extended;
      return true;
    }
  }
  int number = 0;
  if (name.size() >= 2 && name[0] == 'f' && ParseInt(name.substr(1), 1, 12, number)) {
    key.virtualKey = static_cast<UINT>(VK_F1 + number - 1);
    return true;
  }
  return false;
}

// The US layout's punctuation: the character without and with Shift on each key.
struct PunctuationKey {
  char plain;
  char shifted;
  UINT virtualKey;
};

constexpr PunctuationKey kPunctuation[] = {
    {';', ':', VK_OEM_1},      {'=', '+', VK_OEM_PLUS}, {',', '<', VK_OEM_COMMA}, {'-', '_', VK_OEM_MINUS},
    {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},    {'`', '~', VK_OEM_3},     {'[', '{', VK_OEM_4},
    {'\\', '|', VK_OEM_5},     {']', '}', VK_OEM_6},    {'\'', '"', VK_OEM_7},
};
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

bool KeyForCharacter(char c, ScriptKeyStroke& key) {
  key = ScriptKeyStroke();
  const unsigned char u = static_cast<unsigned char>(c);
  if (std::islower(u)) {
    key.virtualKey = static_cast<UINT>(std::toupper(u));
  } else if (std::isupper(u)) {
    key.virtualKey = u;
    key.shift = true;
  } else if (std::isdigit(u)) {
    key.virtualKey = u;
  } else if (c == ' ') {
    key.virtualKey = VK_SPACE;
  } else if (c == '\n') {
    key.virtualKey = VK_RETURN;
  } else if (c == '\t') {
    key.virtualKey = VK_TAB;
  } else if (const char* digit = c != '\0' ? std::strchr(kShiftedDigits, c) : nullptr) {
    key.virtualKey = static_cast<UINT>('0' + (digit - kShiftedDigits));
    key.shift = true;
  } else {
    for (const PunctuationKey& p : kPunctuation) {
      if (c == p.plain || c == p.shifted) {
        key.virtualKey = p.virtualKey;
        key.shift = c == p.shifted;
        return true;
      }
    }
    return false;
  }
  return true;
}

bool ParseButton(const std::string& word, UserMouseButton& button) {
  const std::string name = Lower(word);
  if (name == "left") {
    button = UserMouseButton::Left;
  } else if (name == "right") {
    button = UserMouseButton::Right;
  } else {
    return false;
  }
  return true;
}

bool ParseModifier(const std::string& word, ScriptKeyStroke& key) {
  const std::string name = Lower(word);
  if (name == "ctrl") {
    key.virtualKey = VK_CONTROL;
  } else if (name == "shift") {
    key.virtualKey = VK_SHIFT;
  } else if (name == "alt") {
    key.virtualKey = VK_MENU;
  } else {
    return false;
  }
  return true;
}

struct CommandForm {
  const char* name;
  ScriptOp op;
  int minArgs;
  int maxArgs;
  const char* usage;
};

constexpr CommandForm kCommands[] = {
    {"wait", ScriptOp::Wait, 1, 1, "wait MS"},
    {"idle", ScriptOp::Idle, 0, 0, "idle"},
    {"move", ScriptOp::Move, 2, 2, "move X Y"},
    {"down", ScriptOp::Down, 1, 1, "down left|right"},
    {"up", ScriptOp::Up, 1, 1, "up left|right"},
    {"click", ScriptOp::Click, 2, 3, "click X Y [left|right]"},
    {"dblclick", ScriptOp::DoubleClick, 2, 2, "dblclick X Y"},
    {"drag", ScriptOp::Drag, 4, 6, "drag X1 Y1 X2 Y2 [ctrl] [shift]"},
    {"key", ScriptOp::Key, 1, 1, "key NAME"},
    {"keydown", ScriptOp::KeyDown, 1, 1, "keydown NAME"},
    {"keyup", ScriptOp::KeyUp, 1, 1, "keyup NAME"},
    {"type", ScriptOp::Type, 1, 1, "type \"TEXT\""},
    {"hold", ScriptOp::Hold, 1, 1, "hold ctrl|shift|alt"},
    {"release", ScriptOp::Release, 1, 1, "release ctrl|shift|alt"},
    {"screenshot", ScriptOp::Screenshot, 1, 1, "screenshot FILE.png"},
    {"quit", ScriptOp::Quit, 0, 0, "quit"},
};

bool ParsePoint(const std::vector<std::string>& args, size_t at, int& x, int& y, std::string& error) {
  if (!ParseInt(args[at], kCoordinateMin, kCoordinateMax, x) ||
      !ParseInt(args[at + 1], kCoordinateMin, kCoordinateMax, y)) {
    error = "\"" + args[at] + " " + args[at + 1] + "\" is not a point (two whole numbers)";
    return false;
  }
  return true;
}

// Fills `command` from the arguments of its form; false with `error` when they do not fit.
bool ParseArguments(const CommandForm& form, const Words& line, ScriptCommand& command, std::string& error) {
  const std::vector<std::string> args(line.words.begin() + 1, line.words.end());
  switch (form.op) {
    case ScriptOp::Wait:
      if (!ParseInt(args[0], 0, kScriptMaxWaitMs, command.milliseconds)) {
        error = "\"" + args[0] + "\" is not a time in milliseconds (0 to " + std::to_string(kScriptMaxWaitMs) + ")";
        return false;
      }
      return true;
    case ScriptOp::Idle:
    case ScriptOp::Quit:
      return true;
    case ScriptOp::Move:
    case ScriptOp::DoubleClick:
      return ParsePoint(args, 0, command.x1, command.y1, error);
    case ScriptOp::Click:
      if (!ParsePoint(args, 0, command.x1, command.y1, error)) return false;
      if (args.size() == 3 && !ParseButton(args[2], command.button)) {
        error = "\"" + args[2] + "\" is no mouse button (left or right)";
        return false;
      }
      return true;
    case ScriptOp::Down:
    case ScriptOp::Up:
      if (!ParseButton(args[0], command.button)) {
        error = "\"" + args[0] + "\" is no mouse button (left or right)";
        return false;
      }
      return true;
    case ScriptOp::Drag:
      if (!ParsePoint(args, 0, command.x1, command.y1, error) || !ParsePoint(args, 2, command.x2, command.y2, error))
        return false;
      for (size_t i = 4; i < args.size(); ++i) {
        const std::string name = Lower(args[i]);
        bool& flag = name == "ctrl" ? command.ctrl : command.shift;
        if ((name != "ctrl" && name != "shift") || flag) {
          error = "\"" + args[i] + "\" is not ctrl or shift (each at most once)";
          return false;
        }
        flag = true;
      }
      return true;
    case ScriptOp::Key:
    case ScriptOp::KeyDown:
    case ScriptOp::KeyUp: {
      ScriptKeyStroke key;
      if (line.quoted[1] || !ParseKeyName(args[0], key)) {
        error = "\"" + args[0] + "\" is no key name";
        return false;
      }
      command.keys.push_back(key);
      return true;
    }
    case ScriptOp::Hold:
    case ScriptOp::Release: {
      ScriptKeyStroke key;
      if (!ParseModifier(args[0], key)) {
        error = "\"" + args[0] + "\" is not ctrl, shift or alt";
        return false;
      }
      command.keys.push_back(key);
      return true;
    }
    case ScriptOp::Type:
      if (!line.quoted[1]) {
        error = "the text to type must stand in double quotes";
        return false;
      }
      for (char c : args[0]) {
        ScriptKeyStroke key;
        if (!KeyForCharacter(c, key)) {
          char code[8];
          std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(c));
          error = std::string("character ") + code + " cannot be typed on the keyboard";
          return false;
        }
        command.keys.push_back(key);
      }
      return true;
    case ScriptOp::Screenshot:
      if (args[0].empty()) {
        error = "the screenshot needs a file name";
        return false;
      }
      command.text = args[0];
      return true;
  }
  return false;
}

}  // namespace

bool ScriptParse(const std::string& text, std::vector<ScriptCommand>& out, ScriptError& error) {
  out.clear();
  int lineNumber = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string lineText = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    Words line;
    std::string message;
    if (!SplitLine(lineText, line, message)) {
      error = {lineNumber, message};
      return false;
    }
    if (line.words.empty()) continue;
    const std::string name = Lower(line.words[0]);
    const CommandForm* form = nullptr;
    for (const CommandForm& f : kCommands)
      if (!line.quoted[0] && name == f.name) form = &f;
    if (form == nullptr) {
      error = {lineNumber, "unknown command \"" + line.words[0] + "\""};
      return false;
    }
    const int args = static_cast<int>(line.words.size()) - 1;
    if (args < form->minArgs || args > form->maxArgs) {
      error = {lineNumber, std::string("wrong number of arguments; the form is: ") + form->usage};
      return false;
    }
    ScriptCommand command;
    command.op = form->op;
    command.line = lineNumber;
    if (!ParseArguments(*form, line, command, message)) {
      error = {lineNumber, std::string(form->name) + ": " + message};
      return false;
    }
    out.push_back(std::move(command));
  }
  return true;
}
