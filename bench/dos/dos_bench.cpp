// Speed of the DOS services against the host's own tools, on the same host files:
//   - listing a folder of 1,451 files with find first/next, against `ls -f -l` (which stats
//     every entry, as a listing with sizes and dates needs); goal: within 2x;
//   - copying a tree of 2,000 files of mixed sizes and names through the handle services
//     (find, mkdir, open, create, read, write, date-time, close), against `cp -a`; goal:
//     within 1.3x;
//   - `brightfell dos dir` of folders of 1,451, 10,000 and 100,000 long host names (every
//     one an alias), process against process with `ls -f -l`; goal: within 1.5x.
// Each figure is the best of several runs. Prints the times and the ratios.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "dos/dos_machine.h"
#include "win_dos.h"
#include "win_dosfile.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kListFiles = 1451;
constexpr int kCopyFiles = 2000;
constexpr int kCopyFolders = 40;
constexpr int kRuns = 5;
// Bytes per read and write: the most whole 512-byte sectors a 16-bit DOS call moves.
constexpr WORD kChunk = 0xFE00;
constexpr WORD kListMask = DOS_ATTR_READONLY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;
constexpr double kListGoal = 2.0;
constexpr double kCopyGoal = 1.3;
constexpr double kAliasListGoal = 1.5;
constexpr int kAliasFolderSizes[] = {1451, 10000, 100000};

