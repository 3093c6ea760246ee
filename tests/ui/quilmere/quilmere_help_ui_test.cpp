// Help as a user meets it: the Help button opens the help file's contents; a link clicked or
// picked with Tab and Enter shows its topic, Back returns, Search finds a topic by a keyword
// typed in; closing Quilmere closes its help (HELP_QUIT) and the session ends with it. A
// damaged help file gives the program's message and the session goes on. A fresh machine's
// own help file opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "help/help_viewer.h"
#include "quilmere_run.h"
#include "win_user.h"

namespace {

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
// The Help button of the function buttons, over the frame at (0, 0).
constexpr const char* kOpenHelp = "idle\nwait 300\nclick 608 124\nidle\n";
constexpr uint32_t kLinkGreen = 0x008000;
// The viewer's button bar, in its client area: Back is the third button.
constexpr int kBackX = 4 + 84 + 4 + 72 + 4 + 30, kBackY = 16;

struct Area {
  int left, top, right, bottom;
};

// The viewer's window on the screen, and its client area.
constexpr Area kViewer{kHelpViewerLeft, kHelpViewerTop, kHelpViewerLeft + kHelpViewerWidth,
                       kHelpViewerTop + kHelpViewerHeight};

POINT ClientOrigin() {
  RECT frame{0, 0, 0, 0};
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  return {kHelpViewerLeft - frame.left, kHelpViewerTop - frame.top};
}

std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// The first pixel of each band of link-green rows in the viewer: one a line of links (the
// underline may stand a row or two below the letters).
std::vector<POINT> LinkLines(const Picture& shot) {
  constexpr int kRowsBetweenLines = 4;
  std::vector<POINT> lines;
  int lastGreenRow = -kRowsBetweenLines - 1;
  for (int y = kViewer.top; y < kViewer.bottom; ++y) {
    int first = -1;
    for (int x = kViewer.left; x < kViewer.right && first < 0; ++x)
      if (shot.At(x, y) == kLinkGreen) first = x;
    if (first < 0) continue;
    if (y - lastGreenRow > kRowsBetweenLines) lines.push_back({first, y});
    lastGreenRow = y;
  }
  return lines;
}

int ViewerDifferences(const Picture& a, const Picture& b) {
  return DifferencesIn(a, b, kViewer.left, kViewer.top, kViewer.right, kViewer.bottom);
}

void InstallHelp(const QuilmereMachine& m, const std::string& from) {
  std::filesystem::copy_file(from, m.machine.DrivePath("QUILMERE/QUILMERE.HLP"),
                             std::filesystem::copy_options::overwrite_existing);
}

TEST(QuilmereHelp, LinksBackSearchAndClosingWithTheProgram) {
  QuilmereMachine m;
  m.MakeProgramManagerTheShell();  // closing Quilmere then leaves the session to its help
  InstallHelp(m, TEST_HELP_FILE);
  const QuilmereRun first =
      m.Run({kProgram}, std::string("idle\nscreenshot before.png\n") + kOpenHelp + "screenshot contents.png\nquit\n");
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  const Picture contents = m.Shot("contents.png");
  EXPECT_GT(ViewerDifferences(m.Shot("before.png"), contents), 10000) << "the help window opened";
  const std::vector<POINT> links = LinkLines(contents);
  ASSERT_EQ(links.size(), 2u) << "the contents topic shows its two links";

  const POINT origin = ClientOrigin();
  const std::string back = "click " + At(origin.x + kBackX, origin.y + kBackY) + "\nidle\n";
  const QuilmereRun run =
      m.Run({kProgram}, std::string(kOpenHelp) + "click " + At(links[0].x + 1, links[0].y + 1) +
                            "\nidle\nscreenshot apples.png\n" + back + "screenshot back.png\n" +
                            "key Tab\nkey Tab\nkey Enter\nidle\nscreenshot bees.png\n" +
                            "hold alt\nkey S\nrelease alt\nidle\nscreenshot search.png\n" +
                            "type \"hon\"\nidle\nscreenshot typed.png\nkey Enter\nidle\nscreenshot found.png\n" +
                            // Quilmere's frame takes the keys again; Alt+F4 and Yes close it.
                            "click 40 8\nidle\nhold alt\nkey F4\nrelease alt\nidle\nkey Enter\nwait 3000\n"
                            "screenshot skipped.png\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(m.Has("skipped.png")) << "the help window closed with Quilmere, and the session ended";

  const Picture apples = m.Shot("apples.png");
  const Picture bees = m.Shot("bees.png");
  EXPECT_GT(ViewerDifferences(contents, apples), 500) << "the clicked link shows its topic";
  EXPECT_EQ(ViewerDifferences(contents, m.Shot("back.png")), 0) << "Back shows the contents as they were";
  EXPECT_GT(ViewerDifferences(apples, bees), 500) << "Tab, Tab and Enter follow the second link";
  EXPECT_GT(ViewerDifferences(bees, m.Shot("search.png")), 2000) << "Alt+S opens the search box";
  EXPECT_GT(ViewerDifferences(m.Shot("search.png"), m.Shot("typed.png")), 50) << "the typed word shows";
  EXPECT_EQ(ViewerDifferences(bees, m.Shot("found.png")), 0) << "\"hon\" leads to honey, a keyword of Bees";
}

TEST(QuilmereHelp, ADamagedHelpFileGivesTheMessageAndTheSessionGoesOn) {
  QuilmereMachine m;
  std::ofstream(m.machine.DrivePath("QUILMERE/QUILMERE.HLP"), std::ios::binary)
      << "Contents\r\n\x01\x02 not a help file";
  const std::string slider = "click 550 120\nidle\nwait 300\n";
  const QuilmereRun run = m.Run({kProgram}, std::string("idle\nscreenshot before.png\n") + kOpenHelp +
                                                "screenshot message.png\nkey Enter\nidle\nscreenshot after.png\n" +
                                                slider + "screenshot rolled.png\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.errors.find("help file C:\\QUILMERE\\QUILMERE.HLP"), std::string::npos) << run.errors;
  const Picture before = m.Shot("before.png");
  const Picture after = m.Shot("after.png");
  EXPECT_GT(DifferencesIn(before, m.Shot("message.png"), 120, 150, 520, 300), 5000) << "the problem message shows";
  EXPECT_EQ(DifferencesIn(before, after, 0, 0, 640, 420), 0) << "Okay takes it away, and no help window opened";
  EXPECT_GT(DifferencesIn(after, m.Shot("rolled.png"), 530, 100, 570, 140), 40) << "the program still answers";
}

TEST(QuilmereHelp, AFreshMachinesHelpFileOpensAtItsContents) {
  QuilmereMachine m;
  ASSERT_TRUE(std::filesystem::exists(m.machine.DrivePath("QUILMERE/QUILMERE.HLP")));
  const QuilmereRun run = m.Run({kProgram}, std::string(kOpenHelp) + "screenshot contents.png\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_GE(LinkLines(m.Shot("contents.png")).size(), 10u) << "the contents list the topics";
}

}  // namespace
