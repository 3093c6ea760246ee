#include "support/session_run.h"

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>

extern char** environ;

SessionRun RunBrightfell(const std::string& command, const std::string& machineRoot, const std::string& work,
                         const std::vector<std::string>& args, const std::string& script) {
  return RunBrightfellWithin(command, machineRoot, work, args, script, 0);
}

SessionRun RunBrightfellWithin(const std::string& command, const std::string& machineRoot, const std::string& work,
                               const std::vector<std::string>& args, const std::string& script, int limitSeconds) {
  const std::string scriptPath = work + "/script.txt";
  std::ofstream(scriptPath) << script;
  std::vector<std::string> env = {"BRIGHTFELL_DISPLAY=headless", "BRIGHTFELL_MACHINE=" + machineRoot,
                                  "BRIGHTFELL_SCRIPT=" + scriptPath, "BRIGHTFELL_CLOCK=1991-05-01T09:00:00"};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("BRIGHTFELL_", 0) != 0) env.push_back(*e);
  std::vector<std::string> argv = {command};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv, cenv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (auto& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  const std::string errorsPath = work + "/stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
  posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  SessionRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data()) == 0) {
    int status = 0;
    rusage usage{};
    if (limitSeconds <= 0) {
      wait4(pid, &status, 0, &usage);
    } else {
      // Polled in tenths of a second: a session that outlives its limit is killed.
      constexpr int kPollMicroseconds = 100000;
      for (int waited = 0; wait4(pid, &status, WNOHANG, &usage) == 0; ++waited) {
        if (waited >= limitSeconds * 10) {
          run.timedOut = true;
          kill(pid, SIGKILL);
          wait4(pid, &status, 0, &usage);
          break;
        }
        usleep(kPollMicroseconds);
      }
    }
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.errors = ReadText(errorsPath);
  return run;
}

int ColoursIn(const Picture& picture, int left, int top, int right, int bottom) {
  std::vector<uint32_t> seen;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (std::find(seen.begin(), seen.end(), picture.At(x, y)) == seen.end()) seen.push_back(picture.At(x, y));
  return static_cast<int>(seen.size());
}

int DifferencesIn(const Picture& a, const Picture& b, int left, int top, int right, int bottom) {
  int differing = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) differing += a.At(x, y) != b.At(x, y);
  return differing;
}

bool ReadPng(const std::string& path, Picture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(static_cast<size_t>(out.width) * out.height);
  for (size_t i = 0; i < out.rgb.size(); ++i)
    out.rgb[i] = (uint32_t{bytes[3 * i]} << 16) | (uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
  return true;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}
