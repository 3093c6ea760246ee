// The DOS attributes that the file services set on host files: those given at create (3Ch)
// and the archive bit of a file written through DOS. Internal to the platform.
#pragma once

#include <cstdint>
#include <string>

// Gives the file just created at `hostPath` the DOS attribute bits `attributes` (read-only,
// hidden, system, archive). A descriptor opened before stays writable, as DOS's handle of a
// new read-only file does.
void DosFileApplyCreateAttributes(const std::string& hostPath, uint8_t attributes);

// Sets the archive bit of the file open as `fd` at `hostPath` (it was written through DOS
// and is being closed).
void DosFileMarkArchive(int fd, const std::string& hostPath);
