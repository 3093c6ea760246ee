// DOS file handles: create (3Ch), open (3Dh), close (3Eh), read (3Fh), write (40h), seek
// (42h), file date and time (5700h/5701h), duplicate handle (45h) and commit (68h), over
// host files.
//
// Each open makes one entry of the session's open-file table (its host descriptor, access and
// sharing mode); a handle is a value of the platform's handle table that refers to an entry.
// Every new open of a host file is checked against every entry that has the same file open,
// whatever name reached it. One lock guards the table and each operation on it: the tasks of a
// session take turns anyway, and host threads must never see a half-closed entry.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "dos/dos_alias.h"
#include "dos/dos_attr.h"
#include "dos/dos_directory.h"
#include "dos/dos_file_attributes.h"
#include "dos/dos_error.h"
#include "dos/dos_file_table.h"
#include "dos/dos_machine.h"
#include "dos/dos_namespace.h"
#include "dos/dos_open_files.h"
#include "dos/dos_space.h"
#include "kernel/clock.h"
#include "kernel/handle_table.h"
#include "kernel/module.h"
#include "kernel/trace.h"
#include "win_dos.h"
#include "win_dosfile.h"

namespace {

constexpr BYTE kAccessMask = 0x07;
constexpr int kSharingShift = 4;
constexpr BYTE kSharingMask = 0x07;
constexpr WORD kCreateRefusedAttributes = 0x08 | 0x10;   // volume label, directory
constexpr uint64_t kDosMaxFilePosition = 0xFFFFFFFFull;  // DOS file pointers are 32 bits
constexpr uint64_t kDosMaxExtendedPosition = INT64_MAX;  // an extended-size handle's: the host's
constexpr uint64_t kStatBlockBytes = 512;                // the unit of st_blocks

struct DosHandle {
  DosSystemFile* file = nullptr;
  std::thread::id owner;
};

struct FileTable {
  std::mutex lock;
  std::vector<std::unique_ptr<DosSystemFile>> files;
  std::unordered_map<HANDLE, std::unique_ptr<DosHandle>> handles;
};

FileTable& Table() {
  static FileTable* table = new FileTable();  // used until process exit
  return *table;
}

int HandlesOfTask(const FileTable& table, std::thread::id task) {
  return static_cast<int>(std::count_if(table.handles.begin(), table.handles.end(),
                                        [&](const auto& h) { return h.second->owner == task; }));
}

DosSystemFile* Lookup(FileTable& table, HFILE file) {
  auto it = table.handles.find(file);
  if (it == table.handles.end()) return nullptr;
  // The handle table refuses stale values; the map refuses values of other kinds of object.
  if (HandleLookup(file, HandleKind::Other) != it->second.get()) return nullptr;
  return it->second->file;
}

// 0, or the first refusal of the sharing rules among the entries that have the file open.
uint16_t CheckSharing(const FileTable& table, const struct stat& info, DosAccess access, DosSharing sharing,
                      bool readOnlyFile) {
  // A running program or loaded applet is mapped from its file: writing it would change the
  // code under it (and crash it), so it opens for reading only, as DOS refused a running EXE.
  if (access != DosAccess::Read && ModuleFileInUse(info.st_dev, info.st_ino)) return kDosSharingViolation;
  for (const auto& open : table.files)
    if (open->device == info.st_dev && open->inode == info.st_ino)
      if (uint16_t code = DosSharingCheck(*open, access, sharing, readOnlyFile)) return code;
  return kDosOk;
}

uint16_t FromHostError(int error, uint16_t otherwise) {
  switch (error) {
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
      return kDosPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kDosAccessDenied;
    case EROFS:
      return kDosWriteProtected;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    default:
      return otherwise;
  }
}

bool HasReadOnlyAttribute(const struct stat& info) { return (info.st_mode & S_IWUSR) == 0; }

// Enters an open descriptor into the table and gives it a handle; 0 or the DOS error (the
// descriptor is then closed).
uint16_t AddOpenFile(FileTable& table, int fd, const struct stat& info, const DosResolvedPath& path, DosAccess access,
                     DosSharing sharing, bool readOnlyFile, HFILE* out) {
  auto file = std::make_unique<DosSystemFile>();
  file->fd = fd;
  file->device = info.st_dev;
  file->inode = info.st_ino;
  file->hostPath = path.realPath;
  if (path.dosPath.size() > 3) file->entryName = path.hostPath.substr(path.hostPath.rfind('/') + 1);
  file->opened = info;
  file->drive = path.drive;
  file->access = access;
  file->sharing = sharing;
  file->readOnlyFile = readOnlyFile;
  file->regular = S_ISREG(info.st_mode);
  file->sparse =
      file->regular && static_cast<uint64_t>(info.st_blocks) * kStatBlockBytes < static_cast<uint64_t>(info.st_size);
  file->handles = 1;
  auto handle = std::make_unique<DosHandle>();
  handle->file = file.get();
  handle->owner = std::this_thread::get_id();
  HANDLE value = HandleAllocate(HandleKind::Other, handle.get());
  if (value == 0) {
    close(fd);
    return kDosTooManyOpenFiles;
  }
  table.files.push_back(std::move(file));
  table.handles.emplace(value, std::move(handle));
  *out = value;
  return kDosOk;
}

void RemoveOpenFile(FileTable& table, DosSystemFile* file) {
  auto& files = table.files;
  files.erase(std::remove_if(files.begin(), files.end(), [&](const auto& f) { return f.get() == file; }), files.end());
}

// Closes the entry's descriptor when its last handle goes; 0 or the DOS error of the close.
uint16_t ReleaseHandle(FileTable& table, HFILE value) {
  auto it = table.handles.find(value);
  DosSystemFile* file = it->second->file;
  HandleRelease(value, HandleKind::Other);
  table.handles.erase(it);
  if (--file->handles > 0) return kDosOk;
  uint16_t code = kDosOk;
  // An unnamed file that never took its name goes with its descriptor.
  // One linked without a record since has none now, and is archived as it stands.
  const bool archived = file->linkedRecordless && file->recordWritesAtLink == DosAttributesWrites();
  if (file->written && !file->unnamed && !archived) DosFileMarkArchive(file->fd, file->hostPath);
  if (file->written && file->inPlace && file->regular && fdatasync(file->fd) != 0 && errno != EINVAL)
    code = kDosWriteFault;
  if (close(file->fd) != 0 && errno != EINTR) code = kDosWriteFault;
  RemoveOpenFile(table, file);
  return code;
}

DosDrive* DriveOf(const DosSystemFile& file) { return DosMachineDrive(file.drive); }

}  // namespace

