// Rename and New Folder as a user meets them: a selection dragged from the trail onto the
// clock stays held there, the command pad's Rename renames it by a wildcard pattern (its note
// going along), and the clock lets go of it; New Folder makes a folder in the view's current
// directory that the tree and the file list then show.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "quilmere_run.h"

namespace {

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";

// Over the frame at (0, 0): the tree's "Docs", the file list's first and second rows, the
// note dialog's Save button, the trail's third entry, the clock, the slider, the command
// pad's Rename button and the function button panel's New Folder button.
constexpr const char* kOpenDocs = "idle\ndblclick 75 210\nidle\n";
constexpr const char* kNoteOnFirstRow = "click 300 197 right\nidle\ntype \"kept note\"\nidle\nclick 242 310\nidle\n";
constexpr const char* kSelectFirstTwo = "click 300 197\nidle\nhold shift\nclick 300 210\nrelease shift\nidle\n";
constexpr const char* kTrailToClock = "drag 215 131 580 50\nidle\n";
constexpr const char* kSlider = "click 550 122\nidle\n";
constexpr const char* kRename = "click 366 158\nidle\n";
constexpr const char* kNewFolder = "click 608 157\nidle\n";

// Screen areas: the clock's picture, the Rename button, and the bands of the tree's and the
// file list's rows below those the root shows at the start.
struct Area {
  int left, top, width, height;
};
constexpr Area kClock{532, 28, 98, 63};
constexpr Area kRenameButton{320, 145, 92, 26};
constexpr Area kTreeFifthRow{45, 244, 140, 11};
constexpr Area kListFourthRow{230, 231, 120, 11};

int Differences(const Picture& a, const Picture& b, const Area& r) {
  return DifferencesIn(a, b, r.left, r.top, r.left + r.width, r.top + r.height);
}

bool Blank(const Picture& s, const Area& r) {
  for (int y = r.top; y < r.top + r.height; ++y)
    for (int x = r.left; x < r.left + r.width; ++x)
      if (s.At(x, y) != s.At(r.left, r.top)) return false;
  return true;
}

// Every notes file of drive C: in one text, lower case, to look for names and notes in.
std::string NotesOfDriveC(const QuilmereMachine& m) {
  std::string all;
  const std::string folder = m.machine.DrivePath("QUILMERE/NOTES");
  if (!std::filesystem::exists(folder)) return all;
  for (const auto& file : std::filesystem::directory_iterator(folder)) all += ReadText(file.path().string());
  for (char& c : all) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return all;
}

TEST(QuilmereRename, AHeldSelectionIsRenamedByAPatternWithItsNoteAndTheClockLetsGo) {
  QuilmereMachine m;
  std::filesystem::create_directories(m.machine.DrivePath("DOCS"));
  std::ofstream(m.machine.DrivePath("DOCS/A.TXT")) << "alpha\n";
  std::ofstream(m.machine.DrivePath("DOCS/B.TXT")) << "beta\n";
  std::ofstream(m.machine.DrivePath("DOCS/C.DOC")) << "gamma\n";
  // Two Enters answer the two "Rename ... to ...?" questions with Yes.
  const std::string script = std::string(kOpenDocs) + kNoteOnFirstRow + "screenshot clock.png\n" + kSelectFirstTwo +
                             kTrailToClock + kSlider + "screenshot held.png\n" + kRename +
                             "type \"*.bak\"\nidle\nscreenshot namebox.png\nkey Enter\nidle\n"
                             "screenshot question.png\nkey Enter\nidle\nkey Enter\nidle\n"
                             "screenshot renamed.png\n" +
                             kSlider + "screenshot again.png\nquit\n";
  const QuilmereRun run = m.Run({kProgram}, script);
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  EXPECT_EQ(ReadText(m.machine.DrivePath("DOCS/A.BAK")), "alpha\n");
  EXPECT_EQ(ReadText(m.machine.DrivePath("DOCS/B.BAK")), "beta\n");
  EXPECT_FALSE(std::filesystem::exists(m.machine.DrivePath("DOCS/A.TXT")));
  EXPECT_FALSE(std::filesystem::exists(m.machine.DrivePath("DOCS/B.TXT")));
  EXPECT_EQ(ReadText(m.machine.DrivePath("DOCS/C.DOC")), "gamma\n") << "an entry not selected keeps its name";
  const std::string notes = NotesOfDriveC(m);
  EXPECT_NE(notes.find("kept note"), std::string::npos);
  EXPECT_NE(notes.find("a.bak"), std::string::npos) << "the note follows its file";
  EXPECT_EQ(notes.find("a.txt"), std::string::npos);

  const Picture clock = m.Shot("clock.png");
  const Picture held = m.Shot("held.png");
  const Picture question = m.Shot("question.png");
  const Picture renamed = m.Shot("renamed.png");
  const Picture again = m.Shot("again.png");
  // The clock holds the selection until the rename has changed its names, then shows the
  // time again.
  EXPECT_GT(Differences(clock, held, kClock), kClock.width * kClock.height / 4);
  EXPECT_EQ(Differences(clock, renamed, kClock), 0);
  // The name box and the first question came up over the panels; the run rolled the command
  // pad back, and rolled out again it has nothing left to rename.
  EXPECT_GT(Differences(held, m.Shot("namebox.png"), kRenameButton), 0);
  EXPECT_GT(Differences(held, question, Area{200, 180, 300, 80}), 0);
  EXPECT_EQ(Differences(clock, renamed, Area{10, 105, 500, 70}), 0) << "the pad is back";
  EXPECT_GT(Differences(held, again, kRenameButton), 0) << "Rename is disabled";
}

TEST(QuilmereRename, AFolderHeldFromTheTrailIsRenamedAndTheTreeShowsItsNewName) {
  QuilmereMachine m;
  std::filesystem::create_directories(m.machine.DrivePath("DOCS"));
  std::ofstream(m.machine.DrivePath("DOCS/A.TXT")) << "alpha\n";
  // Docs chosen in the root's file list is the trail's second entry; its drag reaches the
  // clock in one long step from the slate's edge.
  const std::string script = std::string("idle\nclick 300 197\nidle\nscreenshot chosen.png\n") +
                             "drag 124 131 580 50\nidle\nscreenshot held.png\n" + kSlider + kRename +
                             "type \"papers\"\nidle\nkey Enter\nidle\nkey Enter\nidle\nscreenshot renamed.png\nquit\n";
  const QuilmereRun run = m.Run({kProgram}, script);
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  EXPECT_EQ(ReadText(m.machine.DrivePath("PAPERS/A.TXT")), "alpha\n");
  EXPECT_FALSE(std::filesystem::exists(m.machine.DrivePath("DOCS")));
  const Picture chosen = m.Shot("chosen.png");
  const Picture renamed = m.Shot("renamed.png");
  EXPECT_GT(Differences(chosen, m.Shot("held.png"), kClock), kClock.width * kClock.height / 4);
  EXPECT_EQ(Differences(chosen, renamed, kClock), 0);
  // Papers takes Docs' place as the tree's and the list's first folder.
  EXPECT_GT(Differences(chosen, renamed, Area{60, 205, 80, 11}), 0);
  EXPECT_GT(Differences(chosen, renamed, Area{245, 192, 80, 11}), 0);
}

TEST(QuilmereRename, NewFolderMakesAFolderTheTreeAndTheListShowAndCancelMakesNone) {
  QuilmereMachine m;
  const std::string script = std::string("idle\nscreenshot root.png\n") + kNewFolder +
                             "type \"other\"\nidle\nkey Escape\nidle\n" + kNewFolder +
                             "type \"projects\"\nidle\nscreenshot namebox.png\nkey Enter\nidle\n"
                             "screenshot created.png\nquit\n";
  const QuilmereRun run = m.Run({kProgram}, script);
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  EXPECT_TRUE(std::filesystem::is_directory(m.machine.DrivePath("PROJECTS")));
  EXPECT_FALSE(std::filesystem::exists(m.machine.DrivePath("OTHER"))) << "a cancelled name box makes nothing";
  const Picture root = m.Shot("root.png");
  const Picture created = m.Shot("created.png");
  EXPECT_GT(Differences(root, m.Shot("namebox.png"), Area{240, 90, 160, 80}), 0);
  // The root's three folders fill the rows below C:\ at the start; Projects adds a row to the
  // tree and to the file list.
  EXPECT_TRUE(Blank(root, kTreeFifthRow));
  EXPECT_TRUE(Blank(root, kListFourthRow));
  EXPECT_FALSE(Blank(created, kTreeFifthRow));
  EXPECT_FALSE(Blank(created, kListFourthRow));
}

}  // namespace
