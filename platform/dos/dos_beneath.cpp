// Following host paths through symbolic links without leaving a drive's host folder.
#include "dos/dos_beneath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the host follows in one path before it gives up (its ELOOP).
constexpr int kMaxLinks = 40;

// Puts the components of `path` in front of `pending`, in their order.
void PushFront(std::deque<std::string>& pending, const std::string& path) {
  std::deque<std::string> components;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) components.emplace_back(path, start, end - start);
    start = end + 1;
  }
  pending.insert(pending.begin(), components.begin(), components.end());
}

bool OnlyDotsLeft(const std::deque<std::string>& pending) {
  for (const std::string& name : pending)
    if (name != ".") return false;
  return true;
}

bool IsBeneath(const std::string& rootReal, const std::string& path) {
  if (rootReal == "/") return true;
  return path.compare(0, rootReal.size(), rootReal) == 0 &&
         (path.size() == rootReal.size() || path[rootReal.size()] == '/');
}

bool ReadLink(const std::string& path, std::string& target) {
  char buffer[PATH_MAX];
  ssize_t length = readlink(path.c_str(), buffer, sizeof buffer);
  if (length < 0 || static_cast<size_t>(length) >= sizeof buffer) return false;
  target.assign(buffer, static_cast<size_t>(length));
  return true;
}

}  // namespace

DosReach DosFollowBeneath(const std::string& rootReal, const std::string& start, const std::string& relative,
                          std::string& real) {
  std::deque<std::string> pending;
  PushFront(pending, relative);
  // The folder reached so far; "" stands for the host's own root.
  std::string at = start == "/" ? "" : start;
  int links = 0;
  bool absent = false;
  while (!pending.empty()) {
    std::string name = std::move(pending.front());
    pending.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      size_t slash = at.rfind('/');
      at = slash == std::string::npos ? "" : at.substr(0, slash);
      continue;
    }
    std::string next = at + "/" + name;
    struct stat info {};
    if (lstat(next.c_str(), &info) != 0) {
      // Only the last step may find nothing: it names what would be made there.
      if (errno != ENOENT || !OnlyDotsLeft(pending)) return DosReach::Missing;
      at = std::move(next);
      absent = true;
      break;
    }
    if (S_ISLNK(info.st_mode)) {
      std::string target;
      if (++links > kMaxLinks) return DosReach::Loop;
      if (!ReadLink(next, target) || target.empty()) return DosReach::Missing;
      if (target.front() == '/') at.clear();
      PushFront(pending, target);
      continue;
    }
    if (!S_ISDIR(info.st_mode) && !OnlyDotsLeft(pending)) return DosReach::Missing;
    at = std::move(next);
  }
  real = at.empty() ? "/" : at;
  if (!IsBeneath(rootReal, real)) return DosReach::Outside;
  return absent ? DosReach::Absent : DosReach::Inside;
}

const std::string& DosDriveRootReal(DosDrive& drive) {
  if (drive.hostRootReal.empty()) {
    char* resolved = realpath(drive.hostRoot.c_str(), nullptr);
    if (resolved) {
      drive.hostRootReal = resolved;
      free(resolved);
    }
  }
  return drive.hostRootReal;
}
