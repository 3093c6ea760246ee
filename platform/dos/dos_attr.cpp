// DOS attributes kept on host files: permission bits, an extended attribute or a sidecar.
#include "dos/dos_attr.h"

#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "dos/dos_directory.h"
#include "dos/dos_error.h"
#include "dos/dos_sidecar.h"

namespace {

constexpr const char* kAttributeName = "user.brightfell.dosattr";
constexpr uint8_t kStoredBits = kDosAttrHidden | kDosAttrSystem | kDosAttrArchive;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

std::atomic<uint64_t> recordWrites{0};

bool NoExtendedAttributes(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

void SplitPath(const std::string& hostPath, std::string& folder, std::string& name) {
  size_t slash = hostPath.rfind('/');
  folder = slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : hostPath.substr(0, slash));
  name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

// Writes the sidecar of `folder`; the folder's 8.3 view is told, since its times move.
bool SaveSidecar(const std::string& folder, const DosSidecar& sidecar) {
  recordWrites.fetch_add(1, std::memory_order_relaxed);
  bool saved = DosSidecarSave(folder, sidecar);
  DosDirectoryNoteTouched(folder);
  return saved;
}

// The stored bits of `hostPath`; false when it has no record.
bool ReadStored(const std::string& hostPath, uint8_t& stored) {
  if (!DosSidecarForced()) {
    uint8_t value = 0;
    ssize_t size = getxattr(hostPath.c_str(), kAttributeName, &value, 1);
    if (size == 1) {
      stored = value & kStoredBits;
      return true;
    }
    if (size >= 0 || !NoExtendedAttributes(errno)) return false;
  }
  std::string folder, name;
  SplitPath(hostPath, folder, name);
  DosSidecar sidecar = DosSidecarLoad(folder);
  auto found = sidecar.attributes.find(name);
  if (found == sidecar.attributes.end()) return false;
  stored = found->second & kStoredBits;
  return true;
}

bool WriteSidecar(const std::string& hostPath, uint8_t stored) {
  std::string folder, name;
  SplitPath(hostPath, folder, name);
  DosSidecar sidecar = DosSidecarLoad(folder);
  sidecar.attributes[name] = stored;
  return SaveSidecar(folder, sidecar);
}

// Writes the stored bits; a file without its owner write bit is given it for the moment,
// since the host asks for write access to change an extended attribute.
bool WriteStored(const std::string& hostPath, const struct stat& info, uint8_t stored) {
  if (DosSidecarForced()) return WriteSidecar(hostPath, stored);
  recordWrites.fetch_add(1, std::memory_order_relaxed);
  bool lent = (info.st_mode & S_IWUSR) == 0 && chmod(hostPath.c_str(), (info.st_mode & 07777) | S_IWUSR) == 0;
  int result = setxattr(hostPath.c_str(), kAttributeName, &stored, 1, 0);
  int error = errno;
  if (lent) chmod(hostPath.c_str(), info.st_mode & 07777);
  if (result == 0) return true;
  return NoExtendedAttributes(error) && WriteSidecar(hostPath, stored);
}

}  // namespace

uint16_t DosAttributesRead(const std::string& hostPath, uint8_t& attributes) {
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0) return errno == ENOENT ? kDosFileNotFound : kDosPathNotFound;
  attributes = DosAttributesOf(hostPath, info);
  return kDosOk;
}

uint8_t DosAttributesOf(const std::string& hostPath, const struct stat& info) {
  bool directory = S_ISDIR(info.st_mode);
  uint8_t stored = 0;
  if (!ReadStored(hostPath, stored)) {
    std::string folder, name;
    SplitPath(hostPath, folder, name);
    stored = directory ? 0 : kDosAttrArchive;
    if (!name.empty() && name[0] == '.') stored |= kDosAttrHidden;
  }
  uint8_t attributes = stored;
  if (directory) attributes |= kDosAttrDirectory;
  if ((info.st_mode & S_IWUSR) == 0) attributes |= kDosAttrReadOnly;
  return attributes;
}

uint16_t DosAttributesWrite(const std::string& hostPath, uint8_t attributes) {
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0) return errno == ENOENT ? kDosFileNotFound : kDosPathNotFound;
  uint8_t stored = attributes & kStoredBits;
  if (!WriteStored(hostPath, info, stored)) return kDosAccessDenied;
  mode_t mode = info.st_mode & 07777;
  // Read-only takes every write bit away; clearing it gives the owner's back.
  mode_t wanted = (attributes & kDosAttrReadOnly) ? (mode & ~kWriteBits) : (mode | S_IWUSR);
  if (wanted != mode && chmod(hostPath.c_str(), wanted) != 0) return kDosAccessDenied;
  return kDosOk;
}

uint16_t DosAttributesMarkArchive(const std::string& hostPath) {
  uint8_t attributes = 0;
  if (uint16_t code = DosAttributesRead(hostPath, attributes)) return code;
  if (attributes & kDosAttrArchive) return kDosOk;
  struct stat info {};
  if (stat(hostPath.c_str(), &info) != 0) return kDosFileNotFound;
  return WriteStored(hostPath, info, static_cast<uint8_t>((attributes & kStoredBits) | kDosAttrArchive))
             ? kDosOk
             : kDosAccessDenied;
}

uint16_t DosAttributesMarkArchiveOpen(int fd, const std::string& hostPath) {
  if (!DosSidecarForced()) {
    uint8_t value = 0;
    ssize_t size = fgetxattr(fd, kAttributeName, &value, 1);
    // A file without a record of its own (none, or not one byte) is archived.
    if (size == 0 || (size < 0 && (errno == ENODATA || errno == ERANGE))) return kDosOk;
    if (size == 1) {
      if (value & kDosAttrArchive) return kDosOk;
      uint8_t stored = static_cast<uint8_t>((value & kStoredBits) | kDosAttrArchive);
      recordWrites.fetch_add(1, std::memory_order_relaxed);
      if (fsetxattr(fd, kAttributeName, &stored, 1, 0) == 0) return kDosOk;
    }
  }
  // The sidecar, or a file whose owner write bit is lent for the change.
  return DosAttributesMarkArchive(hostPath);
}

void DosAttributesMoved(const std::string& fromHostPath, const std::string& toHostPath) {
  std::string fromFolder, fromName, toFolder, toName;
  SplitPath(fromHostPath, fromFolder, fromName);
  SplitPath(toHostPath, toFolder, toName);
  DosSidecar from = DosSidecarLoad(fromFolder);
  auto found = from.attributes.find(fromName);
  if (found == from.attributes.end()) {
    // The target name may have a stale record of an entry that was there before.
    DosSidecar to = fromFolder == toFolder ? std::move(from) : DosSidecarLoad(toFolder);
    if (to.attributes.erase(toName)) SaveSidecar(toFolder, to);
    return;
  }
  uint8_t stored = found->second;
  from.attributes.erase(found);
  if (fromFolder == toFolder) {
    from.attributes[toName] = stored;
    SaveSidecar(fromFolder, from);
    return;
  }
  SaveSidecar(fromFolder, from);
  DosSidecar to = DosSidecarLoad(toFolder);
  to.attributes[toName] = stored;
  SaveSidecar(toFolder, to);
}

void DosAttributesForget(const std::string& hostPath) {
  std::string folder, name;
  SplitPath(hostPath, folder, name);
  DosSidecar sidecar = DosSidecarLoad(folder);
  if (sidecar.attributes.erase(name)) SaveSidecar(folder, sidecar);
}

uint64_t DosAttributesWrites() { return recordWrites.load(std::memory_order_relaxed); }
