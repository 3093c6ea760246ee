// The soak test: a seeded random hand on the whole program. Clicks and double clicks with
// either button, drags with and without Ctrl and Shift, keys and typing, dialogs answered
// at random, on a machine whose drives fail calls, fill up, hold links (in, out, a loop) and
// a write-protected reference tree. Afterwards: no sanitizer finding and no abnormality
// report on standard error, no hang, the reference tree and what lies outside the drives
// unchanged byte for byte, and every file on the other drives either one the machine held
// (complete, wherever it went) or absent; nothing of an operation's own left behind.
//
// The normal run tries a few seeds briefly. BRIGHTFELL_SOAK_SECONDS=N runs seed after seed
// for N seconds (scripts/soak.sh: 30 minutes in the sanitizer build); BRIGHTFELL_SOAK_SEED=S
// starts there, so a failing seed, which the test prints, replays the same input.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "quilmere_run.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
constexpr int kBriefActions = 30;
constexpr int kLongActions = 300;
constexpr int kSessionLimitSeconds = 240;  // longer than any script can take: a hang
constexpr int kClosingRounds = 4;
constexpr uint64_t kBriefSeeds[] = {1, 2};

// A small, fast generator (splitmix64): the same seed gives the same script everywhere.
struct SoakRandom {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }
};

struct Spot {
  int x, y;
};

// Places a hand goes to, over the frame at (0, 0): the slate's items and scroll arrows, the
// clock, the trail, the function buttons and the pad, tree and list rows, and the buttons of
// the message, note, progress and group dialogs.
const Spot kSpots[] = {
    {33, 50},   {124, 50},  {214, 50},  {304, 50},  {394, 50},  {480, 68},  {507, 68},  {580, 50},  {33, 131},
    {124, 131}, {215, 131}, {305, 131}, {395, 131}, {550, 122}, {607, 122}, {555, 157}, {608, 157}, {60, 158},
    {150, 158}, {250, 158}, {366, 158}, {460, 158}, {75, 197},  {75, 210},  {75, 223},  {75, 236},  {75, 249},
    {75, 262},  {300, 197}, {300, 210}, {300, 223}, {300, 236}, {300, 249}, {300, 262}, {300, 275}, {300, 340},
    {240, 266}, {280, 266}, {320, 266}, {358, 266}, {400, 266}, {480, 266}, {322, 345}, {242, 310}, {323, 310},
    {404, 310}, {400, 333}, {15, 200},  {15, 370},  {210, 200}, {210, 370}, {320, 408}, {281, 156}, {361, 156},
};
const char* const kKeys[] = {"Enter", "Escape", "Escape", "Tab",      "Up",    "Down",   "Left",      "Right",
                             "Home",  "End",    "PageUp", "PageDown", "Space", "Delete", "Backspace", "F1",
                             "A",     "B",      "C",      "S",        "N",     "1"};
const char kTyped[] = "abcnsx019.*?";

Spot SomeSpot(SoakRandom& random) {
  if (random.Below(5) == 0) return {random.Below(640), 22 + random.Below(398)};  // anywhere below the caption
  const Spot& spot = random.Pick(kSpots);
  return {spot.x + random.Below(7) - 3, spot.y + random.Below(7) - 3};
}

// What a hand drags: mostly an entry of the trail or a row of the list, dropped mostly on a
// slate item, the trail or the clock.
const Spot kDragFrom[] = {{33, 131}, {124, 131}, {215, 131}, {305, 131}, {300, 197}, {300, 210}, {300, 223}, {75, 210}};
const Spot kDragTo[] = {{33, 50}, {124, 50}, {214, 50}, {304, 50}, {394, 50}, {580, 50}, {124, 131}, {440, 60}};

Spot DragEnd(SoakRandom& random, const Spot (&likely)[8]) {
  if (random.Below(10) < 3) return SomeSpot(random);
  const Spot& spot = random.Pick(likely);
  return {spot.x + random.Below(5) - 2, spot.y + random.Below(5) - 2};
}

std::string At(const Spot& spot) { return std::to_string(spot.x) + " " + std::to_string(spot.y); }

