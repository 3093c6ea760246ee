// Documents as a user opens them: on a fresh machine a double-click on WIN.INI starts the
// program its association names, which machine.ini maps to the host's opener; the opener
// gets the document's host path. When the opener is not there, the message tells that the
// program could not be started (the log names the host program) and the session goes on.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "quilmere_run.h"

namespace {

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
// Over the frame at (0, 0): the tree's "Windows" (the third folder below C:\) and the file
// list's fourth row, WIN.INI (after the folder SYSTEM, PROGMAN.EXE and SYSTEM.INI).
constexpr const char* kOpenWinIni = "idle\nwait 300\ndblclick 75 236\nidle\ndblclick 300 236\nidle\nwait 300\n";
constexpr const char* kFreshOpener = "NOTEPAD.EXE=xdg-open";

// Puts `command` where a fresh machine names the host's opener for NOTEPAD.EXE.
void MapNotepadTo(QuilmereMachine& m, const std::string& command) {
  std::string ini = m.machine.dir.ReadFile("machine.ini");
  const size_t at = ini.find(kFreshOpener);
  ASSERT_NE(at, std::string::npos) << "a fresh machine maps the document programs to the opener";
  ini.replace(at, std::string(kFreshOpener).size(), "NOTEPAD.EXE=" + command);
  m.machine.dir.WriteFile("machine.ini", ini);
}

std::string WaitForText(const std::string& path) {
  for (int i = 0; i < 200 && ReadText(path).find('\n') == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return ReadText(path);
}

TEST(QuilmereDocuments, ADoubleClickedDocumentOpensInTheMappedOpener) {
  QuilmereMachine m;
  const std::string record = m.machine.dir.Path("opened.txt");
  const std::string opener =
      m.machine.dir.WriteFile("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + "'\n");
  chmod(opener.c_str(), 0755);
  MapNotepadTo(m, opener);
  const QuilmereRun run = m.Run({kProgram}, std::string(kOpenWinIni) + "screenshot opened.png\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(WaitForText(record), std::filesystem::canonical(m.machine.DrivePath("WINDOWS/WIN.INI")).string() + "\n");
}

TEST(QuilmereDocuments, AMissingOpenerIsToldAndTheSessionGoesOn) {
  QuilmereMachine m;
  const std::string missing = m.machine.dir.Path("no-such-opener");
  MapNotepadTo(m, missing);
  const QuilmereRun run =
      m.Run({kProgram}, std::string("idle\nscreenshot before.png\n") + kOpenWinIni +
                            "screenshot message.png\nkey Enter\nidle\nscreenshot after.png\nquit\n");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.errors.find("cannot start the host program " + missing), std::string::npos) << run.errors;
  EXPECT_GT(DifferencesIn(m.Shot("after.png"), m.Shot("message.png"), 120, 150, 520, 300), 5000)
      << "the message showed and Okay took it away";
}

}  // namespace
