// Assigning DOS names to the entries of a host directory (see dos_alias.h for the rule).
#include "dos/dos_alias.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <cerrno>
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
// clock is too coarse to tell their ages apart. Every listing adds every entry it names, so
// the set is an open-addressed table of the hashes (0 marks a free slot), not one node each.
constexpr size_t kShownLimit = 1 << 20;

struct ShownSet {
  std::vector<uint64_t> slots;  // a power of two in size, at most half full
  size_t count = 0;

  size_t Slot(uint64_t key) const {
    size_t mask = slots.size() - 1;
    size_t at = static_cast<size_t>(key ^ (key >> 29)) & mask;
    while (slots[at] != 0 && slots[at] != key) at = (at + 1) & mask;
    return at;
  }
  bool Holds(uint64_t key) const { return !slots.empty() && slots[Slot(key)] == key; }
  void Insert(uint64_t key) {
    if ((count + 1) * 2 > slots.size()) Grow();
    size_t at = Slot(key);
    if (slots[at] == 0) {
      slots[at] = key;
      ++count;
    }
  }
  void Grow() {
    std::vector<uint64_t> old = std::move(slots);
    slots.assign(old.empty() ? 1024 : old.size() * 2, 0);
    for (uint64_t key : old)
      if (key != 0) slots[Slot(key)] = key;
  }
  void Clear() {
    slots.clear();
    slots.shrink_to_fit();
    count = 0;
  }
};

ShownSet& Shown() {
  static ShownSet shown;
  return shown;
}

constexpr uint64_t kHashStart = 14695981039346656037ull;
constexpr uint64_t kHashFactor = 0x9E3779B97F4A7C15ull;

// Eight bytes at a time, the part's length closing it, so that ("AB", "C") and ("A", "BC")
// differ. Kept in this process only: the hash may change between versions.
uint64_t HashPart(uint64_t hash, const std::string& part) {
  auto mix = [&](uint64_t word) {
    hash = (hash ^ word) * kHashFactor;
    hash ^= hash >> 32;
  };
  size_t at = 0;
  for (; at + sizeof(uint64_t) <= part.size(); at += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, part.data() + at, sizeof word);
    mix(word);
  }
  uint64_t tail = 0;
  std::memcpy(&tail, part.data() + at, part.size() - at);
  mix(tail);
  mix(part.size());
  return hash;
}

// The hash of the folder alone, from which the keys of its entries go on.
uint64_t ShownFolder(const std::string& hostDir) { return HashPart(kHashStart, hostDir); }

uint64_t ShownKey(uint64_t folder, const std::string& hostName, const std::string& dosName) {
  uint64_t hash = HashPart(HashPart(folder, hostName), dosName);
  return hash != 0 ? hash : 1;  // 0 is a free slot
}

// Records every name of a listing as shown.
void NoteAllShown(const std::string& hostDir, const std::vector<DosNamedEntry>& named) {
  if (Shown().count + named.size() > kShownLimit) Shown().Clear();
  const uint64_t folder = ShownFolder(hostDir);
  for (const DosNamedEntry& entry : named)
    if (!entry.dosName.empty()) Shown().Insert(ShownKey(folder, entry.hostName, entry.dosName));
}

// True when no two of `names` are the same. Names made from a sorted listing mostly come
// sorted already, and are then compared with their neighbours alone.
bool AllDifferent(const std::vector<std::string>& names) {
  std::vector<std::string_view> sorted(names.begin(), names.end());
  if (!std::is_sorted(sorted.begin(), sorted.end())) std::sort(sorted.begin(), sorted.end());
  return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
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
  // No attribute: no records, or more than the attribute could hold, kept in the sidecar.
  if (NoExtendedAttributes(errno) || errno == ENODATA) return DosSidecarLoad(hostDir).probes;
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
  bool overflow = errno == E2BIG || errno == ENOSPC;
  if (result == 0 || (text.empty() && errno == ENODATA)) {
    // The records are in the attribute now: the sidecar keeps none beside them, or a later
    // listing that finds no attribute would read old ones.
    DosSidecar sidecar = DosSidecarLoad(hostDir);
    if (sidecar.probes.empty()) return true;
    sidecar.probes.clear();
    return DosSidecarSave(hostDir, sidecar);
  }
  if (!NoExtendedAttributes(errno) && !overflow) return false;
  DosSidecar sidecar = DosSidecarLoad(hostDir);
  sidecar.probes = probes;
  if (!DosSidecarSave(hostDir, sidecar)) return false;
  // An older, smaller record in the attribute would hide the sidecar's from the next load.
  if (overflow) removexattr(hostDir.c_str(), kProbesAttribute);
  return true;
}

void DosAliasForget(const std::string& hostDir, const std::string& hostName) {
  std::map<std::string, unsigned> probes = DosAliasLoadProbes(hostDir);
  if (probes.erase(hostName)) DosAliasSaveProbes(hostDir, probes);
}