static WORD DosOpenFileUntraced(LPCSTR path, BYTE mode, HFILE* out) {
  if (!path || !out) return DosFail(kDosInvalidParameter);
  BYTE accessBits = mode & kAccessMask;
  BYTE sharingBits = (mode >> kSharingShift) & kSharingMask;
  if (accessBits > static_cast<BYTE>(DosAccess::ReadWrite) || sharingBits > static_cast<BYTE>(DosSharing::DenyNone))
    return DosFail(kDosInvalidAccess);
  auto access = static_cast<DosAccess>(accessBits);
  auto sharing = static_cast<DosSharing>(sharingBits);

  // The entry is found without a look at it: the open below takes any but a link, and only
  // a link at its end (which the open refuses) costs the resolve that follows it.
  DosResolvedPath resolved;
  if (int code = DosResolveEntry(path, resolved)) return DosFail(static_cast<uint16_t>(code));
  if (!resolved.exists) return DosFail(kDosFileNotFound);
  DosDrive* drive = DosMachineDrive(resolved.drive);
  if (!drive) return DosFail(kDosInvalidDrive);
  // The resolve has just found the drive's host folder there.
  if (drive->notReady) return DosFail(kDosNotReady);

  FileTable& table = Table();
  std::unique_lock<std::mutex> guard(table.lock);
  if (HandlesOfTask(table, std::this_thread::get_id()) >= kDosMaxHandlesPerTask) return DosFail(kDosTooManyOpenFiles);
  // The file is opened first and judged by what was opened: no other file can slip in
  // between the checks and the open. Opening changes nothing (no create, no truncation), so
  // a refused open is simply closed again.
  bool hostWritable = access != DosAccess::Read && !drive->readOnly;
  // The real path has its links resolved, all on the drive (the entry's own, once it has
  // been found to be one): a link found at its end now was put there since, and is not
  // followed.
  const auto openReal = [&] {
    int opened = open(resolved.realPath.c_str(), (hostWritable ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC);
    if (opened < 0 && hostWritable && errno == EROFS)
      opened = open(resolved.realPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    return opened;
  };
  int fd = openReal();
  if (fd < 0 && errno == ELOOP) {
    // A link: followed as far as it stays on the drive.
    guard.unlock();
    if (int code = DosResolve(path, resolved)) return DosFail(static_cast<uint16_t>(code));
    if (!resolved.exists) return DosFail(kDosFileNotFound);
    guard.lock();
    if (HandlesOfTask(table, std::this_thread::get_id()) >= kDosMaxHandlesPerTask) return DosFail(kDosTooManyOpenFiles);
    fd = openReal();
  }
  if (fd < 0) return DosFail(FromHostError(errno, kDosAccessDenied));
  struct stat opened;
  uint16_t refused = kDosOk;
  bool readOnlyFile = false;
  if (fstat(fd, &opened) != 0 || S_ISDIR(opened.st_mode)) {
    refused = kDosAccessDenied;
  } else {
    readOnlyFile = HasReadOnlyAttribute(opened);
    if (access != DosAccess::Read && readOnlyFile)
      refused = kDosAccessDenied;
    else
      refused = CheckSharing(table, opened, access, sharing, readOnlyFile);
  }
  if (refused) {
    close(fd);
    return DosFail(refused);
  }
  const uint16_t added = AddOpenFile(table, fd, opened, resolved, access, sharing, readOnlyFile, out);
  if (added == kDosOk) table.handles[*out]->file->inPlace = true;
  return DosFail(added);
}

WORD DosOpenFile(LPCSTR path, BYTE mode, HFILE* out) {
  return TraceDosResult("Open", path, DosOpenFileUntraced(path, mode, out));
}

static WORD DosCreateFileUntraced(LPCSTR path, WORD attributes, HFILE* out) {
  if (!path || !out) return DosFail(kDosInvalidParameter);
  if (attributes & kCreateRefusedAttributes) return DosFail(kDosAccessDenied);
  DosResolvedPath resolved;
  if (int code = DosResolve(path, resolved)) return DosFail(static_cast<uint16_t>(code));
  DosDrive* drive = DosMachineDrive(resolved.drive);
  if (!drive) return DosFail(kDosInvalidDrive);

  FileTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  if (HandlesOfTask(table, std::this_thread::get_id()) >= kDosMaxHandlesPerTask) return DosFail(kDosTooManyOpenFiles);
  struct stat info;
  bool existed = resolved.exists && stat(resolved.realPath.c_str(), &info) == 0;
  if (existed) {
    if (S_ISDIR(info.st_mode) || HasReadOnlyAttribute(info)) return DosFail(kDosAccessDenied);
    // A create is an open for reading and writing in compatibility mode.
    if (uint16_t code = CheckSharing(table, info, DosAccess::ReadWrite, DosSharing::Compatibility, false))
      return DosFail(code);
  }
  // The resolve has just found the drive's host folder there.
  if (uint16_t code = DosDriveCheckSeen(*drive, DosFaultOp::Create)) return DosFail(code);

  int fd = open(resolved.realPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return DosFail(FromHostError(errno, kDosAccessDenied));
  if (!existed) DosDirectoryNoteAdded(resolved.hostPath, 0, resolved.folderFound ? &resolved.folder : nullptr);
  struct stat created;
  if (fstat(fd, &created) != 0) {
    close(fd);
    return DosFail(kDosAccessDenied);
  }
  // DOS marks a new file for backup. A new plain file has that without a record; anything
  // else (other bits, or an old file's attributes to replace) is written. Read-only takes
  // effect for later opens: this handle stays writable.
  auto wanted = static_cast<uint8_t>(attributes | DOS_CREATE_ARCHIVE);
  if (existed || wanted != DOS_CREATE_ARCHIVE) DosFileApplyCreateAttributes(resolved.realPath, wanted);
  return DosFail(
      AddOpenFile(table, fd, created, resolved, DosAccess::ReadWrite, DosSharing::Compatibility, false, out));
}

WORD DosCreateFile(LPCSTR path, WORD attributes, HFILE* out) {
  return TraceDosResult("Create", path, DosCreateFileUntraced(path, attributes, out));
}

namespace {

// The path through which the host links an open unnamed file into a folder.
std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool HostLinksDescriptors() {
  static const bool links = access("/proc/self/fd", X_OK) == 0;
  return links;
}

}  // namespace

static WORD DosCreateUnnamedFileUntraced(LPCSTR path, HFILE* out) {
  if (!path || !out) return DosFail(kDosInvalidParameter);
  DosResolvedPath resolved;
  if (int code = DosResolve(path, resolved)) return DosFail(static_cast<uint16_t>(code));
  DosDrive* drive = DosMachineDrive(resolved.drive);
  if (!drive) return DosFail(kDosInvalidDrive);
  if (resolved.exists || resolved.dosPath.size() <= 3) return DosFail(kDosAccessDenied);
  if (!HostLinksDescriptors()) return DosFail(kDosInvalidFunction);
  FileTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  if (HandlesOfTask(table, std::this_thread::get_id()) >= kDosMaxHandlesPerTask) return DosFail(kDosTooManyOpenFiles);
  if (uint16_t code = DosDriveCheckSeen(*drive, DosFaultOp::Create)) return DosFail(code);
  const std::string folder = resolved.realPath.substr(0, resolved.realPath.rfind('/'));
  int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A host file system without unnamed files answers one of these.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return DosFail(kDosInvalidFunction);
    return DosFail(FromHostError(errno, kDosAccessDenied));
  }
  struct stat created;
  if (fstat(fd, &created) != 0) {
    close(fd);
    return DosFail(kDosAccessDenied);
  }
  // A new plain file is marked for backup without a record of its own.
  const uint16_t added =
      AddOpenFile(table, fd, created, resolved, DosAccess::ReadWrite, DosSharing::Compatibility, false, out);
  if (added == kDosOk) table.handles[*out]->file->unnamed = true;
  return DosFail(added);
}

WORD DosCreateUnnamedFile(LPCSTR path, HFILE* out) {
  return TraceDosResult("CreateUnnamed", path, DosCreateUnnamedFileUntraced(path, out));
}

static WORD DosLinkUnnamedFileUntraced(HFILE file, LPCSTR path, LPCSTR hostName) {
  if (!path) return DosFail(kDosInvalidParameter);
  DosDirectoryCall call;
  DosResolvedPath to;
  if (int code = DosResolveEntry(path, to)) return DosFail(static_cast<uint16_t>(code));
  FileTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  DosSystemFile* open = Lookup(table, file);
  if (!open) return DosFail(kDosInvalidHandle);
  if (!open->unnamed || to.drive != open->drive) return DosFail(kDosAccessDenied);
  if (to.exists || to.dosPath.size() <= 3) return DosFail(kDosAccessDenied);
  if (uint16_t code = DosDriveCheckSeen(*DosMachineDrive(to.drive), DosFaultOp::Rename)) return DosFail(code);
  unsigned probe = 0;
  const std::string target = DosHostPathKeeping(to, hostName, &probe);
  DosRecordKeptProbe(target, probe);
  // The link never replaces an entry that came meanwhile.
  if (linkat(AT_FDCWD, DescriptorPath(open->fd).c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    const int error = errno;
    if (probe != 0) DosAliasForget(target.substr(0, target.rfind('/')), target.substr(target.rfind('/') + 1));
    return DosFail(DosErrorFromHost(error, kDosPathNotFound, kDosAccessDenied));
  }
  open->unnamed = false;
  open->hostPath = target;
  // An old record of attributes under the name is no record of this file (a folder surely
  // without a sidecar holds none: extended attributes go with their files).
  if (!to.folderFound || !DosDirectoryKnowsNoSidecar(to.folder)) DosAttributesForget(target);
  open->linkedRecordless = true;
  open->recordWritesAtLink = DosAttributesWrites();
  // A recorded probe changed the folder's records: the folder is looked at again.
  DosDirectoryNoteAdded(target, probe, probe == 0 && to.folderFound ? &to.folder : nullptr);
  return kDosOk;
}

WORD DosLinkUnnamedFile(HFILE file, LPCSTR path, LPCSTR hostName) {
  return TraceDosResult("LinkUnnamed", path, DosLinkUnnamedFileUntraced(file, path, hostName));
}

WORD DosCloseFile(HFILE file) {
  FileTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  if (!Lookup(table, file)) return DosFail(kDosInvalidHandle);
  return DosFail(ReleaseHandle(table, file));
}

WORD DosDuplicateHandle(HFILE file, HFILE* duplicate) {
  if (!duplicate) return DosFail(kDosInvalidParameter);
  FileTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  DosSystemFile* open = Lookup(table, file);
  if (!open) return DosFail(kDosInvalidHandle);
  if (HandlesOfTask(table, std::this_thread::get_id()) >= kDosMaxHandlesPerTask) return DosFail(kDosTooManyOpenFiles);
  auto handle = std::make_unique<DosHandle>();
  handle->file = open;
  handle->owner = std::this_thread::get_id();
  HANDLE value = HandleAllocate(HandleKind::Other, handle.get());
  if (value == 0) return DosFail(kDosTooManyOpenFiles);
  ++open->handles;
  table.handles.emplace(value, std::move(handle));
  *duplicate = value;
  return kDosOk;
}

namespace {

// The bytes of the hole of a sparse file that begins at the pointer, at most `count`: 0 when
// data (or the end) is there. The host is asked afresh, since another writer may have filled
// the hole; the pointer stays where it was.
size_t HoleAhead(DosSystemFile& open, size_t count) {
  if (!open.sparse || open.position < 0) return 0;
  off_t data = lseek(open.fd, open.position, SEEK_DATA);
  off_t end = data;
  if (data < 0) {
    struct stat info {};
    end = errno == ENXIO && fstat(open.fd, &info) == 0 ? info.st_size : open.position;  // a hole to the end
  }
  if (lseek(open.fd, open.position, SEEK_SET) != open.position) {
    open.position = -1;
    return 0;
  }
  return end > open.position ? static_cast<size_t>(std::min<int64_t>(end - open.position, static_cast<int64_t>(count)))
                             : 0;
}

}  // namespace

WORD DosReadFile(HFILE file, LPVOID buffer, WORD count, WORD* done) {
  if (!buffer || !done) return DosFail(kDosInvalidParameter);
  FileTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  DosSystemFile* open = Lookup(table, file);
  if (!open) return DosFail(kDosInvalidHandle);
  if (open->access == DosAccess::Write) return DosFail(kDosAccessDenied);
  DosDrive* drive = DriveOf(*open);
  if (!drive) return DosFail(kDosInvalidDrive);
  if (uint16_t code = DosDriveCheck(*drive, DosFaultOp::Read)) return DosFail(code);
  auto* bytes = static_cast<char*>(buffer);
  // A hole reads as zeros without the host filling its cache with them: copying a sparse
  // disk image of many gigabytes takes moments.
  if (size_t hole = HoleAhead(*open, count)) {
    std::memset(bytes, 0, hole);
    if (lseek(open->fd, open->position + static_cast<off_t>(hole), SEEK_SET) < 0) {
      open->position = -1;
      return DosFail(kDosReadFault);
    }
    open->position += static_cast<int64_t>(hole);
    *done = static_cast<WORD>(hole);
    return kDosOk;
  }
  size_t total = 0;
  while (total < count) {
    ssize_t got = read(open->fd, bytes + total, count - total);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      open->position = -1;
      return DosFail(kDosReadFault);
    }
    if (got == 0) break;
    total += static_cast<size_t>(got);
    // A host file gives less than asked only at its end; a device or pipe is asked again.
    if (open->regular) break;
  }
  if (open->position >= 0) open->position += static_cast<int64_t>(total);
  *done = static_cast<WORD>(total);
  return kDosOk;
}

WORD DosWriteFile(HFILE file, LPCVOID buffer, WORD count, WORD* done) {
  if (!done || (!buffer && count)) return DosFail(kDosInvalidParameter);
  FileTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  DosSystemFile* open = Lookup(table, file);
  if (!open) return DosFail(kDosInvalidHandle);
  if (open->access == DosAccess::Read) return DosFail(kDosAccessDenied);
  DosDrive* drive = DriveOf(*open);
  if (!drive) return DosFail(kDosInvalidDrive);
  *done = 0;
  if (uint16_t code = DosDriveCheck(*drive, DosFaultOp::Write)) {
    // DOS reports a full disk as a short write, not as an error.
    return code == kDosDiskFull ? WORD{kDosOk} : DosFail(code);
  }
  int64_t position = open->position >= 0 ? open->position : lseek(open->fd, 0, SEEK_CUR);
  if (position < 0) return DosFail(kDosWriteFault);
  open->position = position;
  open->written = true;
  if (count == 0) {
    // A write of nothing sets the file's end at the pointer, cutting or extending it. The
    // bytes it adds take room on a drive of set capacity as written ones do (a FAT disk
    // gives them clusters): an end the drive cannot hold is refused, not granted for free.
    if (drive->capacity) {
      struct stat info;
      if (fstat(open->fd, &info) != 0) return DosFail(kDosWriteFault);
      const uint64_t size = static_cast<uint64_t>(info.st_size);
      const uint64_t growth = static_cast<uint64_t>(position) > size ? static_cast<uint64_t>(position) - size : 0;
      if (growth > 0 && DosSpaceWritableBytes(*drive, size, size, growth) < growth) return DosFail(kDosDiskFull);
    }
    if (ftruncate(open->fd, position) != 0) return DosFail(FromHostError(errno, kDosWriteFault));
    return kDosOk;
  }
  uint64_t allowed = count;
  if (drive->capacity) {
    struct stat info;
    if (fstat(open->fd, &info) != 0) return DosFail(kDosWriteFault);
    allowed =
        DosSpaceWritableBytes(*drive, static_cast<uint64_t>(info.st_size), static_cast<uint64_t>(position), count);
  }
  const uint64_t limit = open->extendedSize ? kDosMaxExtendedPosition : kDosMaxFilePosition;
  allowed = std::min<uint64_t>(allowed, limit - std::min(limit, static_cast<uint64_t>(position)));
  const auto* bytes = static_cast<const char*>(buffer);
  size_t total = 0;
  while (total < allowed) {
    ssize_t put = write(open->fd, bytes + total, allowed - total);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == ENOSPC || errno == EDQUOT)) break;  // the host disk is full
    if (put < 0) {
      if (total > 0) break;
      open->position = -1;
      return DosFail(FromHostError(errno, kDosWriteFault));
    }
    total += static_cast<size_t>(put);
  }
  open->position += static_cast<int64_t>(total);
  *done = static_cast<WORD>(total);
  return kDosOk;
}

