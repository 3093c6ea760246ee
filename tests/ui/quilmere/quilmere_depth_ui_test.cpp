// Quilmere on a 16-colour VGA screen as a user meets it: every pixel of the frame is one of the
// sixteen VGA colours, the panels keep their navy and blue, the labels stay white and readable,
// the clock shows its day landscape, and a pressed button is told apart from one at rest.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>

#include "quilmere_run.h"

namespace {

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
constexpr const char* kCloseYes = "hold alt\nkey F4\nrelease alt\nidle\nkey Enter\nwait 3000\nscreenshot skipped.png\n";
constexpr const char* kVgaScreen = "[Display]\nWidth=640\nHeight=480\nPlanes=1\nBitsPerPixel=4\n[Drives]\nC=drive_c\n";

constexpr uint32_t kNavy = 0x000080;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kSilver = 0xC0C0C0;

const std::set<uint32_t> kVgaColours = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

struct Area {
  int left, top, right, bottom;
};
// Over the frame at (0, 0): the Help and Select All buttons and the clock's landscape.
constexpr Area kHelp{586, 108, 630, 138};
constexpr Area kSelectAll{534, 143, 578, 172};
constexpr Area kClockPicture{534, 30, 630, 70};

int Count(const Picture& shot, const Area& a, uint32_t colour) {
  int n = 0;
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x) n += shot.At(x, y) == colour;
  return n;
}

TEST(QuilmereDepth, OnASixteenColourScreenThePanelsKeepTheirColoursAndAPressedButtonShows) {
  QuilmereMachine m(kVgaScreen);
  m.MakeProgramManagerTheShell();
  // A file in C:\ for Select All to select: held down for the second screenshot, its release
  // only selects it.
  std::ofstream(m.machine.DrivePath("A.TXT")) << "alpha\n";
  const QuilmereRun run = m.Run({kProgram}, std::string("idle\nscreenshot rest.png\nmove 555 157\ndown left\nidle\n"
                                                        "screenshot pressed.png\nup left\nidle\n") +
                                                kCloseYes);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(m.Has("skipped.png"));
  const Picture rest = m.Shot("rest.png");
  const Picture pressed = m.Shot("pressed.png");
  ASSERT_EQ(rest.width, 640);

  int foreign = 0;
  for (uint32_t pixel : rest.rgb) foreign += kVgaColours.count(pixel) == 0;
  EXPECT_EQ(foreign, 0) << "colours a 16-colour screen cannot show";

  // Key pixels: the slate's and the information panel's navy, the Help button's blue face.
  struct KeyPixel {
    int x, y;
    uint32_t colour;
    const char* what;
  };
  const KeyPixel keys[] = {
      {300, 150, kNavy, "bundle panel"},
      {400, 300, kNavy, "file list"},
      {20, 408, kNavy, "information panel"},
      {590, 113, kBlue, "Help button face"},
  };
  for (const KeyPixel& k : keys) EXPECT_EQ(rest.At(k.x, k.y), k.colour) << k.what;

  // Labels are white on the blue faces; the morning landscape keeps its colours.
  EXPECT_GT(Count(rest, kHelp, kWhite), 40) << "Help label";
  EXPECT_GT(Count(rest, kSelectAll, kWhite), 80) << "Select All label";
  EXPECT_GE(ColoursIn(rest, kClockPicture.left, kClockPicture.top, kClockPicture.right, kClockPicture.bottom), 6);

  // Held down, Select All shows its pressed picture, its label silver on navy.
  EXPECT_GT(DifferencesIn(rest, pressed, kSelectAll.left, kSelectAll.top, kSelectAll.right, kSelectAll.bottom), 20);
  EXPECT_GT(Count(pressed, kSelectAll, kSilver), 80);
  EXPECT_LT(Count(pressed, kSelectAll, kBlue), Count(rest, kSelectAll, kBlue) / 2) << "the face goes dark";
}

}  // namespace
