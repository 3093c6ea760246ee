// The DOS namespace services of the machine: directories, the current drive and
// directories, searches, attributes, rename and delete (interrupt 21h), and the Windows
// kernel's own directory and file-name functions built on them.
//
// Every service returns 0 or the DOS error code, and a failure is kept for the
// extended-error query (59h). Paths are DOS paths of at most 79 characters (an 80-byte
// buffer with its NUL), absolute or relative to the current drive and directory.
// Drive numbers are 0 = A: unless a function says otherwise.
#pragma once

#include "win_types.h"

// Attribute bits of a directory entry.
#define DOS_ATTR_READONLY 0x01
#define DOS_ATTR_HIDDEN 0x02
#define DOS_ATTR_SYSTEM 0x04
#define DOS_ATTR_VOLUME 0x08
#define DOS_ATTR_DIRECTORY 0x10
#define DOS_ATTR_ARCHIVE 0x20

// The 43-byte search record (DOS's disk transfer area of 4Eh/4Fh). The reserved bytes carry
// a reference to the search, checked on every find-next: a record that was not filled by a
// search of this process, or whose search has ended, gives 18.
#pragma pack(push, 1)
struct DosFindRecord {
  BYTE reserved[21];
  BYTE attribute;
  WORD time;      // DOS packed: hours << 11 | minutes << 5 | seconds / 2
  WORD date;      // DOS packed: (year - 1980) << 9 | month << 5 | day
  DWORD size;     // bytes
  char name[13];  // 8.3 with its dot, NUL-terminated
};
#pragma pack(pop)
static_assert(sizeof(DosFindRecord) == 43, "the DOS search record is 43 bytes");

// The buffer of 47h: the current directory without drive and first backslash, with its NUL.
#define DOS_CURRENT_DIRECTORY_SIZE 64

// 39h: makes a folder. 5 when it exists (or the name is taken by a file), 3 when its parent is missing.
EXPORT WORD DosMakeDirectory(LPCSTR path);
// 3Ah: removes an empty folder. 16 for a current directory of any drive, 5 when not
// empty, 3 when missing.
EXPORT WORD DosRemoveDirectory(LPCSTR path);
// 3Bh: makes `path` the current directory of the drive it names; the current drive stays.
EXPORT WORD DosChangeDirectory(LPCSTR path);
// 47h: the current directory of `drive` (0 = the current drive, 1 = A:) into `buffer`
// (DOS_CURRENT_DIRECTORY_SIZE bytes), e.g. "DIR\\SUB", "" at the root. 15 for no such drive.
EXPORT WORD DosGetCurrentDirectory(BYTE drive, LPSTR buffer);
// 19h: the current drive, 0 = A:.
EXPORT BYTE DosGetCurrentDrive(void);
// 0Eh: selects `drive` (0 = A:) when the machine has it, and returns the number of drive
// letters DOS knows (its LASTDRIVE): the last letter mapped, at least 5 (E:). Selecting a
// letter without a drive changes nothing; 19h tells whether it worked.
EXPORT BYTE DosSelectDrive(BYTE drive);

// 4Eh: the first entry that `pattern` (a path whose last part may hold "*" and "?")
// matches and `attributes` admits: normal files always; hidden, system and directory
// entries only when all their bits are asked for; the volume label only for exactly 08h.
// 2 when nothing matches, 3 when the folder is missing, 15 for no such drive.
EXPORT WORD DosFindFirst(LPCSTR pattern, WORD attributes, DosFindRecord* record);
// 4Fh: the next entry of the search `record` describes; 18 when there is none.
EXPORT WORD DosFindNext(DosFindRecord* record);

// Whether the folder `path` holds a subfolder, in `has`, found without listing the folder
// (the search stops at the first). 0, or 3 when the folder is missing, 15 for no such drive.
EXPORT WORD DosHasSubdirectory(LPCSTR path, BOOL* has);
// Calls `proc` with the DOS name of each subfolder of the folder `path` that `attributes`
// admits (hidden and system folders only when asked for), in find-first order, until it
// returns FALSE; files are passed over without being looked at. 0, or 3 when the folder is
// missing, 15 for no such drive.
typedef BOOL (*DosNameProc)(LPCSTR name, LPARAM data);
EXPORT WORD DosEnumSubdirectories(LPCSTR path, WORD attributes, DosNameProc proc, LPARAM data);

// One reading of a folder for a search through a drive: calls `proc`, in find-first order,
// with the record find-first gives of each subfolder of the folder (hidden and system ones
// too; "." and ".." never) and of each file whose name the last part of `pattern` matches,
// until it returns FALSE. Other files are passed over by their names alone, without being
// looked at. 0, or 3 when the folder is missing, 15 for no such drive.
typedef BOOL (*DosSearchProc)(const DosFindRecord* record, LPARAM data);
EXPORT WORD DosSearchFolder(LPCSTR pattern, DosSearchProc proc, LPARAM data);

// 4300h / 4301h: the attribute bits of a file or folder. Setting takes read-only, hidden,
// system and archive; the directory bit is accepted only for a folder, the volume bit never (5).
EXPORT WORD DosGetAttributes(LPCSTR path, WORD* attributes);
EXPORT WORD DosSetAttributes(LPCSTR path, WORD attributes);

