// The DOS file layer: every access of the program to files, directories and drives. Each
// function issues one DOS service, keeps the DOS error code as its result and, unless the
// caller asked for quiet, shows the user a Retry/Stop (or OK) message naming the file and
// the error. Exported under LPOFILE and lent to applets.
//
// Paths are NUL-terminated DOS paths of at most FILE_PATH_MAX characters; a longer path is
// refused with FILE_ERROR_PATH_TOO_LONG (and its message), never copied. Sizes are 64-bit
// inside the layer; the 32-bit figures handed out are clamped.
#pragma once

#include <cstdint>

#include "services/path_text.h"
#include "services/mem_lake.h"
#include "win_dos.h"
#include "win_types.h"

#define FILE_PATH_SIZE PATH_DOS_SIZE  // buffers for one path, NUL included
#define FILE_PATH_MAX (FILE_PATH_SIZE - 1)
#define FILE_LONG_PATH_SIZE PATH_DOS_LONG_SIZE  // LPOFILESETDIRECTORY, LPOFILESETPATH, parse file name
#define FILE_DISPLAY_NAME_SIZE 48
#define FILE_DISPLAY_NAME_MAX 45
#define FILE_RECORD_TAG 796

// Results of the layer besides the DOS codes.
#define FILE_ERROR_NOTHING_FOUND 2  // searches: nothing (more) there
#define FILE_ERROR_PATH_NOT_FOUND 3
#define FILE_ERROR_INVALID_DRIVE 15
#define FILE_ERROR_NO_MEMORY 8        // a record could not be had after DOS succeeded
#define FILE_ERROR_PATH_TOO_LONG 206  // a path the layer would build or copy is too long
#define FILE_ERROR_BEYOND_LAST_DRIVE 102

// Kinds of change notices (change-update tracker).
#define FILE_CHANGE_CREATED 0
#define FILE_CHANGE_REMOVED 1
#define FILE_CHANGE_RENAMED 2

// The record of an open file: one Drop of "FSLake", locked while the file is open.
struct FileRecord {
  WORD tag;                                  // FILE_RECORD_TAG while valid, 0 after close
  HDROPLET drop;                             // the Drop holding this record
  HFILE handle;                              // DOS file handle
  char displayName[FILE_DISPLAY_NAME_SIZE];  // the path shortened to 45 characters
};
typedef FileRecord* LPFILERECORD;

// The find record is DOS's 43-byte search record.
typedef DosFindRecord FileFindRecord;

// --- exported --------------------------------------------------------------------------

EXPORT WORD LPOFILECREATEDIRECTORY(LPCSTR path);
EXPORT WORD LPOFILEDELETEDIRECTORY(LPCSTR path);
EXPORT WORD LPOFILEGETDIRECTORY(LPSTR path);
EXPORT WORD LPOFILESETDIRECTORY(LPCSTR path);
EXPORT WORD LPOFILEGETPATH(char driveLetter, LPSTR path);
EXPORT WORD LPOFILESETPATH(LPCSTR path, WORD stayOnDrive);
EXPORT char LPOFILEGETDRIVE(char* driveLetter);
EXPORT WORD LPOFILESETDRIVE(char driveLetter);
EXPORT WORD LPOFILEGETFREEDISKSPACE(char driveLetter, DWORD* freeBytes, WORD* writable);
EXPORT WORD LPOFILEGETDRIVETYPE(char driveLetter);
EXPORT char LPOFILEGETTEMPDRIVE(char* driveLetter);
EXPORT WORD LPOFILEOPEN(LPCSTR path, BYTE mode, LPFILERECORD* record);
EXPORT WORD LPOFILECREATE(LPCSTR path, WORD attributes, LPFILERECORD* record);
EXPORT WORD LPOFILECLOSE(LPFILERECORD record, DWORD dateTime);
EXPORT WORD LPOFILEDELETE(LPCSTR path);
EXPORT WORD LPOFILEREAD(LPFILERECORD record, LPVOID buffer, WORD count, WORD* done);
EXPORT WORD LPOFILEWRITE(LPFILERECORD record, LPCVOID buffer, WORD count, WORD* done);
// Copies up to `count` bytes between the records' pointers within the host (DosCopyFileData):
// quietly, without retries; not 0 when the caller is to go on with reads and writes.
EXPORT WORD LPOFILECOPYDATA(LPFILERECORD from, LPFILERECORD to, DWORD count, DWORD* done);
EXPORT WORD LPOFILELSEEK(LPFILERECORD record, LONG offset, BYTE origin, DWORD* position);
EXPORT WORD LPOFILERENAME(LPCSTR oldPath, LPCSTR newPath, WORD isDirectory);
EXPORT WORD LPOFILEFINDFIRST(LPCSTR pattern, WORD attributes, FileFindRecord* record);
EXPORT WORD LPOFILEFINDNEXT(FileFindRecord* record);
// Whether the folder `path` holds a subfolder, in `has`, without listing the folder.
EXPORT WORD LPOFILEHASSUBDIRECTORY(LPCSTR path, BOOL* has);
EXPORT WORD LPOFILECHANGEATTRIBUTES(LPCSTR path, BYTE attributes);
EXPORT WORD LPOFILESETDATETIME(LPCSTR path, DWORD dateTime);
EXPORT int LPOFILEPARSEFILENAME(LPCSTR name, LPSTR fullPath);
EXPORT void LPOFILESETQUIET(void);

