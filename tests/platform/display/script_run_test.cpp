// The script runner: input goes into the system input queue (pointer moves obey the
// confinement), a failing command names its line, quit ends the session, once the session is
// over the rest is skipped, and `idle` answers when the last task goes to sleep - not before,
// and without looking on a clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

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

// Tells the program to quit, from a task of its own: this thread stays no task, as the
// script's runner is none (a task that runs would keep the session from ever being idle).
void EndProgram(HTASK task) {
  SessionRunLocked([task] { return PostAppMessage(task, WM_QUIT, 0, 0) ? 0 : 1; });
  TaskWaitForEnd(task, nullptr);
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
  void TearDown() override { EndProgram(program); }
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
  EXPECT_NE(error.message.find("(640, 5) is off the 640 x 480 screen"), std::string::npos) << error.message;
  EXPECT_EQ(UserCursorNow().position.x, 1);  // nothing after the failing line ran

  EXPECT_EQ(ScriptRun(Parse("screenshot " + machine.dir.Path("no/dir/x.png") + "\n"), error), ScriptOutcome::Failed);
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

// Starts a second program that runs `work` (holding the session, as a program that computes
// or reads the disk does) and then waits for messages until it is told to quit.
HTASK StartProgram(std::function<void()> work) {
  TaskStartInfo info;
  info.entry = [work = std::move(work)](HINSTANCE, HINSTANCE, LPSTR, int) {
    work();
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
    }
    return 0;
  };
  return TaskStart(std::move(info));
}

// Runs `run` on a thread that is no task, as the session's runner is. A caller that is a task
// (an earlier call into the window system made it one) sleeps meanwhile, as a program waiting
// for messages does, so that it does not keep the session busy.
void OnRunnerThread(const std::function<void()>& run) {
  std::atomic<bool> done{false};
  std::thread runner([&] {
    run();
    done = true;
    SessionWake();
  });
  if (TaskCurrentIfAny() != nullptr) {
    for (;;) {
      const uint64_t seen = SessionWakeCount();
      if (done) break;
      TaskSleep(seen, kTaskWaitForever);
    }
  }
  runner.join();
}

ScriptOutcome RunIdle(ScriptError& error) {
  ScriptOutcome outcome = ScriptOutcome::Failed;
  const std::vector<ScriptCommand> commands = Parse("idle\n");
  OnRunnerThread([&] { outcome = ScriptRun(commands, error); });
  return outcome;
}

TEST_F(ScriptRunTest, IdleAnswersWhenTheLastTaskSleepsWithoutLookingOnAClock) {
  std::atomic<bool> worked{false};
  const HTASK busy = StartProgram([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    worked = true;
  });
  ASSERT_NE(busy, 0);
  ScriptError error;
  uint64_t looks = 0;
  ScriptOutcome outcome = ScriptOutcome::Failed;
  const std::vector<ScriptCommand> commands = Parse("idle\n");
  OnRunnerThread([&] {
    const uint64_t before = SessionIdleLookCount();
    outcome = ScriptRun(commands, error);
    looks = SessionIdleLookCount() - before;
  });
  EXPECT_EQ(outcome, ScriptOutcome::Completed) << error.message;
  EXPECT_TRUE(worked);
  // While the program works nothing in the session changes, so the runner sleeps: it looks
  // once at the start and once when the program goes to sleep (a spare wake-up or two aside),
  // where a runner that looked every 10 ms would have looked 30 times.
  EXPECT_LE(looks, 4u);
  EndProgram(busy);
}

TEST_F(ScriptRunTest, IdleWaitsForADueTimerAndWhatItsProgramDoesWithIt) {
  std::atomic<bool> ticked{false};
  TaskStartInfo info;
  info.entry = [&](HINSTANCE, HINSTANCE, LPSTR, int) {
    const UINT timer = SetTimer(0, 0, 10, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the timer falls due meanwhile
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
      if (msg.message != WM_TIMER) continue;
      KillTimer(0, timer);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ticked = true;
    }
    return 0;
  };
  const HTASK ticking = TaskStart(std::move(info));
  ASSERT_NE(ticking, 0);
  ScriptError error;
  EXPECT_EQ(RunIdle(error), ScriptOutcome::Completed) << error.message;
  EXPECT_TRUE(ticked);
  EndProgram(ticking);
}

TEST_F(ScriptRunTest, IdleGivesUpOnAProgramThatNeverSleeps) {
  std::atomic<bool> stop{false};
  const HTASK busy = StartProgram([&] {
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  ASSERT_NE(busy, 0);
  // The runner's wait, with a short time-out (the script's is 15 s).
  SessionIdleWait waited = SessionIdleWait::Idle;
  OnRunnerThread([&] {
    uint64_t spell = 0;
    waited = SessionWaitForIdle(&spell, 100);
    stop = true;
  });
  EXPECT_EQ(waited, SessionIdleWait::TimedOut);
  ScriptError error;
  EXPECT_EQ(RunIdle(error), ScriptOutcome::Completed) << error.message;
  EndProgram(busy);
}

}  // namespace
