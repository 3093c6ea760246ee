// The session's end and its machine as a user meets them: a signal ends a session as Exit
// Windows does, without asking; a second `brightfell` on a machine with a running session
// hands its program over (or says the machine is in use), and a killed session's lock is
// taken over.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ui_run.h"

namespace {

// A headless session of the demo with no script: it runs until something ends it.
pid_t StartDemoSession(const UiTest& ui) {
  std::vector<std::string> env = {"BRIGHTFELL_DISPLAY=headless", "BRIGHTFELL_MACHINE=" + ui.machine.dir.root};
  std::vector<std::string> argv = {BRIGHTFELL_COMMAND, "C:\\DEMO\\DEMO.EXE"};
  std::vector<char*> cargv, cenv;
  for (auto& a : argv) cargv.push_back(a.data());
  for (auto& e : env) cenv.push_back(e.data());
  cargv.push_back(nullptr);
  cenv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data()) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits (up to 10 s) until the demo's log holds `line`.
bool WaitForLog(const UiTest& ui, const std::string& line) {
  for (int i = 0; i < 200; ++i) {
    if (ui.Log().find(line) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

int ExitStatus(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SessionEnd, ASignalEndsTheSessionAsExitWindowsDoesWithoutAsking) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    UiTest ui;
    const pid_t session = StartDemoSession(ui);
    ASSERT_NE(session, 0);
    ASSERT_TRUE(WaitForLog(ui, "START"));
    kill(session, signal);
    EXPECT_EQ(ExitStatus(session), 128 + signal);
    // Told that the session ends; never asked whether it may (no QUERYENDSESSION).
    EXPECT_EQ(ui.Log(), "START\r\nENDSESSION 1\r\n");
  }
}

TEST(SessionEnd, ASecondStartHandsItsProgramToTheRunningSession) {
  UiTest ui;
  const pid_t first = StartDemoSession(ui);
  ASSERT_NE(first, 0);
  ASSERT_TRUE(WaitForLog(ui, "START"));
  // The client talks DDE with the first instance: that works only inside its session.
  const UiRun client = ui.Run({"C:\\DEMO\\DEMO.EXE", "client", "hello"}, "quit\n");
  EXPECT_EQ(client.exitCode, 0) << client.errors;
  EXPECT_TRUE(WaitForLog(ui, "CLIENT ACK 8000"));
  EXPECT_NE(ui.Log().find("EXECUTE [hello]"), std::string::npos) << ui.Log();
  // Without a program there is nothing to hand over: the machine is in use.
  const UiRun bare = ui.Run({}, "quit\n");
  EXPECT_EQ(bare.exitCode, 1);
  EXPECT_NE(bare.errors.find("is in use by a running session (process " + std::to_string(first) + ")"),
            std::string::npos)
      << bare.errors;
  const UiRun missing = ui.Run({"C:\\NOPE.EXE"}, "quit\n");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.errors.find("the running session cannot start \"C:\\NOPE.EXE\": file not found"), std::string::npos)
      << missing.errors;
  // A session killed outright leaves its lock file behind; the next start takes it over.
  kill(first, SIGKILL);
  ExitStatus(first);
  ASSERT_TRUE(std::filesystem::exists(ui.machine.dir.Path("session.lock")));
  const UiRun next = ui.Run({"C:\\DEMO\\DEMO.EXE"}, "idle\nquit\n");
  EXPECT_EQ(next.exitCode, 0) << next.errors;
  EXPECT_NE(ReadText(ui.machine.dir.Path("session.lock")), std::to_string(first) + "\n");  // the new session's
}

}  // namespace
