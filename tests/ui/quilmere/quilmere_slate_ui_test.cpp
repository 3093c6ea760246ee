// The storage slate as a user meets it: the strip at the top of the frame with its drives and
// the parked folders, scrolled with its right button, and the lists kept from one run to
// the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "quilmere_run.h"

namespace {

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
constexpr const char* kCloseYes = "hold alt\nkey F4\nrelease alt\nidle\nkey Enter\nwait 3000\n";

TEST(QuilmereSlate, ShowsItsItemsAtTheTopOfTheFrameAndScrollsAndKeepsItsFolders) {
  QuilmereMachine m;
  m.MakeProgramManagerTheShell();
  std::filesystem::create_directories(m.machine.DrivePath("DOCS"));
  std::filesystem::create_directories(m.machine.DrivePath("GAMES"));
  m.WriteSettings(
      "[IntroPanel]\r\nMinDisplayTime=0\r\n[Storage Slate Folders]\r\nFolder1=C:\\GAMES\r\nFolder2=C:\\DOCS\r\n"
      "Folder3=C:\\WINDOWS\r\nFolder4=C:\\TEMP\r\n"
      "[Storage Slate Files]\r\nFile1=C:\\QUILMERE\\QUILMERE.INI\r\n");
  // The right scroll button sits at (494, 25) in the slate, the slate at the top of the
  // frame's client area below the caption.
  const QuilmereRun run = m.Run({kProgram}, std::string("idle\nscreenshot slate.png\n"
                                                        "click 505 70\nidle\nscreenshot scrolled.png\n") +
                                                kCloseYes);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const Picture slate = m.Shot("slate.png");
  const Picture scrolled = m.Shot("scrolled.png");
  ASSERT_EQ(slate.width, 640);
  // The slate's strip is drawn: the background, five framed icons and their labels.
  EXPECT_GT(ColoursIn(slate, 4, 24, 520, 100), 6);
  // One step of the right button moves every slot's picture.
  EXPECT_GT(DifferencesIn(slate, scrolled, 4, 24, 460, 100), 200);
  // The lists were read and, unchanged, stay as they were.
  const std::string settings = m.Settings();
  EXPECT_NE(settings.find("Folder1=C:\\GAMES"), std::string::npos) << settings;
  EXPECT_NE(settings.find("File1=C:\\QUILMERE\\QUILMERE.INI"), std::string::npos) << settings;
}

}  // namespace