namespace {

// Whether the drive answers as the host does: no emulated capacity, no set failures, ready.
bool PlainDrive(const DosDrive& drive) {
  if (drive.capacity != 0 || drive.notReady) return false;
  for (const DosFaultRule& rule : drive.faults)
    if (rule.nth != 0) return false;
  return true;
}

}  // namespace

WORD DosCopyFileData(HFILE from, HFILE to, DWORD count, DWORD* done) {
  if (!done) return DosFail(kDosInvalidParameter);
  *done = 0;
  FileTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  DosSystemFile* in = Lookup(table, from);
  DosSystemFile* out = Lookup(table, to);
  if (!in || !out) return DosFail(kDosInvalidHandle);
  if (in->access == DosAccess::Write || out->access == DosAccess::Read) return DosFail(kDosAccessDenied);
  const DosDrive* inDrive = DriveOf(*in);
  const DosDrive* outDrive = DriveOf(*out);
  if (!inDrive || !outDrive || !PlainDrive(*inDrive) || !PlainDrive(*outDrive) || out->readOnlyFile)
    return DosFail(kDosInvalidFunction);
  if (!in->regular || !out->regular || in->sparse || in->position < 0 || out->position < 0)
    return DosFail(kDosInvalidFunction);
  // Past the largest position the pointer may reach, the writes' own rules answer.
  const uint64_t limit = out->extendedSize ? kDosMaxExtendedPosition : kDosMaxFilePosition;
  if (static_cast<uint64_t>(out->position) + count > limit) return DosFail(kDosInvalidFunction);
  size_t total = 0;
  while (total < count) {
    // Both descriptors' offsets are the pointers (the services keep them so): the host moves them.
    const size_t asked = count - total;
    const ssize_t put = copy_file_range(in->fd, nullptr, out->fd, nullptr, asked, 0);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      if (total == 0) return DosFail(kDosInvalidFunction);
      break;  // what was copied counts; the next call (or the writes) meet the failure
    }
    if (put == 0) break;  // the end of the source
    total += static_cast<size_t>(put);
    // Less than asked: the end of the source, as a rule; the next call finds out for sure.
    if (static_cast<size_t>(put) < asked) break;
  }
  in->position += static_cast<int64_t>(total);
  out->position += static_cast<int64_t>(total);
  if (total > 0) out->written = true;
  *done = static_cast<DWORD>(total);
  return kDosOk;
}

