// The panels as a user meets them: a folder and a file dragged from the bundle's trail onto
// the storage slate's free area stay parked there from one run to the next and leave it when
// dragged to its removal zone; a trail entry dragged onto the clock panel is held there, with
// Select All and New Folder disabled, until it is dragged out onto a drive, which copies it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <vector>

#include "quilmere_run.h"

namespace {

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
constexpr const char* kCloseYes = "hold alt\nkey F4\nrelease alt\nidle\nkey Enter\nwait 3000\nscreenshot skipped.png\n";
// Over the frame at (0, 0): the tree's "Docs", the file list's first row (A.TXT), the trail's
// second and third entries (Docs, A.txt), the slate's free area right of its fifth slot, the
// slate's fifth slot, its first item (drive C:), its removal zone and the clock panel.
constexpr const char* kOpenDocsAndPickA = "idle\ndblclick 75 210\nidle\nclick 300 197\nidle\n";
constexpr const char* kTrailFolder = "124 131";
constexpr const char* kTrailFile = "215 131";
constexpr const char* kSlateFreeArea = "440 60";
constexpr const char* kSlateFifthSlot = "397 50";
constexpr const char* kSlateDriveC = "33 50";
constexpr const char* kSlateRemovalZone = "490 40";
constexpr const char* kClock = "580 50";

// The inside of the slate's fifth item well, of the clock's picture and of the Select All
// button, in screen pixels.
struct Area {
  int left, top, right, bottom;
};
constexpr Area kFifthWell{382, 37, 412, 67};
constexpr Area kClockPicture{534, 30, 630, 70};
constexpr Area kSelectAll{534, 143, 578, 172};

std::string Drag(const char* from, const char* to) { return std::string("drag ") + from + " " + to + "\nidle\n"; }

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

int DistinctColours(const Picture& s, const Area& a) { return ColoursIn(s, a.left, a.top, a.right, a.bottom); }

int Differences(const Picture& a, const Picture& b, const Area& area) {
  return DifferencesIn(a, b, area.left, area.top, area.right, area.bottom);
}

class QuilmerePanels : public ::testing::Test {
 protected:
  void SetUp() override {
    m.MakeProgramManagerTheShell();
    std::filesystem::create_directories(m.machine.DrivePath("DOCS"));
    std::ofstream(m.machine.DrivePath("DOCS/A.TXT")) << "alpha\n";
    std::ofstream(m.machine.DrivePath("DOCS/B.TXT")) << "beta\n";
  }
  QuilmereMachine m;
};

TEST_F(QuilmerePanels, AFolderAndAFileParkedOnTheSlateAreThereAfterARestartUntilDraggedOff) {
  // Drives and applets fill four slots: the fifth is the empty well until a folder is parked.
  QuilmereRun run =
      m.Run({kProgram}, std::string(kOpenDocsAndPickA) + "screenshot empty.png\n" + Drag(kTrailFolder, kSlateFreeArea) +
                            Drag(kTrailFile, kSlateFreeArea) + Drag(kTrailFolder, kSlateFreeArea) + kCloseYes);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(m.Has("skipped.png"));
  std::string settings = Upper(m.Settings());
  EXPECT_NE(settings.find("[STORAGE SLATE FOLDERS]\r\nFOLDER1=C:\\DOCS\r\n"), std::string::npos) << settings;
  EXPECT_EQ(settings.find("FOLDER2="), std::string::npos) << "the same folder dropped again is parked once";
  EXPECT_NE(settings.find("[STORAGE SLATE FILES]\r\nFILE1=C:\\DOCS\\A.TXT\r\n"), std::string::npos) << settings;

  // The next run shows the folder in the fifth slot; dragged to the removal zone it goes.
  run = m.Run({kProgram}, std::string("idle\nscreenshot restarted.png\n") + Drag(kSlateFifthSlot, kSlateRemovalZone) +
                              "screenshot removed.png\n" + kCloseYes);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_LE(DistinctColours(m.Shot("empty.png"), kFifthWell), 2);
  EXPECT_GT(DistinctColours(m.Shot("restarted.png"), kFifthWell), 2) << "the parked folder's icon";
  settings = Upper(m.Settings());
  EXPECT_EQ(settings.find("FOLDER1="), std::string::npos) << settings;
  EXPECT_NE(settings.find("FILE1=C:\\DOCS\\A.TXT"), std::string::npos) << "the file moves up and stays" << settings;
  EXPECT_GT(DistinctColours(m.Shot("removed.png"), kFifthWell), 2) << "the parked file moved into the fifth slot";
}

TEST_F(QuilmerePanels, ATrailEntryDroppedOnTheClockIsHeldThereUntilDraggedOntoADrive) {
  const QuilmereRun run = m.Run({kProgram}, std::string(kOpenDocsAndPickA) + "screenshot clock.png\n" +
                                                Drag(kTrailFile, kClock) + "screenshot held.png\n" +
                                                Drag(kClock, kSlateDriveC) + "screenshot let-go.png\n" + kCloseYes);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const Picture clock = m.Shot("clock.png");
  const Picture held = m.Shot("held.png");
  const Picture letGo = m.Shot("let-go.png");
  // The held item's well and name replace the landscape; Select All is disabled meanwhile.
  EXPECT_GT(Differences(clock, held, kClockPicture), 1000);
  EXPECT_GT(Differences(clock, held, kSelectAll), 100);
  // Dragged out onto drive C: the held file is copied there and the clock shows again.
  EXPECT_EQ(ReadText(m.machine.DrivePath("A.TXT")), "alpha\n");
  EXPECT_EQ(ReadText(m.machine.DrivePath("DOCS/A.TXT")), "alpha\n");
  EXPECT_EQ(Differences(clock, letGo, kSelectAll), 0);
  EXPECT_LT(Differences(clock, letGo, kClockPicture), 200) << "the landscape again (the minutes may differ)";
}

}  // namespace
