// Arbitrary bytes as a settings file: every read (section and key lists, values, integers)
// and a write of a fixed key must neither crash nor overrun a buffer, the lookups by index
// must agree with the line-by-line ones, and the write must read back.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_scratch.h"
#include "kernel/profile.h"

namespace {

constexpr int kListBytes[] = {1, 2, 3, 64, 4096};
constexpr int kValueBytes[] = {1, 16, 160};
constexpr size_t kMaxNamesTried = 16;

const std::string& WorkFile() {
  static const std::string path = FuzzScratchFolder("profile") + "/FUZZ.INI";
  return path;
}

// Each name of a NUL-separated list, at most kMaxNamesTried of them.
template <typename Visit>
void EachName(const char* list, int length, Visit visit) {
  size_t tried = 0;
  for (int at = 0; at < length && list[at] && tried < kMaxNamesTried; ++tried) {
    std::string name(list + at);
    visit(name);
    at += static_cast<int>(name.size()) + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = WorkFile();
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  std::fwrite(data, 1, size, out);
  std::fclose(out);
  ProfileStoreForget();
  ProfileTarget target = ProfileTargetFromHost(path);

  static char sections[4096], keys[4096], value[160];
  for (int listSize : kListBytes) ProfileGetString(target, nullptr, nullptr, "", sections, listSize);
  int sectionLength = ProfileGetString(target, nullptr, nullptr, "", sections, sizeof sections);
  IniDocument document;
  IniLoadFile(path, document);
  if (IniSectionNames(document) != ProfileStoreRead(target).index->sectionNames) abort();
  EachName(sections, sectionLength, [&](const std::string& section) {
    int keyLength = ProfileGetString(target, section.c_str(), nullptr, "", keys, sizeof keys);
    if (IniKeyNames(document, section) != IniIndexKeys(*ProfileStoreRead(target).index, section)) abort();
    EachName(keys, keyLength, [&](const std::string& key) {
      std::string byLines, byIndex;
      bool foundByLines = IniGetValue(document, section, key, byLines);
      bool foundByIndex = IniIndexValue(*ProfileStoreRead(target).index, section, key, byIndex);
      if (foundByLines != foundByIndex || byLines != byIndex) abort();
      for (int valueSize : kValueBytes) {
        int n = ProfileGetString(target, section.c_str(), key.c_str(), "dflt", value, valueSize);
        if (n < 0 || n >= valueSize || value[n] != '\0') abort();
      }
      ProfileGetInt(target, section.c_str(), key.c_str(), -1);
    });
  });

  if (ProfileWriteString(target, "Fuzz Section", "FuzzKey", " value; with=signs ")) {
    int n = ProfileGetString(target, "fuzz section", "fuzzkey", "", value, sizeof value);
    if (std::strncmp(value, " value; with=signs ", static_cast<size_t>(n) + 1) != 0) abort();
  }
  return 0;
}
