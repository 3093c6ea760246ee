// Which file a path names: what tells two names of one file (another drive letter over the
// same folder, a link, a hard link) and a folder already being walked apart from a new one.
#include "filesystem/file_internal.h"

WORD FileGetIdentity(LPCSTR path, DosFileIdentity* identity) {
  char copy[FILE_PATH_SIZE];
  if (!path || !identity || !FileCopyPath(path, copy, sizeof copy)) return FILE_ERROR_PATH_TOO_LONG;
  return DosGetFileIdentity(copy, identity);
}

BOOL FileSameIdentity(const DosFileIdentity& a, const DosFileIdentity& b) {
  return a.deviceLow == b.deviceLow && a.deviceHigh == b.deviceHigh && a.fileLow == b.fileLow &&
         a.fileHigh == b.fileHigh;
}
