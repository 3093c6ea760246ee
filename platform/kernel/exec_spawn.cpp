// Host processes started by WinExec: spawned with an argument vector (no shell ever reads
// the command line, which comes from settings files and users) and reaped in the background.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <thread>

#include "kernel/exec.h"
#include "win_session.h"

extern char** environ;

namespace {

UINT WinExecErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return WINEXEC_FILE_NOT_FOUND;
    case ENOTDIR:
      return WINEXEC_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case ETXTBSY:
      return WINEXEC_ACCESS_DENIED;
    case ENOMEM:
    case EAGAIN:
      return WINEXEC_INSUFFICIENT_MEMORY;
    default:
      return WINEXEC_INVALID_EXE;  // ENOEXEC, wrong architecture, ...
  }
}

}  // namespace

UINT ExecSpawnHost(const std::vector<std::string>& argv, bool searchPath, const std::string& workDir) {
  if (argv.empty() || argv[0].empty()) return WINEXEC_FILE_NOT_FOUND;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  // The child starts with no signal blocked, whatever the session's threads block.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

  pid_t pid = 0;
  const int result = searchPath ? posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ)
                                : posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) {
    // The program only learns a code; the log says which host program it was.
    std::fprintf(stderr, "brightfell: cannot start the host program %s: %s\n", argv[0].c_str(), std::strerror(result));
    return WinExecErrorFromErrno(result);
  }
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return WINEXEC_HOST_PROCESS;
}
