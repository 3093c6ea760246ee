// The 8.3 view of a host directory, kept per directory between uses (see dos_directory.h).
#include "dos/dos_directory.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ctime>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <mutex>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <unordered_map>

#include "dos/dos_attr.h"
#include "dos/dos_names.h"
#include "dos/dos_sidecar.h"
#include "win_dos.h"

namespace {

// More folders than a session walks at once; past it the views are dropped and read anew.
constexpr size_t kViewLimit = 512;
// A view read this long after its directory's last change misses nothing that comes later:
// a later change stamps the directory with a later time, also on hosts that keep times in
// 2-second steps or a clock tick behind.
constexpr int64_t kSettleNanoseconds = 3'000'000'000;

struct ViewKey {
  dev_t device;
  ino_t inode;
  bool operator==(const ViewKey&) const = default;
};

// The DOS attributes of an entry as they were read, with the status they were read with.
struct KeptAttributes {
  ino_t inode = 0;
  struct timespec changed {};
  uint8_t attributes = 0;
};

struct FolderView {
  struct timespec modified {};
  struct timespec changed {};
  // The directory has not changed since the view was read (or followed the platform's own
  // change), and the times above would show any change to come.
  bool settled = false;
  // Double-ended, so that the platform's own removals in name order (a folder emptied by a
  // move or a delete) each take a step, not a shift of everything after the entry.
  std::deque<DosNamedEntry> byDos;    // the named entries, sorted by DOS name
  std::deque<DosNamedEntry> byHost;   // the same, sorted by host name
  std::deque<std::string> hostNames;  // every host entry the view was read from, sorted
  // The folder is watched, and every change of its names since the view was read is known:
  // the view is the folder's as it is now.
  bool exact = false;
  // The last reading of the names found the platform's sidecar (or its temporary), or came
  // before the sidecar save counted by `sidecarSavesAtRead` (DosSidecarSaves).
  bool sidecarSeen = true;
  uint64_t sidecarSavesAtRead = 0;
  int watch = -1;  // the watch descriptor, -1: none
  // Names the watch saw arrive or go that the view does not (yet) follow. The platform's
  // own change is seen before it is noted; a name still here at the next look is somebody
  // else's change, and the view is no longer exact.
  std::vector<std::string> pendingAdded;
  std::vector<std::string> pendingRemoved;
  // The platform's own changes noted before their notices were taken in: the notices still
  // to come that they explain. The host queues a change's notice before the change returns,
  // so the next reading of the notices holds them all, and these go after it.
  std::vector<std::string> awaitedAdded;
  std::vector<std::string> awaitedRemoved;
  // DOS attributes of entries looked at while the folder was watched, by host name; a
  // notice of a change to an entry takes its record away.
  std::unordered_map<std::string, KeptAttributes> attributes;
  // The views of subfolders (real folders, not links) by host name, recorded while this view
  // was exact; a notice of a change to an entry takes its record away. A walk goes down
  // them without looking at the host.
  std::unordered_map<std::string, ViewKey> children;
  ViewKey key{};  // the folder's, as the view is kept
};

struct ViewKeyHash {
  size_t operator()(const ViewKey& key) const {
    return std::hash<uint64_t>()(static_cast<uint64_t>(key.inode) * 0x9E3779B97F4A7C15ull ^ key.device);
  }
};

// The events that tell a change of a folder's names, or of the records its aliases come from
// (the folder's own extended attributes, its sidecar).
constexpr uint32_t kWatchEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr size_t kEventBufferSize = 16 * 1024;
constexpr size_t kLongestEvent = sizeof(struct inotify_event) + NAME_MAX + 1;
// Notices a view keeps waiting for notes; past it the view is simply read again.
constexpr size_t kPendingLimit = 4096;

struct ViewCache {
  std::mutex lock;
  std::unordered_map<ViewKey, FolderView, ViewKeyHash> views;
  int notify = -1;  // the inotify descriptor, opened on first need; -1: none
  bool notifyFailed = false;
  std::unordered_map<int, ViewKey> watched;        // watch descriptor -> view
  std::unordered_map<std::string, ViewKey> roots;  // drives' host folders -> their views
  std::vector<ViewKey> awaiting;                   // views with notices awaited (see FolderView)
};

ViewCache& Cache() {
  static ViewCache* cache = new ViewCache();  // used until process exit
  return *cache;
}

int64_t timeGrain = 0;     // see DosDirectoryCoarsenTimes
bool watchFolders = true;  // see DosDirectoryWatchFolders

// True for the host file systems whose change notices tell every change of a folder: local
// ones. A network or user-space file system is changed by others unseen; its views keep to
// the folder times.
bool NoticesEveryChange(const std::string& hostDir) {
  struct statfs info {};
  if (statfs(hostDir.c_str(), &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

void Unwatch(ViewCache& cache, FolderView& view) {
  if (view.watch < 0) return;
  inotify_rm_watch(cache.notify, view.watch);
  cache.watched.erase(view.watch);
  view.watch = -1;
  view.exact = false;
  view.attributes.clear();
  view.children.clear();
}

void EraseView(ViewCache& cache, const ViewKey& key) {
  auto found = cache.views.find(key);
  if (found == cache.views.end()) return;
  Unwatch(cache, found->second);
  cache.views.erase(found);
}

void EraseAllViews(ViewCache& cache) {
  for (auto& [key, view] : cache.views) Unwatch(cache, view);
  cache.views.clear();
}

// Starts watching `hostDir`; the watch descriptor, -1 when the folder cannot be watched.
int Watch(ViewCache& cache, const std::string& hostDir) {
  if (!watchFolders) return -1;
  if (cache.notify < 0 && !cache.notifyFailed) {
    cache.notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    cache.notifyFailed = cache.notify < 0;
  }
  if (cache.notify < 0 || !NoticesEveryChange(hostDir)) return -1;
  return inotify_add_watch(cache.notify, hostDir.c_str(), kWatchEvents);
}

bool Holds(const std::deque<std::string>& sorted, std::string_view name) {
  return std::binary_search(sorted.begin(), sorted.end(), name, std::less<>());
}

// Takes the first `name` out of `names`; false when it is not there.
bool TakeName(std::vector<std::string>& names, std::string_view name) {
  auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) return false;
  names.erase(found);
  return true;
}

// The platform's note explains one notice: one already taken in, or the next to come.
void Explain(ViewCache& cache, FolderView& view, bool added, const std::string& name) {
  if (TakeName(added ? view.pendingAdded : view.pendingRemoved, name)) return;
  std::vector<std::string>& awaited = added ? view.awaitedAdded : view.awaitedRemoved;
  if (awaited.size() >= kPendingLimit) return;  // its notice stays unexplained: read again
  if (view.awaitedAdded.empty() && view.awaitedRemoved.empty()) cache.awaiting.push_back(view.key);
  awaited.push_back(name);
}

// After a reading of every notice there was: the notes' notices were among them.
void ForgetAwaited(ViewCache& cache) {
  for (const ViewKey& key : cache.awaiting) {
    auto found = cache.views.find(key);
    if (found == cache.views.end()) continue;
    found->second.awaitedAdded.clear();
    found->second.awaitedRemoved.clear();
  }
  cache.awaiting.clear();
}

// Changes the watch saw that no note of the platform explained are somebody else's.
void SettlePending(FolderView& view) {
  if (view.pendingAdded.empty() && view.pendingRemoved.empty()) return;
  view.pendingAdded.clear();
  view.pendingRemoved.clear();
  view.exact = false;
  view.children.clear();
}

void Apply(ViewCache& cache, const struct inotify_event& event) {
  if (event.mask & IN_Q_OVERFLOW) {
    // Events were lost: no view knows its folder any more.
    for (auto& [key, view] : cache.views) {
      view.exact = false;
      view.attributes.clear();
      view.children.clear();
    }
    return;
  }
  auto watched = cache.watched.find(event.wd);
  if (watched == cache.watched.end()) return;
  auto found = cache.views.find(watched->second);
  if (found == cache.views.end()) return;
  FolderView& view = found->second;
  if (event.mask & IN_IGNORED) {
    cache.watched.erase(watched);
    view.watch = -1;
    view.exact = false;
    view.attributes.clear();
    view.children.clear();
    return;
  }
  std::string_view name = event.len ? std::string_view(event.name) : std::string_view();
  // The folder itself went or moved, its own records changed, or its sidecar did.
  if (name.empty() || DosDirectoryHidesName(name) || (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF))) {
    view.exact = false;
    view.attributes.clear();
    view.children.clear();
    return;
  }
  view.attributes.erase(std::string(name));
  view.children.erase(std::string(name));
  if (!view.exact) return;  // nothing to keep track of until it is read again
  // Every arrival and departure waits for its note, also of a name the view already has or
  // lacks: a name made by the platform and taken away by somebody else at once leaves a
  // departure that no note explains.
  if ((event.mask & (IN_CREATE | IN_MOVED_TO)) && !TakeName(view.awaitedAdded, name))
    view.pendingAdded.emplace_back(name);
  if ((event.mask & (IN_DELETE | IN_MOVED_FROM)) && !TakeName(view.awaitedRemoved, name))
    view.pendingRemoved.emplace_back(name);
  if (view.pendingAdded.size() + view.pendingRemoved.size() > kPendingLimit) SettlePending(view);
}

// Notices are taken in once per DOS call (see DosDirectoryCall) or batch of calls: one that
// comes later in it is as good as one that comes just after it. The platform's own change,
// told by a note, is taken in again, so that the note finds its notice; and a batch that
// lasts (a question to the user in it) takes them in again after a moment.
thread_local int callDepth = 0;
thread_local bool drainedInCall = false;
thread_local int64_t drainedAt = 0;             // monotonic nanoseconds
constexpr int64_t kCallFreshness = 50'000'000;  // nanoseconds

int64_t MonotonicNow() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Takes in every change notice that has come (once per call unless `again`).
void Drain(ViewCache& cache, bool again = false) {
  if (callDepth > 0 && drainedInCall && !again) {
    const int64_t now = MonotonicNow();
    if (now - drainedAt < kCallFreshness) return;
  }
  drainedInCall = callDepth > 0;
  if (drainedInCall) drainedAt = MonotonicNow();
  if (cache.notify < 0 || cache.watched.empty()) {
    ForgetAwaited(cache);
    return;
  }
  alignas(struct inotify_event) char buffer[kEventBufferSize];
  for (;;) {
    ssize_t got = read(cache.notify, buffer, sizeof buffer);
    if (got <= 0) break;
    // A read with room left for the longest notice took every notice there was.
    bool took = static_cast<size_t>(got) + kLongestEvent <= sizeof buffer;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(struct inotify_event)) <= got;) {
      const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
      Apply(cache, *event);
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
    }
    if (took) break;
  }
  ForgetAwaited(cache);
}

