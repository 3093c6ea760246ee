// Fuzz target of the input-script language: the bytes as a script. A script is parsed whole
// before the session starts; whatever it holds, the parse either names a bad line of the
// script with a message, or gives commands that each come from a line of it and ask for
// nothing out of range (waits up to the limit, keys that exist). Nothing may crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/display_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int lines = 1;
  for (char c : text) lines += c == '\n';
  std::vector<ScriptCommand> commands;
  ScriptError error;
  if (!ScriptParse(text, commands, error)) {
    if (error.line < 1 || error.line > lines || error.message.empty()) std::abort();
    return 0;
  }
  int previousLine = 0;
  for (const ScriptCommand& command : commands) {
    if (command.line < 1 || command.line > lines || command.line < previousLine) std::abort();
    previousLine = command.line;
    if (command.op == ScriptOp::Wait && (command.milliseconds < 0 || command.milliseconds > kScriptMaxWaitMs))
      std::abort();
    for (const ScriptKeyStroke& key : command.keys)
      if (key.virtualKey == 0 || key.virtualKey > 0xFF) std::abort();
    if (command.op == ScriptOp::Screenshot && command.text.empty()) std::abort();
  }
  return 0;
}
