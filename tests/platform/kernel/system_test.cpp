// System queries: versions from the machine, mode flags, error mode, the DOS environment,
// the random generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/temp_machine.h"
#include "win_kernel.h"

namespace {

TEST(System, VersionComesFromTheMachine) {
  TempMachine machine("[Windows]\nVersion=3.00\n");
  const DWORD version = GetVersion();
  EXPECT_EQ(LOBYTE(LOWORD(version)), 3);
  EXPECT_EQ(HIBYTE(LOWORD(version)), 0);
  EXPECT_EQ(HIWORD(version), 0x0500);  // DOS 5.0, major in the high byte
}

TEST(System, DefaultVersionIsThreeTen) {
  TempMachine machine;
  EXPECT_EQ(LOWORD(GetVersion()), 0x0A03);
}

TEST(System, WinFlagsReportEnhancedProtectedMode) {
  const DWORD flags = GetWinFlags();
  EXPECT_TRUE(flags & WF_PMODE);
  EXPECT_TRUE(flags & WF_ENHANCED);
  EXPECT_TRUE(flags & WF_CPU386);
  EXPECT_FALSE(flags & WF_STANDARD);
}

TEST(System, ErrorModeReturnsThePreviousMode) {
  const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS);
  EXPECT_EQ(SetErrorMode(SEM_NOOPENFILEERRORBOX), UINT{SEM_FAILCRITICALERRORS});
  EXPECT_EQ(SetErrorMode(before), UINT{SEM_NOOPENFILEERRORBOX});
}

TEST(System, TickCountIsMonotonic) {
  DWORD last = GetTickCount();
  for (int i = 0; i < 1000; ++i) {
    const DWORD now = GetCurrentTime();
    ASSERT_GE(now, last);
    last = now;
  }
}

TEST(System, DosEnvironmentBlockAndLookup) {
  std::vector<std::string> entries;
  for (const char* entry = GetDOSEnvironment(); *entry; entry += std::strlen(entry) + 1) entries.push_back(entry);
  EXPECT_NE(std::find(entries.begin(), entries.end(), "WINDIR=C:\\WINDOWS"), entries.end());
  char value[8];
  EXPECT_EQ(GetEnvironmentValue("windir", value, sizeof value), 10);  // full length
  EXPECT_STREQ(value, "C:\\WIND");                                    // cut to the buffer
  EXPECT_EQ(GetEnvironmentValue("NOSUCH", value, sizeof value), -1);
  EXPECT_EQ(GetEnvironmentValue("WIN", value, sizeof value), -1);  // whole names only
}

TEST(Random, SequenceFollowsTheSeed) {
  RandomSeed(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(RandomNext(), value);
  RandomSeed(12345);
  const int first = RandomNext();
  RandomSeed(12345);
  EXPECT_EQ(RandomNext(), first);
  for (int i = 0; i < 10000; ++i) {
    const int r = RandomNext();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, RANDOM_MAX);
  }
}

TEST(SystemDeathTest, FatalExitReportsAndEnds) {
  EXPECT_DEATH(FatalExit(7), "FatalExit code 7");
  EXPECT_DEATH(FatalAppExit(0, "the shell cannot go on"), "the shell cannot go on");
}

}  // namespace
