// Real home folders as a user meets them: symbolic links that lead out of the drive, links
// that lead back into the folder they lie in, and one host folder under two drive letters.
// Nothing outside the drive is touched, every walk ends, and a file is never its own target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "quilmere_run.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
constexpr const char* kCloseYes = "hold alt\nkey F4\nrelease alt\nidle\nkey Enter\nwait 3000\nquit\n";

// Screen places, with the frame at (0, 0), as in the shredder's tests: the "Work" folder in
// the list at the root, the list's rows once it is open, the slate items of drive C: and of
// the shredder.
constexpr const char* kOpenWork = "dblclick 262 236\nidle\n";
constexpr const char* kSelectFirstTwo = "drag 270 197 270 210\nwait 800\nidle\n";
constexpr const char* kSelectFirst = "click 270 197\nwait 800\nidle\n";
constexpr const char* kDriveCItem = "33 50";
constexpr const char* kShredderItem = "124 50";
constexpr const char* kDriveDItem = "124 50";  // on a machine with a drive D:, before the shredder

// Presses the trail's last entry and carries it over to `item`, then releases it there.
std::string DragTrailTo(const std::string& item, const std::string& keys = "") {
  std::string hold = keys.empty() ? "" : "hold " + keys + "\n";
  std::string release = keys.empty() ? "" : "release " + keys + "\n";
  return hold + "move 214 133\ndown left\nmove 222 136\nidle\nmove 200 110\nidle\nmove 150 70\nidle\n" + "move " +
         item + "\nidle\nup left\n" + release + "idle\n";
}

struct LinkMachine {
  QuilmereMachine m;
  explicit LinkMachine(const std::string& machineIni = "") : m(machineIni) {
    m.MakeProgramManagerTheShell();
    fs::create_directories(m.machine.DrivePath("WORK"));
    // A folder of the host outside the drive, with a file the user keeps there.
    fs::create_directories(m.machine.dir.Path("outside"));
    std::ofstream(m.machine.dir.Path("outside/SECRET.TXT"), std::ios::binary) << "outside";
  }
  void Put(const std::string& relative, const std::string& contents) const {
    fs::create_directories(fs::path(m.machine.DrivePath(relative)).parent_path());
    std::ofstream(m.machine.DrivePath(relative), std::ios::binary) << contents;
  }
  void Link(const std::string& target, const std::string& relative) const {
    fs::create_symlink(target, m.machine.DrivePath(relative));
  }
  bool Exists(const std::string& relative) const { return fs::exists(m.machine.DrivePath(relative)); }
  bool IsLink(const std::string& relative) const { return fs::is_symlink(m.machine.DrivePath(relative)); }
  std::string Outside() const { return ReadText(m.machine.dir.Path("outside/SECRET.TXT")); }
};

TEST(QuilmereLinks, TheShredderTouchesNothingBeyondLinksOutOfTheDrive) {
  LinkMachine d;
  d.Link(d.m.machine.dir.Path("outside"), "WORK/OUT");
  d.Link(d.m.machine.dir.Path("outside/SECRET.TXT"), "WORK/LINK.TXT");
  d.Put("WORK/MINE.TXT", "mine");
  // The list shows the folder Out, then Link.txt and Mine.txt; all three go onto the
  // shredder. Link.txt is confirmed, cannot be opened ("Access denied", Okay) and is kept
  // (Okay); Mine.txt is confirmed and shredded; at the end the user learns that Out was
  // left out.
  const QuilmereRun run = d.m.Run({kProgram}, std::string(kOpenWork) + "drag 270 197 270 223\nwait 800\nidle\n" +
                                                  DragTrailTo(kShredderItem) +
                                                  "key Enter\nidle\nwait 1000\nidle\n"  // Yes to Link.txt
                                                  "key Enter\nidle\nwait 1000\nidle\n"  // Access denied
                                                  "key Enter\nidle\nwait 1000\nidle\n"  // it was not shredded
                                                  "key Enter\nidle\nwait 1500\nidle\n"  // Yes to Mine.txt
                                                  "screenshot note.png\nkey Enter\nidle\nscreenshot after.png\n" +
                                                  kCloseYes);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(d.Outside(), "outside") << "nothing beyond the links is overwritten or deleted";
  EXPECT_FALSE(d.Exists("WORK/MINE.TXT")) << "what lies on the drive is shredded";
  EXPECT_TRUE(d.IsLink("WORK/OUT"));
  EXPECT_TRUE(d.IsLink("WORK/LINK.TXT"));
  // The user was told what was left out, over the frame.
  EXPECT_GT(DifferencesIn(d.m.Shot("note.png"), d.m.Shot("after.png"), 120, 160, 520, 290), 10000);
}

TEST(QuilmereLinks, ACopyOfAFolderWithLinkLoopsEndsAndLeavesTheLinksOut) {
  LinkMachine d;
  d.Put("WORK/SRC/A.TXT", "alpha");
  // ln -s . a; ln -s . b; ln -s . c, a link to the host's root and one out of the drive.
  d.Link(".", "WORK/SRC/A");
  d.Link(".", "WORK/SRC/B");
  d.Link(".", "WORK/SRC/C");
  d.Link("/", "WORK/SRC/ROOT");
  d.Link(d.m.machine.dir.Path("outside"), "WORK/SRC/OUT");
  d.Put("WORK/SRC/SUB/B.TXT", "beta");
  d.Link("..", "WORK/SRC/SUB/UP");
  // Work holds only Src: it is the first row, copied onto drive C:.
  const QuilmereRun run = d.m.Run({kProgram}, std::string(kOpenWork) + kSelectFirst + DragTrailTo(kDriveCItem) +
                                                  "wait 1500\nidle\nscreenshot note.png\nkey Enter\nidle\n"
                                                  "screenshot after.png\n" +
                                                  kCloseYes);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(ReadText(d.m.machine.DrivePath("SRC/A.TXT")), "alpha");
  EXPECT_EQ(ReadText(d.m.machine.DrivePath("SRC/SUB/B.TXT")), "beta");
  for (const char* left : {"SRC/A", "SRC/B", "SRC/C", "SRC/ROOT", "SRC/OUT", "SRC/SUB/UP"})
    EXPECT_FALSE(d.Exists(left)) << left << " is a link the walk does not follow";
  EXPECT_EQ(d.Outside(), "outside");
  EXPECT_GT(DifferencesIn(d.m.Shot("note.png"), d.m.Shot("after.png"), 120, 160, 520, 290), 10000);
}

