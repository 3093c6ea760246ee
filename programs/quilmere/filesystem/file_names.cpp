// Operations on entries by name: delete, rename, attributes, and full path names.
#include <cstdio>
#include <cstring>

#include "filesystem/cu_track.h"
#include "filesystem/file_internal.h"
#include "filesystem/file_strings.h"
#include "win_kernel.h"

namespace {

constexpr WORD kFunctionDelete = 304;
constexpr WORD kFunctionRename = 308;
constexpr WORD kFunctionAttributes = 313;
constexpr WORD kFunctionParse = 315;

// The steps of delete and change attributes: one path, one service, a file notice.
template <typename Service>
WORD PathOperation(LPCSTR path, WORD function, WORD messageId, WORD kind, Service service) {
  FileQuietEnd quietEnd;
  if (!path) FsAbnormality(FILE_UNIT_HANDLES, function, 1);
  char copy[FILE_PATH_SIZE];
  if (!FileCopyPath(path, copy, sizeof copy)) {
    FileReportOwnError(path, FILE_ERROR_PATH_TOO_LONG, messageId);
    return FILE_ERROR_PATH_TOO_LONG;
  }
  WORD code = FileRetry(copy, messageId, [&] { return service(copy); });
  if (code == 0) FileNoteChange(copy, 0, kind);
  return code;
}

}  // namespace

WORD LPOFILEDELETE(LPCSTR path) {
  return PathOperation(path, kFunctionDelete, IDS_FILE_DELETING, FILE_CHANGE_REMOVED, DosDelete);
}

WORD LPOFILECHANGEATTRIBUTES(LPCSTR path, BYTE attributes) {
  return PathOperation(path, kFunctionAttributes, IDS_FILE_WRITING, FILE_CHANGE_CREATED,
                       [attributes](const char* p) { return DosSetAttributes(p, attributes); });
}

namespace {

// LPOFILERENAME's steps, through DosRenameWithHostName when `hostName` is given.
WORD Rename(LPCSTR oldPath, LPCSTR newPath, WORD isDirectory, LPCSTR hostName) {
  FileQuietEnd quietEnd;
  if (!oldPath) FsAbnormality(FILE_UNIT_HANDLES, kFunctionRename, 1);
  if (!newPath) FsAbnormality(FILE_UNIT_HANDLES, kFunctionRename, 2);
  const char* newName = std::strrchr(newPath, '\\');
  if (isDirectory && !newName) FsAbnormality(FILE_UNIT_HANDLES, kFunctionRename, 3);
  char oldCopy[FILE_PATH_SIZE];
  char newCopy[FILE_PATH_SIZE];
  if (!FileCopyPath(oldPath, oldCopy, sizeof oldCopy) || !FileCopyPath(newPath, newCopy, sizeof newCopy)) {
    FileReportOwnError(newPath, FILE_ERROR_PATH_TOO_LONG, IDS_FILE_RENAMING);
    return FILE_ERROR_PATH_TOO_LONG;
  }
  WORD code = FileRetry(newCopy, IDS_FILE_RENAMING, [&] {
    return hostName != nullptr ? DosRenameWithHostName(oldCopy, newCopy, hostName) : DosRename(oldCopy, newCopy);
  });
  if (code != 0) return code;
  if (isDirectory) {
    CUSetPendingNewName(newName + 1);
    FileNoteChange(oldCopy, 1, FILE_CHANGE_RENAMED);
  } else {
    FileNoteChange(oldCopy, 0, FILE_CHANGE_REMOVED);
    FileNoteChange(newCopy, 0, FILE_CHANGE_CREATED);
  }
  return 0;
}

}  // namespace

WORD LPOFILERENAME(LPCSTR oldPath, LPCSTR newPath, WORD isDirectory) {
  return Rename(oldPath, newPath, isDirectory, nullptr);
}

WORD FileRenameKeepingHostName(LPCSTR oldPath, LPCSTR newPath, WORD isDirectory, LPCSTR hostName) {
  return Rename(oldPath, newPath, isDirectory, hostName);
}

WORD FileGetHostEntry(LPCSTR path, DosHostEntry* entry) {
  char copy[FILE_PATH_SIZE];
  if (!FileCopyPath(path, copy, sizeof copy)) return FILE_ERROR_PATH_TOO_LONG;
  return DosGetHostEntry(copy, entry);
}

WORD FileSetHostTime(LPCSTR path, const DosHostEntry& from) {
  char copy[FILE_PATH_SIZE];
  if (!FileCopyPath(path, copy, sizeof copy)) return FILE_ERROR_PATH_TOO_LONG;
  return DosSetHostTime(copy, from.modifiedSeconds, from.modifiedNanoseconds);
}

uint64_t FileFoundSize(LPCSTR directory, const FileFindRecord& record) {
  if ((record.attribute & DOS_ATTR_DIRECTORY) != 0) return 0;
  const DWORD size = record.size;
  // The record's 32 bits hold every size below 4 GB; FFFFFFFFh stands for that or more.
  if (size != 0xFFFFFFFFu) return size;
  char path[FILE_PATH_SIZE];
  if (std::snprintf(path, sizeof path, "%s\\%s", directory, record.name) >= static_cast<int>(sizeof path)) return size;
  DosHostEntry entry{};
  return DosGetHostEntry(path, &entry) == 0 ? entry.size : size;
}

int LPOFILEPARSEFILENAME(LPCSTR name, LPSTR fullPath) {
  if (!name) FsAbnormality(FILE_UNIT_HANDLES, kFunctionParse, 1);
  if (!fullPath) FsAbnormality(FILE_UNIT_HANDLES, kFunctionParse, 2);
  OFSTRUCT ofs{};
  ofs.cBytes = sizeof ofs;
  if (OpenFile(name, &ofs, OF_EXIST) == HFILE_ERROR) return -1;
  lstrcpyn(fullPath, ofs.szPathName, FILE_LONG_PATH_SIZE);
  return 0;
}
