// The shredder and the eraser as a user meets them: files selected in the view, their trail
// entry dragged onto the applet's item on the storage slate, each entry confirmed in the
// message dialog, and what was confirmed gone from the disk while what was declined stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "quilmere_run.h"

namespace {

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
constexpr const char* kCloseYes = "hold alt\nkey F4\nrelease alt\nidle\nkey Enter\nwait 3000\n";

// Screen places, with the frame at (0, 0): the "Work" folder in the list at the root, the
// list's first two rows once it is open, the trail's last entry on the pad, the slate items
// of the shredder and the eraser (80 pixels apart after the drive C:), and the No button of a
// question.
constexpr const char* kOpenWork = "dblclick 262 236\nidle\n";
constexpr const char* kSelectFirstTwo = "drag 270 197 270 210\nwait 800\nidle\n";
constexpr const char* kShredderItem = "124 50";
constexpr const char* kEraserItem = "304 50";
constexpr const char* kNoButton = "click 400 266\nidle\n";

// Presses the trail's last entry and carries it over to `item` in small steps, as a hand
// does, then releases it there.
std::string DragTrailTo(const std::string& item) {
  return "move 214 133\ndown left\nmove 222 136\nidle\nmove 200 110\nidle\nmove 150 70\nidle\n"
         "move " +
         item + "\nidle\nscreenshot dropped.png\nup left\nidle\nscreenshot question.png\n";
}

struct DropMachine {
  QuilmereMachine m;
  DropMachine() {
    m.MakeProgramManagerTheShell();
    std::filesystem::create_directories(m.machine.DrivePath("WORK"));
  }
  void Put(const std::string& relative, const std::string& contents) const {
    std::ofstream(m.machine.DrivePath(relative), std::ios::binary) << contents;
  }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(m.machine.DrivePath(relative)); }
};

TEST(QuilmereShredder, ADropShredsWhatIsConfirmedAndKeepsWhatIsDeclined) {
  DropMachine d;
  d.Put("WORK/KEEP.TXT", "keep");
  d.Put("WORK/SECRET.TXT", std::string(5000, 's'));
  // The list shows Keep.txt, then Secret.txt.
  const QuilmereRun run = d.m.Run({kProgram}, std::string(kOpenWork) + kSelectFirstTwo + DragTrailTo(kShredderItem) +
                                                  kNoButton +  // "Do you want to shred C:\WORK\Keep.txt?"
                                                  "key Enter\nidle\nwait 1500\n"  // Yes to Secret.txt
                                                  "idle\nscreenshot after.png\n" +
                                                  kCloseYes);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(d.Exists("WORK/KEEP.TXT")) << "No leaves the file";
  EXPECT_FALSE(d.Exists("WORK/SECRET.TXT")) << "Yes shreds it";
  // The question was up over the frame after the release.
  const Picture dropped = d.m.Shot("dropped.png");
  const Picture question = d.m.Shot("question.png");
  int differing = 0;
  for (int y = 160; y < 300; ++y)
    for (int x = 120; x < 520; ++x) differing += dropped.At(x, y) != question.At(x, y);
  EXPECT_GT(differing, 20000);
}

TEST(QuilmereShredder, TheEraserTakesAFolderWithWhatItHolds) {
  DropMachine d;
  std::filesystem::create_directories(d.m.machine.DrivePath("WORK/DIR"));
  d.Put("WORK/DIR/A.TXT", "a");
  d.Put("WORK/DIR/B.TXT", "b");
  d.Put("WORK/OTHER.TXT", "o");
  // The folder is the list's first row; All to the first question takes the rest unasked.
  const QuilmereRun run =
      d.m.Run({kProgram}, std::string(kOpenWork) + "click 270 197\nwait 800\nidle\n" + DragTrailTo(kEraserItem) +
                              "click 321 266\nidle\nwait 1500\nidle\n" + kCloseYes);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(d.Exists("WORK/DIR")) << "the folder goes after its files";
  EXPECT_TRUE(d.Exists("WORK/OTHER.TXT")) << "what was not dropped stays";
}

}  // namespace
