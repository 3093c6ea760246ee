// Scripted input: the script language (one command a line, `#` comments) and its runner,
// which feeds the system input queue, waits for the session and takes screenshots.
//
//   wait MS                idle                      quit
//   move X Y               down left|right           up left|right
//   click X Y [left|right] dblclick X Y              drag X1 Y1 X2 Y2 [ctrl] [shift]
//   key NAME               keydown NAME              keyup NAME
//   type "TEXT"            hold ctrl|shift|alt       release ctrl|shift|alt
//   screenshot FILE.png
//
// Points are screen pixels. Key names (any case): letters, digits, Enter, Escape, Tab,
// Backspace, Delete, Insert, Home, End, PageUp, PageDown, Left, Right, Up, Down, Space,
// F1-F12. TEXT may hold \" \\ \n and \t.
#pragma once

#include <string>
#include <vector>

#include "user/user_input.h"
#include "win_types.h"

enum class ScriptOp : uint8_t {
  Wait,
  Idle,
  Move,
  Down,
  Up,
  Click,
  DoubleClick,
  Drag,
  Key,
  KeyDown,
  KeyUp,
  Type,
  Hold,
  Release,
  Screenshot,
  Quit,
};

// One key press of a script: the key and whether Shift must be down for it.
struct ScriptKeyStroke {
  UINT virtualKey = 0;
  bool shift = false;
  bool extended = false;
};

struct ScriptCommand {
  ScriptOp op = ScriptOp::Idle;
  int line = 0;                        // 1-based line of the script
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // points (move, click, drag)
  int milliseconds = 0;                // wait
  UserMouseButton button = UserMouseButton::Left;
  bool ctrl = false, shift = false;   // drag
  std::vector<ScriptKeyStroke> keys;  // key, keydown, keyup, hold, release: one; type: each
  std::string text;                   // screenshot: the file
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Parses the whole script. False, with the first bad line and what is wrong with it, when
// a line does not parse.
bool ScriptParse(const std::string& text, std::vector<ScriptCommand>& out, ScriptError& error);

// The longest wait a script may ask for, in milliseconds.
constexpr int kScriptMaxWaitMs = 3600000;

enum class ScriptOutcome : uint8_t {
  Completed,     // every command ran
  SessionEnded,  // the session ended first; the rest was skipped
  Quit,          // the script's quit ended the session
  Failed,        // a command failed (see the error)
};

// Runs `commands` against the session. How long `idle` waits at most, in milliseconds.
constexpr int kScriptIdleTimeoutMs = 15000;
ScriptOutcome ScriptRun(const std::vector<ScriptCommand>& commands, ScriptError& error);

// True when every task waits for a message with nothing queued and nothing to paint, and
// no input is pending (or no task is left). Any thread.
bool ScriptSessionIsIdle();
