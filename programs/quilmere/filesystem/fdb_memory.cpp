// The run's memories: the sort type chosen for each directory path and one path per drive.
#include <cstring>
#include <map>
#include <string>

#include "filesystem/fdb_internal.h"
#include "win_kernel.h"

namespace {

struct Memories {
  std::map<std::string, BYTE> sortTypes;  // by exact (case-sensitive) path
  std::map<char, std::string> diskPaths;  // by upper-case drive letter
};

Memories& State() {
  static Memories memories;
  return memories;
}

char Upper(char letter) { return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter; }

}  // namespace

BYTE LPOFDBGETSORTTYPE(LPCSTR path) {
  if (!path) FsAbnormality(FDB_UNIT_MEMORY, 902, 1);
  auto found = State().sortTypes.find(path);
  return found != State().sortTypes.end() ? found->second : FdbGetDefaultSortType();
}

void LPOFDBSETSORTTYPE(LPCSTR path, BYTE sortType) {
  if (!path) FsAbnormality(FDB_UNIT_MEMORY, 903, 1);
  auto found = State().sortTypes.find(path);
  if (found != State().sortTypes.end()) {
    found->second = sortType;
  } else if (sortType != FdbGetDefaultSortType()) {
    State().sortTypes.emplace(std::string(path, strnlen(path, FDB_PATH_SIZE - 1)), sortType);
  }
}

void LPOFDBGETDISKPATH(char driveLetter, LPSTR path) {
  if (!path) FsAbnormality(FDB_UNIT_MEMORY, 905, 1);
  auto found = State().diskPaths.find(Upper(driveLetter));
  if (found != State().diskPaths.end()) {
    lstrcpyn(path, found->second.c_str(), FDB_PATH_SIZE);
    return;
  }
  path[0] = driveLetter;
  path[1] = ':';
  path[2] = '\\';
  path[3] = 0;
}

void LPOFDBSETDISKPATH(char driveLetter, LPCSTR path) {
  if (!path) FsAbnormality(FDB_UNIT_MEMORY, 906, 1);
  State().diskPaths[Upper(driveLetter)] = std::string(path, strnlen(path, FDB_PATH_SIZE - 1));
}

void FdbForgetMemories(void) {
  State().sortTypes.clear();
  State().diskPaths.clear();
}
