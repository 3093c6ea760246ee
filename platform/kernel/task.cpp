// Tasks: a host thread per program, one session lock handed over at the cooperative
// switching points, the session's wake count, task start and end.
#include "kernel/task.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "kernel/exec.h"
#include "kernel/handle_table.h"

namespace {

struct Session {
  std::mutex mutex;  // guards the fields below, never held while a task runs
  std::condition_variable changed;
  uint64_t nextTicket = 0;  // the session lock: tickets served in order
  uint64_t serving = 0;
  uint64_t wakeCount = 0;
  std::vector<Task*> live;   // changed only by the lock's holder, under `mutex`
  std::vector<Task*> ended;  // kept so that TaskWaitForEnd finds their exit codes
  std::vector<TaskEndHook> endHooks;
  uint64_t idleSpell = 0;  // raised each time the last task goes to sleep (see Task::asleep)
  uint64_t idleLooks = 0;  // looks of SessionWaitForIdle
};

Session& TheSession() {
  static Session* session = new Session();  // lives until the process ends
  return *session;
}

thread_local Task* tlsTask = nullptr;

// Waits for the session lock; `lock` holds the session mutex.
void AcquireLocked(Session& s, std::unique_lock<std::mutex>& lock) {
  const uint64_t ticket = s.nextTicket++;
  s.changed.wait(lock, [&] { return s.serving == ticket; });
}

void ReleaseLocked(Session& s) {
  ++s.serving;
  s.changed.notify_all();
}

void AcquireSessionLock() {
  Session& s = TheSession();
  std::unique_lock<std::mutex> lock(s.mutex);
  AcquireLocked(s, lock);
}

// Every live task sleeps having seen the current wake count; `mutex` held.
bool AllAsleepLocked(const Session& s) {
  if (s.live.empty()) return false;
  for (const Task* t : s.live)
    if (!t->asleep || t->sleepSeen != s.wakeCount) return false;
  return true;
}

// AllAsleepLocked, and no sleep's time is up: a task whose timer is due is about to wake
// even if its thread has not run yet. `mutex` held.
bool IdleLocked(const Session& s) {
  if (!AllAsleepLocked(s)) return false;
  const auto now = std::chrono::steady_clock::now();
  for (const Task* t : s.live)
    if (t->sleepUntil <= now) return false;
  return true;
}

// The session's end was asked for, or no task is left but implicit ones; `mutex` held (the
// end request's own mutex is never held while ours is taken, so taking it here is safe).
bool OverLocked(const Session& s) {
  if (SessionEndRequested(nullptr)) return true;
  for (const Task* t : s.live)
    if (!t->implicit) return false;
  return true;
}

void ReleaseSessionLock() {
  Session& s = TheSession();
  std::lock_guard<std::mutex> lock(s.mutex);
  ReleaseLocked(s);
}

// Registers `task` as live with a handle; the caller holds the session lock.
bool RegisterTask(Task* task) {
  task->handle = HandleAllocate(HandleKind::Task, task);
  if (task->handle == 0) return false;
  Session& s = TheSession();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.live.push_back(task);
  return true;
}

HINSTANCE FindPreviousInstance(HMODULE module) {
  if (module == 0) return 0;
  const std::vector<Task*> tasks = TaskList();
  for (auto it = tasks.rbegin(); it != tasks.rend(); ++it)
    if ((*it)->module == module && !(*it)->ended && (*it)->instance != 0) return (*it)->instance;
  return 0;
}

// The end of a task: the window system's clean-up, replies to its senders, then the task
// leaves the live list. The caller holds the session lock.
void EndTask(Task* task, int exitCode) {
  Session& s = TheSession();
  std::vector<TaskEndHook> hooks;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    hooks = s.endHooks;
  }
  for (TaskEndHook hook : hooks) hook(task);
  TaskReplyPending(task);
  task->posted.clear();
  HandleRelease(task->handle, HandleKind::Task);
  std::lock_guard<std::mutex> lock(s.mutex);
  task->exitCode = exitCode;
  task->ended = true;
  std::erase(s.live, task);
  s.ended.push_back(task);
  ++s.wakeCount;
  s.changed.notify_all();
}

}  // namespace

Task* TaskCurrentIfAny() { return tlsTask; }

Task* TaskCurrent() {
  if (tlsTask != nullptr) return tlsTask;
  AcquireSessionLock();
  Task* task = new Task();
  task->implicit = true;
  if (!RegisterTask(task)) {
    std::fprintf(stderr, "brightfell: no task handle left for a calling thread\n");
  }
  tlsTask = task;
  return task;
}

Task* TaskFromHandle(HTASK task) { return HandleGet<Task>(task, HandleKind::Task); }

std::vector<Task*> TaskList() {
  Session& s = TheSession();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.live;
}

void SessionWake() {
  Session& s = TheSession();
  std::lock_guard<std::mutex> lock(s.mutex);
  ++s.wakeCount;
  s.changed.notify_all();
}

uint64_t SessionWakeCount() {
  Session& s = TheSession();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.wakeCount;
}

