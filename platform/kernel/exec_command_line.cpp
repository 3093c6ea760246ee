// Command lines of WinExec taken apart without a shell, and DOS paths among the arguments
// of a host program turned into host paths.
#include <cctype>

#include "dos/dos_machine.h"
#include "kernel/exec.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

ExecCommandLine ExecSplitCommandLine(const std::string& commandLine) {
  ExecCommandLine line;
  size_t i = 0;
  const size_t n = commandLine.size();
  while (i < n) {
    while (i < n && IsBlank(commandLine[i])) ++i;
    if (i >= n) break;
    if (line.words.size() == 1) line.rest = commandLine.substr(i);
    std::string word;
    bool quoted = false;
    for (; i < n && (quoted || !IsBlank(commandLine[i])); ++i) {
      if (commandLine[i] == '"') {
        quoted = !quoted;
      } else {
        word += commandLine[i];
      }
    }
    line.words.push_back(word);
  }
  return line;
}

std::string ExecHostArgument(const std::string& word) {
  if (word.size() < 2 || word[1] != ':' || !std::isalpha(static_cast<unsigned char>(word[0]))) return word;
  if (word.size() > kDosPathMax) return word;
  const int drive = std::toupper(static_cast<unsigned char>(word[0])) - 'A';
  if (DosMachineDrive(drive) == nullptr) return word;
  DosResolvedPath resolved;
  if (DosResolve(word.c_str(), resolved) != 0 || resolved.hostPath.empty()) return word;
  return resolved.hostPath;
}
