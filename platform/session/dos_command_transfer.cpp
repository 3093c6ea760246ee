// `brightfell dos copy` between the host and the machine, and of whole folders (-r): files
// move in and out of the drives under their host names, with their modification times to
// the nanosecond. A DOS path is resolved on its drive (never leaving it) and the drive is
// asked first, as for every DOS service: write protection, not-ready, injected faults and
// its capacity hold. Each file is written under a temporary name beside its target and
// renamed into place when it is complete, so that a failure leaves no partial file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>

#include "dos/dos_machine.h"
#include "dos/dos_namespace.h"
#include "dos/dos_space.h"
#include "session/dos_command_internal.h"

namespace {

constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kDiskFull = 39;
constexpr size_t kChunk = 1 << 20;  // bytes per copy_file_range or read/write round
// A copy that runs longer than this shows a progress line on a terminal.
constexpr auto kProgressAfter = std::chrono::milliseconds(700);
constexpr auto kProgressEvery = std::chrono::milliseconds(250);

// One side of a copy: a host path, or a DOS path with the host path it resolves to.
struct Place {
  std::string shown;  // as the user gave it, or built from it: what messages name
  std::string host;
  DosDrive* drive = nullptr;  // null for a host path
};

struct Failure {
  uint16_t code = 0;
  std::string path;  // the user's name of the file or folder it is about
};

struct Progress {
  bool terminal = false;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point shown{};
  bool printed = false;
  uint64_t files = 0, bytes = 0;

  void Tick() {
    if (!terminal) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - start < kProgressAfter || now - shown < kProgressEvery) return;
    shown = now;
    printed = true;
    std::fprintf(stderr, "\rcopied %llu file(s), %.1f MB ", static_cast<unsigned long long>(files),
                 static_cast<double>(bytes) / 1e6);
  }
  void End() {
    if (printed) std::fprintf(stderr, "\r%60s\r", "");
  }
};

std::string ExpandHome(const std::string& path) {
  if (path == "~" || path.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + path.substr(1);
  }
  return path;
}

std::string BaseName(const std::string& host) {
  size_t end = host.find_last_not_of('/');
  if (end == std::string::npos) return host;
  size_t slash = host.rfind('/', end);
  return host.substr(slash == std::string::npos ? 0 : slash + 1,
                     end - (slash == std::string::npos ? 0 : slash + 1) + 1);
}

std::string JoinHost(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string JoinShown(const Place& folder, const std::string& name) {
  if (!folder.drive) return JoinHost(folder.shown, name);
  char last = folder.shown.empty() ? '\\' : folder.shown.back();
  return (last == '\\' || last == ':') ? folder.shown + name : folder.shown + "\\" + name;
}

// The place `given` names. For a DOS path whose folder exists but whose last part does
// not, `host` is where a new entry of that name would be made.
uint16_t Locate(const std::string& given, Place& out) {
  out.shown = given;
  if (DosCommandIsHostPath(given)) {
    out.host = ExpandHome(given);
    return 0;
  }
  DosResolvedPath resolved;
  if (int code = DosResolve(given.c_str(), resolved)) return static_cast<uint16_t>(code);
  out.host = resolved.hostPath;
  out.drive = DosMachineDrive(resolved.drive);
  return out.drive ? 0 : kPathNotFound;
}

// A child of a folder place: the host name is kept; on a drive the DOS name shown is the
// host name too (the entry is listed under its alias).
Place Child(const Place& folder, const std::string& hostName) {
  return Place{JoinShown(folder, hostName), JoinHost(folder.host, hostName), folder.drive};
}

uint16_t HostError(int error, uint16_t missing) { return DosErrorFromHost(error, missing, kAccessDenied); }

uint16_t Ask(const Place& place, DosFaultOp op) { return place.drive ? DosDriveCheck(*place.drive, op) : 0; }

// Copies `count` bytes at `offset` of `in` to the same offset of `out`, in the kernel where
// it can (`kernel` turns false once the host cannot).
bool CopyRegion(int in, int out, uint64_t offset, uint64_t count, bool& kernel, Progress& progress) {
  std::vector<char> buffer;
  uint64_t done = 0;
  while (done < count) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kChunk, count - done));
    off_t from = static_cast<off_t>(offset + done), to = from;
    ssize_t n = -1;
    if (kernel) {
      n = copy_file_range(in, &from, out, &to, want, 0);
      if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
        kernel = false;
        continue;
      }
    } else {
      buffer.resize(kChunk);
      n = pread(in, buffer.data(), want, from);
      for (ssize_t put = 0; n > 0 && put < n;) {
        ssize_t w = pwrite(out, buffer.data() + put, static_cast<size_t>(n - put), from + put);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        put += w;
      }
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // a file that shrank as it was read is an error
    done += static_cast<uint64_t>(n);
    progress.bytes += static_cast<uint64_t>(n);
    progress.Tick();
  }
  return true;
}

