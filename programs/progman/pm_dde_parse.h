// The command strings of the program manager's DDE server taken apart:
//   [Name(argument,argument,...)][Name2]...
// Names are matched without regard to case; an argument may stand in double quotes (which
// are removed, and inside which commas and brackets are plain text); blanks around names
// and arguments are dropped. Pure text work.
#pragma once

#include <string>
#include <vector>

struct PmDdeCommand {
  std::string name;
  std::vector<std::string> arguments;  // an empty list "()" gives none
};

// The commands of `text`; false (and `commands` partly filled) when the text is not a
// sequence of bracketed commands.
bool PmParseDdeCommands(const std::string& text, std::vector<PmDdeCommand>& commands);
