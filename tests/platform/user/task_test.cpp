// Tasks of one session: one runs at a time under the session lock, messages are sent and
// posted between them, a second instance sees its previous one, activation crosses tasks,
// and a task that ends takes its windows along without further messages.
#include <atomic>
#include <chrono>
#include <thread>

#include "kernel/task.h"
#include "message_log.h"

namespace {

using TaskTest = UserTest;

constexpr HMODULE kModule = 0x2000;

// A task that makes a top-level window of class LogWnd titled `title` and runs a message
// loop until WM_QUIT; its exit code is the quit code.
int RunWindowTask(const char* title) {
  HWND w = CreateWindow("LogWnd", title, WS_POPUP | WS_VISIBLE, 300, 300, 50, 50, 0, 0, kTestInstance, nullptr);
  if (w == 0) return -1;
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
  return static_cast<int>(msg.wParam);
}

// Handles this task's messages and lets the other tasks run until `done` holds (bounded).
template <typename F>
bool RunUntil(F done) {
  for (int i = 0; i < 100000 && !done(); ++i) {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessage(&msg);
    Yield();
  }
  return done();
}

TEST_F(TaskTest, TwoTasksNeverRunAtOnce) {
  static std::atomic<int> inside{0};
  static std::atomic<bool> overlap{false};
  static int counter = 0;  // unguarded on purpose: the session lock is the guard
  auto work = [](HINSTANCE, HINSTANCE, LPSTR, int) {
    for (int i = 0; i < 2000; ++i) {
      if (inside.fetch_add(1) != 0) overlap = true;
      ++counter;
      inside.fetch_sub(1);
      if (i % 10 == 0) Yield();
    }
    return 7;
  };
  HTASK t = TaskStart(TaskStartInfo{kModule, 0x3000, "", SW_SHOWNORMAL, work});
  ASSERT_NE(t, 0);
  for (int i = 0; i < 2000; ++i) {
    if (inside.fetch_add(1) != 0) overlap = true;
    ++counter;
    inside.fetch_sub(1);
    if (i % 10 == 0) Yield();
  }
  int code = 0;
  ASSERT_TRUE(TaskWaitForEnd(t, &code));
  EXPECT_EQ(code, 7);
  EXPECT_FALSE(overlap);
  EXPECT_EQ(counter, 4000);
  EXPECT_FALSE(IsTask(t));
  EXPECT_FALSE(TaskWaitForEnd(t, &code));  // once only
}

TEST_F(TaskTest, SendMessageBetweenTasksFindWindowAndPostQuit) {
  HTASK t = TaskStart(TaskStartInfo{kModule, 0x3000, "", SW_SHOWNORMAL,
                                    [](HINSTANCE, HINSTANCE, LPSTR, int) { return RunWindowTask("Server"); }});
  ASSERT_NE(t, 0);
  HWND server = 0;
  ASSERT_TRUE(RunUntil([&] { return (server = FindWindow("LogWnd", "Server")) != 0; }));
  EXPECT_EQ(GetWindowTask(server), t);
  EXPECT_NE(GetWindowTask(server), GetCurrentTask());

  static std::atomic<bool> sawInSend{false};
  Reactions()[server] = [](HWND, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
    if (m != WM_USER + 5) return false;
    sawInSend = InSendMessage() != FALSE;
    *r = static_cast<LRESULT>(wp * 2);
    return true;
  };
  EXPECT_EQ(SendMessage(server, WM_USER + 5, 21, 0), 42);
  EXPECT_TRUE(sawInSend);
  EXPECT_FALSE(InSendMessage());
  Reactions().erase(server);

  // The text of another task's window is read through it.
  char text[16];
  EXPECT_EQ(GetWindowText(server, text, sizeof text), 6);

  static size_t logAtQuit = 0;
  Reactions()[server] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_USER + 6) {
      PostQuitMessage(5);
      logAtQuit = MessageLog().size();
    }
    return false;
  };
  EXPECT_TRUE(PostMessage(server, WM_USER + 6, 0, 0));
  int code = 0;
  ASSERT_TRUE(TaskWaitForEnd(t, &code));
  EXPECT_EQ(code, 5);
  // Its window went with it, and without a message (no WM_DESTROY, no deactivation): the
  // task's code had ended.
  EXPECT_FALSE(IsWindow(server));
  for (size_t i = logAtQuit; i < MessageLog().size(); ++i) EXPECT_NE(MessageLog()[i].hwnd, server);
  EXPECT_EQ(SendMessage(server, WM_USER + 5, 1, 0), 0);
}

TEST_F(TaskTest, ASecondInstanceSeesThePreviousOne) {
  static std::atomic<HINSTANCE> seenPrev{0};
  HTASK first = TaskStart(TaskStartInfo{kModule, 0x3000, "", SW_SHOWNORMAL,
                                        [](HINSTANCE, HINSTANCE, LPSTR, int) { return RunWindowTask("First"); }});
  ASSERT_TRUE(RunUntil([] { return FindWindow(nullptr, "First") != 0; }));
  HTASK second = TaskStart(
      TaskStartInfo{kModule, 0x3100, "/x", SW_SHOWMINNOACTIVE, [](HINSTANCE, HINSTANCE prev, LPSTR cmd, int show) {
                      seenPrev = prev;
                      EXPECT_STREQ(cmd, "/x");
                      EXPECT_EQ(show, SW_SHOWMINNOACTIVE);
                      return 0;
                    }});
  int code = -1;
  ASSERT_TRUE(TaskWaitForEnd(second, &code));
  EXPECT_EQ(seenPrev.load(), 0x3000);
  PostMessage(FindWindow(nullptr, "First"), WM_QUIT, 0, 0);
  ASSERT_TRUE(TaskWaitForEnd(first, &code));
}

