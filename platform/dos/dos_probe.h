// Subfolders found without listing a folder: the entries' types are taken from the
// directory read itself, and only folders are looked at further.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// True when `hostFolder` holds a folder the 8.3 view shows (a link to a folder counts, a
// dangling one does not). `entriesRead`, when given, counts the entries looked at besides
// "." and "..".
bool DosProbeSubfolder(const std::string& hostFolder, size_t* entriesRead = nullptr);

// The DOS names of the subfolders of `hostFolder` (links to folders included) that the
// attribute mask `mask` admits (hidden and system ones only when asked for), sorted as a
// find-first search gives them. False when the folder cannot be read.
bool DosProbeSubfolders(const std::string& hostFolder, uint16_t mask, std::vector<std::string>& dosNames);
