// What the DOS namespace services need to know of the files open through DOS: a file that
// is open may not be deleted or renamed (DOS with file sharing answers 5 or 32).
#pragma once

#include <string>
#include <sys/stat.h>

// True when some handle of the session has `hostPath` open.
bool DosFileIsOpen(const std::string& hostPath);
// The same of the host file whose status (links followed) is `info`.
bool DosFileIsOpen(const struct stat& info);

// Closes every file open through DOS (when the machine is closed).
void DosCloseAllFiles();
