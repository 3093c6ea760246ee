// Assigning DOS names to the entries of a host directory (see dos_alias.h for the rule).
#include "dos/dos_alias.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unordered_map>
#include <unordered_set>

#include "dos/dos_names.h"
#include "dos/dos_sidecar.h"

namespace {

constexpr const char* kProbesAttribute = "user.brightfell.dosnames";
// More probes than any directory can need; past it the entry is left without a DOS name.
constexpr unsigned kProbeLimit = 100000;
constexpr size_t kProbesAttributeMax = 64 * 1024;
constexpr size_t kProbesAttributeSmall = 1024;

bool NoExtendedAttributes(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

std::map<std::string, unsigned> ParseProbes(const std::string& text) {
  std::map<std::string, unsigned> probes;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    size_t space = line.find(' ');
    if (space == std::string::npos || space == 0) continue;
    char* numberEnd = nullptr;
    unsigned long probe = std::strtoul(line.c_str(), &numberEnd, 10);
    std::string name;
    if (numberEnd != line.c_str() + space || probe > kProbeLimit) continue;
    if (DosUnescapeName(std::string_view(line).substr(space + 1), name)) probes[name] = static_cast<unsigned>(probe);
  }
  return probes;
}

// Status-change time as the age of an entry in its directory: it is set when the entry
// arrives (made or moved in) and only grows.
struct timespec EntryAge(const std::string& hostDir, const std::string& hostName) {
  struct stat info {};
  if (lstat((hostDir + "/" + hostName).c_str(), &info) != 0) return {0, 0};
  return info.st_ctim;
}

// The names this process has shown, as hashes of (folder, host name, DOS name): an entry
// that was shown under a name keeps it against one that arrives later, also when the host's
// clock is too coarse to tell their ages apart.
constexpr size_t kShownLimit = 1 << 20;

std::unordered_set<uint64_t>& Shown() {
  static std::unordered_set<uint64_t> shown;
  return shown;
}

uint64_t ShownKey(const std::string& hostDir, const std::string& hostName, const std::string& dosName) {
  uint64_t hash = 14695981039346656037ull;
  for (const std::string* part : {&hostDir, &hostName, &dosName}) {
    for (unsigned char c : *part) {
      hash ^= c;
      hash *= 1099511628211ull;
    }
    hash ^= 0xFF;
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

std::map<std::string, unsigned> DosAliasLoadProbes(const std::string& hostDir) {
  if (DosSidecarForced()) return DosSidecarLoad(hostDir).probes;
  // Most folders have no record: a small buffer first, the full size only when it is needed.
  char small[kProbesAttributeSmall];
  ssize_t size = getxattr(hostDir.c_str(), kProbesAttribute, small, sizeof small);
  if (size >= 0) return ParseProbes(std::string(small, static_cast<size_t>(size)));
  if (errno == ERANGE) {
    std::string value(kProbesAttributeMax, '\0');
    size = getxattr(hostDir.c_str(), kProbesAttribute, value.data(), value.size());
    if (size >= 0) {
      value.resize(static_cast<size_t>(size));
      return ParseProbes(value);
    }
  }
  if (NoExtendedAttributes(errno)) return DosSidecarLoad(hostDir).probes;
  return {};
}

bool DosAliasSaveProbes(const std::string& hostDir, const std::map<std::string, unsigned>& probes) {
  std::string text;
  for (const auto& [name, probe] : probes) text += std::to_string(probe) + ' ' + DosEscapeName(name) + '\n';
  int result = -1;
  errno = ENOTSUP;
  if (!DosSidecarForced())
    result = text.empty() ? removexattr(hostDir.c_str(), kProbesAttribute)
                     : setxattr(hostDir.c_str(), kProbesAttribute, text.data(), text.size(), 0);
  if (result == 0 || (text.empty() && errno == ENODATA)) return true;
  if (!NoExtendedAttributes(errno) && errno != E2BIG && errno != ENOSPC) return false;
  DosSidecar sidecar = DosSidecarLoad(hostDir);
  sidecar.probes = probes;
  return DosSidecarSave(hostDir, sidecar);
}

void DosAliasForget(const std::string& hostDir, const std::string& hostName) {
  std::map<std::string, unsigned> probes = DosAliasLoadProbes(hostDir);
  if (probes.erase(hostName)) DosAliasSaveProbes(hostDir, probes);
}

void DosAliasNoteShown(const std::string& hostDir, const std::string& hostName, const std::string& dosName) {
  if (Shown().size() > kShownLimit) Shown().clear();
  Shown().insert(ShownKey(hostDir, hostName, dosName));
}

std::vector<DosNamedEntry> DosAliasAssign(const std::string& hostDir, const std::vector<std::string>& hostNames) {
  std::vector<DosNamedEntry> named(hostNames.size());
  std::map<std::string, unsigned> recorded = DosAliasLoadProbes(hostDir);
  std::unordered_map<std::string, size_t> wantedCount;
  std::vector<std::string> wanted(hostNames.size());
  for (size_t i = 0; i < hostNames.size(); ++i) {
    named[i].hostName = hostNames[i];
    wanted[i] = DosWantedName(hostNames[i], 0);
    ++wantedCount[wanted[i]];
  }

  std::set<std::string> taken;
  std::map<std::string, unsigned> needed;  // the probes to record after this listing
  auto takeFrom = [&](size_t i, unsigned probe) {
    for (; probe < kProbeLimit; ++probe) {
      std::string name = DosWantedName(hostNames[i], probe);
      if (taken.insert(name).second) {
        named[i].dosName = name;
        if (probe != 0) needed[hostNames[i]] = probe;
        return;
      }
    }
  };

  // Recorded entries first: their names were free when they were recorded. Then the names
  // nobody else wants, then the contested ones, oldest first.
  std::vector<size_t> contested;
  for (size_t i = 0; i < hostNames.size(); ++i) {
    auto record = recorded.find(hostNames[i]);
    if (record != recorded.end()) takeFrom(i, record->second);
  }
  for (size_t i = 0; i < hostNames.size(); ++i) {
    if (!named[i].dosName.empty() || recorded.count(hostNames[i])) continue;
    if (wantedCount[wanted[i]] == 1 && !taken.count(wanted[i])) takeFrom(i, 0);
    else contested.push_back(i);
  }
  if (!contested.empty()) {
    struct Claim {
      bool shownUnderIt;  // this process showed the entry under the name it wants
      struct timespec age;
      size_t index;
    };
    std::vector<Claim> claims;
    for (size_t i : contested)
      claims.push_back({Shown().count(ShownKey(hostDir, hostNames[i], wanted[i])) != 0, EntryAge(hostDir, hostNames[i]), i});
    std::sort(claims.begin(), claims.end(), [&](const Claim& a, const Claim& b) {
      if (a.shownUnderIt != b.shownUnderIt) return a.shownUnderIt;
      if (a.age.tv_sec != b.age.tv_sec) return a.age.tv_sec < b.age.tv_sec;
      if (a.age.tv_nsec != b.age.tv_nsec) return a.age.tv_nsec < b.age.tv_nsec;
      return hostNames[a.index] < hostNames[b.index];
    });
    for (const Claim& claim : claims) takeFrom(claim.index, 0);
  }

  // Keep the records of entries still present; add the new ones. Unchanged: no write.
  std::map<std::string, unsigned> kept;
  std::set<std::string> present(hostNames.begin(), hostNames.end());
  for (const auto& [name, probe] : recorded)
    if (present.count(name)) kept[name] = probe;
  for (const auto& [name, probe] : needed) kept[name] = probe;
  // A recorded entry that found its probe taken moved on: its record follows.
  if (kept != recorded) DosAliasSaveProbes(hostDir, kept);
  if (Shown().size() > kShownLimit) Shown().clear();
  for (const DosNamedEntry& entry : named)
    if (!entry.dosName.empty()) Shown().insert(ShownKey(hostDir, entry.hostName, entry.dosName));
  return named;
}