WORD DosSeekFile(HFILE file, LONG offset, BYTE origin, DWORD* position) {
  FileTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  DosSystemFile* open = Lookup(table, file);
  if (!open) return DosFail(kDosInvalidHandle);
  int64_t base = 0;
  switch (origin) {
    case DOS_SEEK_SET:
      break;
    case DOS_SEEK_CUR:
      base = open->position >= 0 ? open->position : lseek(open->fd, 0, SEEK_CUR);
      break;
    case DOS_SEEK_END: {
      struct stat info;
      base = fstat(open->fd, &info) == 0 ? info.st_size : -1;
      break;
    }
    default:
      return DosFail(kDosInvalidFunction);
  }
  if (base < 0) return DosFail(kDosSeekError);
  int64_t target = base + offset;
  const uint64_t limit = open->extendedSize ? kDosMaxExtendedPosition : kDosMaxFilePosition;
  if (target < 0 || static_cast<uint64_t>(target) > limit) return DosFail(kDosSeekError);
  if (lseek(open->fd, target, SEEK_SET) < 0) {
    open->position = -1;
    return DosFail(kDosSeekError);
  }
  open->position = target;
  if (position) *position = static_cast<DWORD>(std::min<uint64_t>(static_cast<uint64_t>(target), kDosMaxFilePosition));
  return kDosOk;
}