TEST_F(TaskTest, TheSessionIsIdleWhenEveryTaskWaitsWithNothingToDo) {
  Overlapped(0, 0, 100, 100, WS_VISIBLE);
  Pump();
  EXPECT_FALSE(UserSessionIdle());  // this task runs
  std::atomic<bool> sawIdle{false};
  // A thread that is no task (as a display backend's) watches, then types a key.
  std::thread watcher([&] {
    for (int i = 0; i < 5000 && !UserSessionIdle(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sawIdle = UserSessionIdle();
    UserInputKey('A', true);
  });
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
  watcher.join();
  EXPECT_TRUE(sawIdle);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_FALSE(UserSessionIdle());
}

TEST_F(TaskTest, ActivationAcrossTasksSendsActivateApp) {
  HWND mine = CreateWindow("LogWnd", "Mine", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, kTestInstance, nullptr);
  Pump();
  HTASK t = TaskStart(TaskStartInfo{kModule, 0x3000, "", SW_SHOWNORMAL,
                                    [](HINSTANCE, HINSTANCE, LPSTR, int) { return RunWindowTask("Theirs"); }});
  HWND theirs = 0;
  ASSERT_TRUE(RunUntil([&] { return (theirs = FindWindow(nullptr, "Theirs")) != 0; }));
  RunUntil([&] { return GetActiveWindow() == theirs; });
  EXPECT_EQ(GetActiveWindow(), theirs);
  ASSERT_GE(CountOf(mine, WM_ACTIVATEAPP), 1);
  const LoggedMessage& last = *std::find_if(MessageLog().rbegin(), MessageLog().rend(), [&](const LoggedMessage& m) {
    return m.hwnd == mine && m.message == WM_ACTIVATEAPP;
  });
  EXPECT_EQ(last.wParam, static_cast<WPARAM>(FALSE));
  EXPECT_EQ(LOWORD(last.lParam), t);
  MessageLog().clear();
  SwitchToThisWindow(mine, TRUE);
  EXPECT_EQ(GetActiveWindow(), mine);
  EXPECT_EQ(CountOf(theirs, WM_ACTIVATEAPP), 1);  // delivered in its own task
  PostMessage(theirs, WM_QUIT, 0, 0);
  int code;
  ASSERT_TRUE(TaskWaitForEnd(t, &code));
}

// A task that busy-waits with Yield still answers messages sent to it by other tasks.
TEST_F(TaskTest, ATaskInYieldAnswersSentMessages) {
  static std::atomic<bool> answered{false};
  answered = false;
  HTASK t = TaskStart(TaskStartInfo{kModule, 0x3000, "", SW_SHOWNORMAL, [](HINSTANCE, HINSTANCE, LPSTR, int) {
                                      HWND w = CreateWindow("LogWnd", "Busy", WS_POPUP, 0, 0, 10, 10, 0, 0,
                                                            kTestInstance, nullptr);
                                      Reactions()[w] = [](HWND, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
                                        if (m != WM_USER + 7) return false;
                                        answered = true;
                                        *r = static_cast<LRESULT>(wp + 1);
                                        return true;
                                      };
                                      // Bounded, so that a sender nobody answers is released when the task ends.
                                      for (int i = 0; i < 200000 && !answered; ++i) Yield();
                                      return answered ? 0 : 1;
                                    }});
  ASSERT_NE(t, 0);
  HWND busy = 0;
  ASSERT_TRUE(RunUntil([&] { return (busy = FindWindow(nullptr, "Busy")) != 0; }));
  EXPECT_EQ(SendMessage(busy, WM_USER + 7, 41, 0), 42);
  int code = -1;
  ASSERT_TRUE(TaskWaitForEnd(t, &code));
  EXPECT_EQ(code, 0);
}

// The desktop is the session's, whichever task used the window system first: a task that
// ends (here the first to touch it) leaves it in place, and input reaches the next task.
TEST_F(TaskTest, AnEndingTaskLeavesTheDesktopAndInputToTheNext) {
  static HWND desktopSeen = 0;
  HTASK first = TaskStart(TaskStartInfo{kModule, 0x3000, "", SW_SHOWNORMAL, [](HINSTANCE, HINSTANCE, LPSTR, int) {
                                          desktopSeen = GetDesktopWindow();
                                          CreateWindow("LogWnd", "Brief", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0,
                                                       kTestInstance, nullptr);
                                          return 0;
                                        }});
  ASSERT_NE(first, 0);
  int code = -1;
  ASSERT_TRUE(TaskWaitForEnd(first, &code));
  const HWND desktop = GetDesktopWindow();
  EXPECT_EQ(desktop, desktopSeen);
  EXPECT_TRUE(IsWindow(desktop));
  EXPECT_EQ(GetWindowTask(desktop), 0);
  EXPECT_EQ(FindWindow(nullptr, "Brief"), 0);

  HWND mine = Overlapped(100, 100, 200, 150, WS_VISIBLE);
  Pump();
  MessageLog().clear();
  // A click on the bare desktop (where the ended task's window was) goes to nobody; the
  // next click reaches this task's window.
  for (POINT at : {POINT{20, 20}, POINT{200, 200}}) {
    UserInputMouseMove(at.x, at.y);
    UserInputMouseButton(UserMouseButton::Left, true);
    UserInputMouseButton(UserMouseButton::Left, false);
  }
  Pump();
  EXPECT_EQ(CountOf(mine, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(CountOf(mine, WM_LBUTTONUP), 1);
  EXPECT_EQ(UserInputPending(), 0);
}

}  // namespace
