// The pauses a user sits through (a finished copy's picture, the wait for a second click on
// the tree, the scroll bar's delay before it repeats) keep their length but leave the
// processor alone: a session made mostly of them takes little CPU time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "quilmere_run.h"

namespace {

constexpr const char* kProgram = "C:\\QUILMERE\\QUILMERE.EXE";
// Over the frame at (0, 0): the tree's first row (C:\), its second (Docs), the list's
// scroll bar's down arrow, the list's first row, the trail's third entry and drive C:.
constexpr const char* kTreeClick = "click 60 197\nidle\n";
constexpr const char* kScrollClick = "click 211 372\nidle\n";
constexpr const char* kCopyFirstRowToDriveC = "dblclick 75 210\nidle\nclick 300 197\nidle\ndrag 215 131 33 50\nidle\n";
constexpr int kTreeClicks = 4;    // 500 ms each, waiting for a double click
constexpr int kScrollClicks = 4;  // 200 ms each before the first step
// The pauses' sum: the tree clicks, the scroll clicks and the finished copy's 1 s.
constexpr double kPausedSeconds = kTreeClicks * 0.5 + kScrollClicks * 0.2 + 1.0;

TEST(QuilmerePauses, PausesKeepTheirLengthButTakeLittleCpuTime) {
  QuilmereMachine m;
  m.MakeProgramManagerTheShell();
  std::filesystem::create_directories(m.machine.DrivePath("DOCS"));
  for (int i = 0; i < 40; ++i) std::ofstream(m.machine.DrivePath("DOCS/F" + std::to_string(i) + ".TXT")) << i;
  std::string script = "idle\n";
  for (int i = 0; i < kTreeClicks; ++i) script += kTreeClick;
  script += kCopyFirstRowToDriveC;
  for (int i = 0; i < kScrollClicks; ++i) script += kScrollClick;
  script += "quit\n";
  const auto start = std::chrono::steady_clock::now();
  const QuilmereRun run = m.Run({kProgram}, script);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(ReadText(m.machine.DrivePath("F0.TXT")), "0") << "the copy ran";
  // A pause may begin while the script still waits for the session to be idle, so the sum
  // is not a strict bound; without the pauses the session takes a fraction of it.
  EXPECT_GE(wall, kPausedSeconds * 0.75) << "the pauses keep their length";
  // Spinning through the pauses takes their whole length in CPU time; sleeping, a fraction
  // of it (start-up and painting).
  EXPECT_LT(run.cpuSeconds, kPausedSeconds / 2) << "wall " << wall << " s";
}

}  // namespace
