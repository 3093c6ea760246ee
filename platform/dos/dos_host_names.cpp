// The host's own names, sizes and times of entries, for callers that copy host files and
// must lose none of it (the long-name services of later DOS versions, in spirit): reading
// them, setting a modification time to the nanosecond, and the host name a renamed or new
// entry keeps.
#include <cerrno>
#include <cstring>
#include <map>
#include <fcntl.h>
#include <sys/stat.h>

#include "dos/dos_alias.h"
#include "dos/dos_directory.h"
#include "dos/dos_error.h"
#include "dos/dos_names.h"
#include "dos/dos_namespace.h"
#include "win_dos.h"

namespace {

constexpr int32_t kNanosecondsPerSecond = 1'000'000'000;
constexpr uint64_t kStatBlockBytes = 512;
// How far a kept name's probes are searched for the alias asked for (an alias has 36 x 36
// hashed forms, so a later probe repeats an earlier one).
constexpr unsigned kProbeSearch = 2048;  // st_blocks counts these, whatever the disk's block

// True for a name the host can hold as one entry of a folder and DOS may list.
bool UsableHostName(std::string_view name) {
  if (name.empty() || name.size() >= DOS_HOST_NAME_SIZE || name == "." || name == "..") return false;
  if (name.find('/') != std::string_view::npos) return false;
  return !DosDirectoryHidesName(name);
}

}  // namespace

std::string DosHostPathKeeping(const DosResolvedPath& to, const char* hostName, unsigned* probe) {
  if (probe) *probe = 0;
  if (!hostName) return to.hostPath;
  const std::string_view name(hostName);
  size_t slash = to.hostPath.rfind('/');
  size_t backslash = to.dosPath.rfind('\\');
  if (!UsableHostName(name) || slash == std::string::npos || backslash == std::string::npos) return to.hostPath;
  // The entry must arrive under the DOS name asked for: callers go on with that path. A name
  // that had to take a later probe where it came from (two of its neighbours wanted the same
  // alias) keeps that alias here too, by the probe the caller records for it.
  const std::string_view wanted = std::string_view(to.dosPath).substr(backslash + 1);
  unsigned found = 0;
  while (found < kProbeSearch && DosWantedName(name, found) != wanted) ++found;
  if (found == kProbeSearch) return to.hostPath;
  std::string kept = to.hostPath.substr(0, slash + 1);
  kept += name;
  // The host name is the DOS name asked for, which the resolve found free.
  if (kept == to.hostPath) {
    if (probe) *probe = found;
    return kept;
  }
  struct stat info {};
  if (lstat(kept.c_str(), &info) == 0 || errno != ENOENT) return to.hostPath;
  if (probe) *probe = found;
  return kept;
}

bool DosRecordKeptProbe(const std::string& keptPath, unsigned probe) {
  if (probe == 0) return true;
  const size_t slash = keptPath.rfind('/');
  const std::string folder = keptPath.substr(0, slash), name = keptPath.substr(slash + 1);
  std::map<std::string, unsigned> probes = DosAliasLoadProbes(folder);
  probes[name] = probe;
  return DosAliasSaveProbes(folder, probes);
}

EXPORT WORD DosGetHostEntry(LPCSTR path, DosHostEntry* entry) {
  if (!entry) return DosFail(kDosInvalidParameter);
  DosResolvedPath resolved;
  if (uint16_t code = static_cast<uint16_t>(DosResolve(path, resolved))) return DosFail(code);
  // An entry that is no link is what the resolve has just looked at.
  struct stat info = resolved.entry;
  const bool plain = resolved.looked && !S_ISLNK(info.st_mode);
  if (!resolved.exists || (!plain && stat(resolved.hostPath.c_str(), &info) != 0)) return DosFail(kDosFileNotFound);
  std::memset(entry, 0, sizeof *entry);
  if (resolved.dosPath.size() > 3) {
    std::string_view name = std::string_view(resolved.hostPath).substr(resolved.hostPath.rfind('/') + 1);
    std::memcpy(entry->hostName, name.data(), std::min(name.size(), sizeof entry->hostName - 1));
  }
  entry->size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
  entry->allocatedBytes = static_cast<uint64_t>(info.st_blocks) * kStatBlockBytes;
  entry->modifiedSeconds = info.st_mtim.tv_sec;
  entry->modifiedNanoseconds = static_cast<int32_t>(info.st_mtim.tv_nsec);
  return kDosOk;
}

EXPORT WORD DosSetHostTime(LPCSTR path, int64_t seconds, int32_t nanoseconds) {
  if (nanoseconds < 0 || nanoseconds >= kNanosecondsPerSecond) return DosFail(kDosInvalidParameter);
  DosResolvedPath resolved;
  if (uint16_t code = static_cast<uint16_t>(DosResolve(path, resolved))) return DosFail(code);
  if (!resolved.exists) return DosFail(kDosFileNotFound);
  if (uint16_t code = DosDriveWritable(*DosMachineDrive(resolved.drive))) return DosFail(code);
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_nsec = nanoseconds;
  // A link's own time, never its target's: the target may be a file the user never chose.
  if (utimensat(AT_FDCWD, resolved.hostPath.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
    return DosFail(DosErrorFromHost(errno, kDosFileNotFound, kDosAccessDenied));
  return kDosOk;
}