int64_t Nanoseconds(const struct timespec& time) { return int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec; }

// A folder time as the view compares it.
int64_t FolderTime(const struct timespec& time) {
  int64_t nanoseconds = Nanoseconds(time);
  return timeGrain > 0 ? nanoseconds - nanoseconds % timeGrain : nanoseconds;
}

int64_t Now() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

bool SameTime(const struct timespec& a, const struct timespec& b) { return FolderTime(a) == FolderTime(b); }

bool SameTimes(const FolderView& view, const struct stat& info) {
  return SameTime(view.modified, info.st_mtim) && SameTime(view.changed, info.st_ctim);
}

ViewKey KeyOf(const struct stat& info) { return {info.st_dev, info.st_ino}; }

// True when a reading of the directory begun at `readAt`, whose times were then `info`,
// is followed by nothing the times would not show.
bool Settled(int64_t readAt, const struct stat& info) {
  int64_t last = std::max(FolderTime(info.st_mtim), FolderTime(info.st_ctim));
  return readAt - last > kSettleNanoseconds;
}

// `sidecar`: whether the platform's sidecar (or its temporary) is among the hidden names.
bool ReadHostNames(const std::string& hostDir, std::vector<std::string>& names, bool& sidecar) {
  DIR* dir = opendir(hostDir.c_str());
  if (!dir) return false;
  sidecar = false;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (DosDirectoryHidesName(name)) {
      sidecar = true;
      continue;
    }
    names.emplace_back(name);
  }
  closedir(dir);
  // Readdir order differs between hosts and runs; the view must not.
  std::sort(names.begin(), names.end());
  return true;
}