// What a user does on purpose, with random choices: a drive of the slate opened, a folder of
// its tree opened, some rows of the list chosen, and the choice dropped on a drive, an
// applet, the trail or the clock, with or without Ctrl and Shift.
std::string PurposefulSteps(SoakRandom& random) {
  // A box still open from before (the keyboard selection, a question) is closed first.
  const int slateX[] = {33, 124, 214, 304, 394};
  const int buttonX[] = {240, 280, 330, 358, 400, 440, 480};
  std::string steps = "key Escape\nidle\nclick " + std::to_string(random.Pick(buttonX)) + " 266\nidle\n";
  steps += "dblclick " + std::to_string(random.Pick(slateX)) + " 50\nidle\n";
  steps += "dblclick 70 " + std::to_string(210 + 13 * random.Below(3)) + "\nidle\n";
  const int first = random.Below(3), last = first + random.Below(3);
  steps += "drag 270 " + std::to_string(197 + 13 * first) + " 270 " + std::to_string(197 + 13 * last) + "\nidle\n";
  steps += "drag 215 131 " + At(random.Pick(kDragTo));
  if (random.Below(3) == 0) steps += " ctrl";
  if (random.Below(4) == 0) steps += " shift";
  steps += "\n";
  // The questions that follow, answered with any of their buttons (one to four of them
  // stand on this row), or left to the random steps after.
  for (int n = random.Below(5); n > 0; --n) steps += "idle\nclick " + std::to_string(random.Pick(buttonX)) + " 266\n";
  return steps;
}

// The input of one run: `actions` random steps, each followed by an idle, then quit.
std::string SoakScript(uint64_t seed, int actions) {
  SoakRandom random{seed};
  std::string script = "idle\n";
  for (int i = 0; i < actions; ++i) {
    const int kind = random.Below(24);
    if (kind >= 20) {
      script += PurposefulSteps(random);
    } else if (kind < 6) {
      script += "click " + At(SomeSpot(random)) + (random.Below(5) == 0 ? " right" : "") + "\n";
    } else if (kind < 9) {
      script += "dblclick " + At(SomeSpot(random)) + "\n";
    } else if (kind < 13) {
      script += "drag " + At(DragEnd(random, kDragFrom)) + " " + At(DragEnd(random, kDragTo));
      if (random.Below(3) == 0) script += " ctrl";
      if (random.Below(4) == 0) script += " shift";
      script += "\n";
    } else if (kind < 17) {
      script += std::string("key ") + random.Pick(kKeys) + "\n";
    } else if (kind < 18) {
      std::string text;
      for (int n = 1 + random.Below(8); n > 0; --n) text += kTyped[random.Below(sizeof kTyped - 1)];
      script += "type \"" + text + "\"\n";
    } else if (kind < 19) {
      script += "hold shift\nclick " + At(SomeSpot(random)) + "\nrelease shift\n";
    } else {
      script += "hold ctrl\nclick " + At(SomeSpot(random)) + "\nrelease ctrl\n";
    }
    script += "idle\n";
  }
  // Before the end, what is still asking is answered (the first button of a message, the
  // progress dialog's Stop), so that the quit does not cut an operation off half-way.
  for (int round = 0; round < kClosingRounds; ++round)
    script += "click 330 266\nidle\nclick 350 262\nidle\nclick 322 345\nidle\n";
  return script + "idle\nscreenshot end.png\nquit\n";
}

// Whether a message dialog is up in `shot` (its title band, left and right of the progress
// dialog).
bool MessageUp(const Picture& shot) {
  constexpr int kTitleBandY = 170, kLeftX = 130, kRightX = 500;
  constexpr uint32_t kTitleBandBlue = 0x0000FF;
  return shot.width > kRightX && shot.At(kLeftX, kTitleBandY) == kTitleBandBlue &&
         shot.At(kRightX, kTitleBandY) == kTitleBandBlue;
}

// The failing calls of drive F:, chosen by the seed.
std::string FaultsOf(uint64_t seed) {
  SoakRandom random{seed ^ 0xFA17ull};
  const char* const kinds[] = {"FailWrite", "FailCreate", "FailRename", "FailDelete",
                               "FailMkDir", "FailRmDir",  "FailRead"};
  std::string options;
  for (const char* kind : kinds)
    if (random.Below(2) == 0) options += std::string(kind) + "=" + std::to_string(1 + random.Below(6)) + "\n";
  return options;
}