void TaskSleep(uint64_t seen, uint32_t timeoutMs) {
  Session& s = TheSession();
  std::unique_lock<std::mutex> lock(s.mutex);
  ReleaseLocked(s);
  Task* self = tlsTask;
  if (self != nullptr) {
    self->asleep = true;
    self->sleepSeen = seen;
    self->sleepUntil = timeoutMs == kTaskWaitForever
                           ? std::chrono::steady_clock::time_point::max()
                           : std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // ReleaseLocked's notice reaches idle waiters once this wait lets go of the mutex, and
    // they find the task asleep.
    if (AllAsleepLocked(s)) ++s.idleSpell;
  }
  auto woken = [&] { return s.wakeCount != seen; };
  if (timeoutMs == kTaskWaitForever) {
    s.changed.wait(lock, woken);
  } else {
    s.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
  }
  if (self != nullptr) self->asleep = false;
  AcquireLocked(s, lock);
}

void SessionWaitForWake(uint64_t seen, uint32_t timeoutMs) {
  Session& s = TheSession();
  std::unique_lock<std::mutex> lock(s.mutex);
  auto woken = [&] { return s.wakeCount != seen; };
  if (timeoutMs == kTaskWaitForever) {
    s.changed.wait(lock, woken);
  } else {
    s.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
  }
}

bool TaskSessionIdle() {
  Session& s = TheSession();
  std::lock_guard<std::mutex> lock(s.mutex);
  return IdleLocked(s);
}

SessionIdleWait SessionWaitForIdle(uint64_t* spell, uint32_t timeoutMs) {
  Session& s = TheSession();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::unique_lock<std::mutex> lock(s.mutex);
  for (bool timedOut = false;; timedOut = s.changed.wait_until(lock, deadline) == std::cv_status::timeout) {
    ++s.idleLooks;
    if (OverLocked(s)) return SessionIdleWait::Over;
    if (s.idleSpell != *spell && IdleLocked(s)) {
      *spell = s.idleSpell;
      return SessionIdleWait::Idle;
    }
    if (timedOut) return SessionIdleWait::TimedOut;
  }
}

uint64_t SessionIdleLookCount() {
  Session& s = TheSession();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.idleLooks;
}

void TaskYield() {
  Session& s = TheSession();
  std::unique_lock<std::mutex> lock(s.mutex);
  if (s.nextTicket == s.serving + 1) return;  // nobody waits for the lock
  ReleaseLocked(s);
  AcquireLocked(s, lock);
}

HTASK TaskStart(TaskStartInfo info) {
  if (!info.entry) return 0;
  const bool callerIsTask = tlsTask != nullptr;
  if (!callerIsTask) AcquireSessionLock();
  Task* task = new Task();
  task->module = info.module;
  task->instance = info.instance;
  task->prevInstance = FindPreviousInstance(info.module);
  task->commandLine = info.commandLine;
  task->showCommand = info.showCommand;
  HTASK handle = RegisterTask(task) ? task->handle : 0;
  if (handle == 0) {
    delete task;
  } else {
    std::thread([task, entry = std::move(info.entry)] {
      AcquireSessionLock();
      tlsTask = task;
      int exitCode = 0;
      try {
        exitCode = entry(task->instance, task->prevInstance, task->commandLine.data(), task->showCommand);
      } catch (...) {
        std::fprintf(stderr, "brightfell: a task ended by an exception nobody caught\n");
        exitCode = -1;
      }
      EndTask(task, exitCode);
      tlsTask = nullptr;
      ReleaseSessionLock();
    }).detach();
  }
  if (!callerIsTask) ReleaseSessionLock();
  return handle;
}

bool TaskWaitForEnd(HTASK handle, int* exitCode) {
  Session& s = TheSession();
  auto findEnded = [&]() -> Task* {
    for (Task* t : s.ended)
      if (t->handle == handle) return t;
    return nullptr;
  };
  auto isLive = [&] {
    for (Task* t : s.live)
      if (t->handle == handle && !t->implicit) return true;
    return false;
  };
  std::unique_lock<std::mutex> lock(s.mutex);
  if (!isLive() && findEnded() == nullptr) return false;
  while (findEnded() == nullptr) {
    if (tlsTask != nullptr) {
      const uint64_t seen = s.wakeCount;
      lock.unlock();
      TaskSleep(seen, kTaskWaitForever);
      lock.lock();
    } else {
      s.changed.wait(lock);
    }
  }
  Task* task = findEnded();
  if (exitCode != nullptr) *exitCode = task->exitCode;
  std::erase(s.ended, task);
  delete task;
  return true;
}

void TaskSetModule(HMODULE module, HINSTANCE instance) {
  Task* task = TaskCurrent();
  task->module = module;
  task->instance = instance;
}

void TaskAddEndHook(TaskEndHook hook) {
  Session& s = TheSession();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (TaskEndHook h : s.endHooks)
    if (h == hook) return;
  s.endHooks.push_back(hook);
}

void TaskReplyPending(Task* task) {
  bool replied = false;
  for (auto& sent : task->incoming) {
    sent->done = true;
    replied = true;
  }
  task->incoming.clear();
  for (auto& received : task->receiving) {
    received.message->done = true;
    replied = true;
  }
  task->receiving.clear();
  if (replied) SessionWake();
}
