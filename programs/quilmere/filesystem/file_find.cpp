// Searches: find first and find next, with "nothing there" answered as 2 without a message.
#include <cstring>

#include "filesystem/file_internal.h"
#include "filesystem/file_strings.h"

namespace {

constexpr WORD kFunctionFindFirst = 309;
constexpr WORD kFunctionFindNext = 310;
constexpr WORD kFunctionExportedFindNext = 312;

// DOS's answers that mean nothing is there: file or path not found, no such drive, no more.
bool MeansNothingThere(WORD code) { return code == 2 || code == 3 || code == 15 || code == 18; }

template <typename Service>
WORD Search(Service service) {
  char drive[2] = {FileGetState().searchDrive, 0};
  for (;;) {
    WORD code = service();
    if (code == 0) return 0;
    if (MeansNothingThere(code)) return FILE_ERROR_NOTHING_FOUND;
    if (!FileGetState().dialogsOn || !FileReportError(drive, code, IDS_FILE_READING_DRIVE)) return code;
  }
}

WORD First(LPCSTR pattern, WORD attributes, FileFindRecord* record) {
  if (!pattern) FsAbnormality(FILE_UNIT_HANDLES, kFunctionFindFirst, 1);
  if (!record) FsAbnormality(FILE_UNIT_HANDLES, kFunctionFindFirst, 2);
  FileGetState().searchDrive =
      pattern[0] && pattern[1] == ':' ? pattern[0] : static_cast<char>('A' + DosGetCurrentDrive());
  char copy[FILE_PATH_SIZE];
  if (!FileCopyPath(pattern, copy, sizeof copy)) {
    char drive[2] = {FileGetState().searchDrive, 0};
    FileReportOwnError(drive, FILE_ERROR_PATH_TOO_LONG, IDS_FILE_READING_DRIVE);
    return FILE_ERROR_PATH_TOO_LONG;
  }
  return Search([&] { return DosFindFirst(copy, attributes, record); });
}

}  // namespace

WORD FileFindFirst(LPCSTR pattern, WORD attributes, FileFindRecord* record) {
  FileQuietEnd quietEnd;
  return First(pattern, attributes, record);
}

WORD FileFindNext(FileFindRecord* record) {
  FileQuietEnd quietEnd;
  if (!record) FsAbnormality(FILE_UNIT_HANDLES, kFunctionFindNext, 1);
  return Search([&] { return DosFindNext(record); });
}

WORD LPOFILEFINDFIRST(LPCSTR pattern, WORD attributes, FileFindRecord* record) {
  FileQuietEnd quietEnd;
  if (!record) FsAbnormality(FILE_UNIT_HANDLES, kFunctionFindFirst, 2);
  FileFindRecord work{};
  WORD code = First(pattern, attributes, &work);
  if (code == 0) std::memcpy(record, &work, sizeof work);
  return code;
}

WORD FileEnumSubdirectories(LPCSTR folder, WORD attributes, DosNameProc proc, LPARAM data) {
  FileQuietEnd quietEnd;
  // No retry: the names already given would be given again.
  const WORD code = DosEnumSubdirectories(folder, attributes, proc, data);
  return MeansNothingThere(code) ? FILE_ERROR_NOTHING_FOUND : code;
}

WORD FileSearchFolder(LPCSTR pattern, DosSearchProc proc, LPARAM data) {
  FileQuietEnd quietEnd;
  // No retry either: the entries already given would be given again.
  const WORD code = DosSearchFolder(pattern, proc, data);
  return MeansNothingThere(code) ? FILE_ERROR_NOTHING_FOUND : code;
}

WORD LPOFILEHASSUBDIRECTORY(LPCSTR path, BOOL* has) {
  FileQuietEnd quietEnd;
  return DosHasSubdirectory(path, has);
}

WORD LPOFILEFINDNEXT(FileFindRecord* record) {
  FileQuietEnd quietEnd;
  if (!record) FsAbnormality(FILE_UNIT_HANDLES, kFunctionExportedFindNext, 1);
  FileFindRecord work;
  std::memcpy(&work, record, sizeof work);
  WORD code = Search([&] { return DosFindNext(&work); });
  if (code == 0) std::memcpy(record, &work, sizeof work);
  return code;
}
