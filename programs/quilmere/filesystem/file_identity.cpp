// Which file a path names: what tells two names of one file (another drive letter over the
// same folder, a link, a hard link) and a folder already being walked apart from a new one.
#include <cstdio>
#include <cstring>

#include "filesystem/file_internal.h"

WORD FileGetIdentity(LPCSTR path, DosFileIdentity* identity) {
  char copy[FILE_PATH_SIZE];
  if (!path || !identity || !FileCopyPath(path, copy, sizeof copy)) return FILE_ERROR_PATH_TOO_LONG;
  return DosGetFileIdentity(copy, identity);
}

WORD FileGetFolderChain(LPCSTR folder, DosFileIdentity* identities, WORD capacity) {
  char path[FILE_PATH_SIZE];
  if (!folder || !FileCopyPath(folder, path, sizeof path)) return 0;
  size_t length = std::strlen(path);
  while (length > 3 && path[length - 1] == '\\') path[--length] = '\0';
  WORD count = 0;
  while (count < capacity) {
    char named[FILE_PATH_SIZE + 1];
    // "C:" alone names the drive's current folder; its root is "C:\\".
    std::snprintf(named, sizeof named, "%s%s", path, std::strlen(path) == 2 ? "\\" : "");
    if (DosGetFileIdentity(named, &identities[count]) == 0) ++count;
    char* cut = std::strrchr(path, '\\');
    if (cut == nullptr || std::strlen(path) <= 3) break;
    *(cut - path == 2 ? cut + 1 : cut) = '\0';
  }
  return count;
}

BOOL FileSameIdentity(const DosFileIdentity& a, const DosFileIdentity& b) {
  return a.deviceLow == b.deviceLow && a.deviceHigh == b.deviceHigh && a.fileLow == b.fileLow &&
         a.fileHigh == b.fileHigh;
}