WORD DosAllowExtendedSize(HFILE file) {
  FileTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  DosSystemFile* open = Lookup(table, file);
  if (!open) return DosFail(kDosInvalidHandle);
  open->extendedSize = true;
  return kDosOk;
}

WORD DosGetFileDateTime(HFILE file, WORD* dosDate, WORD* dosTime) {
  if (!dosDate || !dosTime) return DosFail(kDosInvalidParameter);
  FileTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  DosSystemFile* open = Lookup(table, file);
  if (!open) return DosFail(kDosInvalidHandle);
  struct stat info;
  if (fstat(open->fd, &info) != 0) return DosFail(kDosReadFault);
  ClockTime local = ClockFromHostTime(info.st_mtime);
  *dosDate = ClockDosDate(local);
  *dosTime = ClockDosTime(local);
  return kDosOk;
}

WORD DosSetFileDateTime(HFILE file, WORD dosDate, WORD dosTime) {
  return DosSetFileHostTime(file, ClockToHostTime(ClockFromDos(dosDate, dosTime)), 0);
}

WORD DosGetOpenFileHostEntry(HFILE file, DosHostEntry* entry) {
  if (!entry) return DosFail(kDosInvalidParameter);
  FileTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  DosSystemFile* open = Lookup(table, file);
  if (!open) return DosFail(kDosInvalidHandle);
  std::memset(entry, 0, sizeof *entry);
  std::memcpy(entry->hostName, open->entryName.data(), std::min(open->entryName.size(), sizeof entry->hostName - 1));
  const struct stat& info = open->opened;
  entry->size = static_cast<uint64_t>(info.st_size);
  entry->allocatedBytes = static_cast<uint64_t>(info.st_blocks) * kStatBlockBytes;
  entry->modifiedSeconds = info.st_mtim.tv_sec;
  entry->modifiedNanoseconds = static_cast<int32_t>(info.st_mtim.tv_nsec);
  return kDosOk;
}

