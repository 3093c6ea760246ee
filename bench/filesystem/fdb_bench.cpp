// Reading and sorting a directory instance of 1,451 and of 10,000 files, against the host's
// `ls -f` with a stat of every entry on the same host folder; goal: within 2x. Each figure is
// the best of several runs. Prints the times and the ratios.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "dos/dos_machine.h"
#include "filesystem/fdb_instance.h"
#include "filesystem/file_layer.h"
#include "filesystem/rm_bridge.h"
#include "services/er_report.h"
#include "services/mem_lake.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRuns = 5;
constexpr double kGoal = 2.0;

double Best(const std::function<void()>& run) {
  double best = 1e300;
  for (int i = 0; i < kRuns; ++i) {
    auto start = std::chrono::steady_clock::now();
    run();
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

// What `ls -f -l` does: every name of the folder, and a stat of each.
void HostListing(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  struct stat info;
  while (dirent* entry = readdir(dir)) fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW);
  closedir(dir);
}

}  // namespace

int main() {
  fs::path machine = fs::temp_directory_path() / ("fdb_bench_" + std::to_string(getpid()));
  fs::create_directories(machine);
  setenv("BRIGHTFELL_MACHINE", machine.c_str(), 1);
  if (DosMachineOpen(machine.string()) != 0) return 1;
  MemInitialize();
  ErSetStartupComplete(TRUE);
  RealModeInitialize();
  FileInitialize();
  FdbInitialize();
  bool met = true;
  for (int count : {1451, 10000}) {
    std::string name = "B" + std::to_string(count);
    fs::path folder = machine / "drive_c" / name;
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) {
      char file[16];
      std::snprintf(file, sizeof file, "F%06d.%03d", (i * 7919) % 1000000, i % 1000);
      std::ofstream(folder / file) << std::string(static_cast<size_t>(i % 97), 'x');
    }
    std::string dosPath = "C:\\" + name;
    double ours = Best([&] {
      WORD code = 0;
      LPFDBINSTANCE instance = LPOFDBCREATEINSTANCE(dosPath.c_str(), "*.*", &code);
      LPOFDBSORTINSTANCE(instance, 5);
      LPOFDBDELETEINSTANCE(instance);
    });
    double host = Best([&] { HostListing(folder.string()); });
    double ratio = ours / host;
    std::printf("read and sort %5d files: %8.2f ms   ls -f + stat: %8.2f ms   ratio %.2f (goal %.1f)\n", count, ours,
                host, ratio, kGoal);
    met = met && ratio <= kGoal;
  }
  FdbTerminate();
  FileTerminate();
  MemTerminate();
  DosMachineClose();
  fs::remove_all(machine);
  return met ? 0 : 2;
}
