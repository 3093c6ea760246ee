// The file layer's process-wide state, quiet mode and the small helpers its modules share.
#include <cstring>

#include "filesystem/cu_track.h"
#include "filesystem/file_internal.h"
#include "services/str_format.h"

FileState& FileGetState(void) {
  static FileState state;
  return state;
}

void LPOFILESETQUIET(void) { FileGetState().dialogsOn = false; }

bool FileCopyPath(LPCSTR path, char* out, size_t size) {
  size_t length = strnlen(path, size);
  if (length >= size) {
    out[0] = 0;
    return false;
  }
  std::memcpy(out, path, length + 1);
  return true;
}

void FileDisplayName(LPCSTR path, char* out) {
  // The formatter takes whole paths of any length; a path too long for the layer is still
  // named in its message.
  LPOSTRFORMATPATH(path, out, FILE_DISPLAY_NAME_MAX);
}

void FileNoteChange(LPCSTR path, WORD isDirectory, WORD kind) { CUNoteChange(path, isDirectory, kind); }

int FileDriveNumber(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  return letter >= 'A' && letter <= 'Z' ? letter - 'A' : -1;
}
