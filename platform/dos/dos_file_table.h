// The open files of the session, as DOS's system file table keeps them: one entry per open
// (3Ch, 3Dh), shared by the handles duplicated from it (45h), each entry with its access and
// sharing mode so that every further open of the same host file is checked against all of
// them. Internal to the platform.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "win_types.h"

// How many handles one task may hold open at a time (DOS's handle table of a program after
// SetHandleCount); one more fails with 4.
constexpr int kDosMaxHandlesPerTask = 80;

enum class DosAccess : uint8_t { Read = 0, Write = 1, ReadWrite = 2 };
enum class DosSharing : uint8_t { Compatibility = 0, DenyAll = 1, DenyWrite = 2, DenyRead = 3, DenyNone = 4 };

struct DosSystemFile {
  int fd = -1;
  dev_t device = 0;  // the host file's identity: the same file reached under any name
  ino_t inode = 0;
  std::string hostPath;
  // The entry's own host name as the open found it (a link's, not its target's), and the
  // file's status when it was opened.
  std::string entryName;
  struct stat opened {};
  int drive = 0;  // 0 = A:
  DosAccess access = DosAccess::Read;
  DosSharing sharing = DosSharing::Compatibility;
  bool readOnlyFile = false;  // the file had the read-only attribute when it was opened
  bool regular = false;       // a host file (not a device or pipe): a short read is its end
  bool sparse = false;        // a host file with holes when it was opened: they read as zeros
  // The descriptor's file pointer as the services moved it (only they use the descriptor);
  // -1 after a failed host call left it unknown, until the host is asked again.
  int64_t position = 0;
  bool written = false;  // written through this entry: the archive bit is set at close
  // An existing file opened, not created: what is written over it in place is committed to
  // the disk at close, as a program that overwrites a file to destroy its contents needs.
  bool inPlace = false;
  bool extendedSize = false;  // the pointer may pass 4 GB (DosAllowExtendedSize)
  // Made without a name (DosCreateUnnamedFile) and not yet linked: `hostPath` is the name it
  // is meant to take.
  bool unnamed = false;
  // Linked into place by DosLinkUnnamedFile, which left it without a record of attributes:
  // archived as it stands while the platform has written no record since (the count of
  // DosAttributesWrites at the link), so its close need not read one.
  bool linkedRecordless = false;
  uint64_t recordWritesAtLink = 0;
  int handles = 0;  // handles that refer to this entry
};

// The outcome of the sharing rules for a new open of a file that `existing` has open.
// 0, 5 (access denied) or 32 (sharing violation), as DOS with file sharing answers.
uint16_t DosSharingCheck(const DosSystemFile& existing, DosAccess access, DosSharing sharing, bool readOnlyFile);
