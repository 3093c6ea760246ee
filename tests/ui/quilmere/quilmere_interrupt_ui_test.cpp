// Views after an operation that stopped part way, as a user meets them in the file list:
// what left the folder is gone from its list, what is done is no longer selected, and what
// the operation did not reach is still listed and selected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "quilmere_run.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
constexpr const char* kCloseYes = "hold alt\nkey F4\nrelease alt\nidle\nkey Enter\nwait 3000\nscreenshot skipped.png\n";
// Over the frame at (0, 0): the tree's "Docs" (the first folder below C:\), a press on the
// file list's first row dragged down to its third (three entries selected), and the
// trail's third entry (the bundle) dragged onto the slate's second item, drive E:.
constexpr const char* kOpenDocs = "idle\ndblclick 75 210\nidle\n";
constexpr const char* kFirstThreeRows = "drag 300 197 300 223\nidle\n";
constexpr const char* kBundleToDriveE = "drag 215 131 124 50";
// The file list's rows: the first row's middle, the distance between rows, and a point at
// the right of a row where no text is written (its background tells the selection).
constexpr int kFirstRowY = 197;
constexpr int kRowHeight = 13;
constexpr int kRowBackgroundX = 620;
constexpr int kNameLeft = 245;
constexpr int kNameRight = 330;
constexpr uint32_t kSelected = 0x0000FF;    // blue
constexpr uint32_t kUnselected = 0x000080;  // navy
// The second write on E: fails (write fault): the first file arrives, the second does not.
constexpr const char* kMachine = "[Drives]\nC=drive_c\nE=drive_e\n[Drive E]\nFailWrite=2,29\n";

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string()[0] != '.') names.insert(entry.path().filename().string());
  return names;
}

// What row `row` of the file list shows: "" when no name, else "selected" or "not selected".
std::string Row(const Picture& shot, int row) {
  const int middle = kFirstRowY + row * kRowHeight;
  bool named = false;
  for (int y = middle - 5; y <= middle + 5 && !named; ++y)
    for (int x = kNameLeft; x < kNameRight && !named; ++x) named = shot.At(x, y) == 0xFFFFFF;
  if (!named) return "";
  const uint32_t background = shot.At(kRowBackgroundX, middle);
  return background == kSelected ? "selected" : background == kUnselected ? "not selected" : "?";
}

struct Stopped {
  const char* what;
  const char* keys;               // held at the release: none copies, ctrl moves
  std::set<std::string> source;   // DOCS afterwards
  std::vector<std::string> rows;  // the file list afterwards
};

TEST(QuilmereInterrupted, AStoppedCopyDeselectsWhatIsDoneAndAStoppedMoveListsOnlyWhatStayed) {
  const Stopped cases[] = {
      {"copy", "", {"A.TXT", "B.TXT", "C.TXT"}, {"not selected", "selected", "selected", ""}},
      {"move", " ctrl", {"B.TXT", "C.TXT"}, {"selected", "selected", ""}},
  };
  for (const Stopped& c : cases) {
    SCOPED_TRACE(c.what);
    QuilmereMachine m(kMachine);
    m.MakeProgramManagerTheShell();
    fs::create_directories(m.machine.dir.Path("drive_e"));
    fs::create_directories(m.machine.DrivePath("DOCS"));
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"})
      std::ofstream(m.machine.DrivePath(std::string("DOCS/") + name)) << name;
    // The write fault's message is answered with Enter (its only button).
    const QuilmereRun run = m.Run({kProgram}, std::string(kOpenDocs) + kFirstThreeRows + kBundleToDriveE + c.keys +
                                                  "\nidle\nkey Enter\nidle\nscreenshot after.png\n" + kCloseYes);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_FALSE(m.Has("skipped.png"));
    EXPECT_EQ(Names(m.machine.dir.Path("drive_e")), (std::set<std::string>{"A.TXT"}));
    EXPECT_EQ(Names(m.machine.DrivePath("DOCS")), c.source);
    const Picture after = m.Shot("after.png");
    for (size_t row = 0; row < c.rows.size(); ++row) EXPECT_EQ(Row(after, static_cast<int>(row)), c.rows[row]) << row;
  }
}

}  // namespace