bool ByDosName(const DosNamedEntry& a, const DosNamedEntry& b) { return a.dosName < b.dosName; }
bool ByHostName(const DosNamedEntry& a, const DosNamedEntry& b) { return a.hostName < b.hostName; }

// Where the entry of `dosName` (`hostName`) stands in the view's list, or the list's end.
std::deque<DosNamedEntry>::const_iterator DosPosition(const FolderView& view, std::string_view dosName) {
  auto found = std::lower_bound(view.byDos.begin(), view.byDos.end(), dosName,
                                [](const DosNamedEntry& entry, std::string_view name) { return entry.dosName < name; });
  return found != view.byDos.end() && found->dosName == dosName ? found : view.byDos.end();
}

std::deque<DosNamedEntry>::const_iterator HostPosition(const FolderView& view, std::string_view hostName) {
  auto found =
      std::lower_bound(view.byHost.begin(), view.byHost.end(), hostName,
                       [](const DosNamedEntry& entry, std::string_view name) { return entry.hostName < name; });
  return found != view.byHost.end() && found->hostName == hostName ? found : view.byHost.end();
}

const DosNamedEntry* FindDos(const FolderView& view, std::string_view dosName) {
  auto found = DosPosition(view, dosName);
  return found != view.byDos.end() ? &*found : nullptr;
}

