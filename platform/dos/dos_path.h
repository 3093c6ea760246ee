// Taking DOS paths apart: drive, canonical components, and their host folders.
#pragma once

#include <string>
#include <vector>

#include "dos/dos_directory.h"
#include "dos/dos_machine.h"

// A DOS path parsed against the current drive and directories: its drive and its
// components below the root, each a normalised 8.3 name ("." and ".." already applied).
struct DosParsedPath {
  int drive = -1;
  std::vector<std::string> components;
};

// Parses `path`. The last component may hold "*" and "?" when `lastMayBeWildcard`.
// 0, 3 (bad or too long), 15 (no such drive) or 2 (a wildcard where a name must be).
int DosParsePath(const char* path, bool lastMayBeWildcard, DosParsedPath& parsed);

// "C:\DIR\FILE.TXT" from a parsed path (the first `count` components; all for -1).
std::string DosJoinPath(const DosParsedPath& parsed, int count = -1);

// Walks the first `count` components of `parsed` through the 8.3 view, each one an
// existing folder: 0 and its host folder, or 3 (or 21 for a drive that does not answer, 5
// for a folder that a link puts outside the drive). With `status`, the last folder's status
// is given there; with `realFolder`, the folder with its links resolved.
int DosWalkFolders(const DosParsedPath& parsed, size_t count, std::string& hostFolder,
                   DosFolderStatus* status = nullptr, std::string* realFolder = nullptr);
