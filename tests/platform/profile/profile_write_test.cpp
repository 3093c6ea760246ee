// Writing settings files: setting, adding and deleting keys and sections with every other
// line kept as it was, refusals, and failed writes that leave the file alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <string>
#include <vector>

#include "profile_test_support.h"

namespace {

// Comments, an unknown line, odd spacing, LF-only ends and no final line end: all kept.
const char kOriginal[] =
    "; Settings of the program\n"
    "[Location]\r\n"
    "XLoc = 1\r\n"
    "this line is not a key\r\n"
    "  ; indented comment\r\n"
    "YLoc=2\r\n"
    "\r\n"
    "; about the view\r\n"
    "[ViewPanel]\n"
    "InitialView=3";

struct WriteCase {
  const char* what;
  const char* section;
  const char* key;
  const char* value;
  const char* expected;  // the whole file afterwards
};

TEST(ProfileWrite, EditsKeepEveryOtherLine) {
  const WriteCase cases[] = {
      {"update, case-blind", "location", "xloc", "7",
       "; Settings of the program\r\n[Location]\r\nxloc=7\r\nthis line is not a key\r\n"
       "  ; indented comment\r\nYLoc=2\r\n\r\n; about the view\r\n[ViewPanel]\r\nInitialView=3\r\n"},
      {"add after the section's last entry", "Location", "ZLoc", "9",
       "; Settings of the program\r\n[Location]\r\nXLoc = 1\r\nthis line is not a key\r\n"
       "  ; indented comment\r\nYLoc=2\r\nZLoc=9\r\n\r\n; about the view\r\n[ViewPanel]\r\nInitialView=3\r\n"},
      {"new section at the end", "Tree Look Ahead", "State", "1",
       "; Settings of the program\r\n[Location]\r\nXLoc = 1\r\nthis line is not a key\r\n"
       "  ; indented comment\r\nYLoc=2\r\n\r\n; about the view\r\n[ViewPanel]\r\nInitialView=3\r\n"
       "\r\n[Tree Look Ahead]\r\nState=1\r\n"},
      {"delete a key", "Location", "YLoc", nullptr,
       "; Settings of the program\r\n[Location]\r\nXLoc = 1\r\nthis line is not a key\r\n"
       "  ; indented comment\r\n\r\n; about the view\r\n[ViewPanel]\r\nInitialView=3\r\n"},
      {"delete a section, the next one keeps its comment", "LOCATION", nullptr, nullptr,
       "; Settings of the program\r\n; about the view\r\n[ViewPanel]\r\nInitialView=3\r\n"},
      {"delete the last section; comments outside it stay", "ViewPanel", nullptr, "ignored",
       "; Settings of the program\r\n[Location]\r\nXLoc = 1\r\nthis line is not a key\r\n"
       "  ; indented comment\r\nYLoc=2\r\n\r\n; about the view\r\n"},
      {"outer blanks kept by quotes", "ViewPanel", "Pad", " x ",
       "; Settings of the program\r\n[Location]\r\nXLoc = 1\r\nthis line is not a key\r\n"
       "  ; indented comment\r\nYLoc=2\r\n\r\n; about the view\r\n[ViewPanel]\r\nInitialView=3\r\n"
       "Pad=\" x \"\r\n"},
  };
  for (const WriteCase& c : cases) {
    ProfileFile file(kOriginal);
    EXPECT_TRUE(file.Write(c.section, c.key, c.value)) << c.what;
    EXPECT_EQ(file.Text(), c.expected) << c.what;
  }
}

// The slate's flush: two sections dropped, then written again, key by key.
TEST(ProfileWrite, DeletedSectionsRewrittenAndReadBack) {
  ProfileFile file("[Storage Slate Folders]\r\nFolder1=C:\\OLD\r\n[Storage Slate Files]\r\nFile1=C:\\A.TXT\r\n");
  ASSERT_TRUE(file.Write("Storage Slate Folders", nullptr, nullptr));
  ASSERT_TRUE(file.Write("Storage Slate Files", nullptr, nullptr));
  for (int i = 1; i <= 30; ++i) {
    std::string key = "Folder" + std::to_string(i), value = "C:\\DIR" + std::to_string(i);
    ASSERT_TRUE(file.Write("Storage Slate Folders", key.c_str(), value.c_str()));
  }
  EXPECT_EQ(file.Get("Storage Slate Folders", "Folder1"), "C:\\DIR1");
  EXPECT_EQ(file.Get("Storage Slate Folders", "folder30"), "C:\\DIR30");
  EXPECT_EQ(file.Get("Storage Slate Files", "File1", "gone"), "gone");
}

TEST(ProfileWrite, ValuesReadBackAsGiven) {
  ProfileFile file("");
  const char* values[] = {"", "plain", "  lead", "trail\t", "\"quoted\"", "\"", "a=b;c", "[x]", "; not a comment"};
  for (const char* value : values) {
    ASSERT_TRUE(file.Write("S", "K", value)) << value;
    EXPECT_EQ(file.Get("S", "K", "?"), value) << value;
  }
}

TEST(ProfileWrite, MissingFileIsMade) {
  ProfileFile file("");
  ASSERT_TRUE(file.Write("Run Entry", "Command", "NOTEPAD.EXE"));
  EXPECT_EQ(file.Text(), "[Run Entry]\r\nCommand=NOTEPAD.EXE\r\n");
  // Deleting from a file that does not exist changes nothing and makes nothing.
  ProfileFile none("", "NONE.INI");
  EXPECT_TRUE(none.Write("S", "K", nullptr));
  EXPECT_TRUE(none.Write("S", nullptr, nullptr));
  struct stat st {};
  EXPECT_NE(stat(none.Path().c_str(), &st), 0);
}

TEST(ProfileWrite, RefusedNamesAndValuesWriteNothing) {
  const char kText[] = "[S]\r\nK=1\r\n";
  struct {
    const char* section;
    const char* key;
    const char* value;
  } const cases[] = {
      {"S", "K", "line\r\nK2=injected"},
      {"S", "K", "cr\r"},
      {"S", "K", "lf\n"},
      {"S", "a=b", "1"},
      {"S", "[X]", "1"},
      {"S", ";c", "1"},
      {"S", "k\n", "1"},
      {"S", "", "1"},
      {"S", "   ", "1"},
      {"A]B", "K", "1"},
      {"A\nB", "K", "1"},
      {"", "K", "1"},
      {"A\r", nullptr, nullptr},
      {nullptr, "K", "1"},
      {nullptr, nullptr, "1"},
  };
  for (const auto& c : cases) {
    ProfileFile file(kText);
    EXPECT_FALSE(file.Write(c.section, c.key, c.value))
        << (c.section ? c.section : "(null)") << "/" << (c.key ? c.key : "(null)");
    EXPECT_EQ(file.Text(), kText);
  }
  // All three NULL: a flush, which has nothing to do.
  ProfileFile file(kText);
  EXPECT_TRUE(file.Write(nullptr, nullptr, nullptr));
}

TEST(ProfileWrite, FailedWriteLeavesTheFileAsItWas) {
  const char kText[] = "[S]\r\nK=old\r\n";
  {
    ProfileFile file(kText);
    ASSERT_EQ(chmod(file.Path().c_str(), 0444), 0);
    EXPECT_FALSE(file.Write("S", "K", "new"));
    EXPECT_FALSE(file.Write("S", "K", nullptr));
    EXPECT_EQ(file.Text(), kText);
    EXPECT_EQ(file.Get("S", "K"), "old");
    // Nothing to delete is no write, so it is not refused.
    EXPECT_TRUE(file.Write("S", "none", nullptr));
  }
  {
    ProfileFile file(kText);
    ProfileTarget missingFolder = ProfileTargetFromHost(file.dir.Path("NOFOLDER/TEST.INI"));
    EXPECT_FALSE(ProfileWriteString(missingFolder, "S", "K", "new"));
  }
  {
    // A folder where the file should be.
    ProfileFile file("");
    ASSERT_EQ(mkdir(file.Path().c_str(), 0755), 0);
    EXPECT_FALSE(file.Write("S", "K", "new"));
  }
  {
    // Nothing is left beside the file after a good write either.
    ProfileFile file(kText);
    ASSERT_TRUE(file.Write("S", "K", "new"));
    EXPECT_EQ(file.Text(), "[S]\r\nK=new\r\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(file.dir.Path()))
      names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"TEST.INI"});
  }
}

