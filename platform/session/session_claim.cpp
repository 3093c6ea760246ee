// One session per machine (see session_claim.h).
//
// The lock is an flock on <machine>/session.lock, which also holds the session's process id
// for messages. Hand-overs go through an abstract local socket whose name comes from the
// machine's real path and the user: nothing is left on disk, and a peer of another user is
// refused (SO_PEERCRED). One request a connection: "RUN <command line>\n", answered with the
// WinExec result as a decimal line.
#include "session/session_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

#include "kernel/exec.h"
#include "win_session.h"
#include "win_user.h"

namespace {

constexpr char kLockName[] = "/session.lock";
constexpr char kRequestWord[] = "RUN ";
constexpr size_t kRequestMax = 1024;  // a command line is at most 128 characters
constexpr int kRequestTimeoutSeconds = 5;
constexpr int kConnectAttempts = 40;  // a session just started listens within a moment
constexpr auto kConnectPause = std::chrono::milliseconds(50);
constexpr int kListenBacklog = 8;

int gLockFile = -1;  // held open for the session's life

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// The socket's address in the abstract namespace (a leading NUL): the user and a hash of the
// machine's real path.
sockaddr_un AddressOf(const std::string& machineDir, socklen_t& length) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : RealPath(machineDir)) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  char name[sizeof address.sun_path - 1];
  const int written = std::snprintf(name, sizeof name, "brightfell-session-%u-%016llx",
                                    static_cast<unsigned>(geteuid()), static_cast<unsigned long long>(hash));
  std::memcpy(address.sun_path + 1, name, static_cast<size_t>(written));
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + written);
  return address;
}

bool ReadLine(int socket, std::string& line) {
  line.clear();
  char c = 0;
  while (line.size() < kRequestMax) {
    const ssize_t got = read(socket, &c, 1);
    if (got <= 0) return false;
    if (c == '\n') return true;
    line.push_back(c);
  }
  return false;
}

bool WriteAll(int socket, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = send(socket, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

void SetTimeout(int socket) {
  const timeval timeout{kRequestTimeoutSeconds, 0};
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

// One hand-over: only from a process of this user, only the one request word.
void Serve(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid()) return;
  SetTimeout(connection);
  std::string request;
  if (!ReadLine(connection, request) || request.rfind(kRequestWord, 0) != 0) return;
  const std::string commandLine = request.substr(std::strlen(kRequestWord));
  UINT result = WINEXEC_FILE_NOT_FOUND;
  if (!commandLine.empty())
    result = static_cast<UINT>(
        SessionRunLocked([&commandLine] { return static_cast<int>(WinExec(commandLine.c_str(), SW_SHOWNORMAL)); }));
  WriteAll(connection, std::to_string(result) + "\n");
}

}  // namespace

SessionClaimResult SessionClaimMachine(const std::string& machineDir, std::string& error) {
  const std::string path = machineDir + kLockName;
  const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (file < 0) {
    error = "cannot make " + path + ": " + std::strerror(errno);
    return SessionClaimResult::Failed;
  }
  if (flock(file, LOCK_EX | LOCK_NB) != 0) {
    close(file);
    if (errno == EWOULDBLOCK) return SessionClaimResult::Running;
    error = "cannot lock " + path + ": " + std::strerror(errno);
    return SessionClaimResult::Failed;
  }
  // Ours now, whoever held it before: the file names this process.
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(file, 0) != 0 || pwrite(file, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    // The lock holds without the note; messages then name no process.
  }
  gLockFile = file;
  return SessionClaimResult::Claimed;
}

void SessionListenForHandOvers(const std::string& machineDir) {
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return;
  socklen_t length = 0;
  const sockaddr_un address = AddressOf(machineDir, length);
  if (bind(listener, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
      listen(listener, kListenBacklog) != 0) {
    std::fprintf(stderr, "brightfell: later starts on this machine cannot hand their programs over: %s\n",
                 std::strerror(errno));
    close(listener);
    return;
  }
  std::thread([listener] {
    for (;;) {
      const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      Serve(connection);
      close(connection);
    }
  }).detach();
}

std::string SessionRunner(const std::string& machineDir) {
  std::string runner;
  if (FILE* lock = std::fopen((machineDir + kLockName).c_str(), "r")) {
    char line[32] = {};
    if (std::fgets(line, sizeof line, lock) != nullptr) runner = std::string(line, std::strcspn(line, "\n"));
    std::fclose(lock);
  }
  return runner;
}

bool SessionHandOver(const std::string& machineDir, const std::string& commandLine, unsigned& result) {
  socklen_t length = 0;
  const sockaddr_un address = AddressOf(machineDir, length);
  for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
    const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0) return 0;
    if (connect(connection, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
      close(connection);
      std::this_thread::sleep_for(kConnectPause);
      continue;
    }
    SetTimeout(connection);
    // The session may take its time to start the program; wait for its answer longer.
    const timeval patient{60, 0};
    setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patient, sizeof patient);
    std::string answer;
    const bool answered = WriteAll(connection, kRequestWord + commandLine + "\n") && ReadLine(connection, answer);
    close(connection);
    if (!answered || answer.empty()) return false;
    result = static_cast<unsigned>(std::strtoul(answer.c_str(), nullptr, 10));
    return true;
  }
  return false;
}
