// Open files: open, create, close, read, write, seek, commit, and stamping a file's date and
// time.
#include <cstring>

#include "filesystem/file_internal.h"
#include "filesystem/file_strings.h"
#include "services/er_report.h"
#include "win_dosfile.h"

namespace {

constexpr WORD kFunctionOpen = 301;
constexpr WORD kFunctionClose = 302;
constexpr WORD kFunctionCreate = 303;
constexpr WORD kFunctionRead = 305;
constexpr WORD kFunctionWrite = 306;
constexpr WORD kFunctionSeek = 307;
constexpr WORD kFunctionCommit = 316;
constexpr int kDosYearBase = 1980;

void CheckRecord(LPFILERECORD record, WORD function, WORD nullCheckpoint, WORD tagCheckpoint) {
  if (!record) FsAbnormality(FILE_UNIT_HANDLES, function, nullCheckpoint);
  if (record->tag != FILE_RECORD_TAG) FsAbnormality(FILE_UNIT_HANDLES, function, tagCheckpoint);
}

// Wraps an open DOS handle in a record of "FSLake"; the handle is closed when no record
// can be had.
WORD MakeRecord(HFILE handle, const char* path, LPFILERECORD* out) {
  HDROPLET drop = 0;
  LPFILERECORD record = nullptr;
  HLAKE lake = FileGetState().lake;
  try {
    if (lake) drop = LPOMEMALLOCDROP(lake, sizeof(FileRecord));
    if (drop) record = static_cast<LPFILERECORD>(LPOMEMLOCKDROP(drop));
  } catch (...) {
    DosCloseFile(handle);
    throw;
  }
  if (!record) {
    if (drop) LPOMEMFREEDROP(drop);
    DosCloseFile(handle);
    return FILE_ERROR_NO_MEMORY;
  }
  record->tag = FILE_RECORD_TAG;
  record->drop = drop;
  record->handle = handle;
  FileDisplayName(path, record->displayName);
  *out = record;
  return 0;
}

// The steps of open and create without ending quiet mode.
template <typename Service>
WORD OpenWith(LPCSTR path, LPFILERECORD* out, WORD function, WORD messageId, Service service) {
  if (!path) FsAbnormality(FILE_UNIT_HANDLES, function, 1);
  if (!out) FsAbnormality(FILE_UNIT_HANDLES, function, 2);
  char copy[FILE_PATH_SIZE];
  if (!FileCopyPath(path, copy, sizeof copy)) {
    FileReportOwnError(path, FILE_ERROR_PATH_TOO_LONG, messageId);
    return FILE_ERROR_PATH_TOO_LONG;
  }
  HFILE handle = 0;
  WORD code = FileRetry(copy, messageId, [&] { return service(copy, &handle); });
  if (code != 0) return code;
  // The layer's files are read and written whole, also past 4 GB.
  DosAllowExtendedSize(handle);
  return MakeRecord(handle, copy, out);
}

WORD OpenRecord(LPCSTR path, BYTE mode, LPFILERECORD* out) {
  return OpenWith(path, out, kFunctionOpen, IDS_FILE_READING,
                  [mode](const char* p, HFILE* h) { return DosOpenFile(p, mode, h); });
}

WORD CloseRecord(LPFILERECORD record, DWORD dateTime) {
  CheckRecord(record, kFunctionClose, 1, 2);
  // The stamp's own result is not a reason to keep the file open.
  if (dateTime != 0) DosSetFileDateTime(record->handle, HIWORD(dateTime), LOWORD(dateTime));
  WORD code = FileRetry(
      record->displayName, IDS_FILE_CLOSING, [&] { return DosCloseFile(record->handle); }, true);
  if (code != 0) return code;
  HDROPLET drop = record->drop;
  record->tag = 0;
  LPOMEMUNLOCKDROP(drop);
  LPOMEMFREEDROP(drop);
  return 0;
}

DWORD Now() {
  WORD year = 0;
  BYTE month = 0, day = 0, hour = 0, minute = 0;
  DosGetDate(&year, &month, &day, nullptr);
  DosGetTime(&hour, &minute, nullptr, nullptr);
  WORD date = static_cast<WORD>(((year - kDosYearBase) << 9) | (month << 5) | day);
  WORD time = static_cast<WORD>((hour << 11) | (minute << 5));
  return (static_cast<DWORD>(date) << 16) | time;
}

}  // namespace

WORD LPOFILEOPEN(LPCSTR path, BYTE mode, LPFILERECORD* record) {
  FileQuietEnd quietEnd;
  return OpenRecord(path, mode, record);
}

WORD LPOFILECREATE(LPCSTR path, WORD attributes, LPFILERECORD* record) {
  FileQuietEnd quietEnd;
  WORD code = OpenWith(path, record, kFunctionCreate, IDS_FILE_WRITING,
                       [attributes](const char* p, HFILE* h) { return DosCreateFile(p, attributes, h); });
  if (code == 0) FileNoteChange(path, 0, FILE_CHANGE_CREATED);
  return code;
}

