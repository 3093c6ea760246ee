// The tree view on a small folder tree: lazy reading with and without look-ahead, the
// pictures a folder shows, outline pieces, expanding to a path, collapsing, tree changes,
// and the view plugged into the panel answering the chain messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "filesystem/cu_track.h"
#include "view/sbo_scrollbar.h"
#include "view/vpto_tree.h"
#include "view/vpto_view.h"
#include "services/fpo_program.h"
#include "gdi/gdi_screen.h"
#include "vpo_fixture.h"
#include "win_gdi.h"

namespace {

struct TreeFixture : VpoFixture {
  explicit TreeFixture(bool lookAhead = true) : VpoFixture("", false) {
    for (const char* folder : {"ALPHA/DEEP/DEEPER", "ALPHA/OTHER", "BETA", "GAMMA/ONE"}) Folder(folder);
    Write("ALPHA/file.txt");
    VptoResetAll();
    VptoSetLookAhead(lookAhead ? TRUE : FALSE);
  }
  ~TreeFixture() {
    VPOTerminate();
    SBOTerminate();
    VptoResetAll();
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> names;
    for (const TreeNode* node : VptoTree('C')->rows) names.push_back(node->name);
    return names;
  }
};

TEST(VptoTree, LookAheadDecidesWhatAFreshFolderShows) {
  for (bool lookAhead : {false, true}) {
    TreeFixture fs(lookAhead);
    VptoBuildTree('C');
    VptoBuildRows('C');
    // Names first as found, the rest lower case, sorted; the settings folder is there too.
    EXPECT_EQ(fs.Rows(), (std::vector<std::string>{"C:\\", "Alpha", "Beta", "Gamma", "Quilmere", "Temp", "Windows"}));
    const TreeNode* beta = VptoFindNode('C', "C:\\Beta");
    ASSERT_NE(beta, nullptr);
    EXPECT_STREQ(VptoFolderPicture(beta), lookAhead ? "VPOSFOLDERCLOSEOFF" : "VPOSFOLDQOF");
    EXPECT_STREQ(VptoFolderPicture(VptoFindNode('C', "C:\\Alpha")), lookAhead ? "VPOSFOLDTOF" : "VPOSFOLDQOF");
  }
}

TEST(VptoTree, ExpandingToAPathMarksItAndCollapsingHidesTheSubtree) {
  TreeFixture fs(false);
  ASSERT_TRUE(VptoExpandToPath("C:\\Alpha\\Deep"));
  EXPECT_EQ(fs.Rows(), (std::vector<std::string>{"C:\\", "Alpha", "Deep", "Deeper", "Other", "Beta", "Gamma",
                                                 "Quilmere", "Temp", "Windows"}));
  const VptoDriveTree* tree = VptoTree('C');
  EXPECT_EQ(tree->currentRow, 2);
  EXPECT_STREQ(VptoFolderPicture(tree->rows[2]), "VPOSFOLDEROPENON");
  // Outline of "Deeper" (depth 3): last child everywhere up to "Deep", which has a sibling.
  BOOL ending[3];
  VptoOutlinePieces(tree->rows[3], ending);
  EXPECT_FALSE(ending[0]);
  EXPECT_FALSE(ending[1]);
  EXPECT_TRUE(ending[2]);
  VptoCollapse(VptoFindNode('C', "C:\\Alpha"));
  VptoBuildRows('C');
  EXPECT_EQ(fs.Rows(), (std::vector<std::string>{"C:\\", "Alpha", "Beta", "Gamma", "Quilmere", "Temp", "Windows"}));
  // A path the tree does not know rebuilds the tree; a malformed one is refused.
  fs.Folder("ALPHA/NEW");
  EXPECT_TRUE(VptoExpandToPath("C:\\Alpha\\New"));
  EXPECT_NE(VptoFindNode('C', "C:\\Alpha\\New"), nullptr);
  EXPECT_FALSE(VptoExpandToPath("C:Alpha"));
  EXPECT_FALSE(VptoExpandToPath(nullptr));
}

TEST(VptoTree, ChangesInsertInNameOrderRemoveSubtreesAndRename) {
  TreeFixture fs(true);
  ASSERT_TRUE(VptoExpandToPath("C:\\Alpha\\Deep\\Deeper"));
  EXPECT_TRUE(VptoApplyChange("C:\\Alpha\\BETWEEN", nullptr, 0));
  EXPECT_TRUE(VptoApplyChange("C:\\Alpha\\Deep", nullptr, 1));  // holds the current node
  EXPECT_TRUE(VptoApplyChange("C:\\Gamma", "Zeta", 2));
  EXPECT_FALSE(VptoApplyChange("C:\\Beta", nullptr, 7));
  EXPECT_EQ(VptoTree('C')->currentNode, nullptr);
  VptoBuildRows('C');
  EXPECT_EQ(fs.Rows(), (std::vector<std::string>{"C:\\", "Alpha", "Between", "Other", "Beta", "Zeta", "Quilmere",
                                                 "Temp", "Windows"}));
}

TEST(VptoTree, TopTablesKeepTheCurrentRowInViewAndTheLastPageFull) {
  struct Case {
    int row;
    WORD count;
    WORD top;
  };
  for (const Case& c :
       {Case{3, 10, 0}, Case{6, 40, 0}, Case{7, 40, 0}, Case{20, 40, 13}, Case{33, 40, 25}, Case{39, 40, 25}})
    EXPECT_EQ(VptoTopAround(c.row, c.count), c.top) << c.row << "/" << c.count;
  EXPECT_EQ(VptoPullBackTop(30, 40), 25);
  EXPECT_EQ(VptoPullBackTop(10, 40), 10);
  EXPECT_EQ(VptoPullBackTop(3, 12), 0);
}

TEST(VptoView, OpensThePathAndFollowsTreeDoubleClicks) {
  TreeFixture fs(true);
  VPORegisterView(VPO_MODE_TREE, VptoView());
  ASSERT_TRUE(SBOInitialize());
  fs.Start();
  ASSERT_TRUE(fs.started);
  ASSERT_NE(VptoTreeWindow(), 0);
  EXPECT_EQ(VptoDividerX(), 196);
  fs.OpenPath("C:\\Alpha\\Deep");
  EXPECT_STREQ(AnsiUpper(fs.CurrentPath().data()), "C:\\ALPHA\\DEEP");
  const VptoDriveTree* tree = VptoTree('C');
  ASSERT_EQ(tree->currentNode, VptoFindNode('C', "C:\\Alpha\\Deep"));
  // Double click on the "Beta" row (row 5: root, Alpha, Deep, Deeper, Other, Beta).
  SendMessage(VptoTreeWindow(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(40, 5 * VPTO_ROW_HEIGHT + 3));
  EXPECT_STREQ(AnsiUpper(fs.CurrentPath().data()), "C:\\BETA");
  EXPECT_EQ(tree->currentNode, VptoFindNode('C', "C:\\Beta"));
  // The current row is drawn blue, the others dark blue (panel coordinates 31 + x, 9 + y).
  const HDC screen = GetDC(fs.panel);
  EXPECT_EQ(GetPixel(screen, 31 + 150, 9 + 5 * VPTO_ROW_HEIGHT + 6), FPO_BLUE_RGB);
  EXPECT_EQ(GetPixel(screen, 31 + 150, 9 + 1 * VPTO_ROW_HEIGHT + 6), FPO_NAVY_RGB);
  ReleaseDC(fs.panel, screen);
  if (const char* shot = std::getenv("VPTO_SCREENSHOT")) GdiScreenshot(shot, nullptr);
}

TEST(VptoView, TheReleaseEndingADoubleClickLeavesTheOpenedFolderExpanded) {
  TreeFixture fs(true);
  VPORegisterView(VPO_MODE_TREE, VptoView());
  ASSERT_TRUE(SBOInitialize());
  fs.Start();
  ASSERT_TRUE(fs.started);
  fs.OpenPath("C:\\Alpha\\Deep");
  // Rows: root, Alpha, Deep, Deeper, Other, Beta, Gamma; Gamma has a subfolder, collapsed.
  const LPARAM gamma = MAKELPARAM(40, 6 * VPTO_ROW_HEIGHT + 3);
  SendMessage(VptoTreeWindow(), WM_LBUTTONDBLCLK, 0, gamma);
  SendMessage(VptoTreeWindow(), WM_LBUTTONUP, 0, gamma);
  EXPECT_STREQ(AnsiUpper(fs.CurrentPath().data()), "C:\\GAMMA");
  EXPECT_TRUE(VptoFindNode('C', "C:\\Gamma")->expanded);
  ASSERT_GT(fs.Rows().size(), 7u);
  EXPECT_EQ(fs.Rows()[7], "One");
  // A click of its own afterwards still collapses it.
  SendMessage(VptoTreeWindow(), WM_LBUTTONDOWN, 0, gamma);
  SendMessage(VptoTreeWindow(), WM_LBUTTONUP, 0, gamma);
  EXPECT_FALSE(VptoFindNode('C', "C:\\Gamma")->expanded);
}

}  // namespace
