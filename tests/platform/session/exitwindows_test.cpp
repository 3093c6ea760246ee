// ExitWindows across tasks: one refusal keeps the session (and tells those that agreed);
// agreement everywhere ends it with the caller's code.
#include <cstdio>
#include <cstdlib>

#include "session_fixture.h"

namespace {

using ExitWindowsTest = SessionTest;

TEST_F(ExitWindowsTest, ARefusalKeepsTheSession) {
  // The windows are asked from the top of the z-order down: the newest first.
  ASSERT_GE(WinExec("C:\\TESTPROG.EXE refuse", SW_SHOWNORMAL), 32u);
  ASSERT_GE(WinExec("C:\\TESTPROG.EXE agree", SW_SHOWNORMAL), 32u);
  EXPECT_FALSE(ExitWindows(0, 0));
  EXPECT_FALSE(SessionEndRequested(nullptr));
  EXPECT_EQ(Record().queryEndSession, 2);  // the one above and the refusing one
  EXPECT_EQ(Record().endSessionFalse, 1);  // the one that had agreed learns the end is off
  EXPECT_EQ(Record().endSessionTrue, 0);
}

// The program that ended the session never comes back out of ExitWindows (the process ends
// next), so the ending is played in a process of its own: nothing of it reaches the tests
// after it. The child's exit code tells whether every check held.
TEST_F(ExitWindowsTest, AgreementEndsTheSessionWithTheCallersCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        EXPECT_GE(WinExec("C:\\TESTPROG.EXE agree", SW_SHOWNORMAL), 32u);
        EXPECT_GE(WinExec("C:\\TESTPROG.EXE exit", SW_SHOWNORMAL), 32u);
        PostMessage(FindWindow("SessionTestWindow", "exit"), WM_USER, 0, 0);
        EXPECT_TRUE(RunUntil([] { return SessionEndRequested(nullptr); }));
        int code = -1;
        SessionEndRequested(&code);
        EXPECT_EQ(code, 7);
        EXPECT_EQ(Record().queryEndSession, 2);
        EXPECT_EQ(Record().endSessionTrue, 2);
        // ExitWindows did not return into the program: its window is still there.
        EXPECT_NE(FindWindow("SessionTestWindow", "exit"), 0);
        std::fflush(stdout);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