WORD FileCreateUnnamed(LPCSTR path, LPFILERECORD* record) {
  if (!path) FsAbnormality(FILE_UNIT_HANDLES, kFunctionCreate, 1);
  if (!record) FsAbnormality(FILE_UNIT_HANDLES, kFunctionCreate, 2);
  char copy[FILE_PATH_SIZE];
  if (!FileCopyPath(path, copy, sizeof copy)) return FILE_ERROR_PATH_TOO_LONG;
  HFILE handle = 0;
  if (WORD code = DosCreateUnnamedFile(copy, &handle)) return code;
  DosAllowExtendedSize(handle);
  return MakeRecord(handle, copy, record);
}

WORD FileLinkUnnamed(LPFILERECORD record, LPCSTR path, LPCSTR hostName) {
  CheckRecord(record, kFunctionCreate, 3, 4);
  char copy[FILE_PATH_SIZE];
  if (!FileCopyPath(path, copy, sizeof copy)) return FILE_ERROR_PATH_TOO_LONG;
  if (WORD code = DosLinkUnnamedFile(record->handle, copy, hostName)) return code;
  FileNoteChange(copy, 0, FILE_CHANGE_CREATED);
  return 0;
}

WORD FileStampHostTime(LPFILERECORD record, const DosHostEntry& from) {
  CheckRecord(record, kFunctionClose, 1, 2);
  return DosSetFileHostTime(record->handle, from.modifiedSeconds, from.modifiedNanoseconds);
}

WORD FileGetRecordHostEntry(LPFILERECORD record, DosHostEntry* entry) {
  CheckRecord(record, kFunctionOpen, 3, 4);
  return DosGetOpenFileHostEntry(record->handle, entry);
}

WORD LPOFILECLOSE(LPFILERECORD record, DWORD dateTime) {
  FileQuietEnd quietEnd;
  return CloseRecord(record, dateTime);
}

WORD FileCloseWithHostTime(LPFILERECORD record, const DosHostEntry& from) {
  FileQuietEnd quietEnd;
  CheckRecord(record, kFunctionClose, 1, 2);
  // As the stamp of a close, its own result is not a reason to keep the file open.
  DosSetFileHostTime(record->handle, from.modifiedSeconds, from.modifiedNanoseconds);
  return CloseRecord(record, 0);
}

WORD LPOFILEREAD(LPFILERECORD record, LPVOID buffer, WORD count, WORD* done) {
  FileQuietEnd quietEnd;
  if (!buffer) FsAbnormality(FILE_UNIT_HANDLES, kFunctionRead, 1);
  if (!done) FsAbnormality(FILE_UNIT_HANDLES, kFunctionRead, 2);
  CheckRecord(record, kFunctionRead, 3, 4);
  return FileRetry(
      record->displayName, IDS_FILE_READING, [&] { return DosReadFile(record->handle, buffer, count, done); }, true);
}

WORD LPOFILEWRITE(LPFILERECORD record, LPCVOID buffer, WORD count, WORD* done) {
  FileQuietEnd quietEnd;
  if (!buffer) FsAbnormality(FILE_UNIT_HANDLES, kFunctionWrite, 1);
  if (!done) FsAbnormality(FILE_UNIT_HANDLES, kFunctionWrite, 2);
  CheckRecord(record, kFunctionWrite, 3, 4);
  return FileRetry(
      record->displayName, IDS_FILE_WRITING, [&] { return DosWriteFile(record->handle, buffer, count, done); }, true);
}

WORD LPOFILECOPYDATA(LPFILERECORD from, LPFILERECORD to, DWORD count, DWORD* done) {
  FileQuietEnd quietEnd;
  if (!done) FsAbnormality(FILE_UNIT_HANDLES, kFunctionWrite, 2);
  CheckRecord(from, kFunctionRead, 3, 4);
  CheckRecord(to, kFunctionWrite, 3, 4);
  return DosCopyFileData(from->handle, to->handle, count, done);
}

WORD FileCommit(LPFILERECORD record) {
  FileQuietEnd quietEnd;
  CheckRecord(record, kFunctionCommit, 1, 2);
  return FileRetry(
      record->displayName, IDS_FILE_WRITING, [&] { return DosCommitFile(record->handle); }, true);
}

WORD LPOFILELSEEK(LPFILERECORD record, LONG offset, BYTE origin, DWORD* position) {
  FileQuietEnd quietEnd;
  if (!position) FsAbnormality(FILE_UNIT_HANDLES, kFunctionSeek, 1);
  CheckRecord(record, kFunctionSeek, 2, 4);
  return FileRetry(
      record->displayName, IDS_FILE_READING, [&] { return DosSeekFile(record->handle, offset, origin, position); },
      true);
}

WORD LPOFILESETDATETIME(LPCSTR path, DWORD dateTime) {
  FileQuietEnd quietEnd;
  if (dateTime == 0) dateTime = Now();
  LPFILERECORD record = nullptr;
  WORD code = OpenRecord(path, DOS_ACCESS_READ, &record);
  if (code != 0) return code;
  DosSetFileDateTime(record->handle, HIWORD(dateTime), LOWORD(dateTime));
  return CloseRecord(record, 0);
}
