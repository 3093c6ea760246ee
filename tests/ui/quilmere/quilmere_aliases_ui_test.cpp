// Looking never writes: opening a drive whose folder holds more clashing names than the
// folder's attribute can record (the records are in the sidecar) changes nothing of that
// folder, and the names DOS gives are the ones a first look recorded.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "quilmere_run.h"

namespace {

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
constexpr const char* kCloseYes = "hold alt\nkey F4\nrelease alt\nidle\nkey Enter\nwait 3000\nscreenshot skipped.png\n";
constexpr int kTwinPairs = 1200;  // records beyond what a folder's attribute holds on most hosts

// The folder's times and its alias records, in the attribute and in the sidecar.
std::string MarksOf(const std::string& folder) {
  struct stat info {};
  stat(folder.c_str(), &info);
  std::string value(64 * 1024, '\0');
  ssize_t size = getxattr(folder.c_str(), "user.brightfell.dosnames", value.data(), value.size());
  return std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + " " +
         std::to_string(info.st_ctim.tv_sec) + "." + std::to_string(info.st_ctim.tv_nsec) + " " +
         (size > 0 ? value.substr(0, static_cast<size_t>(size)) : "") + "|" + ReadText(folder + "/.brightfell-attrs");
}

TEST(QuilmereAliases, OpeningADriveChangesNoFolderItLooksInto) {
  QuilmereMachine m;
  m.MakeProgramManagerTheShell();
  const std::string clash = m.machine.DrivePath("CLASH");
  std::filesystem::create_directories(clash);
  for (int i = 0; i < kTwinPairs; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "zeb%05d.txt", i);
    std::ofstream(clash + "/" + name);
    std::snprintf(name, sizeof name, "ZEB%05d.TXT", i);
    std::ofstream(clash + "/" + name);
  }
  // A first look records the clashes; from then on nothing needs writing.
  ASSERT_EQ(m.Run({"dos", "dir", "C:\\CLASH"}, "").exitCode, 0);
  const std::string before = MarksOf(clash);
  ASSERT_NE(before.find('|'), before.size() - 1) << "the clashes were recorded";
  const QuilmereRun run = m.Run({kProgram}, std::string("idle\n") + kCloseYes);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(m.Has("skipped.png"));
  EXPECT_TRUE(MarksOf(clash) == before) << "the program's look at the drive wrote to the folder";
  // A later look finds the same records and writes nothing either.
  ASSERT_EQ(m.Run({"dos", "dir", "C:\\CLASH"}, "").exitCode, 0);
  EXPECT_TRUE(MarksOf(clash) == before) << "a later look wrote to the folder";
}

}  // namespace
