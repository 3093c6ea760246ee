// Resolving DOS paths to host paths through the 8.3 view, and host paths back to DOS.
#include "dos/dos_path.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

#include "dos/dos_beneath.h"
#include "dos/dos_directory.h"
#include "dos/dos_error.h"
#include "dos/dos_names.h"

namespace {

// Longer text than DOS's own 128-byte path buffer is refused before it is looked at.
constexpr size_t kDosPathInputMax = 127;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// The current directory of `drive` as components.
std::vector<std::string> CurrentComponents(const DosDrive& drive) {
  std::vector<std::string> components;
  const std::string& current = drive.currentDirectory;
  size_t start = 0;
  while (start < current.size()) {
    size_t end = current.find('\\', start);
    if (end == std::string::npos) end = current.size();
    if (end > start) components.push_back(current.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

}  // namespace

int DosParsePath(const char* path, bool lastMayBeWildcard, DosParsedPath& parsed) {
  parsed = DosParsedPath();
  if (!path) return kDosPathNotFound;
  size_t length = strnlen(path, kDosPathInputMax + 1);
  if (length == 0 || length > kDosPathInputMax) return kDosPathNotFound;
  std::string_view text(path, length);
  DosMachine& machine = DosMachineGet();
  int drive = machine.currentDrive;
  if (text.size() >= 2 && text[1] == ':') {
    char letter = static_cast<char>(text[0] >= 'a' && text[0] <= 'z' ? text[0] - 'a' + 'A' : text[0]);
    if (letter < 'A' || letter > 'Z') return kDosInvalidDrive;
    drive = letter - 'A';
    text.remove_prefix(2);
  }
  DosDrive* found = DosMachineDrive(drive);
  if (!found) return kDosInvalidDrive;
  parsed.drive = drive;
  if (!text.empty() && IsSeparator(text.front())) {
    text.remove_prefix(1);
  } else {
    parsed.components = CurrentComponents(*found);
  }
  if (text.empty()) return kDosOk;  // "C:" or "C:\"
  size_t start = 0;
  while (true) {
    size_t end = start;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    std::string_view component = text.substr(start, end - start);
    bool last = end == text.size();
    // "C:\A\\B" and "C:\A\" name nothing in DOS.
    if (component.empty()) return kDosPathNotFound;
    if (component == ".") {
    } else if (component == "..") {
      // Purely lexical, and never above the root.
      if (!parsed.components.empty()) parsed.components.pop_back();
    } else {
      std::string name;
      if (!DosNormalizeName(component, name, last && lastMayBeWildcard)) {
        bool wildcard = std::string_view(component).find_first_of("*?") != std::string_view::npos;
        return wildcard && last ? kDosFileNotFound : kDosPathNotFound;
      }
      parsed.components.push_back(name);
    }
    if (last) break;
    start = end + 1;
  }
  if (DosJoinPath(parsed).size() > kDosPathMax) return kDosPathNotFound;
  return kDosOk;
}

std::string DosJoinPath(const DosParsedPath& parsed, int count) {
  std::string path = {static_cast<char>('A' + parsed.drive), ':', '\\'};
  size_t n = count < 0 ? parsed.components.size() : static_cast<size_t>(count);
  for (size_t i = 0; i < n && i < parsed.components.size(); ++i) {
    if (i) path += '\\';
    path += parsed.components[i];
  }
  return path;
}

int DosWalkFolders(const DosParsedPath& parsed, size_t count, std::string& hostFolder, DosFolderStatus* status,
                   std::string* realFolder) {
  DosDrive* drive = DosMachineDrive(parsed.drive);
  if (!drive) return kDosInvalidDrive;
  DosDirectoryCall call;
  hostFolder = drive->hostRoot;
  // Each step's look at its folder serves the next step too. A drive answers when its host
  // folder is there (as DosDriveReady has it); a host folder reached without links is known
  // to be there while its view follows every change of it.
  DosFolderStatus current;
  if (drive->notReady) return kDosNotReady;
  const bool plainRoot = !drive->hostRootReal.empty() && drive->hostRootReal == drive->hostRoot;
  if (!(plainRoot ? DosDirectoryRootStatus(hostFolder, current) : DosDirectoryStatus(hostFolder, current)))
    return kDosNotReady;
  const std::string& rootReal = DosDriveRootReal(*drive);
  if (rootReal.empty()) return kDosNotReady;
  size_t steps = std::min(count, parsed.components.size());
  for (size_t i = 0; i < steps; ++i)
    if (HasWildcard(parsed.components[i])) return kDosPathNotFound;
  // The folders whose views follow every change are passed without a look at the host
  // (such a view knows its real subfolders only, never a link).
  bool linked = false;
  for (size_t i = DosDirectoryWalkKnown(hostFolder, current, parsed.components, steps); i < steps; ++i) {
    std::string hostName;
    if (HasWildcard(parsed.components[i]) ||
        !DosDirectoryLookupIn(hostFolder, current, parsed.components[i], hostName, &current))
      return kDosPathNotFound;
    hostFolder += "/" + hostName;
    struct stat entry {};
    if (!linked) linked = lstat(hostFolder.c_str(), &entry) != 0 || S_ISLNK(entry.st_mode);
  }
  // A link on the way is followed as the host follows it, and must stay on the drive.
  std::string below = hostFolder.substr(drive->hostRoot.size());
  std::string real = rootReal + below;
  if (linked) {
    DosReach reach = DosFollowBeneath(rootReal, rootReal, below, real);
    if (reach == DosReach::Outside) return kDosAccessDenied;
    if (reach != DosReach::Inside) return kDosPathNotFound;
  }
  if (realFolder) *realFolder = real;
  if (status) *status = current;
  return kDosOk;
}

namespace {

// DosResolve and DosResolveEntry: `followLast` follows a link as the last component.
int Resolve(const char* path, DosResolvedPath& out, bool followLast) {
  out = DosResolvedPath();
  DosDirectoryCall call;
  DosParsedPath parsed;
  int code = DosParsePath(path, false, parsed);
  if (code != kDosOk) return DosFail(static_cast<uint16_t>(code));
  out.drive = parsed.drive;
  out.dosPath = DosJoinPath(parsed);
  if (parsed.components.empty()) {
    code = DosWalkFolders(parsed, 0, out.hostPath, nullptr, &out.realPath);
    out.exists = code == kDosOk;
    return DosFail(static_cast<uint16_t>(code));
  }
  std::string folder, folderReal;
  DosFolderStatus status;
  code = DosWalkFolders(parsed, parsed.components.size() - 1, folder, &status, &folderReal);
  if (code != kDosOk) return DosFail(static_cast<uint16_t>(code));
  out.folder = status.info;
  out.folderFound = true;
  const std::string& last = parsed.components.back();
  std::string hostName;
  out.exists = DosDirectoryLookupIn(folder, status, last, hostName, nullptr);
  // A new entry is made under its DOS name as given (upper case on the host).
  const std::string& name = out.exists ? hostName : last;
  out.hostPath = folder + "/" + name;
  out.realPath = folderReal + "/" + name;
  // A name the folder does not hold is no link (should one appear there now, the services
  // never follow a link at the end of the real path).
  if (!followLast || !out.exists) return kDosOk;
  out.looked = lstat(out.hostPath.c_str(), &out.entry) == 0;
  if (!out.looked || !S_ISLNK(out.entry.st_mode)) return kDosOk;
  // The link is what it leads to, as long as that lies on the drive.
  std::string real;
  switch (DosFollowBeneath(DosDriveRootReal(*DosMachineDrive(parsed.drive)), folderReal, name, real)) {
    case DosReach::Inside:
      out.realPath = real;
      return kDosOk;
    case DosReach::Absent:
      out.realPath = real;
      out.exists = false;
      return kDosOk;
    case DosReach::Missing:
      return DosFail(kDosPathNotFound);
    case DosReach::Outside:
    case DosReach::Loop:
      break;
  }
  return DosFail(kDosAccessDenied);
}

}  // namespace

int DosResolve(const char* path, DosResolvedPath& out) { return Resolve(path, out, true); }

int DosResolveEntry(const char* path, DosResolvedPath& out) { return Resolve(path, out, false); }

std::string DosPathFromHost(const std::string& hostPath) {
  DosMachine& machine = DosMachineGet();
  std::string path = hostPath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const DosDrive* best = nullptr;
  for (const DosDrive& drive : machine.drives) {
    if (!drive.present) continue;
    const std::string& root = drive.hostRoot;
    bool under = path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/');
    if (under && (!best || root.size() > best->hostRoot.size())) best = &drive;
  }
  if (!best) return "";
  std::string dos = {best->letter, ':', '\\'};
  std::string folder = best->hostRoot;
  size_t start = best->hostRoot.size() + 1;
  bool first = true;
  while (start < path.size() + 1 && start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string hostName = path.substr(start, end - start);
    start = end + 1;
    if (hostName.empty() || hostName == ".") continue;
    if (hostName == "..") return "";
    std::string name = DosDirectoryNameOf(folder, hostName);
    if (name.empty()) return "";
    if (!first) dos += '\\';
    dos += name;
    first = false;
    folder += "/" + hostName;
    if (dos.size() > kDosPathMax) return "";
  }
  return dos;
}
