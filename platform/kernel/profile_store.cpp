// The profile store: reads settings files, keeps their parsed lines while the files stay
// unchanged, reports a file's bad lines once, and rewrites files whole and atomically.
//
// A cached copy is used only while the file's identity, size, modification and change
// times are those seen when it was read, and only once those times lie further back than
// any file system's time granularity: a change made in the same clock tick as the read
// would otherwise keep the same stamps and go unseen.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "dos/dos_machine.h"
#include "kernel/profile.h"
#include "kernel/profile_dos_link.h"

namespace {

constexpr int64_t kNanosPerSecond = 1000000000;
// Coarser than every host time stamp (FAT keeps 2-second times).
constexpr int64_t kStampGranularityNanos = 3 * kNanosPerSecond;
constexpr size_t kMaxCachedFiles = 64;
constexpr size_t kMaxRememberedReports = 1024;
constexpr size_t kReadChunkBytes = 64 * 1024;
constexpr mode_t kAnyWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modified = 0;  // ns since the epoch
  int64_t changed = 0;
  mode_t mode = 0;
};

bool operator==(const FileStamp& a, const FileStamp& b) {
  return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.modified == b.modified && a.changed == b.changed && a.mode == b.mode;
}

int64_t Nanos(const timespec& t) { return int64_t{t.tv_sec} * kNanosPerSecond + t.tv_nsec; }

int64_t NowNanos() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return Nanos(now);
}

FileStamp StampOf(const struct stat& st) {
  return {true, st.st_dev, st.st_ino, st.st_size, Nanos(st.st_mtim), Nanos(st.st_ctim), st.st_mode};
}

FileStamp StampPath(const std::string& hostPath) {
  struct stat st {};
  if (stat(hostPath.c_str(), &st) != 0) return {};
  return StampOf(st);
}

struct CachedFile {
  FileStamp stamp;
  ProfileSnapshot snapshot;
  int64_t readAt = 0;  // ns, when the content was taken from the file
};

struct ProfileStore {
  std::mutex lock;
  std::unordered_map<std::string, CachedFile> files;   // by host path
  std::unordered_map<std::string, uint64_t> reported;  // host path -> bad lines reported
};

ProfileStore& Store() {
  static ProfileStore store;
  return store;
}

constexpr uint64_t kHashStart = 1469598103934665603ull;  // FNV-1a