// The identity of the file or folder `path` names (a link on the drive followed), in the
// manner of the file information later DOS versions give by handle: the host's device and
// file numbers, which two names of one file share, and the number of names the file has;
// with the size and the time of the last change (nanoseconds since 1970), what tells a file
// from another that took its name since (a disk swapped in its drive, a file written by
// another program). 2/3 when missing, 5 when a link leads outside the drive.
struct DosFileIdentity {
  DWORD deviceLow, deviceHigh;
  DWORD fileLow, fileHigh;
  DWORD links;
  uint64_t size;
  int64_t changed;
};
EXPORT WORD DosGetFileIdentity(LPCSTR path, DosFileIdentity* identity);

// 56h: renames a file or folder, also moving a file to another folder of the same drive.
// 17 across drives, 5 when the new name exists, for moving a folder to another folder, and
// for a folder that is (or holds) a current directory; 32 for a file that is open.
EXPORT WORD DosRename(LPCSTR oldPath, LPCSTR newPath);
// 41h: deletes a file. 2 when missing, 5 for a read-only file or a folder, 32 when it is open.
EXPORT WORD DosDelete(LPCSTR path);

// The host's own figures of an entry, in the manner of the long-name services that later
// DOS versions added (71xxh): its name on the host, its size in 64 bits and its modification
// time to the nanosecond (any time the host keeps, before 1980 too).
#define DOS_HOST_NAME_SIZE 256  // the longest host name (255 bytes) and its NUL
struct DosHostEntry {
  char hostName[DOS_HOST_NAME_SIZE];  // "" for a drive's root
  uint64_t size;                      // bytes; 0 for a folder
  uint64_t allocatedBytes;            // what the host disk holds of it (less for a sparse file)
  int64_t modifiedSeconds;            // seconds since 1970-01-01 UTC
  int32_t modifiedNanoseconds;        // 0-999,999,999
};
// The figures of the file or folder `path` names (links followed). 2 or 3 when missing.
EXPORT WORD DosGetHostEntry(LPCSTR path, DosHostEntry* entry);
// The host's figures of the open file of `file` as DosGetHostEntry gives them for the path
// it was opened by (the host name that of the entry opened), taken when it was opened.
EXPORT WORD DosGetOpenFileHostEntry(HFILE file, DosHostEntry* entry);
// Sets the modification time of `path` to the nanosecond. 19 on a write-protected drive.
EXPORT WORD DosSetHostTime(LPCSTR path, int64_t seconds, int32_t nanoseconds);
// DosRename whose new entry keeps `hostName` as its host name where that name's own DOS name
// is the one `newPath` asks for and no host entry of the folder has that name yet; otherwise
// the host name is the DOS name, as DosRename makes it. Either way the entry arrives under
// the DOS name asked for.
EXPORT WORD DosRenameWithHostName(LPCSTR oldPath, LPCSTR newPath, LPCSTR hostName);
// DosMakeDirectory with the same choice of host name.
EXPORT WORD DosMakeDirectoryWithHostName(LPCSTR path, LPCSTR hostName);
// The DOS path ("X:\FOLDER\FILE") of the host file or folder `hostPath` when it lies on a
// drive of the machine (the drive whose host folder holds it most closely). The length
// copied without the NUL; 0 and "" when no drive holds it or a name on the way has no DOS
// name; when `size` is too small, the size needed with the NUL, and nothing copied.
EXPORT UINT DosGetPathFromHost(LPCSTR hostPath, LPSTR buffer, UINT size);
// The calls this thread makes between the two (the steps of copying one file) look at the
// host's change notices once, and again after each change of the platform's own, instead of
// at every call; a notice that came meanwhile is as good as one just after End, and none
// waits longer than a moment. Pairs nest.
EXPORT void DosBatchBegin(void);
EXPORT void DosBatchEnd(void);

// The Windows directory (C:\WINDOWS) and its SYSTEM folder. The length copied without the
// NUL, or, when `size` is too small, the size needed with it.
EXPORT UINT GetWindowsDirectory(LPSTR buffer, UINT size);
EXPORT UINT GetSystemDirectory(LPSTR buffer, UINT size);

// The letter of the drive that holds the temporary folder (C:\TEMP).
EXPORT BYTE GetTempDrive(char driveLetter);

#define TF_FORCEDRIVE 0x80
// Fills `tempFileName` (at least 80 bytes) with "X:\\TEMP\\~PREuuuu.TMP": `prefix` up to three
// characters, `unique` in hex. With `unique` 0 a free number is found and the empty file is
// made. With TF_FORCEDRIVE in `driveLetter` the file lies in the root of that drive. The
// number used, or 0 on failure.
EXPORT int GetTempFileName(BYTE driveLetter, LPCSTR prefix, UINT unique, LPSTR tempFileName);

#define OFS_MAXPATHNAME 128
struct OFSTRUCT {
  BYTE cBytes;      // size of the structure
  BYTE fFixedDisk;  // non-zero for a file on a fixed drive
  WORD nErrCode;    // the DOS error of a failure
  BYTE reserved[4];
  char szPathName[OFS_MAXPATHNAME];  // the fully qualified DOS path
};
typedef OFSTRUCT* LPOFSTRUCT;

#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_CREATE 0x1000
#define OF_EXIST 0x4000
#define HFILE_ERROR ((HFILE)-1)

// OF_PARSE: fills `ofs` with the fully qualified path and returns 0, touching nothing.
// OF_EXIST: 1 when the file exists (szPathName filled), else HFILE_ERROR with nErrCode.
// OF_DELETE: deletes the file (1, or HFILE_ERROR). Other styles open (or with OF_CREATE
// create) the file through the DOS file services and return its handle.
EXPORT HFILE OpenFile(LPCSTR fileName, LPOFSTRUCT ofs, UINT style);
