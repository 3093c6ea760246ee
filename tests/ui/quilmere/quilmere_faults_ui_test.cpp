// The fault matrix: every file operation a user starts, as the user starts it (the mouse on
// the slate, the trail, the pad and the dialogs), on drives that fail the N-th call of one
// kind or are nearly full. Every message that comes up is answered with its first button
// (Retry, Yes, Okay) or, in the four-button questions, All. Afterwards, by checksum against
// the same operation on sound drives: every source byte is still there, every file at the
// target is complete or absent, no file or folder of the operation's own is left, and when
// the outcome falls short of the sound one, a message said so.
#include <gtest/gtest.h>

#include <algorithm>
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
constexpr int kFaultCalls = 2;    // N = 1..kFaultCalls for each kind of failing call
constexpr int kAnswerRounds = 6;  // messages answered at most; one more still up is a hang
// A nearly full disk: the sources (43 KB) leave about 7 KB free on F:, 50 KB on G:.
constexpr int kSmallDiskBytes = 50000;

// Over the frame at (0, 0): drive F: on the slate opened, its folder Src opened from the tree.
// A run file saved earlier, which the run-file save replaces.
constexpr const char* kOldRunFile = "[Run Entry]\r\nCommand=OLD.EXE\r\n";
constexpr const char* kOpenSource = "idle\ndblclick 124 50\nidle\ndblclick 70 210\nidle\n";
// Src's list rows Sub, A.txt, C.txt selected together.
constexpr const char* kSelectAll3 = "drag 270 197 270 223\nidle\n";
// The trail's last entry (the selection) dropped on a slate item: drive F:, drive G:, the
// shredder, and (one step scrolled) the eraser.
constexpr const char* kToDriveF = "drag 215 131 124 50";
constexpr const char* kToDriveG = "drag 215 131 214 50";
constexpr const char* kToShredder = "drag 215 131 304 50\n";
constexpr const char* kToEraser = "click 507 68\nidle\ndrag 215 131 394 50\n";

// Where a message dialog's title band stands (left and right of the progress dialog), and
// its colour; navy there without a message.
constexpr int kTitleBandY = 170;
constexpr int kTitleBandLeftX = 130;
constexpr int kTitleBandRightX = 500;
constexpr uint32_t kTitleBandBlue = 0x0000FF;
// The message dialog's title, sign and lines, above its buttons.
constexpr int kMessageLeft = 113, kMessageTop = 160, kMessageRight = 532, kMessageBottom = 245;
// Two places on every layout's first button (one, two buttons) or second (three, four),
// twenty pixels apart so that two answers never make a double click.
constexpr const char* kAnswerClicks[] = {"click 330 266\n", "click 350 262\n"};

struct Operation {
  const char* name;
  std::string script;     // after the start, up to the first message
  bool destroys;          // the operation overwrites its sources (shredding)
  bool onDriveC = false;  // the failing drive is C: (run files live in C:\QUILMERE\RUN)
};

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> operations = {
      {"CopyAcrossDrives", std::string(kOpenSource) + kSelectAll3 + kToDriveG + "\n", false},
      {"CopyOnOneDrive", std::string(kOpenSource) + kSelectAll3 + kToDriveF + "\n", false},
      {"MoveOnOneDrive", std::string(kOpenSource) + kSelectAll3 + kToDriveF + " ctrl\n", false},
      {"MoveAcrossDrives", std::string(kOpenSource) + kSelectAll3 + kToDriveG + " ctrl\n", false},
      {"Merge", std::string(kOpenSource) + kSelectAll3 + kToDriveG + " ctrl shift\n", false},
      {"Rename",
       std::string(kOpenSource) +
           "click 300 210\nidle\ndrag 215 131 580 50\nidle\nclick 550 122\nidle\nclick 366 158\nidle\n"
           "type \"*.bak\"\nidle\nkey Enter\nidle\n",
       false},
      {"NewFolder", std::string(kOpenSource) + "click 608 157\nidle\ntype \"newdir\"\nidle\nkey Enter\nidle\n", false},
      {"Erase", std::string(kOpenSource) + kSelectAll3 + kToEraser, false},
      {"Shred", std::string(kOpenSource) + kSelectAll3 + kToShredder, true},
      {"NoteSave",
       std::string(kOpenSource) + "click 300 210 right\nidle\ntype \"kept note\"\nidle\nclick 242 310\nidle\n", false},
      // C:\MAIN.GRP opened from the root's list, its first item's properties (Options), Save:
      // the run file C:\Quilmere\Run\Clock.run, which is there already.
      {"RunFileSave", "idle\ndblclick 270 236\nidle\nclick 177 141\nidle\nclick 245 335\nidle\nclick 267 304\nidle\n",
       false, true},
  };
  return operations;
}

