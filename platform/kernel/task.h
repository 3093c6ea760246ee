// Tasks and the session lock.
//
// Every program of the session is a task on a host thread of its own, but only one task runs
// at a time: a task holds the session lock while it runs and hands it over only where the
// original platform switched tasks (GetMessage, PeekMessage, WaitMessage, Yield, waiting for
// the reply to a message sent to another task, modal loops). So each program sees the
// single-threaded, cooperative world it was written for.
//
// The lock is a ticket lock: a task that gives it up queues behind every task already
// waiting, so Yield lets each ready task run once. Sleeping tasks wait for the session's
// wake count to change (a message posted or sent, input, a task ending), which any thread -
// the display backend's included - may raise without holding the lock.
//
// A thread that calls into the window system without being a task (the main thread of a
// test, or the session's first program) becomes one on its first call: it waits for the lock
// and keeps it from then on, like any task.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win_types.h"
#include "win_user.h"

struct Task;

// A message sent to a window of another task, waiting for (or holding) its result. Shared
// by sender and receiver, so that either may be gone first.
struct SentMessage {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool done = false;
};

// A sent message that the task is handling, with the stack position of the frame that
// handles it: a frame above the current one (a non-local jump left it) is abandoned.
struct ReceivedSend {
  std::shared_ptr<SentMessage> message;
  uintptr_t stackMark = 0;
};

// Posted messages beyond this per-task limit are refused, as a full queue refused them.
constexpr int kTaskDefaultQueueSize = 8;
constexpr int kTaskMaxQueueSize = 120;

struct Task {
  HTASK handle = 0;
  HMODULE module = 0;
  HINSTANCE instance = 0;
  HINSTANCE prevInstance = 0;  // another live instance of the same module, or 0
  std::string commandLine;
  int showCommand = SW_SHOWNORMAL;
  bool ended = false;
  int exitCode = 0;
  bool implicit = false;  // a thread that became a task by calling in

  // The task's message queue.
  std::deque<MSG> posted;
  int queueSize = kTaskDefaultQueueSize;
  bool quitPosted = false;
  int quitCode = 0;
  std::deque<std::shared_ptr<SentMessage>> incoming;  // sent by other tasks, not yet handled
  std::vector<ReceivedSend> receiving;                // being handled, innermost last
  DWORD messageTime = 0;
  POINT messagePos{0, 0};
  DWORD queueStatusSeen = 0;  // QS_* bits that GetQueueStatus already reported

  // The task's sleep in TaskSleep, guarded by the session's own mutex: it sleeps having seen
  // the wake count `sleepSeen` until `sleepUntil` at the latest (its next timer or blink).
  bool asleep = false;
  uint64_t sleepSeen = 0;
  std::chrono::steady_clock::time_point sleepUntil;
};

// The task of the calling thread, which becomes a task (and takes the session lock) when it
// was none.
Task* TaskCurrent();
// The task of the calling thread, nullptr when it is no task.
Task* TaskCurrentIfAny();
// The live task behind `task`; nullptr for 0, stale or other handles.
Task* TaskFromHandle(HTASK task);
// Every live task, in the order they started.
std::vector<Task*> TaskList();

// Raises the session's wake count: sleeping tasks look at their queues again. Any thread.
void SessionWake();
// The wake count; read it before looking at the queues, then sleep on the value read.
uint64_t SessionWakeCount();
// Gives up the session lock until the wake count differs from `seen` or `timeoutMs` passed
// (kTaskWaitForever: no time limit), then takes it back. The caller must hold the lock.
constexpr uint32_t kTaskWaitForever = 0xFFFFFFFFu;
void TaskSleep(uint64_t seen, uint32_t timeoutMs);
// Waits until the wake count differs from `seen` or `timeoutMs` passed, for a thread that is
// no task (it holds no session lock and takes none). A task's end raises the count.
void SessionWaitForWake(uint64_t seen, uint32_t timeoutMs);
// Lets every task that waits for the lock run before the caller runs on.
void TaskYield();
// True when every task sleeps with nothing new to look at (no wake since it looked) and none
// is due to wake for a timer (its sleep's time is not up). Any thread.
bool TaskSessionIdle();
// How a wait for the session's idleness ended.
enum class SessionIdleWait : uint8_t {
  Idle,  // TaskSessionIdle
  Over,  // the session's end was asked for, or no task is left (implicit ones aside)
  TimedOut,
};
// Waits, on a thread that is no task, until the session is idle in a spell of idleness other
// than `*spell` (0: any), is over, or `timeoutMs` passed. On Idle `*spell` numbers the spell
// (a spell begins when the last task goes to sleep), so that a caller that finds this one
// wanting waits for the next. It never polls: it looks again only when a task goes to sleep
// or hands the lock on, the wake count rises or a task ends.
SessionIdleWait SessionWaitForIdle(uint64_t* spell, uint32_t timeoutMs);
// How many times SessionWaitForIdle has looked at the session since the process started.
uint64_t SessionIdleLookCount();

// The frame of the function that uses it, as a position on the thread's stack: frames
// called from it have smaller marks; a frame at the same or a larger mark is not inside it.
// (A macro, so that it names the caller's frame and never a helper's.)
#define TASK_STACK_MARK() (reinterpret_cast<uintptr_t>(__builtin_frame_address(0)))

// Starting a task: its module and instance, the command line and show command its entry
// gets, and the entry itself (WinMain's form). The entry's result is the exit code.
struct TaskStartInfo {
  HMODULE module = 0;
  HINSTANCE instance = 0;
  std::string commandLine;
  int showCommand = SW_SHOWNORMAL;
  std::function<int(HINSTANCE instance, HINSTANCE prevInstance, LPSTR commandLine, int showCommand)> entry;
};
// Starts the task on a thread of its own; it runs when it gets the session lock. 0 when no
// handle is left or `info` has no entry.
HTASK TaskStart(TaskStartInfo info);
// Waits until the task has ended (a task caller lets others run meanwhile) and gives its
// exit code. False when `task` is not a task that was started (or already waited for).
bool TaskWaitForEnd(HTASK task, int* exitCode);
// Sets the module and instance of the calling thread's task (for the first program).
void TaskSetModule(HMODULE module, HINSTANCE instance);

// Called, with the lock held, for each task that ends, before its queue is emptied: the
// window system destroys the task's windows and timers there.
using TaskEndHook = void (*)(Task* task);
void TaskAddEndHook(TaskEndHook hook);

// Replies 0 to every message sent to `task` that it has not answered; for a task that ends
// or abandoned (by a non-local jump) the frames that handled them.
void TaskReplyPending(Task* task);
