// DOS file handles, disk space, extended errors, device and drive queries, and the
// multiplex answers, one function per DOS service (interrupt 21h, 2Fh and the DPMI mode
// query). Every function that can fail returns 0 or the DOS error code, and a failure is
// kept for the extended-error query (59h).
//
// Drive numbers: `drive` arguments named so are 0 = A:; the services that take DOS's own
// register form (36h, 440Dh) take 0 = the current drive, 1 = A:.
#pragma once

#include "win_types.h"

// Open modes (3Dh): the access in bits 0-2, the sharing mode in bits 4-6, bit 7 the
// inheritance flag (kept, meaningless here).
#define DOS_ACCESS_READ 0x00
#define DOS_ACCESS_WRITE 0x01
#define DOS_ACCESS_READWRITE 0x02
#define DOS_SHARE_COMPAT 0x00
#define DOS_SHARE_DENYALL 0x10
#define DOS_SHARE_DENYWRITE 0x20
#define DOS_SHARE_DENYREAD 0x30
#define DOS_SHARE_DENYNONE 0x40
#define DOS_OPEN_NOINHERIT 0x80

// Seek origins (42h).
#define DOS_SEEK_SET 0
#define DOS_SEEK_CUR 1
#define DOS_SEEK_END 2

// Create attributes (3Ch), as the directory entry holds them.
#define DOS_CREATE_READONLY 0x01
#define DOS_CREATE_HIDDEN 0x02
#define DOS_CREATE_SYSTEM 0x04
#define DOS_CREATE_ARCHIVE 0x20

// The system's drive types (GetDriveType).
#ifndef DRIVE_REMOVABLE
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#endif

// Device types of the device parameter block (440Dh CX=0860h, offset 1).
#define DOS_DEVICE_525_360K 0
#define DOS_DEVICE_525_1200K 1
#define DOS_DEVICE_35_720K 2
#define DOS_DEVICE_FIXED 5
#define DOS_DEVICE_35_1440K 7
#define DOS_DEVICE_PARAMETERS_SIZE 37

// Service 59h: the last failure with DOS's class, suggested action and locus.
struct DOSEXTENDEDERROR {
  WORD code;        // 0 when nothing failed yet
  BYTE errorClass;  // 1 out of resource ... 13 unknown
  BYTE action;      // 1 retry, 2 delay and retry, 3 re-enter input, 4 abort, 5 exit at once
  BYTE locus;       // 1 unknown, 2 block device, 3 network, 5 memory
};

// Service 36h: the allocation figures of a drive, each a 16-bit figure as DOS gives them.
// Free bytes are freeClusters x sectorsPerCluster x bytesPerSector.
struct DOSFREESPACE {
  WORD sectorsPerCluster;
  WORD freeClusters;
  WORD bytesPerSector;
  WORD totalClusters;
};

// 3Ch: creates (or truncates) `path` with the attribute bits `attributes` and opens it for
// reading and writing; the new handle in `*file`.
EXPORT WORD DosCreateFile(LPCSTR path, WORD attributes, HFILE* file);
// A new file for `path` that has no name yet: made unnamed in the folder of `path` (which
// names no entry), opened for reading and writing, with the attributes of a new plain file.
// DosLinkUnnamedFile gives it its name; closed before that, it is gone without a trace, so a
// copy written this way never shows under its name unfinished. 1 where the host folder
// cannot hold an unnamed file (the caller makes a named one instead), 5 when `path` names an
// entry, otherwise as DosCreateFile.
EXPORT WORD DosCreateUnnamedFile(LPCSTR path, HFILE* file);
// Gives the unnamed file of `file` the name `path`, under the host name `hostName` where the
// platform can give it that (see DosRenameWithHostName; null: the DOS name). Never replaces
// an entry: 5 when `path` names one. A drive told to fail renames fails this too.
EXPORT WORD DosLinkUnnamedFile(HFILE file, LPCSTR path, LPCSTR hostName);
// 3Dh: opens an existing file with `mode` (access | sharing).
EXPORT WORD DosOpenFile(LPCSTR path, BYTE mode, HFILE* file);
// 3Eh.
EXPORT WORD DosCloseFile(HFILE file);
// 3Fh: `*done` is less than `count` at the end of the file.
EXPORT WORD DosReadFile(HFILE file, LPVOID buffer, WORD count, WORD* done);
// 40h: a full disk gives a short count and success; a count of 0 cuts (or extends) the
// file at the file pointer.
EXPORT WORD DosWriteFile(HFILE file, LPCVOID buffer, WORD count, WORD* done);
// Copies up to `count` bytes from the pointer of `from` to the pointer of `to` within the
// host (the bytes never pass through the caller), moving both pointers; `*done` is 0 only at
// the end of `from`. 1 (invalid function), with nothing copied, where the host
// cannot or should not copy so: a device, a source with holes, a drive with a set capacity or
// set faults, a failing host call. The caller then goes on with reads and writes, which give
// each failure its proper answer.
EXPORT WORD DosCopyFileData(HFILE from, HFILE to, DWORD count, DWORD* done);
// 42h: moves the pointer by the signed `offset` from `origin`; the new position in
// `*position` (may be null). A position before the start of the file is refused.
EXPORT WORD DosSeekFile(HFILE file, LONG offset, BYTE origin, DWORD* position);
// 5700h / 5701h: the file's date and time written, DOS packed (2-second resolution).
EXPORT WORD DosGetFileDateTime(HFILE file, WORD* dosDate, WORD* dosTime);
EXPORT WORD DosSetFileDateTime(HFILE file, WORD dosDate, WORD dosTime);
// The file's modification time to the nanosecond (seconds since 1970 UTC), as DosSetHostTime
// sets it by path. 19 on a write-protected drive.
EXPORT WORD DosSetFileHostTime(HFILE file, int64_t seconds, int32_t nanoseconds);
// 45h: a second handle on the same open file, sharing its pointer.
EXPORT WORD DosDuplicateHandle(HFILE file, HFILE* duplicate);

