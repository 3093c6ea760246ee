// The subfolder probe: it stops at the first folder and reads no further, follows links to
// folders, and answers through DOS paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dos/dos_probe.h"
#include "support/temp_machine.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// Checks three ways of asking for subfolders: DosProbeSubfolder takes a host path and can report
// how many entries it read, while DosHasSubdirectory and DosEnumSubdirectories take DOS paths and
// return DOS error codes. The trees are built through the host's file system, and those under
// drive_c are then reached as C:. Enumeration passes names to a callback along with an LPARAM,
// which here carries the address of a std::string, and the callback's result decides whether it
// goes on.
constexpr int kEntries = 3000;

TEST(DosProbe, StopsAtTheFirstSubfolderAndReadsAllOnlyWhenThereIsNone) {
  TempMachine machine;
  const std::string folders = machine.dir.Path("folders");
  const std::string files = machine.dir.Path("files");
  for (int i = 0; i < kEntries; ++i) {
    fs::create_directories(folders + "/D" + std::to_string(i));
    machine.dir.WriteFile("files/F" + std::to_string(i), "");
  }
  size_t read = 0;
  // Every entry here is a folder, so the count is 1 whatever order the host lists them in.
  EXPECT_TRUE(DosProbeSubfolder(folders, &read));
  EXPECT_EQ(read, 1u) << "a folder of folders is answered by its first entry";
  EXPECT_FALSE(DosProbeSubfolder(files, &read));
  // Exactly kEntries also shows that "." and ".." are not counted and that the count starts
  // afresh, since read still held 1 from the call before.
  EXPECT_EQ(read, static_cast<size_t>(kEntries)) << "without a folder every entry is looked at once";
}

TEST(DosProbe, LinksToFoldersCountDanglingLinksAndFilesDoNot) {
  TempMachine machine;
  machine.dir.WriteFile("target/INNER.TXT", "");
  machine.dir.WriteFile("linked/FILE.TXT", "");
  fs::create_directory_symlink(machine.dir.Path("target"), machine.dir.Path("linked/TO"));
  fs::create_directories(machine.dir.Path("dangling"));
  // The target is never created; a symbolic link can be made without it, and the probe must not
  // take such a link for a folder.
  fs::create_symlink(machine.dir.Path("missing"), machine.dir.Path("dangling/GONE"));
  EXPECT_TRUE(DosProbeSubfolder(machine.dir.Path("linked")));
  EXPECT_FALSE(DosProbeSubfolder(machine.dir.Path("dangling")));
  EXPECT_FALSE(DosProbeSubfolder(machine.dir.Path("target")));
}

TEST(DosProbe, AnswersForDosPaths) {
  TempMachine machine;
  machine.dir.WriteFile("drive_c/TREE/SUB/INNER.TXT", "");
  machine.dir.WriteFile("drive_c/TREE/FILE.TXT", "");
  BOOL has = FALSE;
  EXPECT_EQ(DosHasSubdirectory("C:\\TREE", &has), 0);
  EXPECT_TRUE(has);
  EXPECT_EQ(DosHasSubdirectory("C:\\TREE\\SUB", &has), 0);
  EXPECT_FALSE(has);
  EXPECT_EQ(DosHasSubdirectory("C:\\", &has), 0);
  EXPECT_TRUE(has);
  // 3 is DOS's "path not found" and 15 its "invalid drive", so a missing folder is told apart from
  // a missing drive.
  EXPECT_EQ(DosHasSubdirectory("C:\\NOWHERE", &has), 3);
  EXPECT_EQ(DosHasSubdirectory("Q:\\", &has), 15);
}

// Appends with a blank between names, which is unambiguous because an 8.3 name holds none. The
// string is not cleared here, so a caller that reuses it must do that.
BOOL Collect(LPCSTR name, LPARAM data) {
  auto* names = reinterpret_cast<std::string*>(data);
  if (!names->empty()) *names += ' ';
  *names += name;
  return TRUE;
}

BOOL TakeFirst(LPCSTR name, LPARAM data) {
  *reinterpret_cast<std::string*>(data) = name;
  return FALSE;
}

TEST(DosProbe, SubfoldersAreGivenInFindOrderHiddenOnesOnlyWhenAskedFor) {
  TempMachine machine;
  for (const char* folder : {"TREE/ZED", "TREE/ALPHA", "TREE/SECRET", "TREE/A long host name", "OTHER"})
    fs::create_directories(machine.dir.Path(std::string("drive_c/") + folder));
  machine.dir.WriteFile("drive_c/TREE/FILE.TXT", "");
  fs::create_directory_symlink(machine.dir.Path("drive_c/OTHER"), machine.dir.Path("drive_c/TREE/LINKED"));
  ASSERT_EQ(DosSetAttributes("C:\\TREE\\SECRET", DOS_ATTR_HIDDEN | DOS_ATTR_DIRECTORY), 0);
  // The names as find first gives them, for the same mask.
  std::string expected;
  DosFindRecord record{};
  // The search attribute adds folders to the plain files rather than excluding them, so files are
  // filtered out by attribute and the dot entries by their first character. Hidden folders stay
  // out because the mask lacks that bit.
  for (WORD code = DosFindFirst("C:\\TREE\\*.*", DOS_ATTR_DIRECTORY, &record); code == 0; code = DosFindNext(&record))
    if ((record.attribute & DOS_ATTR_DIRECTORY) != 0 && record.name[0] != '.')
      Collect(record.name, reinterpret_cast<LPARAM>(&expected));
  std::string names;
  EXPECT_EQ(DosEnumSubdirectories("C:\\TREE", DOS_ATTR_DIRECTORY, Collect, reinterpret_cast<LPARAM>(&names)), 0);
  // Comparing the joined strings checks the order as well as the set of names.
  EXPECT_EQ(names, expected);
  EXPECT_EQ(names.find("SECRET"), std::string::npos);
  EXPECT_NE(names.find("LINKED"), std::string::npos);
  names.clear();
  EXPECT_EQ(DosEnumSubdirectories("C:\\TREE", DOS_ATTR_DIRECTORY | DOS_ATTR_HIDDEN, Collect,
                                  reinterpret_cast<LPARAM>(&names)),
            0);
  EXPECT_NE(names.find("SECRET"), std::string::npos);
  std::string first;
  // Stopping early still returns 0: a callback that ends the enumeration is not an error.
  EXPECT_EQ(DosEnumSubdirectories("C:\\", DOS_ATTR_DIRECTORY, TakeFirst, reinterpret_cast<LPARAM>(&first)), 0);
  EXPECT_FALSE(first.empty()) << "FALSE from the callback ends the enumeration";
  EXPECT_EQ(DosEnumSubdirectories("C:\\NOWHERE", DOS_ATTR_DIRECTORY, Collect, reinterpret_cast<LPARAM>(&names)), 3);
}

}  // namespace
