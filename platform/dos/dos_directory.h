// The 8.3 view of one host directory: its entries under their DOS names.
//
// Views are kept per host directory (by device and inode) and checked against the
// directory's modification and status-change times on every use. Because those times have
// a coarse tick, a view is "settled" only when it was read well after the directory last
// changed. Where the host tells every change of a folder (a local file system), the folder
// is also watched, and a watched view that has missed no change is exact. A view neither
// settled nor exact is trusted for nothing it cannot check cheaply: a name it
// knows is confirmed by a look at the host entry, a name it does not know by reading the
// directory again. The platform's own changes are told to the view (the Note functions)
// so that a folder being written is not listed again on every step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "dos/dos_alias.h"

// The entries of `hostDir` (without ".", ".." and the platform's own sidecar files), sorted
// by DOS name. False when the directory cannot be read.
bool DosDirectoryList(const std::string& hostDir, std::vector<DosNamedEntry>& entries);

// An entry of a listing with its status (links followed) and DOS attributes.
struct DosStampedEntry {
  std::string dosName;
  struct stat info {};
  uint8_t attributes = 0;
};

// As DosDirectoryList, for the entries whose DOS names `wanted` admits, each with its status
// and attributes; an entry that cannot be looked at (gone, a dangling link) is left out.
// A non-empty `only` (a normalised DOS name) limits the listing to the entry of that name,
// found without passing over the others.
// With `walked`, the folder's status as a walk down its path just found it.
bool DosDirectoryListStamped(const std::string& hostDir, const std::function<bool(const std::string&)>& wanted,
                             std::vector<DosStampedEntry>& entries, std::string_view only = {},
                             const struct DosFolderStatus* walked = nullptr);

// The host name behind the normalised DOS name `dosName` in `hostDir`; false when none.
bool DosDirectoryLookup(const std::string& hostDir, std::string_view dosName, std::string& hostName);

// A host folder as a walk down a path found it: its status, looked at just after `readAt`
// (nanoseconds of the host's real-time clock), so that the next step need not look again.
struct DosFolderStatus {
  struct stat info {};
  int64_t readAt = 0;
  // Found by DosDirectoryWalkKnown through exact views: `info` may hold no more than the
  // folder's device and inode, and its view is the folder's as it is now.
  bool known = false;
};

// Looks at the host folder `hostDir`; false when it is not there or no folder.
bool DosDirectoryStatus(const std::string& hostDir, DosFolderStatus& status);

// As DosDirectoryStatus for a drive's host folder `hostRoot` (a path without links): while
// the folder's view is exact, the folder is there as the view has it (its removal or move
// would have told), and the status is the view's, without a look at the host.
bool DosDirectoryRootStatus(const std::string& hostRoot, DosFolderStatus& status);

// Walks down the first `count` of `dosNames` from `hostDir` (whose status was just taken)
// as far as the views of the folders on the way are exact and know their subfolders,
// without looking at the host: the number of steps made, with `hostDir` and `status` those
// of the folder reached. The remaining steps are the look-ups' to make.
size_t DosDirectoryWalkKnown(std::string& hostDir, DosFolderStatus& status, const std::vector<std::string>& dosNames,
                             size_t count);

// As DosDirectoryLookup, in the folder `hostDir` whose status was just taken. With `folder`,
// the entry found must be a folder (links followed), and its status is given there.
bool DosDirectoryLookupIn(const std::string& hostDir, const DosFolderStatus& status, std::string_view dosName,
                          std::string& hostName, DosFolderStatus* folder);

// The DOS name of the host entry `hostName` of `hostDir`; "" when it has none.
std::string DosDirectoryNameOf(const std::string& hostDir, const std::string& hostName);

// True for the host names the DOS view never shows.
bool DosDirectoryHidesName(std::string_view hostName);

// The platform has just made the host entry `hostPath` (create, mkdir, the target of a
// rename), under the name DOS asked for: its wanted name at `probe` (a kept host name may
// have been recorded at a later probe, see DosRecordKeptProbe).
// With `folder`, the status (device and inode at least) of the folder that holds the entry
// as the resolve of the call just found it: a view that follows every change of that folder
// takes the note without a look at the folder, and the notice of the change, when it comes,
// is explained by the note. Without it, the folder is looked at after the change.
void DosDirectoryNoteAdded(const std::string& hostPath, unsigned probe = 0, const struct stat* folder = nullptr);

// The platform has just removed the host entry `hostPath` (delete, rmdir, the source of a
// rename). Its alias record, when it had one, goes with it. `folder` as above.
void DosDirectoryNoteRemoved(const std::string& hostPath, const struct stat* folder = nullptr);

// The platform has just renamed the host entry `fromPath` to `toPath`: the two notes above,
// with one look at a folder that holds both (none with `toFolder`, that folder's status, as
// above). `fromFolder` is the status of the folder that held the entry, when another.
void DosDirectoryNoteRenamed(const std::string& fromPath, const std::string& toPath, unsigned probe = 0,
                             const struct stat* fromFolder = nullptr, const struct stat* toFolder = nullptr);

// True when the folder whose status (device and inode at least) is `folder` surely has no
// sidecar: its view is exact, and its last reading found none, since when the platform has
// saved no sidecar anywhere. False whenever it cannot tell.
bool DosDirectoryKnowsNoSidecar(const struct stat& folder);

// The platform has changed `hostDir` in a way that leaves its names as they are (its sidecar
// was rewritten, say).
void DosDirectoryNoteTouched(const std::string& hostDir);

// `hostDir` is about to be removed: its own view goes.
void DosDirectoryForget(const std::string& hostDir);

// One DOS call on this thread, while it lives: the views take in the host's change notices
// at its first look and after each of the platform's own changes, not at every look (a
// notice that comes during the call is as good as one just after it). Nests.
class DosDirectoryCall {
 public:
  DosDirectoryCall();
  ~DosDirectoryCall();
  DosDirectoryCall(const DosDirectoryCall&) = delete;
  DosDirectoryCall& operator=(const DosDirectoryCall&) = delete;
};

// Drops every view (the machine is closed, or the place of the records changes).
void DosDirectoryForgetAll();

// Watches the folders of kept views for changes (true, the default, where the host file
// system tells every change), or keeps to their times alone, as on a host without change
// notices (set by tests of such hosts).
void DosDirectoryWatchFolders(bool watch);

// Compares folder times only to whole steps of `grain` nanoseconds, as a host file system
// with coarse times keeps them, so that every change within a step goes unseen by the times
// (set by tests of such hosts; 0, the default: to the nanosecond).
void DosDirectoryCoarsenTimes(int64_t grain);
