// One session per machine. The running session holds a lock on <machine>/session.lock and
// listens on a local socket named after the machine; a second `brightfell` on that machine
// hands its program to the running session, which starts it as its own task, instead of
// running a second session beside it. A lock left by a session that was killed holds
// nothing (the host drops the lock with the process) and is taken over.
#pragma once

#include <string>

enum class SessionClaimResult {
  Claimed,  // this process runs the machine's session
  Running,  // another session runs it: hand the program over with SessionHandOver
  Failed,   // the lock cannot be made (message in `error`)
};

// Claims the machine in host folder `machineDir` for this process's session.
SessionClaimResult SessionClaimMachine(const std::string& machineDir, std::string& error);

// Starts the thread that takes programs from later starts on the claimed machine and
// starts each with WinExec in this session.
void SessionListenForHandOvers(const std::string& machineDir);

// The process id of the session running on `machineDir`, as its lock file names it ("" when
// it names none).
std::string SessionRunner(const std::string& machineDir);

// Asks the session running on `machineDir` to start `commandLine`; its WinExec result
// (32 or more: started) in `result`. False when no session answered.
bool SessionHandOver(const std::string& machineDir, const std::string& commandLine, unsigned& result);