uint64_t HashBytes(uint64_t hash, std::string_view bytes) {
  for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

// What a report tells: the bad lines with their numbers, and whether the file was cut.
uint64_t ReportHash(const std::vector<IniProblem>& problems, bool truncated) {
  uint64_t hash = HashBytes(kHashStart, truncated ? "cut" : "whole");
  for (const IniProblem& p : problems) {
    hash = HashBytes(hash, std::to_string(p.line));
    hash = HashBytes(hash, p.text);
  }
  return hash;
}

// Once per file and bad lines (a rewrite that leaves them as they were is not reported
// again): the first bad line, and how many more there are.
void ReportProblems(ProfileStore& store, const ProfileTarget& target, const IniDocument& document, bool truncated) {
  std::vector<IniProblem> problems = IniProblems(document);
  if (problems.empty() && !truncated) return;
  uint64_t hash = ReportHash(problems, truncated);
  auto seen = store.reported.find(target.hostPath);
  if (seen != store.reported.end() && seen->second == hash) return;
  if (store.reported.size() >= kMaxRememberedReports) store.reported.clear();
  store.reported[target.hostPath] = hash;

  std::string where = target.name;
  if (target.name != target.hostPath) where += " (" + target.hostPath + ")";
  if (truncated)
    std::fprintf(stderr,
                 "brightfell: settings file %s is larger than %llu bytes; only its start is read, "
                 "and it is not rewritten\n",
                 where.c_str(), static_cast<unsigned long long>(kProfileMaxFileBytes));
  if (!problems.empty()) {
    std::fprintf(stderr, "brightfell: settings file %s, line %d: not a section, key or comment; ignored", where.c_str(),
                 problems.front().line);
    if (problems.size() > 1) std::fprintf(stderr, " (and %zu more such lines)", problems.size() - 1);
    std::fputc('\n', stderr);
  }
}

ProfileSnapshot Snapshot(ProfileFileState state, IniDocument document = {}) {
  auto index = std::make_shared<const IniIndex>(IniBuildIndex(document));
  return {std::make_shared<const IniDocument>(std::move(document)), std::move(index), state};
}

// Reads the file whole (up to the size limit). The stamp is taken from the open file, so
// that it describes the bytes read.
ProfileSnapshot LoadFile(ProfileStore& store, const ProfileTarget& target, FileStamp& stamp) {
  int fd = open(target.hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    stamp = StampPath(target.hostPath);
    return Snapshot(stamp.exists ? ProfileFileState::Unreadable : ProfileFileState::Missing);
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    stamp = {};
    return Snapshot(ProfileFileState::Unreadable);
  }
  stamp = StampOf(st);
  std::string bytes;
  bool failed = false;
  char chunk[kReadChunkBytes];
  while (bytes.size() <= kProfileMaxFileBytes) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0) {
      failed = true;
      break;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  if (failed) return Snapshot(ProfileFileState::Unreadable);

  bool truncated = bytes.size() > kProfileMaxFileBytes;
  if (truncated) {
    // Up to the last whole line inside the limit.
    bytes.resize(kProfileMaxFileBytes);
    size_t lastEnd = bytes.rfind('\n');
    bytes.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
  }
  IniDocument document;
  IniParseText(bytes, document);
  ReportProblems(store, target, document, truncated);
  return Snapshot(truncated ? ProfileFileState::TooLarge : ProfileFileState::Present, std::move(document));
}

bool DriveRefuses(const ProfileTarget& target, DosFaultOp op) {
  if (!target.drive) return false;
  if (target.drive->notReady) return true;
  return ProfileDriveCheck(*target.drive, op) != 0;
}

// The current content; the caller holds the store's lock.
ProfileSnapshot ReadLocked(ProfileStore& store, const ProfileTarget& target) {
  if (target.hostPath.empty()) return Snapshot(ProfileFileState::Missing);
  if (target.drive && target.drive->notReady) return Snapshot(ProfileFileState::Unreadable);

  FileStamp now = StampPath(target.hostPath);
  auto cached = store.files.find(target.hostPath);
  if (cached != store.files.end() && cached->second.stamp == now &&
      (!now.exists || cached->second.readAt - now.modified > kStampGranularityNanos))
    return cached->second.snapshot;
  if (!now.exists) {
    store.files.erase(target.hostPath);
    return Snapshot(ProfileFileState::Missing);
  }
  if (DriveRefuses(target, DosFaultOp::Read)) return Snapshot(ProfileFileState::Unreadable);

  int64_t readAt = NowNanos();
  FileStamp stamp;
  ProfileSnapshot snapshot = LoadFile(store, target, stamp);
  if (stamp.exists && snapshot.state != ProfileFileState::Unreadable) {
    if (store.files.size() >= kMaxCachedFiles) store.files.clear();
    store.files[target.hostPath] = {stamp, snapshot, readAt};
  }
  return snapshot;
}

}  // namespace

ProfileSnapshot ProfileStoreRead(const ProfileTarget& target) {
  ProfileStore& store = Store();
  std::lock_guard<std::mutex> hold(store.lock);
  return ReadLocked(store, target);
}

bool ProfileStoreEdit(const ProfileTarget& target, const std::function<ProfileEditResult(IniDocument&)>& edit) {
  if (target.hostPath.empty()) return false;
  ProfileStore& store = Store();
  std::lock_guard<std::mutex> hold(store.lock);
  ProfileSnapshot current = ReadLocked(store, target);
  if (current.state == ProfileFileState::Unreadable || current.state == ProfileFileState::TooLarge) return false;

  IniDocument document = *current.document;
  if (edit(document) == ProfileEditResult::Unchanged) return true;

  FileStamp before = StampPath(target.hostPath);
  // A read-only file stays as it is, even where the folder would let a rename replace it.
  if (before.exists && (before.mode & kAnyWriteBits) == 0) return false;
  // The drive sees what a DOS program saving the file would do: make it or replace it.
  if (!before.exists && DriveRefuses(target, DosFaultOp::Create)) return false;
  if (DriveRefuses(target, DosFaultOp::Write)) return false;
  if (before.exists && DriveRefuses(target, DosFaultOp::Rename)) return false;

  int64_t writtenAt = NowNanos();
  if (!IniSaveFile(target.hostPath, document)) {
    store.files.erase(target.hostPath);
    return false;
  }
  FileStamp after = StampPath(target.hostPath);
  if (after.exists) {
    if (store.files.size() >= kMaxCachedFiles) store.files.clear();
    store.files[target.hostPath] = {after, Snapshot(ProfileFileState::Present, std::move(document)), writtenAt};
  }
  return true;
}

void ProfileStoreForget() {
  ProfileStore& store = Store();
  std::lock_guard<std::mutex> hold(store.lock);
  store.files.clear();
}
