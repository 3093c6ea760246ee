// ExitWindows across tasks: one refusal keeps the session (and tells those that agreed);
// agreement everywhere ends it with the caller's code.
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

TEST_F(ExitWindowsTest, AgreementEndsTheSessionWithTheCallersCode) {
  ASSERT_GE(WinExec("C:\\TESTPROG.EXE agree", SW_SHOWNORMAL), 32u);
  ASSERT_GE(WinExec("C:\\TESTPROG.EXE exit", SW_SHOWNORMAL), 32u);
  PostMessage(FindWindow("SessionTestWindow", "exit"), WM_USER, 0, 0);
  ASSERT_TRUE(RunUntil([] { return SessionEndRequested(nullptr); }));
  int code = -1;
  SessionEndRequested(&code);
  EXPECT_EQ(code, 7);
  EXPECT_EQ(Record().queryEndSession, 2);
  EXPECT_EQ(Record().endSessionTrue, 2);
  // ExitWindows did not return into the program: its window is still there.
  EXPECT_NE(FindWindow("SessionTestWindow", "exit"), 0);
  endedSession = true;  // the program's task stays inside ExitWindows
}

}  // namespace