// 68h: writes what the handle's file holds, and its directory entry, through to the disk.
EXPORT WORD DosCommitFile(HFILE file);
// Whether users other than the owner of the host file or folder that `path` reaches (links
// followed) may change it: its group or everyone may write it. 0, or 2/3 when it names
// nothing.
EXPORT WORD DosIsWritableByOthers(LPCSTR path, BOOL* writable);

// 36h: `drive` 0 = the current drive, 1 = A:.
EXPORT WORD DosGetFreeSpace(BYTE drive, DOSFREESPACE* space);

// 7303h, as later DOS versions added it for disks beyond 36h's 16-bit figures: the same
// allocation figures with the clusters counted in 64 bits, so that the free bytes
// (freeClusters x sectorsPerCluster x bytesPerSector) are the disk's real ones.
struct DOSEXTFREESPACE {
  WORD sectorsPerCluster;
  WORD bytesPerSector;
  uint64_t freeClusters;
  uint64_t totalClusters;
};
// `drive` 0 = the current drive, 1 = A:.
EXPORT WORD DosGetExtendedFreeSpace(BYTE drive, DOSEXTFREESPACE* space);

// The extended-size open of later DOS versions (716Ch with its extended-size flag), for an
// open handle: its file pointer is no longer held to 32 bits, so reads and writes go on past
// 4 GB and seeks may go there (a position beyond 32 bits is reported as FFFFFFFFh).
EXPORT WORD DosAllowExtendedSize(HFILE file);

// 59h: the extended error of the last failure. Always succeeds.
EXPORT WORD DosGetExtendedError(DOSEXTENDEDERROR* error);

// 30h: AL the major version, AH the minor (0x0005 for DOS 5.0).
EXPORT WORD DosGetVersion(void);
// 2Ah and 2Ch: the platform clock's date and time. Any output may be null.
EXPORT void DosGetDate(WORD* year, BYTE* month, BYTE* day, BYTE* weekday);
EXPORT void DosGetTime(BYTE* hour, BYTE* minute, BYTE* second, BYTE* hundredths);

// The system's drive type of `drive` (0 = A:): 0 no such drive, DRIVE_REMOVABLE,
// DRIVE_FIXED or DRIVE_REMOTE. CD-ROM drives answer DRIVE_REMOTE, as they did through
// their network-style redirector.
EXPORT int GetDriveType(int drive);
// 440Dh CX=0860h (get device parameters): `drive` 0 = current, 1 = A:; fills the
// DOS_DEVICE_PARAMETERS_SIZE-byte block (device type at offset 1, attributes at 2,
// cylinders at 4, media type at 6, the BIOS parameter block from 7). 15 for no drive,
// 1 for drives that take no IOCTL (network, CD-ROM).
EXPORT WORD DosGetDeviceParameters(BYTE drive, BYTE* block);
// The number of FATs in the drive parameter block of `drive` (0 = A:): 1 for a RAM disk,
// 2 for other local drives; 0 when DOS keeps no parameter block for it (no such drive,
// network and CD-ROM drives).
EXPORT BYTE DosGetDriveFatCount(int drive);
// 2Fh AX=1500h: the number of CD-ROM drives; `*firstDrive` the first one (0 = A:).
EXPORT WORD DosCdromInstallCheck(WORD* firstDrive);
// 2Fh AX=150Dh: the drive numbers of the CD-ROM drives (0 = A:) into `letters` (26
// bytes, the unused rest 0); returns the count.
EXPORT WORD DosCdromDriveLetters(BYTE* letters);
// 2Fh AX=1686h: 0 when the program runs in protected mode (always, here).
EXPORT WORD DosGetCpuMode(void);
// 2Fh AX=1600h: AX after the call: 1600h unchanged (AL 00h) when no enhanced-mode Windows
// runs, else the Windows version (AL major, AH minor): the program runs inside a session.
EXPORT WORD DosMultiplexEnhancedWindows(void);
// 2Fh AX=4680h: AX after the call; 4680h unchanged (AL 80h) when nobody answered.
EXPORT WORD DosMultiplexStandardWindows(void);

// For a program that only looks: from now on the process opens its machine only when it
// exists. A missing (or empty) machine folder is left as it is, and the machine then has
// no drives (every service answers 15, invalid drive). Call it before the first service.
EXPORT void DosUseExistingMachineOnly(void);