void DosAliasNoteShown(const std::string& hostDir, const std::string& hostName, const std::string& dosName) {
  if (Shown().count > kShownLimit) Shown().Clear();
  Shown().Insert(ShownKey(ShownFolder(hostDir), hostName, dosName));
}

std::vector<DosNamedEntry> DosAliasAssign(const std::string& hostDir, const std::vector<std::string>& hostNames) {
  const size_t count = hostNames.size();
  std::vector<DosNamedEntry> named(count);
  std::map<std::string, unsigned> recorded = DosAliasLoadProbes(hostDir);
  // Probe 0 of every entry, and how many entries want each: almost every name is wanted
  // once and is taken without a probe. `wanted` stays as it is from here on, so views into
  // it stay good.
  std::vector<std::string> wanted(count);
  for (size_t i = 0; i < count; ++i) wanted[i] = DosWantedName(hostNames[i], 0);
  // Without records and with every wanted name wanted once, each entry takes its own: the
  // rule below would come to the same after counting and taking every name.
  if (recorded.empty() && AllDifferent(wanted)) {
    for (size_t i = 0; i < count; ++i) {
      named[i].hostName = hostNames[i];
      named[i].dosName = std::move(wanted[i]);
    }
    NoteAllShown(hostDir, named);
    return named;
  }
  std::unordered_map<std::string_view, uint32_t> wantedCount;
  wantedCount.reserve(count);
  for (const std::string& name : wanted) ++wantedCount[name];

  // The names given so far, as views into `wanted` and into `probed` (later probes' names).
  std::unordered_set<std::string_view> taken;
  taken.reserve(count);
  std::vector<std::unique_ptr<std::string>> probed;
  std::map<std::string, unsigned> needed;  // the probes to record after this listing
  std::vector<bool> done(count, false);
  auto takeFrom = [&](size_t i, unsigned probe) {
    done[i] = true;
    named[i].hostName = hostNames[i];
    if (probe == 0) {
      if (taken.insert(wanted[i]).second) {
        named[i].dosName = wanted[i];
        return;
      }
      probe = 1;
    }
    for (; probe < kProbeLimit; ++probe) {
      auto name = std::make_unique<std::string>(DosWantedName(hostNames[i], probe));
      if (taken.insert(*name).second) {
        named[i].dosName = *name;
        probed.push_back(std::move(name));
        needed[hostNames[i]] = probe;
        return;
      }
    }
  };

  // Recorded entries first: their names were free when they were recorded. Then the names
  // nobody else wants, then the contested ones, oldest first.
  std::vector<size_t> contested;
  if (!recorded.empty()) {
    for (size_t i = 0; i < count; ++i) {
      auto record = recorded.find(hostNames[i]);
      if (record != recorded.end()) takeFrom(i, record->second);
    }
  }
  for (size_t i = 0; i < count; ++i) {
    if (done[i]) continue;
    if (wantedCount[wanted[i]] == 1 && !taken.count(wanted[i]))
      takeFrom(i, 0);
    else
      contested.push_back(i);
  }
  if (!contested.empty()) {
    struct Claim {
      bool shownUnderIt;  // this process showed the entry under the name it wants
      struct timespec age;
      size_t index;
    };
    std::vector<Claim> claims;
    const uint64_t folder = ShownFolder(hostDir);
    for (size_t i : contested)
      claims.push_back({Shown().Holds(ShownKey(folder, hostNames[i], wanted[i])), EntryAge(hostDir, hostNames[i]), i});
    std::sort(claims.begin(), claims.end(), [&](const Claim& a, const Claim& b) {
      if (a.shownUnderIt != b.shownUnderIt) return a.shownUnderIt;
      if (a.age.tv_sec != b.age.tv_sec) return a.age.tv_sec < b.age.tv_sec;
      if (a.age.tv_nsec != b.age.tv_nsec) return a.age.tv_nsec < b.age.tv_nsec;
      return hostNames[a.index] < hostNames[b.index];
    });
    for (const Claim& claim : claims) takeFrom(claim.index, 0);
  }

  // Write only for a clash not yet recorded (or a record that moved on): looking at a folder
  // never changes it otherwise. When it is written anyway, the records of entries that have
  // gone are dropped with it.
  bool changed = false;
  for (const auto& [name, probe] : needed) {
    auto record = recorded.find(name);
    changed = changed || record == recorded.end() || record->second != probe;
  }
  if (changed) {
    std::unordered_set<std::string_view> present(hostNames.begin(), hostNames.end());
    std::map<std::string, unsigned> kept;
    for (const auto& [name, probe] : recorded)
      if (present.count(name)) kept[name] = probe;
    for (const auto& [name, probe] : needed) kept[name] = probe;
    DosAliasSaveProbes(hostDir, kept);
  }
  NoteAllShown(hostDir, named);
  return named;
}
