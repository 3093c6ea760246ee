// Fuzz target of the records the DOS layer keeps beside host files: the bytes as a folder's
// sidecar (`.brightfell-attrs`), as its alias-probe record (extended attribute
// `user.brightfell.dosnames`) and, by their first byte, as a file's attribute record
// (`user.brightfell.dosattr`). What is read must write back and read again the same, and the
// DOS names given from a record are one per entry, never one name twice. Nothing may crash.
#include <stdlib.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dos/dos_alias.h"
#include "dos/dos_attr.h"
#include "dos/dos_sidecar.h"
#include "fuzz_scratch.h"

namespace {

constexpr char kProbesAttribute[] = "user.brightfell.dosnames";
constexpr char kAttributesAttribute[] = "user.brightfell.dosattr";
constexpr size_t kMaxNamesAssigned = 16;
constexpr size_t kLargestRecord = 60 * 1024;

bool SameSidecar(const DosSidecar& a, const DosSidecar& b) {
  return a.attributes == b.attributes && a.probes == b.probes;
}

// A name a host folder can hold.
bool IsHostName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzScratchFolder("dosrecords");
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // The sidecar.
  const std::string sidecarPath = folder + "/" + std::string(kDosSidecarName);
  if (FILE* out = std::fopen(sidecarPath.c_str(), "wb")) {
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    const DosSidecar read = DosSidecarLoad(folder);
    if (!DosSidecarSave(folder, read)) abort();
    if (!SameSidecar(DosSidecarLoad(folder), read)) abort();
    std::remove(sidecarPath.c_str());
  }

  // The alias-probe record, and the names given from it.
  if (size <= kLargestRecord && setxattr(folder.c_str(), kProbesAttribute, data, size, 0) == 0) {
    const std::map<std::string, unsigned> probes = DosAliasLoadProbes(folder);
    if (!DosAliasSaveProbes(folder, probes)) abort();
    if (DosAliasLoadProbes(folder) != probes) abort();
    std::vector<std::string> names;
    for (const auto& [name, probe] : probes)
      if (IsHostName(name) && names.size() < kMaxNamesAssigned) names.push_back(name);
    names.push_back("PLAIN.TXT");
    std::set<std::string> given;
    for (const DosNamedEntry& entry : DosAliasAssign(folder, names))
      if (!entry.dosName.empty() && !given.insert(entry.dosName).second) abort();
    removexattr(folder.c_str(), kProbesAttribute);
  }

  // A file's attribute record: its first byte.
  const std::string file = folder + "/FILE.TXT";
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fclose(out);
    if (size > 0) setxattr(file.c_str(), kAttributesAttribute, data, 1, 0);
    uint8_t attributes = 0;
    if (DosAttributesRead(file, attributes) == 0 && (attributes & kDosAttrDirectory) != 0) abort();
    std::remove(file.c_str());
  }
  return 0;
}
