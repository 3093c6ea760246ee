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
  EXPECT_TRUE(DosProbeSubfolder(folders, &read));
  EXPECT_EQ(read, 1u) << "a folder of folders is answered by its first entry";
  EXPECT_FALSE(DosProbeSubfolder(files, &read));
  EXPECT_EQ(read, static_cast<size_t>(kEntries)) << "without a folder every entry is looked at once";
}

TEST(DosProbe, LinksToFoldersCountDanglingLinksAndFilesDoNot) {
  TempMachine machine;
  machine.dir.WriteFile("target/INNER.TXT", "");
  machine.dir.WriteFile("linked/FILE.TXT", "");
  fs::create_directory_symlink(machine.dir.Path("target"), machine.dir.Path("linked/TO"));
  fs::create_directories(machine.dir.Path("dangling"));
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
  EXPECT_EQ(DosHasSubdirectory("C:\\NOWHERE", &has), 3);
  EXPECT_EQ(DosHasSubdirectory("Q:\\", &has), 15);
}

}  // namespace
