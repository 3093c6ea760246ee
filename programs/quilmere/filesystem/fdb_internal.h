// State and helpers shared by the directory-instance modules (fdb_*.cpp). Not for callers
// outside the file system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "filesystem/fdb_instance.h"
#include "filesystem/fs_abnormal.h"

// Units of the directory-instance reports.
#define FDB_UNIT_INSTANCE 91
#define FDB_UNIT_MEMORY 93
#define FDB_UNIT_SORT 94
#define FDB_UNIT_SELECT 95
#define FDB_UNIT_WILDCARD 96
#define FDB_UNIT_ENTRY 97

// The registered wildcard: an 8-position name pattern and a 3-position extension pattern,
// each position a character, "?" or NUL (the end of the pattern's part).
struct FdbWildcard {
  char name[8];
  char extension[3];
  bool anyName = true;
  bool anyExtension = true;
};

// A listing under construction or alteration: directories and files in DOS order.
struct FdbScratch {
  std::vector<FdbEntry> directories;
  std::vector<FdbEntry> files;
  // Header fields carried through an alteration.
  FdbInstance header{};
  LPFDBINSTANCE altered = nullptr;  // the instance being altered, null when none
};

struct FdbState {
  FdbWildcard wildcard;
  BYTE defaultSortType = FDB_SORT_NAME;
  std::string settingsFile;
  bool sortOnCreate = true;
  bool sizingOn = false;
  WORD sizingDivisor = 512;
  uint64_t sizingSectors = 0;
  // Sizing mode: the longest path below the walked instance's folder ("\\DIR\\FILE", in
  // characters; SIZE_MAX when a folder lies too deep to be read) and the entry's full path,
  // of any entry [0] and of a folder [1].
  size_t sizingLongest[2] = {0, 0};
  std::string sizingLongestPath[2];
  FdbScratch scratch;
};

FdbState& FdbGetState(void);

// Lower-cases every letter after the first of an 8.3 name (README.TXT -> Readme.txt).
void FdbNormaliseEntryName(char* name);
// Index of the first "." in the name, -1 for none.
SHORT FdbDotPosition(const char* name);

// Checks an instance pointer and tag; raises unit/function/nullCheckpoint or tagCheckpoint.
void FdbCheckInstance(LPFDBINSTANCE instance, WORD unit, WORD function, WORD nullCheckpoint, WORD tagCheckpoint);
// The entry at display position `position`; raises unit/function/checkpoint beyond the last.
FdbEntry& FdbEntryAt(LPFDBINSTANCE instance, WORD position, WORD unit, WORD function, WORD checkpoint);

inline bool FdbIsDirectory(const FdbEntry& entry) { return (entry.attribute & 0x10) != 0; }
inline WORD FdbEntryCount(const FdbInstance* instance) {
  return static_cast<WORD>(instance->fileCount + instance->directoryCount);
}

// Builds an instance block from the scratch area's directories and files: header from
// `header` (path, wildcard, counters), order table in slot order. Null when the block
// cannot be had.
LPFDBINSTANCE FdbBuildInstance(const FdbInstance& header, const std::vector<FdbEntry>& directories,
                               const std::vector<FdbEntry>& files);
// Sorts an instance with the resolved type (0-7) without remembering it.
void FdbSortResolved(LPFDBINSTANCE instance, BYTE sortType);
// Joins directory and name into `out` (FDB_PATH_SIZE); false, with `out` untouched, when it
// would not fit. The instances' caller-buffer form of PathText::SetBelow.
bool FdbJoinPath(const char* directory, const char* name, char* out);
// Frees the sort-type and disk-path memories (shut-down).
void FdbForgetMemories(void);