// --- internal --------------------------------------------------------------------------

// Writes the open file's data and directory entry through to the disk, so that what was
// written survives a power cut (before an older copy is deleted, for instance).
WORD FileCommit(LPFILERECORD record);

WORD FileFindFirst(LPCSTR pattern, WORD attributes, FileFindRecord* record);
WORD FileFindNext(FileFindRecord* record);
// Calls `proc` with the name of each subfolder of `folder` (no trailing backslash but for a
// root) that `attributes` admits, until it returns FALSE, without looking at the files.
WORD FileEnumSubdirectories(LPCSTR folder, WORD attributes, DosNameProc proc, LPARAM data);
// Calls `proc` with each subfolder of the folder `pattern` names and each of its files that
// the pattern's last part matches, until it returns FALSE, looking at no other file.
WORD FileSearchFolder(LPCSTR pattern, DosSearchProc proc, LPARAM data);

// Which file `path` names (device and file numbers, number of names), without a message:
// 0, 2/3 when it is missing, 5 when a link leads it outside its drive.
WORD FileGetIdentity(LPCSTR path, DosFileIdentity* identity);
// TRUE when `a` and `b` are one file.
BOOL FileSameIdentity(const DosFileIdentity& a, const DosFileIdentity& b);
// The identities of the folder `folder` (a root as "C:" or "C:\\") and of every folder above
// it up to its drive's root, innermost first, at most `capacity`: how many were had.
WORD FileGetFolderChain(LPCSTR folder, DosFileIdentity* identities, WORD capacity);

// The drive-directory memory. 1 with `path` (FILE_PATH_SIZE) the remembered directory (or
// the drive alone, "C:", when none is remembered); 0 when the remembered one has gone (it
// is forgotten, and `path` is the drive alone).
WORD FileGetDriveDirectory(char driveLetter, LPSTR path);
// Remembers `path` (a full directory path such as C:\DIR\SUB) for its drive; a directory
// too long for its slot is not remembered (the drive's root is, instead).
void FileSetDriveDirectory(LPCSTR path);
// The drive of the last remembered directory, 0 when none.
char FileGetLastDrive(void);
// Writes the changed slots and the last drive to the settings file.
void FileSaveDriveDirectories(void);

// The host's own figures, for copying host files without loss (the platform's long-name
// services). These never show a message.
// The host name, 64-bit size and exact modification time of `path`: 0 or the DOS code.
WORD FileGetHostEntry(LPCSTR path, DosHostEntry* entry);
// Gives `path` the modification time of `from` to the nanosecond: 0 or the DOS code.
WORD FileSetHostTime(LPCSTR path, const DosHostEntry& from);
// Closes `record` (as LPOFILECLOSE) after giving its file the modification time of `from`
// to the nanosecond instead of a DOS stamp.
WORD FileCloseWithHostTime(LPFILERECORD record, const DosHostEntry& from);
// A new plain file for `path` without a name until FileLinkUnnamed gives it `path` (closed
// before that, it is gone): 0, FILE_UNNAMED_REFUSED where the host folder cannot hold one
// (a named file is made instead), or the DOS code. Quiet: no message.
#define FILE_UNNAMED_REFUSED 1
WORD FileCreateUnnamed(LPCSTR path, LPFILERECORD* record);
// Gives the unnamed file of `record` the name `path` (never replacing an entry), under
// `hostName` as FileRenameKeepingHostName chooses it: 0 or the DOS code. Quiet.
WORD FileLinkUnnamed(LPFILERECORD record, LPCSTR path, LPCSTR hostName);
// Gives the open file of `record` the modification time of `from` to the nanosecond: 0 or
// the DOS code. Quiet.
WORD FileStampHostTime(LPFILERECORD record, const DosHostEntry& from);
// The host's figures of the file of `record` (see FileGetHostEntry) as it was opened: 0 or
// the DOS code. Quiet.
WORD FileGetRecordHostEntry(LPFILERECORD record, DosHostEntry* entry);
// The size of the entry `record` found in `directory`, with its full 64 bits (the record's
// 32-bit figure is clamped).
uint64_t FileFoundSize(LPCSTR directory, const FileFindRecord& record);
// LPOFILERENAME and LPOFILECREATEDIRECTORY (messages, retries and change notices as they
// have them) whose new entry keeps `hostName` as its host name where the platform can give
// it that name under the DOS name asked for.
WORD FileRenameKeepingHostName(LPCSTR oldPath, LPCSTR newPath, WORD isDirectory, LPCSTR hostName);
WORD FileCreateDirectoryKeepingHostName(LPCSTR path, LPCSTR hostName);

// The bytes per sector and free sectors of the last free-space query (for the copy
// engine), and its free bytes with their full 64 bits.
WORD FileGetLastBytesPerSector(void);
uint64_t FileGetLastFreeSectors(void);
uint64_t FileGetLastFreeBytes(void);

// Start-up (always TRUE) and shut-down. The settings file holds "DriveDirectory"; set it
// before FileInitialize.
void FileSetSettingsFile(LPCSTR settingsFile);
BOOL FileInitialize(void);
void FileTerminate(void);

// Builds and shows, through the message engine, the message for a failure of `code` on
// `name` with the format string `messageId`; TRUE when the user chose to retry.
BOOL FileReportError(LPCSTR name, WORD code, WORD messageId);
