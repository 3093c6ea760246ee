// Group files read and written through DOS. A file is written whole beside the group file
// ("X.GR$"), then the old file gives way and the new one is renamed into place, so that a
// failed write never leaves a half file where the group was; a file left aside by an
// interrupted write is taken up when the group file itself is missing.
#include <algorithm>
#include <vector>

#include "pm_program.h"

namespace {

constexpr WORD kReadChunk = 32768;
constexpr WORD kErrorFileNotFound = 2;
constexpr WORD kErrorDiskFull = 39;

std::string AsidePath(const std::string& path) {
  const size_t slash = path.find_last_of("\\:");
  const size_t dot = path.rfind('.');
  const std::string stem =
      (dot == std::string::npos || (slash != std::string::npos && dot < slash)) ? path : path.substr(0, dot);
  return stem + ".GR$";
}

bool Exists(const std::string& path) {
  WORD attributes = 0;
  return DosGetAttributes(path.c_str(), &attributes) == 0;
}

// The whole file, at most PM_GROUP_FILE_MAX bytes; 0 or the DOS error.
WORD ReadWhole(const std::string& path, std::vector<uint8_t>& bytes) {
  HFILE file = 0;
  WORD error = DosOpenFile(path.c_str(), DOS_ACCESS_READ | DOS_SHARE_DENYWRITE, &file);
  if (error != 0) return error;
  bytes.clear();
  uint8_t chunk[kReadChunk];
  for (;;) {
    WORD done = 0;
    error = DosReadFile(file, chunk, sizeof chunk, &done);
    if (error != 0 || done == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + done);
    if (bytes.size() > PM_GROUP_FILE_MAX) {
      bytes.resize(PM_GROUP_FILE_MAX);
      break;
    }
  }
  DosCloseFile(file);
  return error;
}

}  // namespace

PmGroupStatus PmReadGroupFile(const std::string& path, PmGroup& group, bool* missing) {
  if (missing != nullptr) *missing = false;
  const std::string aside = AsidePath(path);
  if (!Exists(path) && Exists(aside)) DosRename(aside.c_str(), path.c_str());
  std::vector<uint8_t> bytes;
  if (ReadWhole(path, bytes) != 0) {
    if (missing != nullptr) *missing = true;
    return PM_GROUP_NOT_A_GROUP;
  }
  return PmParseGroup(bytes.data(), bytes.size(), group);
}

WORD PmWriteGroupFile(const std::string& path, const PmGroup& group) {
  std::vector<uint8_t> bytes;
  if (!PmBuildGroup(group, bytes)) return kErrorDiskFull;
  const std::string aside = AsidePath(path);
  HFILE file = 0;
  WORD error = DosCreateFile(aside.c_str(), 0, &file);
  if (error != 0) return error;
  size_t written = 0;
  while (error == 0 && written < bytes.size()) {
    const WORD count = static_cast<WORD>(std::min<size_t>(bytes.size() - written, kReadChunk));
    WORD done = 0;
    error = DosWriteFile(file, bytes.data() + written, count, &done);
    if (error == 0 && done < count) error = kErrorDiskFull;  // a full disk writes short
    written += done;
  }
  const WORD closed = DosCloseFile(file);
  if (error == 0) error = closed;
  if (error != 0) {
    DosDelete(aside.c_str());
    return error;
  }
  const WORD removed = DosDelete(path.c_str());
  if (removed != 0 && removed != kErrorFileNotFound) {
    DosDelete(aside.c_str());
    return removed;
  }
  return DosRename(aside.c_str(), path.c_str());
}