const DosNamedEntry* FindHost(const FolderView& view, std::string_view hostName) {
  auto found = HostPosition(view, hostName);
  return found != view.byHost.end() ? &*found : nullptr;
}

template <typename Item, typename Less>
void InsertSorted(std::deque<Item>& items, Item item, Less less) {
  items.insert(std::upper_bound(items.begin(), items.end(), item, less), std::move(item));
}

// A view in use by one service call: the directory's times as the call found them.
struct Access {
  FolderView* view = nullptr;
  struct stat info {};
  int64_t readAt = 0;
  bool fresh = false;  // read by this call: nothing to confirm
};

// Reads `hostDir` anew into its view; false when it cannot be read (the view is dropped).
bool Relist(ViewCache& cache, const std::string& hostDir, Access& access) {
  ViewKey key = KeyOf(access.info);
  // Watched before it is read: a change while it is read is noticed.
  Drain(cache);
  auto old = cache.views.find(key);
  int watch = old != cache.views.end() && old->second.watch >= 0 ? old->second.watch : Watch(cache, hostDir);
  std::vector<std::string> names;
  bool sidecar = true;
  const uint64_t sidecarSaves = DosSidecarSaves();
  if (!ReadHostNames(hostDir, names, sidecar)) {
    EraseView(cache, key);
    access.view = nullptr;
    return false;
  }
  std::vector<DosNamedEntry> entries = DosAliasAssign(hostDir, names);
  std::erase_if(entries, [](const DosNamedEntry& entry) { return entry.dosName.empty(); });
  // Recording probes changes the directory's times; so may somebody else meanwhile.
  struct stat after {};
  if (stat(hostDir.c_str(), &after) != 0 || KeyOf(after) != key) {
    EraseView(cache, key);
    if (watch >= 0 && !cache.watched.count(watch)) inotify_rm_watch(cache.notify, watch);
    access.view = nullptr;
    return false;
  }
  if (cache.views.size() >= kViewLimit && !cache.views.count(key)) EraseAllViews(cache);
  FolderView& view = cache.views[key];
  view.key = key;
  if (watch >= 0 && cache.watched.emplace(watch, key).second) {
    view.watch = watch;
    view.attributes.clear();  // kept from before the watch: nothing tells their changes
  }
  view.exact = view.watch >= 0;
  view.sidecarSeen = sidecar;
  view.sidecarSavesAtRead = sidecarSaves;
  view.pendingAdded.clear();
  view.pendingRemoved.clear();
  view.children.clear();
  view.modified = after.st_mtim;
  view.changed = after.st_ctim;
  bool unchanged = SameTime(after.st_mtim, access.info.st_mtim) && SameTime(after.st_ctim, access.info.st_ctim);
  view.settled = unchanged && Settled(access.readAt, access.info);
  view.byHost.assign(entries.begin(), entries.end());
  std::sort(entries.begin(), entries.end(), ByDosName);
  view.byDos.assign(std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
  view.hostNames.assign(std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
  access.view = &view;
  access.info = after;
  access.fresh = true;
  return true;
}

// For a view whose folder's times moved since it last took them: true when it follows
// every change of the folder all the same (the platform's own changes, noted without a look
// at the folder, move the times too), and then it takes the times `info`.
bool StillExact(ViewCache& cache, FolderView& view, const struct stat& info) {
  if (!view.exact) return false;
  Drain(cache);
  SettlePending(view);
  if (!view.exact) return false;
  view.modified = info.st_mtim;
  view.changed = info.st_ctim;
  view.settled = false;
  return true;
}

bool TakeStatus(const std::string& hostDir, DosFolderStatus& status) {
  status.readAt = Now();
  status.known = false;  // a look at the host, not a walk through exact views
  return stat(hostDir.c_str(), &status.info) == 0 && S_ISDIR(status.info.st_mode);
}

// The view of `hostDir` (whose status is `status`), read anew when it is missing or its
// directory's times moved.
bool Open(ViewCache& cache, const std::string& hostDir, const DosFolderStatus& status, Access& access) {
  if (status.known) {
    // A walk found it through exact views just now (and took in the notices then).
    auto known = cache.views.find(KeyOf(status.info));
    if (known != cache.views.end() && known->second.exact) {
      access.view = &known->second;
      access.info = status.info;
      access.readAt = status.readAt;
      return true;
    }
    DosFolderStatus looked;
    return TakeStatus(hostDir, looked) && Open(cache, hostDir, looked, access);
  }
  access.readAt = status.readAt;
  access.info = status.info;
  auto found = cache.views.find(KeyOf(access.info));
  if (found != cache.views.end() &&
      (SameTimes(found->second, access.info) || StillExact(cache, found->second, access.info))) {
    access.view = &found->second;
    // A settled view needs no notice to be right; any other takes in those that came.
    if (access.view->settled) return true;
    Drain(cache);
    SettlePending(*access.view);
    return true;
  }
  return Relist(cache, hostDir, access);
}

// For a view that is not settled: reads the directory's names and reads the view anew when
// they are not the ones it holds. False when the directory cannot be read.
bool Recheck(ViewCache& cache, const std::string& hostDir, Access& access) {
  std::vector<std::string> names;
  bool sidecar = true;
  const uint64_t sidecarSaves = DosSidecarSaves();
  if (!ReadHostNames(hostDir, names, sidecar)) return Relist(cache, hostDir, access);
  const std::deque<std::string>& known = access.view->hostNames;
  if (!std::equal(names.begin(), names.end(), known.begin(), known.end())) return Relist(cache, hostDir, access);
  access.view->sidecarSeen = sidecar;
  access.view->sidecarSavesAtRead = sidecarSaves;
  access.view->settled = Settled(access.readAt, access.info);
  // The names are the folder's, and the watch tells what comes next.
  access.view->exact = access.view->watch >= 0;
  access.fresh = true;
  return true;
}

// True when the view misses no change of its folder: read by this call, or settled, or
// watched without a change unaccounted for.
bool Trusted(const Access& access) { return access.fresh || access.view->settled || access.view->exact; }

// Keeps the view of the subfolder `hostName` of the exact view `view`, just looked at as
// `info`, for walks to come. A link is not kept: what it leads to changes unseen.
void RecordChild(FolderView& view, const std::string& hostDir, const std::string& hostName, const struct stat& info) {
  if (!view.exact || view.children.count(hostName)) return;
  struct stat entry {};
  if (lstat((hostDir + "/" + hostName).c_str(), &entry) != 0 || !S_ISDIR(entry.st_mode)) return;
  if (entry.st_dev != info.st_dev || entry.st_ino != info.st_ino) return;
  view.children.emplace(hostName, KeyOf(info));
}

// True when the entry the view names `hostName` is still there.
bool Confirm(const Access& access, const std::string& hostDir, const std::string& hostName) {
  if (Trusted(access)) return true;
  struct stat info {};
  return lstat((hostDir + "/" + hostName).c_str(), &info) == 0;
}

// The view of `hostDir` for a note of the platform's own change, with the directory's times
// after the change; nullptr when there is none.
FolderView* Noted(ViewCache& cache, const std::string& hostDir, const struct stat* folder = nullptr) {
  if (folder) {
    // A view that follows every change of the folder needs no look at it: the change's
    // notice, when it is taken in, finds the note's explanation waiting (see Explain).
    auto known = cache.views.find(KeyOf(*folder));
    if (known != cache.views.end() && known->second.exact) {
      known->second.settled = false;  // its times are behind the folder's from now on
      return &known->second;
    }
  }
  struct stat info {};
  if (stat(hostDir.c_str(), &info) != 0) return nullptr;
  Drain(cache, true);
  auto found = cache.views.find(KeyOf(info));
  if (found == cache.views.end()) return nullptr;
  FolderView& view = found->second;
  // A change the directory's times do not show left the view as good as it was: a settled
  // view's times are old enough that any change of the directory moves them.
  if (SameTimes(view, info)) return &view;
  // The times now include the change, and maybe one by somebody else in the same tick: the
  // view confirms what it is asked from now on, until it is read again.
  view.modified = info.st_mtim;
  view.changed = info.st_ctim;
  view.settled = false;
  return &view;
}

// "/dir/name" into "/dir" and "name"; false for a path without a folder.
bool SplitHostPath(const std::string& hostPath, std::string& hostDir, std::string& hostName) {
  size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == hostPath.size()) return false;
  hostDir = hostPath.substr(0, slash);
  hostName = hostPath.substr(slash + 1);
  return true;
}

void ForgetByPath(ViewCache& cache, const std::string& hostDir) {
  struct stat info {};
  if (stat(hostDir.c_str(), &info) == 0) EraseView(cache, KeyOf(info));
}

}  // namespace

