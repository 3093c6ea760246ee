// Drops on the slate: the keys choose copy, move or merge into a drive root or a folder,
// an applet gets the selection's totals, a folder whose name its neighbour shares is asked
// about, and the free area parks folders and single files up to their limits.
#include <gtest/gtest.h>

#include <string>

#include "services/ee_message.h"
#include "spo_fixture.h"

namespace {

TEST(SpoDrop, TheKeysAtTheReleaseChooseTheOperationOnDrivesAndFolders) {
  SpoFixture f("[Storage Slate Folders]\r\nFolder1=C:\\DOCS\r\n");
  const int drive = f.IndexOf(SPO_TYPE_DRIVE, "Drive C:");
  const int folder = f.IndexOf(SPO_TYPE_FOLDER, "C:\\DOCS");
  struct Case {
    int item;
    WORD keys;
    const char* what;  // "" : nothing runs
    const char* target;
    WORD context;
  };
  const Case cases[] = {
      {drive, 0, "copy", "C:", ER_CONTEXT_COPY},
      {drive, MK_CONTROL, "move", "C:", ER_CONTEXT_MOVE},
      {folder, MK_CONTROL | MK_SHIFT, "merge", "C:\\DOCS", ER_CONTEXT_MERGE},
      {folder, 0, "copy", "C:\\DOCS", ER_CONTEXT_COPY},
      {folder, MK_SHIFT, "", "", ER_CONTEXT_NONE},
  };
  for (const Case& c : cases) {
    gSpoCalls.clear();
    ErSetContextWord(ER_CONTEXT_NONE);
    SpoFixture::Drag("C:\\SRC\\A.TXT", FALSE, TRUE);
    EXPECT_EQ(SpoDropOnItem(c.item, c.keys), c.what[0] != '\0') << c.what;
    EXPECT_EQ(ErGetContextWord(), c.context);
    if (c.what[0] == '\0') {
      EXPECT_TRUE(gSpoCalls.empty());
      continue;
    }
    ASSERT_EQ(gSpoCalls.size(), 1u);
    EXPECT_EQ(gSpoCalls[0].what, c.what);
    EXPECT_EQ(gSpoCalls[0].instance, SpoFakeInstance());
    EXPECT_EQ(gSpoCalls[0].target, c.target);
    if (gSpoCalls[0].what == "move") {
      EXPECT_EQ(gSpoCalls[0].a, 1u);  // asks before overwriting
      EXPECT_EQ(gSpoCalls[0].b, 0u);  // does not recycle
    }
  }
  EXPECT_FALSE(CUIsOpen());
  // A file item takes no drops.
  SpoAddFile("C:\\X.TXT");
  EXPECT_FALSE(SpoDropOnItem(f.IndexOf(SPO_TYPE_FILE, "C:\\X.TXT"), 0));
}

TEST(SpoDrop, AnAppletGetsTheSourceAndTheSelectionsTotals) {
  SpoFixture f;
  SpoFixture::Drag("C:\\SRC", TRUE);
  ASSERT_TRUE(SpoDropOnItem(f.IndexOf(SPO_TYPE_APPLET, "Shredder"), 0));
  ASSERT_EQ(gSpoCalls.size(), 2u);
  EXPECT_EQ(gSpoCalls[0].what, "totals");
  EXPECT_EQ(gSpoCalls[1].what, "applet");
  EXPECT_EQ(gSpoCalls[1].instance, SpoFakeInstance());
  EXPECT_EQ(gSpoCalls[1].target, "1");  // a source of kind 1
  EXPECT_EQ(gSpoCalls[1].a, 3u);
  EXPECT_EQ(gSpoCalls[1].b, 5000u);
  EXPECT_EQ(gSpoCalls[1].c, 277u);
  EXPECT_EQ(ErGetContextWord(), ER_CONTEXT_COPY);
}

TEST(SpoDrop, AFolderNamedLikeItsNeighbourIsAskedAbout) {
  SpoFixture f("[Storage Slate Folders]\r\nFolder1=C:\\DOCS\r\nFolder2=C:\\OLD\\DOCS\r\nFolder3=C:\\ZIP\r\n");
  SpoFixture::Drag("C:\\SRC\\A.TXT", FALSE);
  gSpoAnswers = {EE_NO};
  EXPECT_FALSE(SpoDropOnItem(f.IndexOf(SPO_TYPE_FOLDER, "C:\\OLD\\DOCS"), 0));
  ASSERT_EQ(gSpoShown.size(), 1u);
  EXPECT_EQ(gSpoShown[0].title, static_cast<UINT>(IDS_SPO_CONFIRMATION));
  EXPECT_EQ(gSpoShown[0].id, static_cast<UINT>(IDS_SPO_DUPLICATE_NAME));
  EXPECT_NE(gSpoShown[0].text.find("Do you want\nC:\\OLD\\DOCS\nas the"), std::string::npos);
  EXPECT_TRUE(gSpoCalls.empty());
  gSpoAnswers = {EE_YES};
  EXPECT_TRUE(SpoDropOnItem(f.IndexOf(SPO_TYPE_FOLDER, "C:\\DOCS"), 0));
  ASSERT_EQ(gSpoCalls.size(), 1u);
  EXPECT_EQ(gSpoCalls[0].target, "C:\\DOCS");
  // A name of its own is not asked about.
  gSpoShown.clear();
  EXPECT_TRUE(SpoDropOnItem(f.IndexOf(SPO_TYPE_FOLDER, "C:\\ZIP"), 0));
  EXPECT_TRUE(gSpoShown.empty());
}

TEST(SpoDrop, TheFreeAreaParksAFolderOnceAndShowsItInTheMiddleSlot) {
  SpoFixture f;
  SpoFixture::Drag("C:\\WORK", TRUE);
  const int index = SpoDropOnSlate();
  ASSERT_GE(index, 0);
  EXPECT_EQ(f.Text(index), "C:\\WORK");
  EXPECT_EQ(SpoItemAt(index).icon, LoadIcon(Fpo().instance, "FOLDREGICO"));
  EXPECT_EQ(SpoItemAt(index).hoverIcon, LoadIcon(Fpo().instance, "FOLDANIICO"));
  EXPECT_EQ(SpoItemInSlot(2), index);
  const int count = SpoItemCount();
  EXPECT_EQ(SpoDropOnSlate(), index);  // the second drop only scrolls to it
  EXPECT_EQ(SpoItemCount(), count);
  // The views spell a folder as they show it: another case is the same DOS folder.
  SpoFixture::Drag("C:\\Work", TRUE);
  EXPECT_EQ(SpoDropOnSlate(), index);
  EXPECT_EQ(SpoItemCount(), count);
  // A group is not parked; a single file is.
  SpoFixture::Drag("C:\\SRC\\A.TXT", FALSE, TRUE);
  EXPECT_EQ(SpoDropOnSlate(), -1);
  SpoFixture::Drag("C:\\SRC\\A.TXT", FALSE);
  EXPECT_GE(SpoDropOnSlate(), 0);
  EXPECT_EQ(SpoFileCount(), 1);
  EXPECT_TRUE(gSpoShown.empty());
}

TEST(SpoDrop, TheTwentyFirstFolderOrFileIsRefused) {
  SpoFixture f;
  for (int n = 0; n < SPO_MAX_FOLDERS; ++n) {
    SpoFixture::Drag(("C:\\D" + std::to_string(n)).c_str(), TRUE);
    ASSERT_GE(SpoDropOnSlate(), 0) << n;
    SpoFixture::Drag(("C:\\F" + std::to_string(n) + ".TXT").c_str(), FALSE);
    ASSERT_GE(SpoDropOnSlate(), 0) << n;
  }
  SpoFixture::Drag("C:\\ONEMORE", TRUE);
  EXPECT_EQ(SpoDropOnSlate(), -1);
  SpoFixture::Drag("C:\\ONEMORE.TXT", FALSE);
  EXPECT_EQ(SpoDropOnSlate(), -1);
  ASSERT_EQ(gSpoShown.size(), 2u);
  EXPECT_EQ(gSpoShown[0].id, static_cast<UINT>(IDS_SPO_TOO_MANY_FOLDERS));
  EXPECT_EQ(gSpoShown[0].title, static_cast<UINT>(IDS_SPO_NOTIFICATION));
  EXPECT_EQ(gSpoShown[1].id, static_cast<UINT>(IDS_SPO_TOO_MANY_FILES));
  // One already parked is still found.
  SpoFixture::Drag("C:\\D7", TRUE);
  EXPECT_GE(SpoDropOnSlate(), 0);
  EXPECT_EQ(SpoFolderCount(), SPO_MAX_FOLDERS);
}

}  // namespace
