// The view panel's rows as a user meets them: a tree 25 levels deep stays inside the tree
// window, and names too wide for their place are cut there (with an ellipsis) in the icon
// and list views instead of running into their neighbours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "quilmere_run.h"

namespace {

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
constexpr int kPanelX = 1;  // the view panel's corner on the screen
constexpr int kPanelY = 182;
constexpr uint32_t kWhite = 0xFFFFFF;

// Settings that open drive C: at `directory` (below the root) in view `view`.
std::string OpenAt(const std::string& directory, int view) {
  return "[IntroPanel]\r\nMinDisplayTime=0\r\n[DriveDirectory]\r\nC=" + directory +
         "\r\nLastDriveAccessed=C\r\n[ViewPanel]\r\nInitialView=" + std::to_string(view) + "\r\n";
}

Picture ShotAt(QuilmereMachine& m, const std::string& directory, int view, const std::string& name) {
  m.WriteSettings(OpenAt(directory, view));
  const QuilmereRun run = m.Run({kProgram}, "idle\nscreenshot " + name + "\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  return m.Shot(name);
}

// White pixels in panel columns left..right-1, panel rows top..bottom-1.
int WhiteIn(const Picture& shot, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) n += shot.At(kPanelX + x, kPanelY + y) == kWhite;
  return n;
}

TEST(QuilmereFace, ATreeTwentyFiveLevelsDeepStaysInTheTreeWindow) {
  QuilmereMachine m;
  std::string deep;
  for (char level = 'A'; level < 'A' + 25; ++level) deep += std::string(deep.empty() ? "" : "\\") + level;
  std::string host = deep;
  for (char& c : host) c = c == '\\' ? '/' : c;
  std::filesystem::create_directories(m.machine.DrivePath(host));
  std::filesystem::create_directories(m.machine.DrivePath("TEMP"));

  // Both folders are empty: right of the tree window (the divider, the file list's scroll
  // bar, the empty file list) the two screens are the same.
  const Picture shallow = ShotAt(m, "TEMP", 3, "shallow.png");
  const Picture deeper = ShotAt(m, deep, 3, "deep.png");
  ASSERT_EQ(deeper.width, 640);
  constexpr int kDivider = 196, kRight = 638, kTop = 6, kBottom = 207;
  EXPECT_EQ(DifferencesIn(shallow, deeper, kPanelX + kDivider, kPanelY + kTop, kPanelX + kRight, kPanelY + kBottom), 0)
      << "deep tree rows painted outside the tree window";
  // The tree window does show the deep rows' outline.
  EXPECT_GT(DifferencesIn(shallow, deeper, kPanelX + 31, kPanelY + 9, kPanelX + kDivider - 3, kPanelY + 204), 100);
}

TEST(QuilmereFace, WideNamesAreCutToTheirPlaceInTheIconAndListViews) {
  QuilmereMachine m;
  for (const char* folder : {"SHORT", "WIDE"}) std::filesystem::create_directories(m.machine.DrivePath(folder));
  for (const char* file : {"SHORT/A.TXT", "SHORT/README.TXT", "WIDE/MMMMMMMM.MMM", "WIDE/README.TXT"})
    std::ofstream(m.machine.DrivePath(file)) << "text\n";
  for (const char* folder : {"SHORT/A.DIR", "WIDE/MMMMMMMM.DIR"})
    std::filesystem::create_directories(m.machine.DrivePath(folder));

  // Icon view: cells 85 pixels apart, labels at +13 in the cell, 55 below its top.
  constexpr int kCell = 85, kLabelX = 13, kLabelTop = 55, kLabelBottom = 68, kCells = 7;
  const Picture icons = ShotAt(m, "WIDE", 2, "icons.png");
  const Picture plain = ShotAt(m, "SHORT", 2, "plain.png");
  for (int cell = 1; cell < kCells; ++cell) {
    const int start = cell * kCell + kLabelX;
    EXPECT_EQ(WhiteIn(icons, start - 3, kLabelTop, start, kLabelBottom), 0)
        << "a label runs into the label of cell " << cell;
  }
  // Readme's label, third after the folder, is whole beside a wide name as beside a short one.
  const int readme = 2 * kCell + kLabelX;
  EXPECT_EQ(DifferencesIn(icons, plain, kPanelX + readme, kPanelY + kLabelTop, kPanelX + readme + kCell - 3,
                          kPanelY + kLabelBottom),
            0);
  EXPECT_GT(WhiteIn(icons, readme, kLabelTop, readme + kCell, kLabelBottom), 40);
  // The wide name shows as much of itself as fits its room.
  EXPECT_GT(WhiteIn(icons, kLabelX, kLabelTop, kCell + kLabelX - 3, kLabelBottom), 150);

  // List view, second pane (C:\WIDE): the folder's name ends before its folder picture.
  constexpr int kPaneRowX = 164 + 3, kFolderX = 105, kRowTop = 9, kRowBottom = 22;
  const Picture list = ShotAt(m, "WIDE", 1, "list.png");
  EXPECT_EQ(WhiteIn(list, kPaneRowX + kFolderX - 2, kRowTop, kPaneRowX + kFolderX, kRowBottom), 0)
      << "the folder's name runs under its picture";
  EXPECT_GT(WhiteIn(list, kPaneRowX, kRowTop, kPaneRowX + kFolderX - 2, kRowBottom), 150);
}

// A trail entry dragged from the pad onto the clock stays held there, and the pointer is
// free again afterwards: a click in the file list selects the row under it.
TEST(QuilmereFace, AfterADropOnTheClockTheFileListTakesClicks) {
  QuilmereMachine m;
  const std::string script =
      "idle\nclick 300 197\nidle\n"                                                     // select C:\QUILMERE
      "move 125 130\ndown left\nmove 130 130\nmove 200 120\nidle\nmove 400 80\nidle\n"  // its trail entry
      "move 580 55\nidle\nmove 582 56\nidle\nup left\nidle\n"                           // dropped on the clock
      "click 300 223\nidle\nscreenshot after.png\nquit\n";                              // the Windows row
  const QuilmereRun run = m.Run({kProgram}, script);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const Picture after = m.Shot("after.png");
  constexpr uint32_t kBlue = 0x0000FF;
  EXPECT_EQ(after.At(600, 223), kBlue) << "the third row is selected";
  EXPECT_NE(after.At(600, 197), kBlue);
  // The clock holds the folder: its picture is gone from the panel's corner.
  EXPECT_GT(WhiteIn(after, 534, 75 - kPanelY, 630, 90 - kPanelY), 20) << "the held folder's name";
}

// The keys in the whole program: Down selects the first row of the file list, Delete hands
// the selection to the Eraser (which asks first: No keeps the file), Backspace opens the
// parent folder (remembered as the drive's directory), and a letter still opens the
// keyboard selection box.
TEST(QuilmereFace, KeysMoveTheSelectionEraseGoUpAndTypeAName) {
  QuilmereMachine m;
  std::filesystem::create_directories(m.machine.DrivePath("KEYS"));
  for (const char* file : {"KEYS/A.TXT", "KEYS/B.TXT"}) std::ofstream(m.machine.DrivePath(file)) << "text\n";
  m.WriteSettings(OpenAt("KEYS", 3));
  const QuilmereRun run = m.Run({kProgram},
                                "idle\nscreenshot rest.png\nkey Down\nidle\nscreenshot down.png\n"
                                "key Delete\nidle\nscreenshot erase.png\nclick 400 265\nidle\n"
                                "key Backspace\nidle\nscreenshot up.png\n"
                                "key A\nidle\nscreenshot typed.png\nkey Escape\nidle\n"
                                "hold alt\nkey F4\nrelease alt\nidle\nkey Enter\nwait 3000\n"
                                "screenshot skipped.png\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(m.Has("skipped.png"));
  const Picture rest = m.Shot("rest.png");
  const Picture down = m.Shot("down.png");
  constexpr uint32_t kBlue = 0x0000FF;
  EXPECT_NE(rest.At(600, 197), kBlue);
  EXPECT_EQ(down.At(600, 197), kBlue) << "Down selects the first file";
  // The Eraser's question over the view, answered No: the file stays.
  EXPECT_GT(DifferencesIn(down, m.Shot("erase.png"), 120, 160, 530, 290), 5000);
  EXPECT_TRUE(std::filesystem::exists(m.machine.DrivePath("KEYS/A.TXT")));
  // A letter opens the keyboard selection box over the slate.
  EXPECT_GT(DifferencesIn(m.Shot("up.png"), m.Shot("typed.png"), 235, 85, 410, 180), 3000);
  // Backspace went up to C:'s root, which the drive remembers.
  EXPECT_NE(m.Settings().find("[DriveDirectory]\r\nC=\r\n"), std::string::npos) << m.Settings();
}

}  // namespace
