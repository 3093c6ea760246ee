// `brightfell dos`: the table of actions, the usage, and the simple actions (del, ren, mkdir,
// rmdir, free).
#include "session/dos_command.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dos/dos_error_text.h"
#include "session/dos_command_internal.h"
#include "win_dos.h"
#include "win_dosfile.h"

namespace {

constexpr const char* kUsage =
    "usage: brightfell dos ACTION [ARGUMENTS]\n"
    "\n"
    "Works with the files of the machine's drives (BRIGHTFELL_MACHINE) through its DOS\n"
    "services. Paths are DOS paths; without a drive they are on the current drive (C:).\n"
    "A path that starts with /, ./, ../ or ~ is a file or folder of the host instead.\n"
    "\n"
    "  dir [-l] [PATTERN]   list entries: NAME.EXT, RHSAD, size, YYYY-MM-DD, HH:MM:SS (tabs);\n"
    "                       -l adds each entry's host name\n"
    "  attrib [+R|-R|+H|-H|+S|-S|+A|-A]... PATH\n"
    "                       change attributes; without changes, print them\n"
    "  type PATH            write the file's bytes to standard output\n"
    "  copy [-r] SRC DST    copy files (DST may be a folder; date and time kept), host to\n"
    "                       drive, drive to host or drive to drive; -r copies a folder.\n"
    "                       Host files keep their host names and modification times\n"
    "  del PATH             delete files\n"
    "  ren OLD NEW          rename (NEW without a folder stays in OLD's folder)\n"
    "  mkdir PATH           make a folder\n"
    "  rmdir PATH           remove an empty folder\n"
    "  free [X:]            free bytes, bytes per sector and free sectors of a drive\n"
    "  help                 this text\n"
    "\n"
    "A failure prints the DOS error code and its text on standard error and exits with\n"
    "that code.\n";

struct Action {
  const char* name;
  int (*run)(int argc, char** argv);  // the arguments after the action's name
};

int UsageError(const char* what) {
  std::fprintf(stderr, "brightfell dos: %s\n%s", what, kUsage);
  return kDosCommandUsageExit;
}

// Runs `service` on the single path argument.
int OnePath(int argc, char** argv, WORD (*service)(LPCSTR)) {
  if (argc != 1) return UsageError("expected one path");
  if (WORD code = service(argv[0])) return DosCommandFail(code, argv[0]);
  return 0;
}

int Del(int argc, char** argv) {
  if (argc != 1) return UsageError("expected one path");
  std::string path = argv[0];
  if (!DosCommandHasWildcards(path)) {
    if (WORD code = DosDelete(path.c_str())) return DosCommandFail(code, path);
    return 0;
  }
  std::string failedPath = path;
  uint16_t code = DosCommandForEachFile(path, [&](const std::string& file) -> uint16_t {
    failedPath = file;
    return DosDelete(file.c_str());
  });
  return code ? DosCommandFail(code, failedPath) : 0;
}

int Ren(int argc, char** argv) {
  if (argc != 2) return UsageError("expected the old and the new name");
  std::string oldPath = argv[0], newPath = argv[1];
  // As DOS's REN: a bare new name stays in the folder of the old one.
  if (newPath.find_first_of("\\/:") == std::string::npos) newPath = DosCommandFolderOf(oldPath) + newPath;
  if (WORD code = DosRename(oldPath.c_str(), newPath.c_str())) return DosCommandFail(code, oldPath);
  return 0;
}

int MkDir(int argc, char** argv) { return OnePath(argc, argv, DosMakeDirectory); }
int RmDir(int argc, char** argv) { return OnePath(argc, argv, DosRemoveDirectory); }

int Free(int argc, char** argv) {
  if (argc > 1) return UsageError("expected one drive");
  BYTE drive = 0;  // the current drive
  std::string name = argc ? argv[0] : "";
  if (!name.empty()) {
    bool letter =
        std::isalpha(static_cast<unsigned char>(name[0])) && (name.size() == 1 || (name.size() == 2 && name[1] == ':'));
    if (!letter) return UsageError("expected a drive such as C:");
    drive = static_cast<BYTE>(std::toupper(static_cast<unsigned char>(name[0])) - 'A' + 1);
  }
  // The extended figures: 36h's 16-bit ones stop at 2 GB.
  DOSEXTFREESPACE space{};
  if (WORD code = DosGetExtendedFreeSpace(drive, &space)) return DosCommandFail(code, name);
  const uint64_t freeSectors = space.freeClusters * space.sectorsPerCluster;
  const uint64_t freeBytes = freeSectors * space.bytesPerSector;
  std::printf("%" PRIu64 "\n%u\n%" PRIu64 "\n", freeBytes, static_cast<unsigned>(space.bytesPerSector), freeSectors);
  return 0;
}

int Help(int, char**) {
  std::fputs(kUsage, stdout);
  return 0;
}

constexpr Action kActions[] = {
    {"dir", DosCommandDir},
    {"attrib", DosCommandAttrib},
    {"type", DosCommandType},
    {"copy", DosCommandCopy},
    {"del", Del},
    {"ren", Ren},
    {"mkdir", MkDir},
    {"rmdir", RmDir},
    {"free", Free},
    {"help", Help},
};

bool SameWord(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

}  // namespace

int DosCommandFail(uint16_t code, const std::string& path) {
  std::string text = DosErrorDescription(code);
  if (path.empty())
    std::fprintf(stderr, "brightfell dos: %u %s\n", code, text.c_str());
  else
    std::fprintf(stderr, "brightfell dos: %u %s (%s)\n", code, text.c_str(), path.c_str());
  return code;
}

bool DosCommandHasWildcards(const std::string& path) {
  size_t last = path.find_last_of("\\/:");
  return path.find_first_of("*?", last == std::string::npos ? 0 : last + 1) != std::string::npos;
}

std::string DosCommandFolderOf(const std::string& path) {
  size_t last = path.find_last_of("\\/:");
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

uint16_t DosCommandForEachFile(const std::string& pattern, const std::function<uint16_t(const std::string&)>& action) {
  // Collect first: acting on entries while the search runs may change what it finds.
  std::vector<std::string> paths;
  DosFindRecord record{};
  WORD code = DosFindFirst(pattern.c_str(), 0, &record);
  while (code == 0) {
    paths.push_back(DosCommandFolderOf(pattern) + record.name);
    code = DosFindNext(&record);
  }
  if (code != 18 && code != 2) return code;
  if (paths.empty()) return 2;
  for (const std::string& p : paths)
    if (uint16_t failed = action(p)) return failed;
  return 0;
}

int DosCommandMain(int argc, char** argv) {
  if (argc < 1) return UsageError("no action given");
  for (const Action& a : kActions)
    if (SameWord(argv[0], a.name)) return a.run(argc - 1, argv + 1);
  return UsageError((std::string("unknown action \"") + argv[0] + "\"").c_str());
}