uint64_t Checksum(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash ^ bytes.size();
}

// Files below `root` (links not followed) by relative path, with checksum and size.
std::map<std::string, std::pair<uint64_t, uint64_t>> FilesBelow(const fs::path& root) {
  std::map<std::string, std::pair<uint64_t, uint64_t>> files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (error) break;
    if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
    const std::string relative = fs::relative(it->path(), root).generic_string();
    files[relative] = {Checksum(ReadText(it->path().string())), it->file_size(error)};
  }
  return files;
}

struct SoakMachine {
  QuilmereMachine m;
  std::string outside;  // a host folder a link of L: points to, outside every drive

  explicit SoakMachine(uint64_t seed)
      : m("[Drives]\nC=drive_c\nF=drive_f\nG=drive_g\nL=drive_l\nR=drive_r\n"
          "[Drive F]\nType=fixed\n" +
          FaultsOf(seed) +
          "[Drive G]\nType=fixed\nCapacity=150000\n"
          "[Drive R]\nType=fixed\nReadOnly=1\n") {
    m.MakeProgramManagerTheShell();
    outside = m.machine.dir.Path("outside");
    Put("drive_r/DOCS/LETTER.TXT", "Dear reader,\n");
    Put("drive_r/DOCS/BIG.BIN", std::string(70000, 'r'));
    Put("drive_r/DOCS/OLD/NOTES.TXT", "old notes\n");
    Put("drive_r/README.TXT", "reference\n");
    Put("drive_f/WORK/A.TXT", std::string(3000, 'a'));
    Put("drive_f/WORK/SUB/B.TXT", std::string(40000, 'b'));
    Put("drive_f/C.TXT", "gamma\n");
    Put("drive_g/KEEP.TXT", "keep\n");
    Put("drive_l/HERE/D.TXT", "delta\n");
    Put("outside/PRIVATE.TXT", "not for DOS\n");
    fs::create_directories(m.machine.dir.Path("drive_l"));
    fs::create_symlink(".", m.machine.dir.Path("drive_l/LOOP"));            // a loop
    fs::create_symlink("HERE", m.machine.dir.Path("drive_l/INSIDE"));       // a folder inside
    fs::create_symlink(outside, m.machine.dir.Path("drive_l/OUT"));         // out of the drive
    fs::create_symlink("HERE/D.TXT", m.machine.dir.Path("drive_l/E.TXT"));  // a file
  }
  void Put(const std::string& relative, const std::string& bytes) const {
    const fs::path path = m.machine.dir.Path(relative);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  fs::path Drive(char letter) const {
    return m.machine.dir.Path(std::string("drive_") + static_cast<char>(letter + 32));
  }
};

// The program's own folders of C:, whose settings and databases change by design.
bool IsProgramFolder(const std::string& relative) {
  for (const char* folder : {"QUILMERE/", "WINDOWS/", "TEMP/"})
    if (relative.rfind(folder, 0) == 0) return true;
  return false;
}

// Runs one seed; returns what went wrong ("" when nothing did).
std::string RunSeed(uint64_t seed, int actions) {
  SoakMachine s(seed);
  const auto reference = FilesBelow(s.Drive('R'));
  const auto outside = FilesBelow(s.outside);
  // Every file the machine holds at the start, by checksum and size, and where each was.
  std::set<std::pair<uint64_t, uint64_t>> known;
  std::map<std::string, uint64_t> startSizes;
  for (char drive : {'F', 'G', 'L', 'R'})
    for (const auto& [path, file] : FilesBelow(s.Drive(drive))) {
      known.insert(file);
      startSizes[std::string(1, drive) + "/" + path] = file.second;
    }
  for (const auto& [path, file] : FilesBelow(s.outside)) known.insert(file);
  // The programs and settings of C: may be copied too; its settings change as it runs.
  std::set<std::string> settingsNames;
  for (const auto& [path, file] : FilesBelow(s.Drive('C'))) {
    known.insert(file);
    if (path.ends_with(".INI")) settingsNames.insert(fs::path(path).filename().string());
  }

  const std::string script = SoakScript(seed, actions);
  const QuilmereRun run =
      RunBrightfellWithin(BRIGHTFELL_COMMAND, s.m.machine.dir.root, s.m.work, {kProgram}, script, kSessionLimitSeconds);
  const bool cutOff = !s.m.Has("end.png") ? false : MessageUp(s.m.Shot("end.png"));
  if (cutOff) std::printf("seed %llu ended with a question open\n", static_cast<unsigned long long>(seed));
  std::string problems;
  const auto problem = [&](const std::string& what) { problems += "  " + what + "\n"; };
  if (run.timedOut) problem("the session hung (killed after " + std::to_string(kSessionLimitSeconds) + " s)");
  if (run.exitCode >= 128) problem("the session died with signal " + std::to_string(run.exitCode - 128));
  for (const char* finding :
       {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "abnormality report"})
    if (run.errors.find(finding) != std::string::npos) problem(std::string("standard error holds \"") + finding + "\"");
  for (const auto& [path, file] : FilesBelow(s.Drive('C'))) known.insert(file);
  if (FilesBelow(s.Drive('R')) != reference) problem("the write-protected reference tree on R: changed");
  if (FilesBelow(s.outside) != outside) problem("the folder outside the drives changed");
  for (char drive : {'C', 'F', 'G', 'L'}) {
    for (const auto& [path, file] : FilesBelow(s.Drive(drive))) {
      if (drive == 'C' && IsProgramFolder(path)) continue;
      const std::string where = std::string(1, drive) + ":/" + path;
      const std::string name = fs::path(path).filename().string();
      if (path.find("QUILMERE/NOTES/") != std::string::npos) {
        for (const char* previous : {"QUORVANE.V10", "REDIRIR.V10", "TALLOWEN.V10"})
          if (name == previous) problem(where + " is left (a notes file's previous version)");
        continue;
      }
      // A session that ends with a question still open cut its operation off, as a power cut
      // would; what that operation had in hand may stay.
      // A copy of one of the program's settings files holds them as they were when it was
      // taken; they have changed since.
      if (settingsNames.count(name)) continue;
      const bool ownFile = name.rfind('~', 0) == 0;
      if (cutOff && ownFile) continue;
      if (ownFile) problem(where + " is left (an operation's own file)");
      const auto start = startSizes.find(std::string(1, drive) + "/" + path);
      // A file the shredder did not finish keeps its place and size.
      const bool shreddedInPlace = start != startSizes.end() && start->second == file.second;
      if (!known.count(file) && !shreddedInPlace)
        problem(where + " is no file the machine held (" + std::to_string(file.second) + " bytes): partial or stray");
    }
  }
  if (!problems.empty()) {
    const std::string kept = "/tmp/brightfell-soak-" + std::to_string(seed) + ".txt";
    std::ofstream(kept) << script;
    problems = "seed " + std::to_string(seed) + " (replay: BRIGHTFELL_SOAK_SEED=" + std::to_string(seed) +
               " quilmere_ui_tests --gtest_filter='QuilmereSoak.*'; script kept in " + kept + "):\n" + problems +
               "standard error:\n" + run.errors.substr(0, 4000);
  }
  return problems;
}

uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? std::strtoull(value, nullptr, 10) : fallback;
}

TEST(QuilmereSoak, ARandomHandLeavesNoFindingNoHangAndEveryFileWholeOrAbsent) {
  const uint64_t seconds = EnvNumber("BRIGHTFELL_SOAK_SECONDS", 0);
  const uint64_t firstSeed = EnvNumber("BRIGHTFELL_SOAK_SEED", 0);
  if (seconds == 0) {
    // The brief run: fixed seeds, or the one asked for.
    if (firstSeed != 0) {
      const std::string problems = RunSeed(firstSeed, kLongActions);
      EXPECT_EQ(problems, "");
      return;
    }
    for (uint64_t seed : kBriefSeeds) {
      const std::string problems = RunSeed(seed, kBriefActions);
      EXPECT_EQ(problems, "");
    }
    return;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  uint64_t seed = firstSeed != 0 ? firstSeed : static_cast<uint64_t>(std::time(nullptr));
  int runs = 0;
  for (; std::chrono::steady_clock::now() < end; ++seed, ++runs) {
    std::printf("soak seed %llu\n", static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    const std::string problems = RunSeed(seed, kLongActions);
    EXPECT_EQ(problems, "");
  }
  std::printf("soak: %d runs\n", runs);
}

}  // namespace
