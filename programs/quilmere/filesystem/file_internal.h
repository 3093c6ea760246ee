// State and helpers shared by the file layer's modules (file_*.cpp). Not for callers
// outside the file system.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "filesystem/file_layer.h"
#include "filesystem/file_strings.h"
#include "filesystem/fs_abnormal.h"

#define FILE_UNIT_INIT 30
#define FILE_UNIT_HANDLES 31
#define FILE_UNIT_DIRECTORIES 32
#define FILE_UNIT_REPORT 34

#define FILE_DRIVE_COUNT 26
#define FILE_SLOT_SIZE 60  // a remembered directory below the root, NUL included

struct FileDriveSlot {
  WORD changed = 0;
  char path[FILE_SLOT_SIZE] = {};
};

struct FileState {
  bool dialogsOn = true;   // cleared by LPOFILESETQUIET for the next dialog-capable call
  char searchDrive = 'C';  // drive letter named in search messages
  bool titleLoaded = false;
  char title[FILE_TITLE_MAX + 1] = {};
  WORD bytesPerSector = 0;  // of the last free-space query
  uint64_t freeSectors = 0;
  uint64_t freeBytes = 0;
  HLAKE lake = 0;  // "FSLake": the file records
  UINT previousErrorMode = 0;
  std::string settingsFile;
  std::array<FileDriveSlot, FILE_DRIVE_COUNT> slots{};
  char lastDrive = 0;
  WORD cdromCount = 0;
  std::array<BYTE, FILE_DRIVE_COUNT> cdromDrives{};
  uint32_t probeCounter = 0;  // names of the writability probe files
};

FileState& FileGetState(void);
// Reads the drive-directory memory from the settings file (start-up).
void FileLoadDriveDirectories(void);

// Sets the dialogs on again when a dialog-capable operation returns, whichever way.
struct FileQuietEnd {
  FileQuietEnd() = default;
  FileQuietEnd(const FileQuietEnd&) = delete;
  FileQuietEnd& operator=(const FileQuietEnd&) = delete;
  ~FileQuietEnd() { FileGetState().dialogsOn = true; }
};

// Copies `path` into `out` (`size` bytes); false when it does not fit.
bool FileCopyPath(LPCSTR path, char* out, size_t size);
// The path shortened for messages (FILE_DISPLAY_NAME_MAX characters).
void FileDisplayName(LPCSTR path, char* out);

// Shows a failure the layer found itself (not one of DOS's) on the path `name`: a single
// OK, never retried.
void FileReportOwnError(LPCSTR name, WORD code, WORD messageId);

// Runs `service` until it succeeds, dialogs are off, or the user stops: the retry loop.
// `name` is shown shortened (it is a path) unless `shortened` says it already is.
template <typename Service>
WORD FileRetry(LPCSTR name, WORD messageId, Service service, bool shortened = false) {
  for (;;) {
    WORD code = service();
    if (code == 0) return 0;
    if (!FileGetState().dialogsOn) return code;
    char display[FILE_DISPLAY_NAME_SIZE];
    if (shortened) {
      FileCopyPath(name, display, sizeof display);
    } else {
      FileDisplayName(name, display);
    }
    if (!FileReportError(display, code, messageId)) return code;
  }
}

// Tells the change-update tracker about a change the layer made.
void FileNoteChange(LPCSTR path, WORD isDirectory, WORD kind);

// Drive number (0 = A:) of an upper- or lower-case letter; -1 when not A-Z.
int FileDriveNumber(char letter);