double BestMilliseconds(const std::function<void()>& prepare, const std::function<void()>& run) {
  double best = 1e300;
  for (int i = 0; i < kRuns; ++i) {
    prepare();
    auto start = std::chrono::steady_clock::now();
    run();
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

// Runs a host command with its output thrown away; false when it fails.
bool RunQuietly(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return !failed && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void WriteHostFile(const fs::path& path, size_t size, std::mt19937& random) {
  std::string contents(size, '\0');
  for (char& c : contents) c = static_cast<char>('a' + random() % 26);
  std::ofstream(path, std::ios::binary) << contents;
}

std::string Numbered(const char* format, int number) {
  char name[64];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

// A tree of files whose sizes spread from empty to a few hundred KB (most small, as in a
// real program folder), with 8.3 names and long host names that get aliases.
void MakeMixedTree(const fs::path& root) {
  std::mt19937 random(1993);
  std::vector<fs::path> folders{root};
  for (int i = 0; i < kCopyFolders; ++i) {
    fs::path parent = folders[random() % folders.size()];
    fs::path folder = parent / Numbered(i % 3 ? "DIR%d" : "Long folder %d", i);
    fs::create_directories(folder);
    folders.push_back(folder);
  }
  for (int i = 0; i < kCopyFiles; ++i) {
    fs::path folder = folders[random() % folders.size()];
    std::string name = Numbered(i % 4 ? "F%d.DAT" : "Report number %d.text", i);
    size_t size = random() % 8 == 0 ? random() % 400000 : random() % 8000;
    WriteHostFile(folder / name, size, random);
  }
}

uint16_t CopyDosFile(const std::string& from, const std::string& to, std::vector<char>& buffer) {
  HFILE in = 0, out = 0;
  if (WORD code = DosOpenFile(from.c_str(), DOS_ACCESS_READ | DOS_SHARE_DENYWRITE, &in)) return code;
  WORD date = 0, time = 0;
  DosGetFileDateTime(in, &date, &time);
  if (WORD code = DosCreateFile(to.c_str(), 0, &out)) {
    DosCloseFile(in);
    return code;
  }
  // As a DOS copier does: a read that gives less than asked was the file's end.
  WORD code = 0, got = kChunk, put = 0;
  while (got == kChunk && (code = DosReadFile(in, buffer.data(), kChunk, &got)) == 0 && got > 0) {
    if ((code = DosWriteFile(out, buffer.data(), got, &put)) != 0 || put < got) break;
  }
  DosSetFileDateTime(out, date, time);
  DosCloseFile(out);
  DosCloseFile(in);
  return code;
}

// Copies the folder `from` into the new folder `to`, as a DOS program does; the number of
// files copied.
int CopyDosTree(const std::string& from, const std::string& to, std::vector<char>& buffer) {
  if (DosMakeDirectory(to.c_str())) return 0;
  std::vector<std::pair<std::string, bool>> entries;  // name, is a folder
  DosFindRecord record{};
  for (WORD code = DosFindFirst((from + "\\*.*").c_str(), kListMask, &record); code == 0; code = DosFindNext(&record)) {
    std::string name = record.name;
    if (name != "." && name != "..") entries.emplace_back(name, (record.attribute & DOS_ATTR_DIRECTORY) != 0);
  }
  int copied = 0;
  for (const auto& [name, isFolder] : entries) {
    if (isFolder)
      copied += CopyDosTree(from + "\\" + name, to + "\\" + name, buffer);
    else
      copied += CopyDosFile(from + "\\" + name, to + "\\" + name, buffer) == 0;
  }
  return copied;
}

int ListDos(const std::string& pattern) {
  DosFindRecord record{};
  int count = 0;
  for (WORD code = DosFindFirst(pattern.c_str(), kListMask, &record); code == 0; code = DosFindNext(&record)) ++count;
  return count;
}

// The folder of the `brightfell` command beside this benchmark.
fs::path OwnFolder() {
  std::error_code ignored;
  return fs::read_symlink("/proc/self/exe", ignored).parent_path();
}

// Makes `folder` with `count` empty files of long names, each of which gets an alias.
void MakeLongNames(const fs::path& folder, int count) {
  fs::create_directories(folder);
  for (int i = 0; i < count; ++i) std::ofstream(folder / Numbered("A long host name number %d.text", i));
}

void Report(const char* what, const char* ours, double oursMs, const char* theirs, double theirsMs, double goal) {
  double ratio = oursMs / theirsMs;
  std::printf("%-30s %-18s %9.2f ms   %-10s %9.2f ms   ratio %5.2f (goal <= %.1f) %s\n", what, ours, oursMs, theirs,
              theirsMs, ratio, goal, ratio <= goal ? "ok" : "SLOWER");
}

}  // namespace

int main() {
  std::string pattern = (fs::temp_directory_path() / "brightfell-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  fs::path root = pattern;
  fs::path machine = root / "machine";
  if (DosMachineOpen(machine.string()) != 0) {
    std::fprintf(stderr, "dos_bench: cannot make a machine in %s\n", machine.c_str());
    return 1;
  }
  fs::path driveC = machine / "drive_c";

  // Listing.
  fs::path list = driveC / "LIST";
  fs::create_directories(list);
  std::mt19937 random(80);
  for (int i = 0; i < kListFiles; ++i) {
    WriteHostFile(list / Numbered("FILE%04d.TXT", i), random() % 2000, random);
  }
  int listed = ListDos("C:\\LIST\\*.*");
  double listMs = BestMilliseconds([] {}, [] { ListDos("C:\\LIST\\*.*"); });
  double lsMs = BestMilliseconds([] {}, [&] { RunQuietly({"ls", "-f", "-l", list.string()}); });

  // Copying.
  fs::path tree = driveC / "TREE";
  MakeMixedTree(tree);
  std::vector<char> buffer(kChunk);
  int copied = 0;
  auto clean = [&] {
    std::error_code ignored;
    fs::remove_all(driveC / "COPY", ignored);
    fs::remove_all(root / "cp-copy", ignored);
  };
  double copyMs = BestMilliseconds(clean, [&] { copied = CopyDosTree("C:\\TREE", "C:\\COPY", buffer); });
  double cpMs = BestMilliseconds(clean, [&] { RunQuietly({"cp", "-a", tree.string(), (root / "cp-copy").string()}); });

  std::printf("listed %d entries, copied %d of %d files\n", listed, copied, kCopyFiles);
  Report("list 1,451 files", "find first/next", listMs, "ls -f -l", lsMs, kListGoal);
  Report("copy a tree of 2,000 files", "DOS services", copyMs, "cp -a", cpMs, kCopyGoal);

  // Listing long host names, process against process: a machine of its own whose drive L:
  // is the folder of long names, listed by a fresh `brightfell dos dir` each time.
  const std::string brightfell = (OwnFolder() / "brightfell").string();
  fs::path aliasMachine = root / "alias-machine";
  fs::create_directories(aliasMachine / "drive_c");
  bool aliasListed = true;
  for (int count : kAliasFolderSizes) {
    fs::path folder = root / Numbered("long-%d", count);
    MakeLongNames(folder, count);
    std::ofstream(aliasMachine / "machine.ini") << "[Drives]\nC=drive_c\nL=" << folder.string() << "\n";
    setenv("BRIGHTFELL_MACHINE", aliasMachine.c_str(), 1);
    aliasListed = RunQuietly({brightfell, "dos", "dir", "L:\\"}) && aliasListed;  // the first run names them
    double dirMs = BestMilliseconds([] {}, [&] { RunQuietly({brightfell, "dos", "dir", "L:\\"}); });
    double lsLongMs = BestMilliseconds([] {}, [&] { RunQuietly({"ls", "-f", "-l", folder.string()}); });
    std::string what = "dos dir, " + std::to_string(count) + " aliases";
    Report(what.c_str(), "brightfell dos dir", dirMs, "ls -f -l", lsLongMs, kAliasListGoal);
  }

  DosMachineClose();
  std::error_code ignored;
  fs::remove_all(root, ignored);
  // The listing of a subfolder holds "." and ".." besides the files.
  return listed == kListFiles + 2 && copied == kCopyFiles && aliasListed ? 0 : 1;
}
