// Ending the session on SIGTERM, SIGINT and SIGHUP (see session_signals.h).
#include "session/session_signals.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

#include "kernel/exec.h"
#include "user/user_session.h"

namespace {

constexpr int kSignalExitBase = 128;  // a shell's exit code for death by signal N is 128 + N

sigset_t EndSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

void SessionBlockEndSignals() {
  const sigset_t set = EndSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void SessionWatchEndSignals(void (*endNow)(int exitCode)) {
  std::thread([endNow] {
    const sigset_t set = EndSignals();
    int signal = 0;
    if (sigwait(&set, &signal) != 0) return;
    std::thread([endNow, set] {
      int again = 0;
      if (sigwait(&set, &again) == 0) endNow(kSignalExitBase + again);
    }).detach();
    const int exitCode = kSignalExitBase + signal;
    SessionRunLocked([exitCode] {
      UserEndSessionNow(exitCode);
      return 0;
    });
  }).detach();
}
