// The slate's item table: what start-up puts on it and in which order, what it keeps in
// Quilmere.ini, and the drive refresh that drops items whose folders and files are gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spo_fixture.h"

namespace {

using Texts = std::vector<std::string>;

TEST(SpoItems, StartUpParksDrivesAppletsThenTheStoredFoldersAndFilesSorted) {
  SpoFixture f(
      "[Storage Slate Folders]\r\nFolder1=C:\\ZED\\DOCS\r\nFolder2=C:\\APPS\r\nFolder3=C:\\DOCS\r\n"
      "Folder4=C:\\APPS\r\nFolder6=C:\\AFTER\\GAP\r\n"
      "[Storage Slate Files]\r\nFile1=C:\\README.TXT\r\nFile2=C:\\A\\NOTES.TXT\r\n");
  ASSERT_NE(f.slate, 0);
  // Every drive with pictures, the not-ready floppy and the silent fixed drive included,
  // in letter order; then the applet; the folders by name, ties by path, a duplicate once,
  // nothing after the gap; then the files.
  EXPECT_EQ(f.Texts(SPO_TYPE_DRIVE), (Texts{"Drive A:", "Drive C:", "Drive F:", "Drive N:"}));
  EXPECT_EQ(f.Texts(SPO_TYPE_APPLET), (Texts{"Shredder"}));
  EXPECT_EQ(f.Texts(SPO_TYPE_FOLDER), (Texts{"C:\\APPS", "C:\\DOCS", "C:\\ZED\\DOCS"}));
  EXPECT_EQ(f.Texts(SPO_TYPE_FILE), (Texts{"C:\\A\\NOTES.TXT", "C:\\README.TXT"}));
  WORD previous = SPO_TYPE_DRIVE;
  for (int i = 0; i < SpoItemCount(); ++i) {
    EXPECT_GE(SpoItemAt(i).type, previous) << i;
    previous = SpoItemAt(i).type;
  }
  EXPECT_EQ(SpoItemAt(SpoItemCount()).type, SPO_TYPE_FREE);
  EXPECT_EQ(SpoItemAt(f.IndexOf(SPO_TYPE_DRIVE, "Drive A:")).driveLetter, 'A');
  char name[SPO_PATH_SIZE];
  SpoDisplayName(f.IndexOf(SPO_TYPE_FOLDER, "C:\\ZED\\DOCS"), name, sizeof name);
  EXPECT_STREQ(name, "DOCS");
  EXPECT_FALSE(SpoChanged());
  EXPECT_NE(SpoItemAt(f.IndexOf(SPO_TYPE_FILE, "C:\\README.TXT")).icon, 0);
}

TEST(SpoItems, TheListsAreWrittenBackInTableOrderOnlyWhenChanged) {
  SpoFixture f("[Storage Slate Folders]\r\nFolder1=C:\\DOCS\r\nFolder2=C:\\APPS\r\nJunk=1\r\n");
  SpoWriteSettings();  // unchanged: the file stays as it was
  EXPECT_EQ(f.Setting(SPO_SECTION_FOLDERS, "Folder1"), "C:\\DOCS");
  EXPECT_EQ(f.Setting(SPO_SECTION_FOLDERS, "Junk"), "1");

  ASSERT_GE(SpoAddFile("C:\\BOOK.TXT"), 0);
  SpoRemoveItem(f.IndexOf(SPO_TYPE_FOLDER, "C:\\DOCS"));
  SpoAddFolder("C:\\BIN");
  EXPECT_TRUE(SpoChanged());
  SpoWriteSettings();
  EXPECT_FALSE(SpoChanged());
  EXPECT_EQ(f.Setting(SPO_SECTION_FOLDERS, "Folder1"), "C:\\APPS");
  EXPECT_EQ(f.Setting(SPO_SECTION_FOLDERS, "Folder2"), "C:\\BIN");
  EXPECT_EQ(f.Setting(SPO_SECTION_FOLDERS, "Folder3"), "");
  EXPECT_EQ(f.Setting(SPO_SECTION_FOLDERS, "Junk"), "");
  EXPECT_EQ(f.Setting(SPO_SECTION_FILES, "File1"), "C:\\BOOK.TXT");
}

TEST(SpoItems, ShutDownWritesTheListsAndTheNextStartReadsThemBack) {
  SpoFixture f;
  SpoAddFolder("C:\\WORK");
  SpoAddFile("C:\\WORK\\PLAN.TXT");
  SpoAddFile("C:\\OTHER.TXT");
  SpoTerminate();
  EXPECT_EQ(f.Setting(SPO_SECTION_FOLDERS, "Folder1"), "C:\\WORK");
  EXPECT_EQ(f.Setting(SPO_SECTION_FILES, "File1"), "C:\\OTHER.TXT");
  EXPECT_EQ(f.Setting(SPO_SECTION_FILES, "File2"), "C:\\WORK\\PLAN.TXT");
  ASSERT_NE(SpoInitialize(), 0);
  EXPECT_EQ(f.Texts(SPO_TYPE_FOLDER), (Texts{"C:\\WORK"}));
  EXPECT_EQ(f.Texts(SPO_TYPE_FILE), (Texts{"C:\\OTHER.TXT", "C:\\WORK\\PLAN.TXT"}));
  EXPECT_FALSE(SpoChanged());
}

TEST(SpoItems, OverlongListsStopAtTwentyAndOverlongPathsArePassedOver) {
  std::string settings = "[Storage Slate Folders]\r\n";
  for (int n = 1; n <= 30; ++n) settings += "Folder" + std::to_string(n) + "=C:\\F" + std::to_string(100 + n) + "\r\n";
  settings += "[Storage Slate Files]\r\nFile1=C:\\" + std::string(90, 'X') + "\r\nFile2=C:\\OK.TXT\r\n";
  SpoFixture f(settings);
  EXPECT_EQ(SpoFolderCount(), SPO_MAX_FOLDERS);
  EXPECT_EQ(f.Texts(SPO_TYPE_FILE), (Texts{"C:\\OK.TXT"}));
  EXPECT_LE(SpoItemCount(), SPO_SLOTS);
}

TEST(SpoItems, DriveRefreshDropsVanishedItemsOfAFixedDriveOnly) {
  SpoFixture f(
      "[Storage Slate Folders]\r\nFolder1=C:\\KEEP\r\nFolder2=C:\\GONE\r\nFolder3=C:\\NOWFILE\r\nFolder4=N:\\AWAY\r\n"
      "Folder5=F:\\SILENT\r\n"
      "[Storage Slate Files]\r\nFile1=C:\\A.TXT\r\nFile2=C:\\B.TXT\r\nFile3=C:\\C.TXT\r\nFile4=C:\\DIR.TXT\r\n");
  f.Folder("KEEP");
  f.Write("NOWFILE");
  f.Write("C.TXT");
  f.Folder("DIR.TXT");
  // A.TXT and B.TXT, side by side in the table, are both gone.
  SpoRefreshDrive('C');
  EXPECT_EQ(f.Texts(SPO_TYPE_FOLDER), (Texts{"N:\\AWAY", "C:\\KEEP", "F:\\SILENT"}));
  EXPECT_EQ(f.Texts(SPO_TYPE_FILE), (Texts{"C:\\C.TXT"}));
  EXPECT_TRUE(SpoChanged());
  // A network drive is never refreshed; a fixed drive that does not answer keeps its items.
  SpoRefreshDrive('N');
  SpoRefreshDrive('F');
  EXPECT_EQ(f.Texts(SPO_TYPE_FOLDER), (Texts{"N:\\AWAY", "C:\\KEEP", "F:\\SILENT"}));
}

}  // namespace
