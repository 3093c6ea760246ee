// Speed of the profile functions on a settings file of the size the programs keep (the
// icon associations' 500 exact keys and the usual sections), in the loops they run:
//   - the icon database's start-up: the key list of 500 keys, then every value; against a
//     plain reader that opens and scans the file for each value (as a profile reader
//     without a cache does); goal: at least 2x faster;
//   - single value reads of an unchanged file; goal: under 20 microseconds each;
//   - the slate's flush: two sections deleted, 40 keys written, each write replacing the
//     file safely (written aside, synced, renamed); goal: under 10 ms per write.
// Each figure is the best of several runs. Prints the times and whether each goal is met.
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "kernel/profile.h"

namespace {

constexpr int kExactKeys = 500;
constexpr int kSlateKeys = 40;
constexpr int kSingleReads = 10000;
constexpr int kRuns = 5;
constexpr int kKeyListBytes = 32768;
constexpr double kStartupGoalRatio = 2.0;
constexpr double kSingleReadGoalMicros = 20.0;
constexpr double kWriteGoalMillis = 10.0;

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

std::string SettingsText() {
  std::string text = "[Location]\r\nXLoc=10\r\nYLoc=20\r\n\r\n[ICOExact]\r\n";
  for (int i = 0; i < kExactKeys; ++i)
    text += "C:\\DATA\\FOLDER" + std::to_string(i % 37) + "\\FILE" + std::to_string(i) + ".TXT=ICON" +
            std::to_string(i % 90) + ".ICO\r\n";
  text += "\r\n[Storage Slate Folders]\r\nFolder1=C:\\A\r\n[Storage Slate Files]\r\nFile1=C:\\A.TXT\r\n";
  text += "[Sunset/Sunrise]\r\nLatitude=-33\r\n";
  return text;
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  // An old time stamp, as a settings file has at start-up.
  timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
  utimes(path.c_str(), old);
}

// A reader without a cache: the whole file read and scanned for each value.
std::string ScanValue(const std::string& path, const std::string& section, const std::string& key) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      inSection = strncasecmp(line.c_str() + 1, section.c_str(), section.size()) == 0;
      continue;
    }
    size_t eq = line.find('=');
    if (inSection && eq == key.size() && strncasecmp(line.c_str(), key.c_str(), key.size()) == 0)
      return line.substr(eq + 1);
  }
  return "";
}

}  // namespace

int main() {
  char folder[] = "/tmp/profile-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  std::string path = std::string(folder) + "/QUILMERE.INI";
  std::string text = SettingsText();
  ProfileTarget target = ProfileTargetFromHost(path);
  static char keys[kKeyListBytes];
  char value[160];

  double startup = BestMilliseconds(
      [&] {
        WriteText(path, text);
        ProfileStoreForget();
      },
      [&] {
        int length = ProfileGetString(target, "ICOExact", nullptr, "", keys, sizeof keys);
        for (int at = 0; at < length && keys[at];) {
          ProfileGetString(target, "ICOExact", keys + at, "", value, sizeof value);
          at += static_cast<int>(std::strlen(keys + at)) + 1;
        }
      });
  double scanned = BestMilliseconds([&] { WriteText(path, text); },
                                    [&] {
                                      int length = ProfileGetString(target, "ICOExact", nullptr, "", keys, sizeof keys);
                                      for (int at = 0; at < length && keys[at];) {
                                        ScanValue(path, "ICOExact", keys + at);
                                        at += static_cast<int>(std::strlen(keys + at)) + 1;
                                      }
                                    });
  double single = BestMilliseconds(
      [&] {
        WriteText(path, text);
        ProfileStoreForget();
      },
      [&] {
        for (int i = 0; i < kSingleReads; ++i) ProfileGetInt(target, "Sunset/Sunrise", "Latitude", 0);
      });
  double flush = BestMilliseconds(
      [&] {
        WriteText(path, text);
        ProfileStoreForget();
      },
      [&] {
        ProfileWriteString(target, "Storage Slate Folders", nullptr, nullptr);
        ProfileWriteString(target, "Storage Slate Files", nullptr, nullptr);
        for (int i = 1; i <= kSlateKeys; ++i) {
          std::string key = "Folder" + std::to_string(i), folderValue = "C:\\DIR" + std::to_string(i);
          ProfileWriteString(target, "Storage Slate Folders", key.c_str(), folderValue.c_str());
        }
      });

  double singleMicros = single * 1000.0 / kSingleReads;
  double writeMillis = flush / (kSlateKeys + 2);
  std::printf("start-up reads (%d keys): %.2f ms; scanning reader %.2f ms; ratio %.1fx (goal %.1fx) %s\n", kExactKeys,
              startup, scanned, scanned / startup, kStartupGoalRatio,
              scanned / startup >= kStartupGoalRatio ? "met" : "MISSED");
  std::printf("single read: %.2f us (goal %.0f us) %s\n", singleMicros, kSingleReadGoalMicros,
              singleMicros <= kSingleReadGoalMicros ? "met" : "MISSED");
  std::printf("slate flush: %.2f ms per write (goal %.0f ms) %s\n", writeMillis, kWriteGoalMillis,
              writeMillis <= kWriteGoalMillis ? "met" : "MISSED");
  std::string cleanup = std::string("rm -rf ") + folder;
  return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
