// Copies as a user meets them when something is in the way: a file already at the target
// (the overwrite question answered No or Yes), a merge that carries only what is missing,
// and a copy stopped part way with the progress dialog's Stop button. Whatever the answer,
// no file is lost or left half-written, and the views show the folders as they are.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "quilmere_run.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
constexpr const char* kCloseYes = "hold alt\nkey F4\nrelease alt\nidle\nkey Enter\nwait 3000\nscreenshot skipped.png\n";
// Over the frame at (0, 0): the tree's "Docs" (the first folder below C:\), the file list's
// first and second rows, the trail's third entry dragged onto the slate's drive C:.
constexpr const char* kOpenDocs = "idle\ndblclick 75 210\nidle\n";
constexpr const char* kFirstRow = "click 300 197\nidle\n";
constexpr const char* kSecondRow = "click 300 210\nidle\n";
constexpr const char* kTrailToDriveC = "drag 215 131 33 50";
// The overwrite question's No button, and the progress dialog's Stop button (the dialog at
// (182, 92) below the caption, its button at (101, 216), 78 x 33: here its middle).
constexpr const char* kAnswerNo = "click 400 266\n";
constexpr const char* kPressStop = "click 322 345\n";
// The file list's rows: the first row's middle and the distance between rows.
constexpr int kFirstRowY = 197;
constexpr int kRowHeight = 13;

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The names in a folder, as the host has them.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Whether the file list shows an entry in row `row` (0-based): a name written in white.
bool ListRowShowsAName(const Picture& shot, int row) {
  const int middle = kFirstRowY + row * kRowHeight;
  for (int y = middle - 5; y <= middle + 5; ++y)
    for (int x = 245; x < 330; ++x)
      if (shot.At(x, y) == 0xFFFFFF) return true;
  return false;
}

TEST(QuilmereCopyStop, AFileAtTheTargetIsKeptOnNoAndReplacedOnYesAndNeverLost) {
  QuilmereMachine m;
  m.MakeProgramManagerTheShell();
  fs::create_directories(m.machine.DrivePath("DOCS"));
  Write(m.machine.DrivePath("DOCS/A.TXT"), "new alpha\n");
  Write(m.machine.DrivePath("DOCS/B.TXT"), "new beta\n");
  Write(m.machine.DrivePath("A.TXT"), "old alpha\n");
  Write(m.machine.DrivePath("B.TXT"), "old beta\n");
  // A.txt answered No with the mouse, B.txt Yes with Enter (the default).
  const QuilmereRun run = m.Run({kProgram}, std::string(kOpenDocs) + kFirstRow + kTrailToDriveC +
                                                "\nidle\nscreenshot asked.png\n" + kAnswerNo + "idle\n" + kSecondRow +
                                                kTrailToDriveC + "\nidle\nkey Enter\nidle\n" + kCloseYes);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(m.Has("skipped.png"));
  EXPECT_TRUE(m.Has("asked.png"));
  EXPECT_EQ(ReadText(m.machine.DrivePath("A.TXT")), "old alpha\n") << "No keeps the file at the target";
  EXPECT_EQ(ReadText(m.machine.DrivePath("B.TXT")), "new beta\n") << "Yes replaces it";
  EXPECT_EQ(ReadText(m.machine.DrivePath("DOCS/A.TXT")), "new alpha\n");
  EXPECT_EQ(ReadText(m.machine.DrivePath("DOCS/B.TXT")), "new beta\n");
  // Nothing of the copy's own is left beside the target (its temporary or the old file).
  for (const std::string& name : Names(m.machine.DrivePath(""))) EXPECT_EQ(name.find('~'), std::string::npos) << name;
}

