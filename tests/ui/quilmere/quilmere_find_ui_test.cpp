// File Find, Sort Folder and View Panel as a user meets them: the command pad rolled out
// with the slider, a pattern typed and searched for, the hit double-clicked and shown in the
// view panel; a new default sort type and a tree look-ahead chosen in the pop-ups and
// written to the settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "quilmere_run.h"

namespace {

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
// The frame stands at (0, 0) with a caption of this height; the dialogs are placed from the
// top-left of its client area.
constexpr int kCaption = 20;
constexpr int kSliderX = 550, kSliderY = 120;  // rolls the command pad out and in
constexpr int kFindX = 160, kFindY = 158;      // the command pad's File Find
constexpr int kSortX = 466, kSortY = 123;      // Sort Folder
constexpr int kViewX = 466, kViewY = 158;      // View Panel
// The find dialog at (93, 16): Start at (113, 328), 78 x 33; the result rows, 13 pixels
// high, from (16, 126), 404 wide.
constexpr int kFindLeft = 93, kFindTop = kCaption + 16;
constexpr int kStartX = kFindLeft + 113 + 39, kStartY = kFindTop + 328 + 16;
constexpr int kRowsLeft = kFindLeft + 16, kRowsTop = kFindTop + 126, kRowsWidth = 404, kRowHeight = 13;
// The list view's first row and the one below it.
constexpr int kListLeft = 226, kListRight = 630, kListRowTop = 190;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlue = 0x0000FF;

std::string Click(int x, int y) {
  return "click " + std::to_string(x) + " " + std::to_string(y) + "\nidle\nwait 300\n";
}

int Count(const Picture& shot, uint32_t colour, int left, int top, int right, int bottom) {
  int found = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) found += shot.At(x, y) == colour;
  return found;
}

int WhiteInRow(const Picture& shot, int row) {
  const int top = kRowsTop + row * kRowHeight;
  return Count(shot, kWhite, kRowsLeft, top, kRowsLeft + kRowsWidth, top + kRowHeight);
}

TEST(QuilmereFind, ADoubleClickedHitIsShownSelectedInItsDirectory) {
  QuilmereMachine m;
  std::filesystem::create_directories(m.machine.DrivePath("WORK/DEEP"));
  std::ofstream(m.machine.DrivePath("WORK/DEEP/TARGET.TXT"), std::ios::binary) << "found me";
  const int fileRowY = kRowsTop + kRowHeight + kRowHeight / 2;
  const QuilmereRun run =
      m.Run({kProgram}, "idle\nwait 300\nscreenshot before.png\n" + Click(kSliderX, kSliderY) + Click(kFindX, kFindY) +
                            "type \"target.txt\"\nidle\nscreenshot typed.png\n" + Click(kStartX, kStartY) +
                            "screenshot hits.png\ndblclick 150 " + std::to_string(fileRowY) +
                            "\nidle\nwait 300\nscreenshot opened.png\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const Picture before = m.Shot("before.png");
  const Picture typed = m.Shot("typed.png");
  const Picture hits = m.Shot("hits.png");
  const Picture opened = m.Shot("opened.png");
  ASSERT_EQ(hits.width, 640);
  ASSERT_EQ(opened.width, 640);

  // Before the search the list is empty; after it the heading and the file stand in the
  // first two rows and nothing below them.
  EXPECT_EQ(WhiteInRow(typed, 0) + WhiteInRow(typed, 1), 0);
  EXPECT_GT(WhiteInRow(hits, 0), 20) << "no directory heading";
  EXPECT_GT(WhiteInRow(hits, 1), 20) << "no file row";
  EXPECT_EQ(WhiteInRow(hits, 2), 0);

  // The view panel now lists C:\WORK\DEEP: its one entry, highlighted, and nothing under
  // it, where at the start the root's folders stood unselected.
  const int rowBottom = kListRowTop + kRowHeight;
  EXPECT_EQ(Count(before, kBlue, kListLeft, kListRowTop, kListRight, rowBottom), 0);
  EXPECT_GT(Count(opened, kBlue, kListLeft, kListRowTop, kListRight, rowBottom), (kListRight - kListLeft) * 6);
  EXPECT_GT(Count(opened, kWhite, kListLeft, kListRowTop, kListRight, rowBottom), 20);
  EXPECT_GT(Count(before, kWhite, kListLeft, rowBottom, kListRight, rowBottom + kRowHeight), 20);
  EXPECT_EQ(Count(opened, kWhite, kListLeft, rowBottom, kListRight, rowBottom + kRowHeight), 0);
}

TEST(QuilmereFind, TheSortAndTreeModePopUpsWriteTheirSettings) {
  QuilmereMachine m;
  // Sort dialog at (259, 73): Default at (13, 33); its pop-up at (284, 133): size at
  // (13, 103); buttons 100 x 33. Views dialog at (259, 111): tree at (13, 103); Tree Mode
  // pop-up at (229, 137): No at (95, 69), 78 x 33.
  const std::string script = "idle\nwait 300\n" + Click(kSliderX, kSliderY) + Click(kSortX, kSortY) +
                             Click(259 + 63, kCaption + 73 + 33 + 16) + Click(284 + 63, kCaption + 133 + 103 + 16) +
                             Click(kSliderX, kSliderY) + Click(kViewX, kViewY) +
                             Click(259 + 63, kCaption + 111 + 103 + 16) +
                             Click(229 + 95 + 39, kCaption + 137 + 69 + 16) + "quit\n";
  const QuilmereRun run = m.Run({kProgram}, script);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::string settings = m.Settings();
  EXPECT_NE(settings.find("[ViewPanel]"), std::string::npos) << settings;
  EXPECT_NE(settings.find("DefaultSortType=5"), std::string::npos) << settings;
  EXPECT_NE(settings.find("[Tree Look Ahead]"), std::string::npos) << settings;
  EXPECT_NE(settings.find("State=0"), std::string::npos) << settings;
}

TEST(QuilmereFind, ThreeHundredHitsInAFolderOfThreeHundredFoldersAreAllListed) {
  QuilmereMachine m;
  std::filesystem::create_directories(m.machine.DrivePath("WORK"));
  for (int i = 0; i < 300; ++i) {
    std::filesystem::create_directories(m.machine.DrivePath("MANY/SUB" + std::to_string(i)));
    std::ofstream(m.machine.DrivePath("WORK/H" + std::to_string(i) + ".HIT"), std::ios::binary);
  }
  const QuilmereRun run = m.Run({kProgram}, "idle\nwait 300\n" + Click(kSliderX, kSliderY) + Click(kFindX, kFindY) +
                                                "type \"*.hit\"\nidle\n" + Click(kStartX, kStartY) +
                                                "wait 1000\nidle\nscreenshot hits.png\n"
                                                "quit\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  // The last rows of the list, scrolled to its end, are hits.
  const Picture hits = m.Shot("hits.png");
  ASSERT_EQ(hits.width, 640);
  EXPECT_GT(WhiteInRow(hits, 14), 20) << "no hit in the last row";
}

}  // namespace