TEST(ProfileWrite, RewriteKeepsPermissionsAndFollowsLinks) {
  ProfileFile file("[S]\r\nK=1\r\n");
  ASSERT_EQ(chmod(file.Path().c_str(), 0640), 0);
  std::string link = file.dir.Path("LINK.INI");
  ASSERT_EQ(symlink(file.Path().c_str(), link.c_str()), 0);
  ASSERT_TRUE(ProfileWriteString(ProfileTargetFromHost(link), "S", "K", "2"));
  struct stat st {};
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(file.Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(file.Get("S", "K"), "2");
}

// The cache never hides a change made by someone else, even one of the same size made
// with the old modification time put back.
TEST(ProfileWrite, OutsideChangesAreSeen) {
  ProfileFile file("[S]\r\nK=1\r\n");
  EXPECT_EQ(file.Get("S", "K"), "1");
  file.dir.WriteFile(file.name, "[S]\r\nK=2\r\n");  // same size, same second
  EXPECT_EQ(file.Get("S", "K"), "2");

  timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimes(file.Path().c_str(), old), 0);
  EXPECT_EQ(file.Get("S", "K"), "2");  // cached now: its time lies far back
  file.dir.WriteFile(file.name, "[S]\r\nK=3\r\n");
  ASSERT_EQ(utimes(file.Path().c_str(), old), 0);
  EXPECT_EQ(file.Get("S", "K"), "3");

  ASSERT_TRUE(file.Write("S", "K", "4"));
  EXPECT_EQ(file.Get("S", "K"), "4");
  ASSERT_EQ(unlink(file.Path().c_str()), 0);
  EXPECT_EQ(file.Get("S", "K", "gone"), "gone");
}

}  // namespace
