// A machine made on first use, as a user meets it: `brightfell` with BRIGHTFELL_MACHINE
// naming a folder that does not exist yet makes a complete machine there, the same one the
// default machine gets: the programs, the font, the help file, the progress pictures, the
// folders the programs save into, and the host's opener for documents.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/session_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

int FilesIn(const fs::path& folder) {
  std::error_code error;
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file()) ++count;
  return count;
}

TEST(MachineOnFirstUse, ANamedMachineIsMadeCompleteByTheFirstCommand) {
  TempDir scratch;
  const std::string machine = scratch.Path("new machine");  // a blank in the name, as users have
  const std::string command = "BRIGHTFELL_MACHINE='" + machine + "' '" + BRIGHTFELL_COMMAND +
                              "' dos dir 'C:\\' >/dev/null 2>'" + scratch.Path("err.txt") + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << scratch.ReadFile("err.txt");
  const fs::path c = fs::path(machine) / "drive_c";
  for (const char* file :
       {"QUILMERE/QUILMERE.EXE", "QUILMERE/QUILMERE.FON", "QUILMERE/QUILMERE.HLP", "QUILMERE/ONDRASET.EXE",
        "QUILMERE/DOSPROBE.EXE", "QUILMERE/APPLETS/MULCHER.APP", "QUILMERE/APPLETS/WIPELING.APP",
        "QUILMERE/APPLETS/ORDERLY.APP", "WINDOWS/WIN.INI", "WINDOWS/SYSTEM.INI"})
    EXPECT_TRUE(fs::is_regular_file(c / file)) << file;
  for (const char* folder : {"QUILMERE/RUN", "QUILMERE/ICONS", "WINDOWS/SYSTEM", "TEMP"})
    EXPECT_TRUE(fs::is_directory(c / folder)) << folder;
  EXPECT_GE(FilesIn(c / "QUILMERE/WIP/BMP16"), 1);
  EXPECT_GE(FilesIn(c / "QUILMERE/WIP/BMP256"), 1);
  EXPECT_EQ(FilesIn(c / "QUILMERE/WIP/BMP16"),
            FilesIn(fs::path(BRIGHTFELL_BINARY_DIR) / "resources/quilmere/wip/bmp16"));
  // The programs WIN.INI's associations name open documents with the host's opener.
  const std::string ini = ReadText(machine + "/machine.ini");
  const size_t programs = ini.find("\n[Programs]\n");
  ASSERT_NE(programs, std::string::npos) << ini;
  for (const char* line : {"\nNOTEPAD.EXE=xdg-open\n", "\nPBRUSH.EXE=xdg-open\n", "\nWRITE.EXE=xdg-open\n"})
    EXPECT_NE(ini.find(line, programs), std::string::npos) << line;
  EXPECT_EQ(ini.find("\nH="), std::string::npos) << "only the default machine maps the home";
}

}  // namespace