WORD DosSetFileHostTime(HFILE file, int64_t seconds, int32_t nanoseconds) {
  if (nanoseconds < 0 || nanoseconds >= 1'000'000'000) return DosFail(kDosInvalidParameter);
  FileTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  DosSystemFile* open = Lookup(table, file);
  if (!open) return DosFail(kDosInvalidHandle);
  DosDrive* drive = DriveOf(*open);
  if (!drive) return DosFail(kDosInvalidDrive);
  if (drive->readOnly) return DosFail(kDosWriteProtected);
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(seconds);
  times[1].tv_nsec = nanoseconds;
  if (futimens(open->fd, times) != 0) return DosFail(FromHostError(errno, kDosAccessDenied));
  return kDosOk;
}

WORD DosCommitFile(HFILE file) {
  FileTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  DosSystemFile* open = Lookup(table, file);
  if (!open) return DosFail(kDosInvalidHandle);
  if (!open->regular) return kDosOk;
  if (fsync(open->fd) != 0 && errno != EINVAL) return DosFail(kDosWriteFault);
  // DOS writes the directory entry with the data: here the folder that holds the name.
  const size_t slash = open->hostPath.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : open->hostPath.substr(0, slash);
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return DosFail(kDosWriteFault);
  const bool synced = fsync(folderFd) == 0 || errno == EINVAL;
  close(folderFd);
  return synced ? static_cast<WORD>(kDosOk) : DosFail(kDosWriteFault);
}

WORD DosGetExtendedError(DOSEXTENDEDERROR* error) {
  if (!error) return kDosOk;
  DosExtendedError last = DosLastExtendedError();
  error->code = last.code;
  error->errorClass = last.errorClass;
  error->action = last.action;
  error->locus = last.locus;
  return kDosOk;
}

bool DosFileIsOpen(const std::string& hostPath) {
  FileTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  struct stat info;
  bool known = stat(hostPath.c_str(), &info) == 0;
  for (const auto& open : table.files) {
    if (known ? (open->device == info.st_dev && open->inode == info.st_ino) : open->hostPath == hostPath) return true;
  }
  return false;
}

bool DosFileIsOpen(const struct stat& info) {
  FileTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  for (const auto& open : table.files)
    if (open->device == info.st_dev && open->inode == info.st_ino) return true;
  return false;
}

void DosCloseAllFiles() {
  FileTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  std::vector<HANDLE> values;
  for (const auto& handle : table.handles) values.push_back(handle.first);
  for (HANDLE value : values) ReleaseHandle(table, value);
}