struct Fault {
  const char* name;
  const char* key;  // machine.ini key of F: and G:, "" for the small disk
};
const Fault kFaults[] = {
    {"FailWrite", "FailWrite"},   {"FailCreate", "FailCreate"},
    {"FailRename", "FailRename"}, {"FailDelete", "FailDelete"},
    {"FailMkDir", "FailMkDir"},   {"FailRmDir", "FailRmDir"},
    {"FailRead", "FailRead"},     {"SmallDisk", ""},
};

// Cases that fail for a fault outside this matrix's reach, by operation, fault and N (0: every
// N); each says why. They are skipped, not hidden: the test names them in its output.
struct KnownFailure {
  const char* operation;
  const char* fault;
  int n;
  const char* why;
};
const std::vector<KnownFailure> kKnownFailures = {};

uint64_t Checksum(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash ^ bytes.size();
}

// What the drives F: and G: hold: files by path ("F/SRC/A.TXT") with their checksums and
// sizes, and folders.
struct DriveState {
  std::map<std::string, std::pair<uint64_t, uint64_t>> files;  // checksum, size
  std::set<std::string> folders;
  bool operator==(const DriveState&) const = default;
};

// The notes database keeps its own files; only its previous versions are strays.
bool IsNotesFile(const std::string& path) { return path.find("/QUILMERE/NOTES/") != std::string::npos; }
bool IsNotesPreviousVersion(const std::string& path) {
  for (const char* name : {"QUORVANE.V10", "REDIRIR.V10", "TALLOWEN.V10"})
    if (path.ends_with(name)) return true;
  return false;
}

DriveState StateOf(const QuilmereMachine& m) {
  DriveState state;
  for (const auto& item : fs::directory_iterator(m.machine.DrivePath("QUILMERE/RUN"))) {
    const std::string path = "C/QUILMERE/RUN/" + item.path().filename().string();
    state.files[path] = {Checksum(ReadText(item.path().string())), item.file_size()};
  }
  for (const char* drive : {"F", "G"}) {
    const fs::path root = m.machine.dir.Path(std::string("drive_") + static_cast<char>(drive[0] + 32));
    for (const auto& item : fs::recursive_directory_iterator(root)) {
      const std::string relative = fs::relative(item.path(), root).generic_string();
      if (relative.find(".brightfell") != std::string::npos) continue;
      const std::string path = std::string(drive) + "/" + relative;
      if (item.is_directory())
        state.folders.insert(path);
      else
        state.files[path] = {Checksum(ReadText(item.path().string())), item.file_size()};
    }
  }
  return state;
}

struct Outcome {
  DriveState state;
  std::vector<uint64_t> messages;  // each message answered, by the pixels of its text
  bool stillAsking = false;
  QuilmereRun run;
};

bool MessageUp(const Picture& shot) {
  return shot.At(kTitleBandLeftX, kTitleBandY) == kTitleBandBlue &&
         shot.At(kTitleBandRightX, kTitleBandY) == kTitleBandBlue;
}

// The pixels of a message's title, sign and text, as one number: the same message shows the
// same, another shows differently.
uint64_t MessageLook(const Picture& shot) {
  std::string pixels;
  for (int y = kMessageTop; y < kMessageBottom; ++y)
    for (int x = kMessageLeft; x < kMessageRight; ++x) pixels += std::to_string(shot.At(x, y));
  return Checksum(pixels);
}

// Runs `operation` on a machine whose F: and G: carry `driveOptions`.
Outcome RunOperation(const Operation& operation, const std::string& driveOptions) {
  QuilmereMachine m(operation.onDriveC ? "[Drives]\nC=drive_c\nF=drive_f\nG=drive_g\n[Drive C]\n" + driveOptions
                                       : "[Drives]\nC=drive_c\nF=drive_f\nG=drive_g\n[Drive F]\n" + driveOptions +
                                             "[Drive G]\n" + driveOptions);
  m.MakeProgramManagerTheShell();
  const auto put = [&](const std::string& relative, const std::string& bytes) {
    const fs::path path = m.machine.dir.Path(relative);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  };
  put("drive_f/SRC/A.TXT", std::string(3000, 'a'));
  put("drive_f/SRC/SUB/B.TXT", std::string(40000, 'b'));  // more than one transfer block
  put("drive_f/SRC/C.TXT", "gamma\n");
  put("drive_g/A.TXT", "old a\n");  // replaced by copies and moves across drives
  fs::copy_file(GROUP_FILE, m.machine.DrivePath("MAIN.GRP"));
  put("drive_c/QUILMERE/RUN/CLOCK.RUN", kOldRunFile);
  std::string script = operation.script;
  for (int round = 0; round < kAnswerRounds; ++round)
    script += "idle\nscreenshot m" + std::to_string(round) + ".png\n" + kAnswerClicks[round % 2] + "idle\n";
  script += "idle\nscreenshot end.png\nquit\n";
  Outcome outcome;
  outcome.run = m.Run({kProgram}, script);
  for (int round = 0; round < kAnswerRounds; ++round) {
    const Picture shot = m.Shot("m" + std::to_string(round) + ".png");
    if (MessageUp(shot)) outcome.messages.push_back(MessageLook(shot));
  }
  outcome.stillAsking = MessageUp(m.Shot("end.png"));
  outcome.state = StateOf(m);
  return outcome;
}

