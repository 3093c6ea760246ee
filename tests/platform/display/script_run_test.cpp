// The script runner: input goes into the system input queue (pointer moves obey the
// confinement), a failing command names its line, quit ends the session, and once the
// session is over the rest is skipped.
#include <gtest/gtest.h>

#include "display/display_script.h"
#include "kernel/exec.h"
#include "kernel/task.h"
#include "support/temp_machine.h"
#include "user/user_input.h"

namespace {

std::vector<ScriptCommand> Parse(const std::string& text) {
  std::vector<ScriptCommand> commands;
  ScriptError error;
  EXPECT_TRUE(ScriptParse(text, commands, error)) << error.message;
  return commands;
}

// A session with one program that waits for messages until it is told to quit.
struct ScriptRunTest : ::testing::Test {
  void SetUp() override {
    UserInputReset();
    SessionResetEnd();
    TaskStartInfo info;
    info.entry = [](HINSTANCE, HINSTANCE, LPSTR, int) {
      MSG msg;
      while (GetMessage(&msg, 0, 0, 0)) {
      }
      return 0;
    };
    program = TaskStart(std::move(info));
    ASSERT_NE(program, 0);
  }
  void TearDown() override {
    PostAppMessage(program, WM_QUIT, 0, 0);
    TaskWaitForEnd(program, nullptr);
  }
  TempMachine machine;
  HTASK program = 0;
};

TEST_F(ScriptRunTest, MovesObeyTheConfinementAndFailuresNameTheLine) {
  const RECT confine = {100, 100, 200, 150};
  ClipCursor(&confine);
  ScriptError error;
  EXPECT_EQ(ScriptRun(Parse("move 10 20\n"), error), ScriptOutcome::Completed);
  EXPECT_EQ(UserCursorNow().position.x, 100);
  EXPECT_EQ(UserCursorNow().position.y, 100);
  ClipCursor(nullptr);

  EXPECT_EQ(ScriptRun(Parse("move 1 1\n\nclick 640 5\nmove 2 2\n"), error), ScriptOutcome::Failed);
  EXPECT_EQ(error.line, 3);
  EXPECT_NE(error.message.find("(640, 5) is off the 640 x 480 screen"), std::string::npos)
      << error.message;
  EXPECT_EQ(UserCursorNow().position.x, 1);  // nothing after the failing line ran

  EXPECT_EQ(ScriptRun(Parse("screenshot " + machine.dir.Path("no/dir/x.png") + "\n"), error),
            ScriptOutcome::Failed);
  EXPECT_NE(error.message.find("cannot write"), std::string::npos);
}

TEST_F(ScriptRunTest, QuitEndsTheSessionAndTheRestIsSkipped) {
  ScriptError error;
  const std::string shot = machine.dir.Path("shot.png");
  EXPECT_EQ(ScriptRun(Parse("screenshot " + shot + "\nquit\nmove 3 3\n"), error), ScriptOutcome::Quit);
  EXPECT_TRUE(SessionEndRequested(nullptr));
  EXPECT_FALSE(machine.dir.ReadFile("shot.png").empty());
  EXPECT_EQ(ScriptRun(Parse("move 4 4\n"), error), ScriptOutcome::SessionEnded);
  EXPECT_NE(UserCursorNow().position.x, 4);
  SessionResetEnd();
}

}  // namespace
