// A Program Manager group file opened from the file list as a user meets it: the group
// dialog comes up over the frame with the group's name, and closing it leaves the screen as
// it was where nothing else changed.
#include <gtest/gtest.h>

#include <filesystem>

#include "quilmere_run.h"

namespace {

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
constexpr const char* kCloseYes = "hold alt\nkey F4\nrelease alt\nidle\nkey Enter\nwait 3000\nscreenshot skipped.png\n";

TEST(QuilmereGroup, AGroupFileOpensInTheGroupDialogAndCancelLeavesNoTrace) {
  QuilmereMachine m;
  m.MakeProgramManagerTheShell();
  std::filesystem::copy_file(GROUP_FILE, m.machine.DrivePath("MAIN.GRP"));
  // The file list of C:\ shows Quilmere, Temp, Windows and then Main.grp; a double click on
  // it opens the group, whose Cancel button stands at (400, 333) over the frame at (0, 0).
  const QuilmereRun run = m.Run({kProgram}, std::string("idle\nscreenshot before.png\ndblclick 270 236\nidle\n"
                                                        "screenshot group.png\nclick 400 333\nidle\n"
                                                        "screenshot after.png\n") +
                                                kCloseYes);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(m.Has("skipped.png"));
  const Picture before = m.Shot("before.png");
  const Picture group = m.Shot("group.png");
  const Picture after = m.Shot("after.png");
  // The dialog's place: (frame left + 93, caption + 61), 464 x 289.
  EXPECT_GT(DifferencesIn(before, group, 100, 100, 550, 360), 20000) << "no group dialog";
  // Where it stood, the storage slate and the tree are drawn again; the bundle now shows the
  // opened file in its trail and the file list keeps it selected.
  EXPECT_EQ(DifferencesIn(before, after, 93, 79, 460, 98), 0);
  EXPECT_EQ(DifferencesIn(before, after, 93, 185, 200, 368), 0);
}

// The group an installation made: Ondraset has the Program Manager of a new machine make
// "Fernwick Demo", and Quilmere opens its group file with the item and the item's icon.
TEST(QuilmereGroup, TheGroupOndrasetMadeOpensWithItsItemsIcon) {
  QuilmereMachine m;
  const QuilmereRun install =
      m.Run({"C:\\QUILMERE\\ONDRASET.EXE"}, "idle\nclick 168 163\nidle\nhold alt\nkey F4\nrelease alt\nidle\n");
  ASSERT_EQ(install.exitCode, 0) << install.errors;
  // Where the file list of C:\ shows it in the test above.
  std::filesystem::copy_file(m.machine.DrivePath("WINDOWS/FWDEMO.GRP"), m.machine.DrivePath("MAIN.GRP"));
  m.MakeProgramManagerTheShell();
  const QuilmereRun run = m.Run(
      {kProgram}, std::string("idle\ndblclick 270 236\nidle\nscreenshot group.png\nclick 400 333\nidle\n") + kCloseYes);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const Picture group = m.Shot("group.png");
  // The first well of the list (the dialog at (93, 80)) holds the item's icon: its colours,
  // not the dark blue of an empty well.
  EXPECT_GT(ColoursIn(group, 160, 122, 194, 156), 4);
  // The item's title under it.
  EXPECT_GT(ColoursIn(group, 130, 162, 225, 178), 1);
}

}  // namespace
