// `brightfell dos dir` and `attrib`: entries and their attributes.
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "dos/dos_machine.h"
#include "dos/dos_directory.h"
#include "session/dos_command_internal.h"
#include "win_dos.h"

namespace {

// Everything but the volume label: normal, read-only, hidden, system files and folders.
constexpr WORD kListMask = DOS_ATTR_READONLY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;
constexpr WORD kNoMoreFiles = 18;
constexpr WORD kFileNotFound = 2;
constexpr uint64_t kClampedSize = 0xFFFFFFFFu;  // a search record's size for 4 GB and more

struct AttributeLetter {
  char letter;
  WORD bit;
};
constexpr AttributeLetter kLetters[] = {
    {'R', DOS_ATTR_READONLY}, {'H', DOS_ATTR_HIDDEN},    {'S', DOS_ATTR_SYSTEM},
    {'A', DOS_ATTR_ARCHIVE},  {'D', DOS_ATTR_DIRECTORY},
};

// "RHSAD" with "-" for each bit that is not set.
std::string AttributeText(WORD attributes) {
  std::string text;
  for (const AttributeLetter& l : kLetters) text += (attributes & l.bit) ? l.letter : '-';
  return text;
}

// The pattern a dir argument stands for: a folder (or a drive) lists all its entries.
std::string ListPattern(std::string pattern) {
  if (pattern.empty()) return "*.*";
  char last = pattern.back();
  if (last == '\\' || last == '/' || last == ':') return pattern + "*.*";
  WORD attributes = 0;
  if (!DosCommandHasWildcards(pattern) && DosGetAttributes(pattern.c_str(), &attributes) == 0 &&
      (attributes & DOS_ATTR_DIRECTORY))
    return pattern + "\\*.*";
  return pattern;
}

// `entry`, found by `pattern`, with its real size (the record's 32 bits stop at 4 GB) and,
// with `hostNames`, the host name behind its DOS name.
void PrintEntry(const DosFindRecord& entry, const std::string& pattern, bool hostNames) {
  unsigned year = 1980 + (entry.date >> 9), month = (entry.date >> 5) & 0x0F, day = entry.date & 0x1F;
  unsigned hour = entry.time >> 11, minute = (entry.time >> 5) & 0x3F, second = (entry.time & 0x1F) * 2;
  uint64_t size = static_cast<DWORD>(entry.size);
  const bool dots = std::strcmp(entry.name, ".") == 0 || std::strcmp(entry.name, "..") == 0;
  DosHostEntry host{};
  const bool known = (hostNames || size == kClampedSize) && !dots &&
                     DosGetHostEntry((DosCommandFolderOf(pattern) + entry.name).c_str(), &host) == 0;
  if (known && size == kClampedSize && (entry.attribute & DOS_ATTR_DIRECTORY) == 0) size = host.size;
  std::printf("%s\t%s\t%" PRIu64 "\t%04u-%02u-%02u\t%02u:%02u:%02u", entry.name, AttributeText(entry.attribute).c_str(),
              size, year, month, day, hour, minute, second);
  if (hostNames && !dots) std::printf("\t%s", known && host.hostName[0] ? host.hostName : entry.name);
  std::printf("\n");
}

}  // namespace

int DosCommandDir(int argc, char** argv) {
  bool hostNames = false;
  if (argc > 0 && std::string(argv[0]) == "-l") {
    hostNames = true;
    --argc, ++argv;
  }
  if (argc > 1) {
    std::fprintf(stderr, "brightfell dos: dir takes one pattern (and -l)\n");
    return kDosCommandUsageExit;
  }
  // One look at one folder: a change watch would cost more to set up and take down (on the
  // host, some milliseconds at exit) than it could save.
  DosDirectoryWatchFolders(false);
  std::string pattern = ListPattern(argc ? argv[0] : "");
  DosFindRecord entry{};
  WORD code = DosFindFirst(pattern.c_str(), kListMask, &entry);
  if (code) return DosCommandFail(code == kNoMoreFiles ? kFileNotFound : code, pattern);
  do PrintEntry(entry, pattern, hostNames);
  while ((code = DosFindNext(&entry)) == 0);
  if (code != kNoMoreFiles) return DosCommandFail(code, pattern);
  return 0;
}

int DosCommandAttrib(int argc, char** argv) {
  WORD set = 0, clear = 0;
  const char* path = nullptr;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.size() == 2 && (arg[0] == '+' || arg[0] == '-')) {
      char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(arg[1])));
      WORD bit = 0;
      for (const AttributeLetter& l : kLetters)
        if (l.letter == letter && l.bit != DOS_ATTR_DIRECTORY) bit = l.bit;
      if (bit) {
        (arg[0] == '+' ? set : clear) |= bit;
        continue;
      }
    }
    if (path) {
      std::fprintf(stderr, "brightfell dos: attrib takes one path after the changes (+R -H ...)\n");
      return kDosCommandUsageExit;
    }
    path = argv[i];
  }
  if (!path) {
    std::fprintf(stderr, "brightfell dos: attrib needs a path\n");
    return kDosCommandUsageExit;
  }
  WORD attributes = 0;
  if (WORD code = DosGetAttributes(path, &attributes)) return DosCommandFail(code, path);
  if (!set && !clear) {
    std::printf("%s\t%s\n", AttributeText(attributes).c_str(), path);
    return 0;
  }
  WORD changed = static_cast<WORD>((attributes | set) & ~clear);
  if (WORD code = DosSetAttributes(path, changed)) return DosCommandFail(code, path);
  return 0;
}
