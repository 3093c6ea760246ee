// The parts of `brightfell dos` shared by its actions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

constexpr int kDosCommandUsageExit = 1;

// Prints "brightfell dos: CODE TEXT (PATH)" on standard error; returns the code as the
// command's exit code.
int DosCommandFail(uint16_t code, const std::string& path);

// True when the last part of `path` holds "*" or "?".
bool DosCommandHasWildcards(const std::string& path);

// `path` with its last part dropped, keeping the drive and the backslash ("C:\DIR\*.TXT" ->
// "C:\DIR\", "*.TXT" -> "").
std::string DosCommandFolderOf(const std::string& path);

// Calls `action` with the path of each file (no folders) that `pattern` matches, stopping at
// the first failure. 0, the first failure's code, or 2 when nothing matches.
uint16_t DosCommandForEachFile(const std::string& pattern, const std::function<uint16_t(const std::string&)>& action);

// True when `path` is a host path: it starts with "/", "./", "../" or "~" (or is "." or
// ".."); anything else is a DOS path on the machine.
bool DosCommandIsHostPath(const std::string& path);

// Copies a file or (with `recursive`) a folder where either side may be a host path,
// keeping host names and modification times. The command's exit code.
int DosCommandTransfer(const std::string& source, const std::string& target, bool recursive);

int DosCommandDir(int argc, char** argv);
int DosCommandAttrib(int argc, char** argv);
int DosCommandType(int argc, char** argv);
int DosCommandCopy(int argc, char** argv);