bool DosDirectoryHidesName(std::string_view hostName) {
  // The sidecar and the temporary file it is written through.
  return hostName.substr(0, kDosSidecarName.size()) == kDosSidecarName;
}

bool DosDirectoryList(const std::string& hostDir, std::vector<DosNamedEntry>& entries) {
  entries.clear();
  ViewCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  DosFolderStatus status;
  Access access;
  if (!TakeStatus(hostDir, status) || !Open(cache, hostDir, status, access)) return false;
  if (!Trusted(access) && !Recheck(cache, hostDir, access)) return false;
  entries.assign(access.view->byDos.begin(), access.view->byDos.end());
  return true;
}

bool DosDirectoryListStamped(const std::string& hostDir, const std::function<bool(const std::string&)>& wanted,
                             std::vector<DosStampedEntry>& entries, std::string_view only,
                             const DosFolderStatus* walked) {
  entries.clear();
  ViewCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  DosFolderStatus status;
  Access access;
  if (walked)
    status = *walked;
  else if (!TakeStatus(hostDir, status))
    return false;
  if (!Open(cache, hostDir, status, access)) return false;
  if (!Trusted(access) && !Recheck(cache, hostDir, access)) return false;
  Drain(cache);  // the kept attributes follow every notice
  FolderView& view = *access.view;
  // DOS names are unique in a view: one name is at most one entry.
  auto first = view.byDos.begin(), last = view.byDos.end();
  if (!only.empty()) {
    first = std::lower_bound(first, last, only,
                             [](const DosNamedEntry& entry, std::string_view name) { return entry.dosName < name; });
    last = first != view.byDos.end() && first->dosName == only ? first + 1 : first;
  }
  // The folder is opened for a listing; one entry (or none) is looked at by its path.
  int folder = AT_FDCWD;
  if (last - first > 1) {
    folder = open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return false;
  }
  std::string path;
  for (auto at = first; at != last; ++at) {
    const DosNamedEntry& named = *at;
    if (!wanted(named.dosName)) continue;
    DosStampedEntry entry;
    const char* name = named.hostName.c_str();
    if (folder == AT_FDCWD) {
      path = hostDir + "/" + named.hostName;
      name = path.c_str();
    }
    if (fstatat(folder, name, &entry.info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // A link's target, or a file with other names, changes where the watch does not look.
    bool keepable = view.watch >= 0 && (S_ISDIR(entry.info.st_mode) || entry.info.st_nlink == 1);
    if (S_ISLNK(entry.info.st_mode)) {
      keepable = false;
      if (fstatat(folder, name, &entry.info, 0) != 0) continue;  // dangling
    }
    auto kept = keepable ? view.attributes.find(named.hostName) : view.attributes.end();
    if (kept != view.attributes.end() && kept->second.inode == entry.info.st_ino &&
        kept->second.changed.tv_sec == entry.info.st_ctim.tv_sec &&
        kept->second.changed.tv_nsec == entry.info.st_ctim.tv_nsec) {
      entry.attributes = kept->second.attributes;
    } else {
      entry.attributes = DosAttributesOf(hostDir + "/" + named.hostName, entry.info);
      if (keepable) view.attributes[named.hostName] = {entry.info.st_ino, entry.info.st_ctim, entry.attributes};
    }
    entry.dosName = named.dosName;
    entries.push_back(std::move(entry));
  }
  if (folder != AT_FDCWD) close(folder);
  return true;
}

DosDirectoryCall::DosDirectoryCall() { DosBatchBegin(); }

DosDirectoryCall::~DosDirectoryCall() { DosBatchEnd(); }

EXPORT void DosBatchBegin(void) {
  if (callDepth++ == 0) drainedInCall = false;
}

EXPORT void DosBatchEnd(void) {
  if (callDepth > 0 && --callDepth == 0) drainedInCall = false;
}

bool DosDirectoryStatus(const std::string& hostDir, DosFolderStatus& status) { return TakeStatus(hostDir, status); }

bool DosDirectoryRootStatus(const std::string& hostRoot, DosFolderStatus& status) {
  ViewCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  auto root = cache.roots.find(hostRoot);
  if (root != cache.roots.end()) {
    Drain(cache);
    auto found = cache.views.find(root->second);
    if (found != cache.views.end()) {
      // Exact: watched, and neither removed nor moved away since (either takes that away).
      SettlePending(found->second);
      if (found->second.exact) {
        status = DosFolderStatus();
        status.info.st_dev = root->second.device;
        status.info.st_ino = root->second.inode;
        status.info.st_mode = S_IFDIR;
        status.readAt = Now();
        status.known = true;
        return true;
      }
    }
  }
  if (!TakeStatus(hostRoot, status)) {
    if (root != cache.roots.end()) cache.roots.erase(root);
    return false;
  }
  cache.roots[hostRoot] = KeyOf(status.info);
  return true;
}

size_t DosDirectoryWalkKnown(std::string& hostDir, DosFolderStatus& status, const std::vector<std::string>& dosNames,
                             size_t count) {
  ViewCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  auto found = cache.views.find(KeyOf(status.info));
  // The folder was just looked at; a view behind its times is left to the look-ups.
  if (found == cache.views.end() ||
      (!status.known && !SameTimes(found->second, status.info) && !StillExact(cache, found->second, status.info)))
    return 0;
  Drain(cache);
  FolderView* view = &found->second;
  SettlePending(*view);
  size_t steps = 0;
  while (steps < count && view->exact) {
    const DosNamedEntry* entry = FindDos(*view, dosNames[steps]);
    if (!entry) break;
    auto child = view->children.find(entry->hostName);
    if (child == view->children.end()) break;
    auto next = cache.views.find(child->second);
    if (next == cache.views.end()) break;
    SettlePending(next->second);
    if (!next->second.exact) break;
    hostDir += "/";
    hostDir += entry->hostName;
    status = DosFolderStatus();
    status.info.st_dev = child->second.device;
    status.info.st_ino = child->second.inode;
    status.info.st_mode = S_IFDIR;
    view = &next->second;
    ++steps;
  }
  status.known = view->exact;
  return steps;
}

bool DosDirectoryLookupIn(const std::string& hostDir, const DosFolderStatus& status, std::string_view dosName,
                          std::string& hostName, DosFolderStatus* folder) {
  ViewCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  Access access;
  if (!Open(cache, hostDir, status, access)) return false;
  const DosNamedEntry* found = FindDos(*access.view, dosName);
  // The entry is confirmed by the look at it that the caller needs anyway, or by its own.
  bool isFolder = false;
  auto confirmed = [&](const DosNamedEntry& entry) {
    if (!folder) return Confirm(access, hostDir, entry.hostName);
    isFolder = TakeStatus(hostDir + "/" + entry.hostName, *folder);
    if (isFolder) RecordChild(*access.view, hostDir, entry.hostName, folder->info);
    return isFolder || Trusted(access);
  };
  if (found ? !confirmed(*found) : !Trusted(access)) {
    // The view may be behind the directory: a name it knows went, or one it does not came.
    if (!(found ? Relist(cache, hostDir, access) : Recheck(cache, hostDir, access))) return false;
    found = FindDos(*access.view, dosName);
    if (found && folder) isFolder = TakeStatus(hostDir + "/" + found->hostName, *folder);
  }
  // A name that is no folder (or a dangling link) ends a walk as a missing one does.
  if (!found || (folder && !isFolder)) return false;
  hostName = found->hostName;
  return true;
}

bool DosDirectoryLookup(const std::string& hostDir, std::string_view dosName, std::string& hostName) {
  DosFolderStatus status;
  return TakeStatus(hostDir, status) && DosDirectoryLookupIn(hostDir, status, dosName, hostName, nullptr);
}

std::string DosDirectoryNameOf(const std::string& hostDir, const std::string& hostName) {
  ViewCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  DosFolderStatus status;
  Access access;
  if (!TakeStatus(hostDir, status) || !Open(cache, hostDir, status, access)) return "";
  const DosNamedEntry* found = FindHost(*access.view, hostName);
  if (found ? !Confirm(access, hostDir, found->hostName) : !Trusted(access)) {
    if (!(found ? Relist(cache, hostDir, access) : Recheck(cache, hostDir, access))) return "";
    found = FindHost(*access.view, hostName);
  }
  return found ? found->dosName : "";
}

namespace {

// The note of an entry made: into `view`, the view of `hostDir` as Noted gave it.
void NoteAddedIn(ViewCache& cache, FolderView* view, const std::string& hostDir, const std::string& hostName,
                 unsigned probe) {
  if (!view) return;
  Explain(cache, *view, true, hostName);
  if (Holds(view->hostNames, hostName)) return;
  std::string dosName = DosWantedName(hostName, probe);
  if (FindDos(*view, dosName)) {
    // Its name is somebody else's: the rules of clashes settle it when the view is read.
    ForgetByPath(cache, hostDir);
    return;
  }
  InsertSorted(view->hostNames, hostName, std::less<>());
  InsertSorted(view->byDos, DosNamedEntry{hostName, dosName}, ByDosName);
  InsertSorted(view->byHost, DosNamedEntry{hostName, dosName}, ByHostName);
  DosAliasNoteShown(hostDir, hostName, dosName);
}

// The note of an entry removed, as NoteAddedIn.
void NoteRemovedIn(ViewCache& cache, FolderView* view, const std::string& hostDir, const std::string& hostName) {
  if (view) Explain(cache, *view, false, hostName);
  const DosNamedEntry* found = view ? FindHost(*view, hostName) : nullptr;
  // An entry under its own wanted name has no alias record; any other may have one. Its
  // removal changes the directory's times once more.
  if (!found || found->dosName != DosWantedName(hostName, 0)) {
    DosAliasForget(hostDir, hostName);
    Noted(cache, hostDir);
  }
  if (!view) return;
  // Each list is sorted: the entry is found by its name, not by a look at every other.
  if (found) {
    const std::string dosName = found->dosName;
    view->byHost.erase(HostPosition(*view, hostName));
    auto named = DosPosition(*view, dosName);
    if (named != view->byDos.end()) view->byDos.erase(named);
  }
  auto host = std::lower_bound(view->hostNames.begin(), view->hostNames.end(), hostName);
  if (host != view->hostNames.end() && *host == hostName) view->hostNames.erase(host);
}

}  // namespace

void DosDirectoryNoteAdded(const std::string& hostPath, unsigned probe, const struct stat* folder) {
  std::string hostDir, hostName;
  if (!SplitHostPath(hostPath, hostDir, hostName) || DosDirectoryHidesName(hostName)) return;
  ViewCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  NoteAddedIn(cache, Noted(cache, hostDir, folder), hostDir, hostName, probe);
}

void DosDirectoryNoteRemoved(const std::string& hostPath, const struct stat* folder) {
  std::string hostDir, hostName;
  if (!SplitHostPath(hostPath, hostDir, hostName)) return;
  ViewCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  NoteRemovedIn(cache, Noted(cache, hostDir, folder), hostDir, hostName);
}

void DosDirectoryNoteRenamed(const std::string& fromPath, const std::string& toPath, unsigned probe,
                             const struct stat* fromFolder, const struct stat* toFolder) {
  std::string fromDir, fromName, toDir, toName;
  if (!SplitHostPath(fromPath, fromDir, fromName) || !SplitHostPath(toPath, toDir, toName) || fromDir != toDir) {
    DosDirectoryNoteRemoved(fromPath, fromFolder);
    DosDirectoryNoteAdded(toPath, probe, toFolder);
    return;
  }
  // One folder: one look at it after the rename, whose notices hold both names.
  ViewCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  FolderView* view = Noted(cache, fromDir, toFolder);
  NoteRemovedIn(cache, view, fromDir, fromName);
  if (!DosDirectoryHidesName(toName)) NoteAddedIn(cache, view, toDir, toName, probe);
}

bool DosDirectoryKnowsNoSidecar(const struct stat& folder) {
  ViewCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  auto found = cache.views.find(KeyOf(folder));
  // An exact view has taken in every notice of the folder's hidden names, and any such
  // notice made it inexact.
  return found != cache.views.end() && found->second.exact && !found->second.sidecarSeen &&
         found->second.sidecarSavesAtRead == DosSidecarSaves();
}

void DosDirectoryNoteTouched(const std::string& hostDir) {
  ViewCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  Noted(cache, hostDir);
}

void DosDirectoryForget(const std::string& hostDir) {
  ViewCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  ForgetByPath(cache, hostDir);
}

void DosDirectoryCoarsenTimes(int64_t grain) {
  DosDirectoryForgetAll();
  timeGrain = grain;
}

void DosDirectoryForgetAll() {
  ViewCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  EraseAllViews(cache);
}

void DosDirectoryWatchFolders(bool watch) {
  DosDirectoryForgetAll();
  watchFolders = watch;
}