TEST(QuilmereCopyStop, AMergeCarriesOnlyWhatIsMissingOrOlderAtTheTarget) {
  QuilmereMachine m;
  m.MakeProgramManagerTheShell();
  fs::create_directories(m.machine.DrivePath("DOCS/SUB"));
  fs::create_directories(m.machine.DrivePath("SUB"));
  const auto now = fs::file_time_type::clock::now();
  const auto daysAgo = [&](int days) { return now - std::chrono::hours(24 * days); };
  // A.txt is newer at the target, C.txt as old as the source's: both stay; B.txt is missing.
  Write(m.machine.DrivePath("DOCS/SUB/A.TXT"), "source alpha\n");
  Write(m.machine.DrivePath("DOCS/SUB/B.TXT"), "source beta\n");
  Write(m.machine.DrivePath("DOCS/SUB/C.TXT"), "source gamma\n");
  Write(m.machine.DrivePath("SUB/A.TXT"), "target alpha\n");
  Write(m.machine.DrivePath("SUB/C.TXT"), "target gamma\n");
  fs::last_write_time(m.machine.DrivePath("DOCS/SUB/A.TXT"), daysAgo(10));
  fs::last_write_time(m.machine.DrivePath("SUB/A.TXT"), daysAgo(1));
  fs::last_write_time(m.machine.DrivePath("DOCS/SUB/C.TXT"), daysAgo(5));
  fs::last_write_time(m.machine.DrivePath("SUB/C.TXT"), daysAgo(5));
  const QuilmereRun run =
      m.Run({kProgram}, std::string(kOpenDocs) + kFirstRow + kTrailToDriveC + " ctrl shift\nidle\n" + kCloseYes);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(m.Has("skipped.png"));
  EXPECT_EQ(ReadText(m.machine.DrivePath("SUB/B.TXT")), "source beta\n") << "the missing file arrives";
  EXPECT_EQ(ReadText(m.machine.DrivePath("SUB/A.TXT")), "target alpha\n") << "a newer target stays";
  EXPECT_EQ(ReadText(m.machine.DrivePath("SUB/C.TXT")), "target gamma\n") << "an equally old target stays";
  EXPECT_EQ(Names(m.machine.DrivePath("SUB")), (std::set<std::string>{"A.TXT", "B.TXT", "C.TXT"}));
  EXPECT_EQ(Names(m.machine.DrivePath("DOCS/SUB")), (std::set<std::string>{"A.TXT", "B.TXT", "C.TXT"}));
}

TEST(QuilmereCopyStop, StopPartWayKeepsWhatWasCopiedWholeAndLeavesNothingHalfWritten) {
  QuilmereMachine m;
  m.MakeProgramManagerTheShell();
  fs::create_directories(m.machine.DrivePath("DOCS/SUB"));
  fs::create_directories(m.machine.DrivePath("SUB"));
  // The walk gives A1 to A5, then B.bin, which is at the target already: the question
  // holds the copy there, Enter answers Yes, and Stop is pressed while B.bin is copied.
  for (int i = 1; i <= 5; ++i)
    Write(m.machine.DrivePath("DOCS/SUB/A" + std::to_string(i) + ".TXT"), "file " + std::to_string(i) + "\n");
  const std::string big(20 * 1000 * 1000, 'b');
  Write(m.machine.DrivePath("DOCS/SUB/B.BIN"), big);
  Write(m.machine.DrivePath("DOCS/SUB/C.BIN"), std::string(100000, 'c'));
  Write(m.machine.DrivePath("SUB/B.BIN"), "old\n");
  // After the stop, the tree's "Sub" below C:\ (below Docs and its own Sub) is opened.
  const QuilmereRun run =
      m.Run({kProgram}, std::string(kOpenDocs) + kFirstRow + kTrailToDriveC + "\nidle\nscreenshot asked.png\n" +
                            "key Enter\n" + kPressStop + "idle\nscreenshot stopped.png\n" +
                            "dblclick 70 249\nidle\nscreenshot target.png\n" + kCloseYes);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(m.Has("skipped.png"));

  // What was copied is whole; the file being copied when Stop came is the old one still.
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(ReadText(m.machine.DrivePath("SUB/A" + std::to_string(i) + ".TXT")), "file " + std::to_string(i) + "\n");
  EXPECT_EQ(ReadText(m.machine.DrivePath("SUB/B.BIN")), "old\n") << "a stopped copy never costs the old file";
  EXPECT_EQ(Names(m.machine.DrivePath("SUB")),
            (std::set<std::string>{"A1.TXT", "A2.TXT", "A3.TXT", "A4.TXT", "A5.TXT", "B.BIN"}))
      << "nothing after the stop, and no partial or temporary file";
  // The source is untouched.
  EXPECT_EQ(ReadText(m.machine.DrivePath("DOCS/SUB/B.BIN")), big);
  EXPECT_EQ(Names(m.machine.DrivePath("DOCS/SUB")).size(), 7u);

  // The target folder's list shows exactly its six entries.
  const Picture target = m.Shot("target.png");
  for (int row = 0; row < 6; ++row) EXPECT_TRUE(ListRowShowsAName(target, row)) << row;
  EXPECT_FALSE(ListRowShowsAName(target, 6));
  // The progress dialog is gone from the source's view after the stop.
  const Picture asked = m.Shot("asked.png");
  const Picture stopped = m.Shot("stopped.png");
  EXPECT_NE(asked.At(322, 345), stopped.At(322, 345));
}

}  // namespace