// Copies the `size` bytes of `in` to the empty `out`. Only the source's data regions are
// copied and the target is given its size at the end, so that its holes stay holes (a disk
// image of gigabytes that holds little takes little); a host without holes reports the whole
// file as data.
bool CopyBytes(int in, int out, uint64_t size, Progress& progress) {
  bool kernel = true;
  uint64_t position = 0;
  while (position < size) {
    off_t data = lseek(in, static_cast<off_t>(position), SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;              // a hole to the end
    if (data < 0) data = static_cast<off_t>(position);  // no hole map: all of it is data
    off_t hole = lseek(in, data, SEEK_HOLE);
    if (hole < 0) hole = static_cast<off_t>(size);
    const uint64_t start = std::min<uint64_t>(static_cast<uint64_t>(data), size);
    const uint64_t end = std::min<uint64_t>(std::max(static_cast<uint64_t>(hole), start), size);
    progress.bytes += start - position;  // the hole passed
    if (end > start && !CopyRegion(in, out, start, end - start, kernel, progress)) return false;
    position = std::max(end, start);
    if (end == start) break;  // the host's map ends before the size: the rest reads as a hole
  }
  progress.bytes += size - std::min(position, size);
  // A file that shrank as it was read is an error, not a copy ending in zeros.
  struct stat now {};
  if (fstat(in, &now) != 0 || static_cast<uint64_t>(now.st_size) < size) {
    errno = EIO;
    return false;
  }
  // The file's end: the last hole (or the whole file, when it holds no data).
  return ftruncate(out, static_cast<off_t>(size)) == 0;
}

// Copies one regular file. The target is replaced only once its copy is whole.
Failure CopyFile(const Place& from, const Place& to, Progress& progress) {
  if (uint16_t code = Ask(from, DosFaultOp::Read)) return {code, from.shown};
  const int in = open(from.host.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return {HostError(errno, kFileNotFound), from.shown};
  struct stat source {};
  fstat(in, &source);
  struct stat existing {};
  if (stat(to.host.c_str(), &existing) == 0) {
    if (existing.st_dev == source.st_dev && existing.st_ino == source.st_ino) {
      close(in);
      return {kAccessDenied, to.shown};  // a file is never copied onto itself
    }
    if (S_ISDIR(existing.st_mode)) {
      close(in);
      return {kAccessDenied, to.shown};
    }
  }
  if (to.drive) {
    if (uint16_t code = Ask(to, DosFaultOp::Create)) return close(in), Failure{code, to.shown};
    const uint64_t size = static_cast<uint64_t>(source.st_size);
    if (DosSpaceWritableBytes(*to.drive, 0, 0, size) < size) return close(in), Failure{kDiskFull, to.shown};
  }
  const std::string folder = to.host.substr(0, to.host.rfind('/'));
  std::string temporary = JoinHost(folder, ".bfcopy-XXXXXX");
  const int out = mkostemp(temporary.data(), O_CLOEXEC);
  if (out < 0) {
    const int error = errno;
    close(in);
    return {HostError(error, kPathNotFound), to.shown};
  }
  bool ok = to.drive == nullptr || Ask(to, DosFaultOp::Write) == 0;
  uint16_t code = ok ? 0 : kAccessDenied;
  if (ok && !CopyBytes(in, out, static_cast<uint64_t>(source.st_size), progress)) {
    code = errno == ENOSPC ? kDiskFull : HostError(errno, kFileNotFound);
    ok = false;
  }
  const struct timespec times[2] = {source.st_atim, source.st_mtim};
  if (ok) ok = fchmod(out, source.st_mode & 07777 & ~S_ISUID & ~S_ISGID) == 0 && futimens(out, times) == 0;
  if (close(out) != 0 && ok) ok = false, code = errno == ENOSPC ? kDiskFull : kAccessDenied;
  close(in);
  if (ok && rename(temporary.c_str(), to.host.c_str()) != 0) ok = false, code = HostError(errno, kPathNotFound);
  if (!ok) {
    unlink(temporary.c_str());
    return {code ? code : kAccessDenied, to.shown};
  }
  ++progress.files;
  progress.Tick();
  return {};
}

using FolderChain = std::set<std::pair<dev_t, ino_t>>;

// Copies the folder `from` as `to` (made when missing), entry by entry. A folder it is
// already inside (a link back up the tree) is skipped with a note, as is any link to a
// folder; links to files give the file's contents.
Failure CopyFolder(const Place& from, const Place& to, FolderChain& inside, Progress& progress) {
  struct stat info {};
  if (stat(from.host.c_str(), &info) != 0) return {HostError(errno, kPathNotFound), from.shown};
  if (!inside.insert({info.st_dev, info.st_ino}).second) {
    std::fprintf(stderr, "brightfell dos: %s is a folder the copy is already inside: skipped\n", from.shown.c_str());
    return {};
  }
  struct stat target {};
  if (stat(to.host.c_str(), &target) == 0 && target.st_dev == info.st_dev && target.st_ino == info.st_ino)
    return {kAccessDenied, to.shown};
  if (stat(to.host.c_str(), &target) != 0) {
    if (uint16_t code = Ask(to, DosFaultOp::MkDir)) return {code, to.shown};
    if (mkdir(to.host.c_str(), (info.st_mode & 0777) | S_IWUSR | S_IXUSR) != 0)
      return {HostError(errno, kPathNotFound), to.shown};
  } else if (!S_ISDIR(target.st_mode)) {
    return {kAccessDenied, to.shown};
  }
  DIR* folder = opendir(from.host.c_str());
  if (!folder) return {HostError(errno, kPathNotFound), from.shown};
  std::vector<std::string> names;
  while (dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(folder);
  for (const std::string& name : names) {
    const Place source = Child(from, name), copy = Child(to, name);
    struct stat entry {
    }, link{};
    if (lstat(source.host.c_str(), &link) != 0 || stat(source.host.c_str(), &entry) != 0) {
      std::fprintf(stderr, "brightfell dos: %s cannot be read: skipped\n", source.shown.c_str());
      continue;
    }
    if (S_ISDIR(entry.st_mode)) {
      if (S_ISLNK(link.st_mode)) {
        std::fprintf(stderr, "brightfell dos: %s is a link to a folder: skipped\n", source.shown.c_str());
        continue;
      }
      if (Failure f = CopyFolder(source, copy, inside, progress); f.code) return f;
    } else if (S_ISREG(entry.st_mode)) {
      if (Failure f = CopyFile(source, copy, progress); f.code) return f;
    } else {
      std::fprintf(stderr, "brightfell dos: %s is not a file or folder: skipped\n", source.shown.c_str());
    }
  }
  inside.erase({info.st_dev, info.st_ino});
  // The folder's own time last, after its entries were made.
  const struct timespec times[2] = {info.st_atim, info.st_mtim};
  utimensat(AT_FDCWD, to.host.c_str(), times, 0);
  return {};
}

// Whether `path` (made or not) lies inside the folder `folder`, links taken as they lead.
bool Beneath(const std::string& path, const std::string& folder) {
  char* real = realpath(folder.c_str(), nullptr);
  if (!real) return false;
  const std::string root = real;
  std::free(real);
  // The nearest part of `path` that exists, then the rest as given.
  std::string existing = path, rest;
  while (!existing.empty()) {
    if (char* found = realpath(existing.c_str(), nullptr)) {
      std::string whole = std::string(found) + rest;
      std::free(found);
      return whole == root || whole.rfind(root + "/", 0) == 0;
    }
    size_t slash = existing.rfind('/');
    if (slash == std::string::npos) break;
    rest = existing.substr(slash) + rest;
    existing.resize(slash);
  }
  return false;
}

bool IsFolderPlace(const Place& place) {
  struct stat info {};
  return stat(place.host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool EndsAsFolder(const std::string& given) {
  char last = given.empty() ? 0 : given.back();
  return last == '\\' || last == '/' || last == ':';
}

}  // namespace

bool DosCommandIsHostPath(const std::string& path) {
  return path.rfind("/", 0) == 0 || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0 || path == "." ||
         path == ".." || path == "~" || path.rfind("~/", 0) == 0;
}

int DosCommandTransfer(const std::string& sourceGiven, const std::string& targetGiven, bool recursive) {
  Place source, target;
  if (uint16_t code = Locate(sourceGiven, source)) return DosCommandFail(code, sourceGiven);
  if (uint16_t code = Locate(targetGiven, target)) return DosCommandFail(code, targetGiven);
  struct stat info {};
  if (stat(source.host.c_str(), &info) != 0) return DosCommandFail(HostError(errno, kFileNotFound), sourceGiven);
  const bool folder = S_ISDIR(info.st_mode);
  if (folder && !recursive) {
    std::fprintf(stderr, "brightfell dos: %s is a folder: copy it with -r\n", sourceGiven.c_str());
    return kDosCommandUsageExit;
  }
  if (!folder && !S_ISREG(info.st_mode)) return DosCommandFail(kAccessDenied, sourceGiven);
  // Into an existing folder (or one named with a trailing separator) under the source's own
  // host name; otherwise as the target named.
  if (IsFolderPlace(target))
    target = Child(target, BaseName(source.host));
  else if (EndsAsFolder(targetGiven))
    return DosCommandFail(kPathNotFound, targetGiven);
  if (folder && Beneath(target.host, source.host)) {
    std::fprintf(stderr, "brightfell dos: %s cannot be copied into itself (%s)\n", sourceGiven.c_str(),
                 targetGiven.c_str());
    return kDosCommandUsageExit;
  }

  Progress progress;
  progress.terminal = isatty(STDERR_FILENO) != 0;
  Failure failure;
  if (folder) {
    FolderChain inside;
    failure = CopyFolder(source, target, inside, progress);
  } else {
    failure = CopyFile(source, target, progress);
  }
  progress.End();
  return failure.code ? DosCommandFail(failure.code, failure.path) : 0;
}
