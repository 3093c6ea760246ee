// Copying and moving as a user does it: a file chosen in the file list shows at the end of
// the bundle's trail, and its trail entry dragged onto the storage slate's drive copies it
// there, or moves it with Ctrl held.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "quilmere_run.h"

namespace {

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
constexpr const char* kCloseYes = "hold alt\nkey F4\nrelease alt\nidle\nkey Enter\nwait 3000\nscreenshot skipped.png\n";
// Over the frame at (0, 0): the tree's "Docs" (the first folder below C:\), the file list's
// first and second rows, the trail's third entry and the slate's first item (drive C:).
constexpr const char* kOpenDocs = "idle\ndblclick 75 210\nidle\n";
constexpr const char* kFirstRow = "click 300 197\nidle\n";
constexpr const char* kSecondRow = "click 300 210\nidle\n";
constexpr const char* kTrailToDriveC = "drag 215 131 33 50";

TEST(QuilmereCopy, ATrailEntryDraggedOntoTheSlatesDriveCopiesItAndCtrlMovesIt) {
  QuilmereMachine m;
  m.MakeProgramManagerTheShell();
  std::filesystem::create_directories(m.machine.DrivePath("DOCS"));
  std::ofstream(m.machine.DrivePath("DOCS/A.TXT")) << "alpha\n";
  std::ofstream(m.machine.DrivePath("DOCS/B.TXT")) << "beta\n";
  const QuilmereRun run = m.Run({kProgram}, std::string(kOpenDocs) + kFirstRow + kTrailToDriveC + "\nidle\n" +
                                                kSecondRow + kTrailToDriveC + " ctrl\nidle\n" + kCloseYes);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(m.Has("skipped.png"));
  EXPECT_EQ(ReadText(m.machine.DrivePath("A.TXT")), "alpha\n");
  EXPECT_EQ(ReadText(m.machine.DrivePath("DOCS/A.TXT")), "alpha\n") << "a copy keeps its source";
  EXPECT_EQ(ReadText(m.machine.DrivePath("B.TXT")), "beta\n");
  EXPECT_FALSE(std::filesystem::exists(m.machine.DrivePath("DOCS/B.TXT"))) << "a move takes its source away";
}

}  // namespace
