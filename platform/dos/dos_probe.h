// Whether a host folder holds a subfolder, asked without listing it: the entries are read
// only until the first folder, their types taken from the directory read itself.
#pragma once

#include <cstddef>
#include <string>

// True when `hostFolder` holds a folder the 8.3 view shows (a link to a folder counts, a
// dangling one does not). `entriesRead`, when given, counts the entries looked at besides
// "." and "..".
bool DosProbeSubfolder(const std::string& hostFolder, size_t* entriesRead = nullptr);
