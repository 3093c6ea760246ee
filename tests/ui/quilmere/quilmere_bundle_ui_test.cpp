// The bundle as a user meets it: opening a folder and selecting files in the view grows the
// trail on the pad to the drive, the folder and a group "Bundle"; the slider rolls the
// command pad down over the pad and back, and the pad comes back as it was; a double click
// on the drive root goes back there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "quilmere_run.h"

namespace {

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
constexpr int kClientLeft = 1;  // the frame's border
constexpr int kClientHeight = 400;
constexpr int kBundleTop = 80;  // the bundle in the frame's client area
constexpr int kBundleWidth = 523;
constexpr int kBundleHeight = 81;

// The client area's top on the screen: the frame's bottom edge less the client height.
int ClientTop(const Picture& s) {
  const uint32_t desktop = s.At(5, s.height - 5);
  int frameBottom = 0;
  for (int y = 0; y < s.height; ++y)
    if (s.At(320, y) != desktop) frameBottom = y;
  return frameBottom - kClientHeight;
}

int DistinctColours(const Picture& s, int left, int top, int width, int height) {
  std::vector<uint32_t> seen;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x)
      if (std::find(seen.begin(), seen.end(), s.At(x, y)) == seen.end()) seen.push_back(s.At(x, y));
  return static_cast<int>(seen.size());
}

int Differences(const Picture& a, const Picture& b, int left, int top, int width, int height) {
  int differing = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) differing += a.At(x, y) != b.At(x, y);
  return differing;
}

bool HasYellow(const Picture& s, int left, int top, int width, int height) {
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      const uint32_t c = s.At(x, y);
      if ((c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) > 200 && (c & 0xFF) < 100) return true;
    }
  return false;
}

TEST(QuilmereBundle, TheTrailFollowsTheSelectionAndTheCommandPadRollsOutAndBack) {
  QuilmereMachine m;
  std::filesystem::create_directories(m.machine.DrivePath("DOCS/SUB"));
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "READ.ME"})
    m.machine.dir.WriteFile(std::string("drive_c/DOCS/") + name, "hi");
  // The tree view's file list: a double-click opens Docs (its first row), then A.txt is
  // clicked and B.txt and C.txt are added with Shift. The slider is clicked twice.
  const std::string script =
      "idle\nscreenshot root.png\n"
      "dblclick 260 197\nidle\n"
      "click 260 210\nidle\nhold shift\nclick 260 223\nclick 260 236\nrelease shift\nidle\n"
      "screenshot group.png\n"
      "click 550 122\nidle\nscreenshot rolled.png\n"
      "click 550 122\nidle\nscreenshot back.png\n"
      "dblclick 33 132\nidle\nscreenshot again.png\n"
      "quit\n";
  const QuilmereRun run = m.Run({kProgram}, script);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const Picture root = m.Shot("root.png");
  const Picture group = m.Shot("group.png");
  const Picture rolled = m.Shot("rolled.png");
  const Picture back = m.Shot("back.png");
  const Picture again = m.Shot("again.png");
  const int top = ClientTop(root) + kBundleTop;
  const int left = kClientLeft;
  auto slotPatch = [&](const Picture& s, int slot) {
    // The middle of the slot's icon, away from its frame.
    return DistinctColours(s, left + 13 + 91 * slot + 9, top + 13 + 9, 20, 20);
  };

  // At the start the pad holds the drive root alone.
  EXPECT_GT(slotPatch(root, 0), 2);
  EXPECT_EQ(slotPatch(root, 1), 1);
  // Then the root, the folder and the group, with an arrow after each passed entry.
  for (int slot = 0; slot < 3; ++slot) EXPECT_GT(slotPatch(group, slot), 2) << slot;
  EXPECT_EQ(slotPatch(group, 3), 1);
  EXPECT_TRUE(HasYellow(group, left + 13 + 68 - 2, top + 28 - 3, 15, 14));
  EXPECT_TRUE(HasYellow(group, left + 13 + 91 + 68 - 2, top + 28 - 3, 15, 14));
  EXPECT_FALSE(HasYellow(group, left + 13 + 182 + 68 - 2, top + 28 - 3, 15, 14));

  // Rolled out, the bundle shows the command pad; the view panel below is untouched.
  EXPECT_GT(Differences(group, rolled, left, top, kBundleWidth, kBundleHeight), kBundleWidth * kBundleHeight / 4);
  EXPECT_EQ(Differences(group, rolled, left, top + kBundleHeight + 4, 630, 180), 0);
  // Rolled back, the pad is as it was.
  EXPECT_EQ(Differences(group, back, left, top, kBundleWidth, kBundleHeight), 0);

  // A double click on the passed drive root starts the trail again there, and the view's
  // file list shows the root as at the start.
  EXPECT_GT(slotPatch(again, 0), 2);
  EXPECT_EQ(slotPatch(again, 1), 1);
  EXPECT_EQ(slotPatch(again, 2), 1);
  const int fileList = top - kBundleTop + 170;
  EXPECT_EQ(Differences(root, again, left + 230, fileList, 395, 190), 0);
  EXPECT_GT(Differences(group, again, left + 230, fileList, 395, 190), 0);
}

}  // namespace