TEST(QuilmereLinks, AMoveLeavesAFolderLinkedOutsideTheDriveWhereItIs) {
  LinkMachine d;
  d.Link(d.m.machine.dir.Path("outside"), "WORK/OUT");
  d.Put("WORK/MINE.TXT", "mine");
  // Out and Mine.txt moved onto drive C: with Ctrl held.
  const QuilmereRun run =
      d.m.Run({kProgram}, std::string(kOpenWork) + kSelectFirstTwo + DragTrailTo(kDriveCItem, "ctrl") +
                              "wait 1500\nidle\nkey Enter\nidle\n" + kCloseYes);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(d.Outside(), "outside") << "the folder beyond the link is not emptied";
  EXPECT_FALSE(d.Exists("OUT"));
  EXPECT_TRUE(d.IsLink("WORK/OUT"));
  EXPECT_EQ(ReadText(d.m.machine.DrivePath("MINE.TXT")), "mine");
  EXPECT_FALSE(d.Exists("WORK/MINE.TXT"));
}

TEST(QuilmereLinks, AttributesAreNeverChangedThroughALinkOutOfTheDrive) {
  LinkMachine d;
  d.Link(d.m.machine.dir.Path("outside/SECRET.TXT"), "WORK/LINK.TXT");
  const QuilmereRun run = d.m.Run({"dos", "attrib", "+R", "C:\\WORK\\LINK.TXT"}, "");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.errors.find("LINK.TXT"), std::string::npos) << run.errors;
  EXPECT_NE(fs::status(d.m.machine.dir.Path("outside/SECRET.TXT")).permissions() & fs::perms::owner_write,
            fs::perms::none)
      << "the file outside stays writable";
}

TEST(QuilmereLinks, AMoveOntoTheSameFolderUnderAnotherDriveLetterIsRefused) {
  // D: is C:\Work under a second letter.
  LinkMachine d("[Drives]\nC=drive_c\nD=drive_c/WORK\n");
  d.Put("WORK/MINE.TXT", "mine");
  // Work holds only Mine.txt; moved onto D: with Ctrl held, it would land on itself.
  const QuilmereRun run =
      d.m.Run({kProgram}, std::string(kOpenWork) + kSelectFirst + DragTrailTo(kDriveDItem, "ctrl") +
                              "screenshot refused.png\nkey Enter\nidle\nwait 1500\nidle\n" + kCloseYes);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(ReadText(d.m.machine.DrivePath("WORK/MINE.TXT")), "mine") << "the only copy stays";
}

TEST(QuilmereLinks, TheShredderAsksAboutAFileWithOtherNamesEvenAfterAll) {
  LinkMachine d;
  d.Put("WORK/A_PLAIN.TXT", "plain");
  d.Put("WORK/B_LINKED.TXT", "linked");
  // The same file under a second name, elsewhere on the drive.
  fs::create_hard_link(d.m.machine.DrivePath("WORK/B_LINKED.TXT"), d.m.machine.DrivePath("KEPT.TXT"));
  // All to the confirmation of A_plain.txt; then No to the question about B_linked.txt's
  // other names, which All does not answer.
  const QuilmereRun run = d.m.Run({kProgram}, std::string(kOpenWork) + kSelectFirstTwo + DragTrailTo(kShredderItem) +
                                                  "click 321 266\nidle\nwait 1500\nidle\n"
                                                  "screenshot names.png\nclick 400 266\nidle\nwait 1500\nidle\n"
                                                  "screenshot after.png\n" +
                                                  kCloseYes);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(d.Exists("WORK/A_PLAIN.TXT"));
  EXPECT_EQ(ReadText(d.m.machine.DrivePath("KEPT.TXT")), "linked") << "the other name still shows the file";
  EXPECT_TRUE(d.Exists("WORK/B_LINKED.TXT")) << "No leaves it";
  EXPECT_GT(DifferencesIn(d.m.Shot("names.png"), d.m.Shot("after.png"), 120, 160, 520, 290), 10000);
}

TEST(QuilmereLinks, AMoveOfATreeTooDeepForDosPathsIsRefusedBeforeAnythingIsMade) {
  LinkMachine d;
  std::string levels = "WORK/DEEP";
  for (int i = 0; i < 45; ++i) levels += "/LEVEL";
  d.Put(levels + "/BOTTOM.TXT", "bottom");
  // Work holds only Deep: moved onto drive C: with Ctrl held.
  const QuilmereRun run = d.m.Run({kProgram}, std::string(kOpenWork) + kSelectFirst + DragTrailTo(kDriveCItem, "ctrl") +
                                                  "wait 1000\nidle\nkey Enter\nidle\nwait 1000\nidle\n" + kCloseYes);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(d.Exists("DEEP")) << "not one folder is made";
  EXPECT_EQ(ReadText(d.m.machine.DrivePath(levels + "/BOTTOM.TXT")), "bottom");
}

}  // namespace