// Checks a run on failing drives against the run on sound ones and the start.
void ExpectSound(const Operation& operation, const Outcome& sound, const DriveState& start, const Outcome& faulty) {
  EXPECT_EQ(faulty.run.exitCode, 0) << faulty.run.errors;
  EXPECT_FALSE(faulty.stillAsking) << "a message is still up after " << kAnswerRounds << " answers";
  const DriveState& state = faulty.state;
  for (const auto& [path, file] : state.files) {
    if (IsNotesFile(path)) {
      EXPECT_FALSE(IsNotesPreviousVersion(path)) << path << " is left";
      continue;
    }
    const auto done = sound.state.files.find(path);
    const auto before = start.files.find(path);
    const bool complete = done != sound.state.files.end() && done->second == file;
    const bool untouched = before != start.files.end() && before->second == file;
    // A file the shredder did not finish keeps its size, whatever it was overwritten with.
    const bool shredPart = operation.destroys && before != start.files.end() && before->second.second == file.second;
    EXPECT_TRUE(complete || untouched || shredPart)
        << path << " is a stray or partial file (" << file.second << " bytes)";
  }
  for (const std::string& folder : state.folders)
    EXPECT_TRUE(sound.state.folders.count(folder) || start.folders.count(folder)) << folder << " is a stray folder";
  // Every byte the sound operation keeps is somewhere still.
  std::multiset<std::pair<uint64_t, uint64_t>> kept, have;
  for (const auto& [path, file] : state.files) have.insert(file);
  for (const auto& [path, file] : start.files) {
    bool soundKeeps = false;
    for (const auto& [p, f] : sound.state.files) soundKeeps = soundKeeps || f == file;
    if (soundKeeps) {
      EXPECT_TRUE(have.count(file)) << path << ": its bytes are lost";
    }
  }
  // Short of the sound outcome, a message the sound run did not show told the user.
  if (!(state == sound.state)) {
    bool told = false;
    for (uint64_t look : faulty.messages)
      told = told || std::find(sound.messages.begin(), sound.messages.end(), look) == sound.messages.end();
    EXPECT_TRUE(told) << "the operation fell short of its sound outcome without a word";
  }
}

using FaultCase = std::tuple<size_t, int>;  // operation, N

class QuilmereFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(QuilmereFaults, EveryByteStaysEveryTargetIsWholeNothingStraysAndFailuresAreTold) {
  const Operation& operation = Operations()[std::get<0>(GetParam())];
  const int n = std::get<1>(GetParam());
  const Outcome sound = RunOperation(operation, "Type=fixed\n");
  ASSERT_EQ(sound.run.exitCode, 0) << sound.run.errors;
  ASSERT_FALSE(sound.stillAsking);
  DriveState start;
  start.files = {{"F/SRC/A.TXT", {Checksum(std::string(3000, 'a')), 3000}},
                 {"F/SRC/SUB/B.TXT", {Checksum(std::string(40000, 'b')), 40000}},
                 {"F/SRC/C.TXT", {Checksum("gamma\n"), 6}},
                 {"G/A.TXT", {Checksum("old a\n"), 6}},
                 {"C/QUILMERE/RUN/CLOCK.RUN", {Checksum(kOldRunFile), std::string(kOldRunFile).size()}}};
  start.folders = {"F/SRC", "F/SRC/SUB"};
  ASSERT_FALSE(sound.state == start) << operation.name << " did nothing on sound drives";

  for (const Fault& fault : kFaults) {
    if (fault.key[0] == 0 && n > 1) continue;  // one small disk is enough
    bool known = false;
    for (const KnownFailure& k : kKnownFailures) {
      if (std::string(k.operation) == operation.name && std::string(k.fault) == fault.name && (k.n == 0 || k.n == n)) {
        std::printf("known failure, skipped: %s %s N=%d: %s\n", operation.name, fault.name, n, k.why);
        known = true;
      }
    }
    if (known) continue;
    const std::string options = fault.key[0] != 0
                                    ? std::string("Type=fixed\n") + fault.key + "=" + std::to_string(n) + "\n"
                                    : "Type=fixed\nCapacity=" + std::to_string(kSmallDiskBytes) + "\n";
    SCOPED_TRACE(std::string(operation.name) + " with " + fault.name + " N=" + std::to_string(n));
    ExpectSound(operation, sound, start, RunOperation(operation, options));
  }
}

std::string CaseName(const ::testing::TestParamInfo<FaultCase>& info) {
  return std::string(Operations()[std::get<0>(info.param)].name) + "_N" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Matrix, QuilmereFaults,
                         ::testing::Combine(::testing::Range<size_t>(0, Operations().size()),
                                            ::testing::Range(1, kFaultCalls + 1)),
                         CaseName);

}  // namespace
